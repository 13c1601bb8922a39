#include "data/FileRead.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "data/DataFiles.h"

namespace divan {
namespace {

std::string reason(int error) { return std::strerror(error); }

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

}  // namespace

void checkCollectionDirectory(const std::filesystem::path& directory) {
    const std::string dir = directory.string();
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        if (errno == ENOENT) throw DataError(dir + ": no such directory");
        throw DataError(dir + ": cannot be searched: " + reason(errno));
    }
    if (!S_ISDIR(st.st_mode)) throw DataError(dir + ": not a directory");
    if (::access(dir.c_str(), X_OK) != 0)
        throw DataError(dir + ": cannot be searched: " + reason(errno));
}

CollectionFile::CollectionFile(const std::filesystem::path& directory, const std::string& name)
    : name_(name) {
    const std::string path = (directory / name).string();
    // Non-blocking, so that a FIFO opens at once (and is then refused).
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        if (errno == ENOENT) throw DataError(name + ": missing in " + directory.string());
        throw DataError(name + ": cannot be opened: " + reason(errno));
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        int error = errno;
        close();
        throw DataError(name + ": cannot be opened: " + reason(error));
    }
    if (!S_ISREG(st.st_mode)) {
        close();
        throw DataError(name + ": not a regular file but " + kindOf(st.st_mode));
    }
}

CollectionFile::~CollectionFile() { close(); }

CollectionFile::CollectionFile(CollectionFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)) {}

CollectionFile& CollectionFile::operator=(CollectionFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        name_ = std::move(other.name_);
    }
    return *this;
}

void CollectionFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::size_t CollectionFile::readAt(std::size_t offset, char* to, std::size_t count) const {
    std::size_t got = 0;
    while (got < count) {
        ssize_t n = ::pread(fd_, to + got, count - got, off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw DataError(name_ + ": cannot be read: " + reason(errno));
        if (n == 0) break;
        got += std::size_t(n);
    }
    return got;
}

std::string CollectionFile::readWhole(std::size_t limit) const {
    // Sized by what the file says it holds, grown if it holds more, and
    // never past one byte over the limit.
    struct stat st {};
    std::size_t expected = ::fstat(fd_, &st) == 0 && st.st_size > 0 ? std::size_t(st.st_size) : 0;
    std::string bytes(std::min(expected, limit) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        got += readAt(got, bytes.data() + got, bytes.size() - got);
        if (got < bytes.size() || bytes.size() > limit) break;
        bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    bytes.resize(got);
    if (got > limit)
        throw DataError(name_ + ": longer than " + std::to_string(limit) +
                        " bytes, more than a collection's file holds");
    return bytes;
}

FileBytes::~FileBytes() { release(); }

FileBytes::FileBytes(FileBytes&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      read_(std::move(other.read_)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        release();
        mapped_ = std::exchange(other.mapped_, nullptr);
        size_ = std::exchange(other.size_, 0);
        read_ = std::move(other.read_);
    }
    return *this;
}

void FileBytes::release() {
    if (mapped_) ::munmap(const_cast<char*>(mapped_), size_);
    mapped_ = nullptr;
    size_ = 0;
    read_.clear();
}

PageBlock::PageBlock(std::size_t size) : size_(size) {
    if (size == 0) return;
#ifdef MAP_POPULATE
    void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (at != MAP_FAILED) {
        data_ = static_cast<char*>(at);
        mapped_ = true;
        return;
    }
#endif
    data_ = new char[size];
}

PageBlock::~PageBlock() { release(); }

PageBlock::PageBlock(PageBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

PageBlock& PageBlock::operator=(PageBlock&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void PageBlock::release() {
    if (mapped_)
        ::munmap(data_, size_);
    else
        delete[] data_;
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

FileBytes CollectionFile::mapWhole(std::size_t limit) const {
    // Below this a mapping and its removal cost more than a copy (an index
    // of 88 KB already maps faster than it reads).
    constexpr std::uintmax_t kMapFrom = 64 * 1024;
    FileBytes bytes;
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && std::uintmax_t(st.st_size) >= kMapFrom &&
        std::uintmax_t(st.st_size) <= limit) {
        const std::size_t size = std::size_t(st.st_size);
        void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
        if (at != MAP_FAILED) {
            bytes.mapped_ = static_cast<const char*>(at);
            bytes.size_ = size;
            return bytes;
        }
    }
    // Small, too long, or not to be mapped: read as readWhole reads it,
    // with its faults.
    bytes.read_ = readWhole(limit);
    return bytes;
}

}  // namespace divan
