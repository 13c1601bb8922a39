#include "tools/import/Write.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "data/CollectionChecks.h"
#include "data/Locations.h"
#include "data/Tables.h"
#include "tools/databuild/Collection.h"
#include "tools/databuild/Output.h"

namespace divan::import {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSourceName = "the collection source";

// A temporary directory that removes itself unless it was put in place.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const fs::path& target) {
        std::string pattern = (target.parent_path() / ("." + target.filename().string() +
                                                       ".import-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw ImportError(target.parent_path().string() +
                              ": cannot make a temporary folder (" + std::strerror(errno) + ")");
        path_ = pattern;
        const mode_t mask = umask(0);
        umask(mask);
        chmod(path_.c_str(), 0777 & ~mask);  // mkdtemp makes it private
    }
    ~ScratchDirectory() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    void release() { path_.clear(); }

private:
    fs::path path_;
};

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) throw ImportError(file.string() + ": cannot be written");
}

bool isCollection(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(dir / "VERSE.DAT", ec) || fs::exists(dir / "GHCODE.DAT", ec);
}

void copyFonts(const fs::path& from, const fs::path& to) {
    std::vector<std::string> names;
    for (int i = 1; i <= 10; ++i) names.push_back("BAH" + std::to_string(i) + ".FNT");
    for (int i = 0; i <= 9; ++i) names.push_back("NUM" + std::to_string(i) + ".FNT");
    for (const auto& name : names) {
        std::error_code ec;
        if (!fs::exists(from / name, ec))
            throw ImportError((from / name).string() +
                              ": missing (the fonts are copied from there; --fonts names the folder)");
        if (!fs::copy_file(from / name, to / name, ec))
            throw ImportError((to / name).string() + ": cannot be written (" + ec.message() + ")");
    }
}

// Puts `ready` in the place of `target`; the old collection goes only after.
void putInPlace(const fs::path& ready, const fs::path& target, bool replace) {
    if (!replace) {
        std::error_code ec;
        fs::remove(target, ec);  // an empty folder
        if (std::rename(ready.c_str(), target.c_str()) != 0)
            throw ImportError(target.string() + ": cannot be made (" + std::strerror(errno) + ")");
        return;
    }
    if (renameat2(AT_FDCWD, ready.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) return;
    // Without the exchange: the old one aside, the new one in, the old one gone.
    const fs::path aside = ready.string() + ".old";
    if (std::rename(target.c_str(), aside.c_str()) != 0)
        throw ImportError(target.string() + ": cannot be replaced (" + std::strerror(errno) + ")");
    if (std::rename(ready.c_str(), target.c_str()) != 0) {
        const int err = errno;
        std::rename(aside.c_str(), target.c_str());
        throw ImportError(target.string() + ": cannot be replaced (" + std::strerror(err) + ")");
    }
    std::error_code ec;
    fs::rename(aside, ready, ec);  // removed with the scratch folder
}

}  // namespace

std::string explainBuilderMessage(const std::string& message, const std::string& sourceName,
                                  const Divan& divan, const std::vector<SourcePlace>& places) {
    std::string out;
    std::size_t start = 0;
    while (start < message.size()) {
        std::size_t end = message.find('\n', start);
        if (end == std::string::npos) end = message.size();
        std::string line = message.substr(start, end - start);
        const auto at = line.find(sourceName + ":");
        if (at != std::string::npos) {
            const std::size_t digits = at + sourceName.size() + 1;
            std::size_t stop = digits;
            while (stop < line.size() && std::isdigit(static_cast<unsigned char>(line[stop]))) ++stop;
            if (stop > digits && stop < line.size() && line[stop] == ':') {
                const std::size_t n = std::stoul(line.substr(digits, stop - digits));
                const std::string place = n < places.size() ? describePlace(divan, places[n]) : "";
                if (!place.empty()) line = line.substr(0, at) + place + line.substr(stop);
            }
        }
        // A title the description file has no room for, by its poem's number
        // among all poems: named by the poem's file as well.
        const std::string titled = "DIVAN.DAT: the title of poem ";
        if (line.rfind(titled, 0) == 0) {
            std::size_t stop = titled.size();
            long n = 0;
            while (stop < line.size() && std::isdigit(static_cast<unsigned char>(line[stop])))
                n = n * 10 + (line[stop++] - '0');
            for (int form = 1; form <= 5 && n > 0; ++form) {
                const long inForm = long(divan.forms[form].size());
                if (n <= inForm) {
                    line = describePlace(divan, {form, int(n), 0, "field Title"}) + line.substr(stop);
                    break;
                }
                n -= inForm;
            }
        }
        out += line;
        out += '\n';
        start = end + 1;
    }
    return out;
}

void writeCollection(const Divan& divan, const fs::path& targetPath, const WriteOptions& o) {
    const fs::path target = fs::absolute(targetPath).lexically_normal();
    std::error_code ec;
    bool replace = false;
    if (fs::exists(target, ec)) {
        if (!fs::is_directory(target, ec))
            throw ImportError(targetPath.string() + ": a file is there, a folder for the collection expected");
        if (isCollection(target)) {
            if (!o.force)
                throw ImportError(targetPath.string() +
                                  ": holds a collection already (--force replaces it)");
            replace = true;
        } else if (!fs::is_empty(target, ec)) {
            throw ImportError(targetPath.string() +
                              ": holds other files, an empty or new folder expected");
        }
    } else if (!o.createParents && !fs::is_directory(target.parent_path(), ec)) {
        throw ImportError(target.parent_path().string() +
                          ": missing (the collection's folder is made inside it)");
    }

    if (o.createParents) fs::create_directories(target.parent_path(), ec);
    ScratchDirectory scratch(target);
    std::vector<SourcePlace> places;
    const std::string source = sourceText(divan, &places);
    if (!o.source.empty()) writeText(o.source, source);
    try {
        const auto collection = databuild::parseCollection(kSourceName, source);
        const Text tableFile = databuild::buildTableFile(collection, importedTableText());
        databuild::writeDataFiles(collection, tableFile, scratch.path());
        (void)checkCollection(scratch.path(), fillTables());
    } catch (const std::exception& e) {
        std::string why = explainBuilderMessage(e.what(), kSourceName, divan, places);
        while (!why.empty() && why.back() == '\n') why.pop_back();
        throw ImportError("the data builder refused the collection: " + why);
    }
    writeText(scratch.path() / kReportFile, reportText(divan));
    const fs::path fonts = o.fonts.empty() ? locateFonts(scratch.path(), actualSurroundings()) : o.fonts;
    if (fonts != scratch.path()) copyFonts(fonts, scratch.path());
    putInPlace(scratch.path(), target, replace);
    if (!replace) scratch.release();
}

}  // namespace divan::import
