// Opening and reading the collection's files (data and fonts) so that every
// fault names the file and the reason: a missing file, one that may not be
// read (with the system's own words), one that is no regular file (a
// directory, a device, a FIFO: none of them is opened for reading, so none
// can block or run on for ever), and one longer than any valid file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace divan {

// Checks that `directory` exists, is a directory and may be searched.
// Throws DataError ("DIR: no such directory", "DIR: not a directory",
// "DIR: cannot be searched: Permission denied").
void checkCollectionDirectory(const std::filesystem::path& directory);

// A file's bytes, mapped read-only (or, where the file cannot be mapped,
// read into memory of its own). Moves, never copies.
class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::string_view view() const {
        return mapped_ ? std::string_view(mapped_, size_) : std::string_view(read_);
    }

private:
    friend class CollectionFile;
    void release();

    const char* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::string read_;
};

// Writable memory of its own whose pages are made present when it is made,
// in one call, rather than one fault at a time on first touch (new memory
// otherwise). Its bytes start out unset. Moves, never copies.
class PageBlock {
public:
    PageBlock() = default;
    explicit PageBlock(std::size_t size);
    ~PageBlock();
    PageBlock(PageBlock&& other) noexcept;
    PageBlock& operator=(PageBlock&& other) noexcept;
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;

    char* data() const { return data_; }

private:
    void release();

    char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

// A regular file of the collection, open for reading. Moves, never copies.
class CollectionFile {
public:
    CollectionFile() = default;
    // Opens `name` in `directory` without blocking. Throws DataError:
    // "NAME: missing in DIR", "NAME: cannot be opened: REASON",
    // "NAME: not a regular file but a directory" (or a device, a FIFO, ...).
    CollectionFile(const std::filesystem::path& directory, const std::string& name);
    ~CollectionFile();
    CollectionFile(CollectionFile&& other) noexcept;
    CollectionFile& operator=(CollectionFile&& other) noexcept;
    CollectionFile(const CollectionFile&) = delete;
    CollectionFile& operator=(const CollectionFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }

    // Up to `count` bytes from byte `offset` into `to`; fewer only at the
    // end of the file. Throws DataError "NAME: cannot be read: REASON".
    std::size_t readAt(std::size_t offset, char* to, std::size_t count) const;

    // The whole file, at most `limit` bytes: one byte more is read to tell
    // that the file is longer, which throws DataError "NAME: longer than
    // LIMIT bytes, more than a collection's file holds".
    std::string readWhole(std::size_t limit) const;

    // The whole file as readWhole gives it and with its faults; a large one
    // mapped instead of copied, so that its pages come straight from the
    // file's cache and no buffer is filled first.
    FileBytes mapWhole(std::size_t limit) const;

    void close();

private:
    int fd_ = -1;
    std::string name_;
};

}  // namespace divan
