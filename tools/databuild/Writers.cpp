// VERSE.DAT, GHCODE.DAT and AROOZ.DAT from a checked collection, and the
// description file of a described one.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Output.h"
#include "data/DataFiles.h"
#include "data/Description.h"
#include "data/Tables.h"

namespace divan::databuild {
namespace {

// With the system's reason when it fails (a full disk, a folder that may not
// be written).
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    auto fail = [&path]() {
        throw WriteError(path.string() + ": cannot be written (" + std::strerror(errno) + ")");
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            fail();
        }
        done += std::size_t(n);
    }
    if (::close(fd) != 0) fail();
}

std::string fixed(long value, int width) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%*ld", width, value);
    return buffer;
}

// Digits of a meter-list entry: three, or as many as the largest ghazal number needs.
int memberDigits(const Collection& c) {
    return std::max(3, int(std::to_string(c.forms[1].size()).size()));
}

}  // namespace

int recordLength(const Collection& c) {
    return c.described ? std::max(kLineRecordLength, c.widestLine()) : kLineRecordLength;
}

std::string meterMembersRecord(const Collection& c) {
    const int digits = memberDigits(c);
    std::string meters;
    for (int m = 1; m <= c.meterCount(); ++m) {
        meters += char(64 + m);
        for (std::size_t g = 0; g < c.forms[1].size(); ++g)
            if (c.forms[1][g].meter == m) {
                char entry[16];
                std::snprintf(entry, sizeof entry, "%0*d", digits, int(g + 1));
                meters += entry;
            }
    }
    meters += char(64 + c.meterCount() + 1);
    if (!c.described) meters.resize(kMeterRecordLength, ' ');
    return meters;
}

void writeDataFiles(const Collection& c, const Text& tableFile,
                    const std::filesystem::path& directory) {
    const IndexLayout layout = c.described ? kDescribedIndex : IndexLayout{};
    const int record = recordLength(c);
    std::string verse, index, text;
    long next = 1;
    for (int form = 1; form <= 5; ++form)
        for (const SourcePoem& p : c.forms[form]) {
            index += fixed(next, layout.first) + fixed(long(p.lines.size()), layout.lines) +
                     fixed(p.width(), layout.width) +
                     (form == 1 ? fixed(p.meter, layout.meter) : std::string(layout.meter, ' '));
            for (const SourceLine& l : p.lines) {
                verse += std::string(record - l.bytes.size(), ' ') + l.bytes;
                text += l.utf8 + '\n';
                ++next;
            }
        }
    std::filesystem::create_directories(directory);
    writeFile(directory / kVerseFile, verse);
    writeFile(directory / kIndexFile, index);
    writeFile(directory / kMeterFile, meterMembersRecord(c));
    writeFile(directory / kTableFile, tableFile);
    std::error_code ignored;
    if (c.described) {
        writeFile(directory / kDescriptionFile, describeCollection(c));
        writeFile(directory / kVerseTextFile, text);
    } else {
        std::filesystem::remove(directory / kDescriptionFile, ignored);
        std::filesystem::remove(directory / kVerseTextFile, ignored);
    }
}

}  // namespace divan::databuild
