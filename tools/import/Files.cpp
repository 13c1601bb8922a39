#include "tools/import/Files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/import/Import.h"

namespace divan::import {
namespace fs = std::filesystem;
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

[[noreturn]] void fail(const fs::path& path, const std::string& what) {
    throw ImportError(path.string() + ": " + what);
}

[[noreturn]] void failWithReason(const fs::path& path, const char* what, int error) {
    fail(path, std::string(what) + " (" + std::strerror(error) + ")");
}

// The real path of `path`, links and dot segments resolved: what the system
// gives for a descriptor of it (opened as a path only, so that nothing is
// opened for reading, no device either); through realpath(3), one look-up
// per segment, where /proc does not tell.
std::string realPath(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) fail(path, "missing");
        failWithReason(path, "cannot be read", errno);
    }
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target);
    ::close(fd);
    if (n > 0 && std::size_t(n) < sizeof target && target[0] == '/')
        return std::string(target, std::size_t(n));
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
        if (errno == ENOENT) fail(path, "missing");
        failWithReason(path, "cannot be read", errno);
    }
    std::string out = real;
    std::free(real);
    return out;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string readRegularFile(const fs::path& path, std::size_t limit, const fs::path& inside) {
    std::string opened = path.string();
    if (!inside.empty()) {
        const std::string folder = realPath(inside);
        opened = realPath(path);
        if (opened.compare(0, folder.size(), folder) != 0 || opened.size() <= folder.size() ||
            opened[folder.size()] != '/')
            fail(path, "leads outside " + inside.string() + " (to " + opened + ")");
    }
    // Without blocking, so that a FIFO opens at once and is then refused.
    Descriptor fd(::open(opened.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) fail(path, "missing");
        failWithReason(path, "cannot be read", errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) failWithReason(path, "cannot be read", errno);
    if (!S_ISREG(st.st_mode)) fail(path, std::string(kindOf(st.st_mode)) + ", a file expected");
    if (std::size_t(st.st_size) > limit)
        fail(path, "longer than " + std::to_string(limit) + " bytes, more than the importer reads");
    // One byte more than the file says it holds, to see that it grew.
    std::string bytes(std::size_t(st.st_size) + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failWithReason(path, "cannot be read", errno);
        if (n == 0) break;
        got += std::size_t(n);
        if (got == bytes.size() && got <= limit)
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    if (got > limit)
        fail(path, "longer than " + std::to_string(limit) + " bytes, more than the importer reads");
    bytes.resize(got);
    return bytes;
}

bool isThere(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    failWithReason(path, "cannot be read", errno);
}

void writeNewFile(const fs::path& path, const std::string& bytes, int mode) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.get() < 0) failWithReason(path, "cannot be written", errno);
    writeAllTo(fd.get(), path, bytes);
}

void writeAllTo(int fd, const fs::path& path, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failWithReason(path, "cannot be written", errno);
        done += std::size_t(n);
    }
    if (::fsync(fd) != 0) failWithReason(path, "cannot be written", errno);
}

}  // namespace divan::import
