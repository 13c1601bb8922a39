// Opening and reading the data files: what is not a regular file is refused
// without blocking or reading on for ever, every fault names the right file
// and the system's reason, and record reads go to the file once per block.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>

#include "data/FileRead.h"
#include "tests/support/DataImages.h"

namespace divan {
namespace {

namespace fs = std::filesystem;
using testing::scratchDirectory;
using testing::validImages;
using testing::writeImages;

std::string faultOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

// What stands in place of a data file, and the fault that names it.
struct Stand {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string fault;  // after "NAME: "
};

const Stand kStands[] = {
    {"a directory", [](const fs::path& p) { fs::create_directory(p); },
     "not a regular file but a directory"},
    {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     "not a regular file but a character device"},
    {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
     "not a regular file but a character device"},
    {"a FIFO nobody writes", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "not a regular file but a FIFO"},
    {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
     "cannot be opened: Too many levels of symbolic links"},
};

TEST(DataFileTest, WhatIsNoRegularFileIsRefusedByName) {
    auto dir = scratchDirectory("stands");
    for (const char* name : {kVerseFile, kIndexFile, kMeterFile, kTableFile}) {
        for (const Stand& s : kStands) {
            writeImages(validImages(), dir);
            fs::remove(dir / name);
            s.make(dir / name);
            const std::string expected = std::string(name) + ": " + s.fault;
            EXPECT_EQ(faultOf([&] { checkDataFiles(dir); }), expected) << name << " as " << s.what;
            EXPECT_EQ(faultOf([&] { DataFiles files(dir); }), expected) << name << " as " << s.what;
            fs::remove_all(dir / name);
        }
    }
}

// The description file of a described collection is opened the same way.
TEST(DataFileTest, ADescriptionFileThatIsNoRegularFileIsRefusedByName) {
    auto dir = scratchDirectory("description");
    for (const Stand& s : kStands) {
        if (std::string(s.what) == "a link to itself") continue;  // no description at all
        writeImages(validImages(), dir);
        s.make(dir / "DIVAN.DAT");
        EXPECT_EQ(faultOf([&] { DataFiles files(dir); }), "DIVAN.DAT: " + s.fault) << s.what;
        fs::remove_all(dir / "DIVAN.DAT");
    }
}

TEST(DataFileTest, MissingAndUnreadableFilesAreToldApart) {
    auto dir = scratchDirectory("unreadable");
    for (const char* name : {kVerseFile, kIndexFile, kMeterFile, kTableFile}) {
        writeImages(validImages(), dir);
        fs::remove(dir / name);
        fs::create_symlink("nowhere", dir / name);  // a dangling link is a missing file
        EXPECT_EQ(faultOf([&] { checkDataFiles(dir); }),
                  std::string(name) + ": missing in " + dir.string());
        fs::remove(dir / name);
        if (::geteuid() == 0) continue;  // permissions do not stop root
        writeImages(validImages(), dir);
        fs::permissions(dir / name, fs::perms::none);
        EXPECT_EQ(faultOf([&] { checkDataFiles(dir); }),
                  std::string(name) + ": cannot be opened: Permission denied");
        fs::permissions(dir / name, fs::perms::owner_all);
    }
}

// A file longer than any collection fills is read no further than one byte
// past its limit (the files here are sparse: a gigabyte costs nothing).
// A large file is mapped, a small one read: either way the bytes are the
// file's, and a file over the limit is refused alike.
TEST(DataFileTest, MappedAndReadFilesGiveTheSameBytes) {
    auto dir = scratchDirectory("mapped");
    for (std::size_t size : {std::size_t(1000), std::size_t(300000)}) {
        std::string bytes(size, ' ');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = char('a' + i % 23);
        std::ofstream(dir / kVerseFile, std::ios::binary) << bytes;
        CollectionFile file(dir, kVerseFile);
        EXPECT_EQ(file.mapWhole(size).view(), bytes) << size;
        EXPECT_EQ(faultOf([&] { (void)file.mapWhole(size - 1); }),
                  std::string(kVerseFile) + ": longer than " + std::to_string(size - 1) +
                      " bytes, more than a collection's file holds")
            << size;
    }
}

TEST(DataFileTest, FilesLongerThanTheirLimitAreRefused) {
    auto dir = scratchDirectory("long");
    const DataLimits limits;
    struct Case {
        const char* name;
        std::size_t limit;
    };
    for (const Case& k : {Case{kVerseFile, limits.verse}, Case{kIndexFile, limits.index},
                          Case{kMeterFile, limits.meters}, Case{kTableFile, limits.tables}}) {
        for (std::size_t size : {k.limit + 1, std::size_t(1) << 30}) {
            writeImages(validImages(), dir);
            fs::resize_file(dir / k.name, size);
            EXPECT_EQ(faultOf([&] { checkDataFiles(dir); }),
                      std::string(k.name) + ": longer than " + std::to_string(k.limit) +
                          " bytes, more than a collection's file holds")
                << k.name << " of " << size << " bytes";
        }
        writeImages(validImages(), dir);
        fs::resize_file(dir / k.name, k.limit);
        EXPECT_NO_THROW(readDataImages(dir)) << k.name << " of exactly its limit";
    }
    EXPECT_EQ(limits.verse, 1249305u);
    EXPECT_EQ(limits.index, 7514u);
}

TEST(DataFileTest, TheCollectionDirectoryIsChecked) {
    auto dir = scratchDirectory("directory");
    std::ofstream(dir / "plain") << "x";
    struct Case {
        fs::path path;
        std::string fault;
    };
    const Case cases[] = {
        {dir / "none", (dir / "none").string() + ": no such directory"},
        {dir / "plain", (dir / "plain").string() + ": not a directory"},
        {dir / "plain" / "under",
         (dir / "plain" / "under").string() + ": cannot be searched: Not a directory"},
        {dir, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(faultOf([&] { checkCollectionDirectory(k.path); }), k.fault) << k.path;
    if (::geteuid() != 0) {
        fs::create_directory(dir / "closed");
        fs::permissions(dir / "closed", fs::perms::owner_read);
        EXPECT_EQ(faultOf([&] { checkCollectionDirectory(dir / "closed"); }),
                  (dir / "closed").string() + ": cannot be searched: Permission denied");
        fs::permissions(dir / "closed", fs::perms::owner_all);
    }
}

// Every record read gives the file's bytes (blank outside it), in any order;
// the file is read once per block, and again after dropBlocks.
TEST(RecordBlockTest, ServesRecordsFromBlocksAndRereadsAfterADrop) {
    auto dir = scratchDirectory("blocks");
    DataImages d = validImages();
    // A VERSE.DAT of several blocks: 5000 records, each its own number.
    d.verse.clear();
    for (int n = 1; n <= 5000; ++n) d.verse += testing::lineRecord("R" + std::to_string(n));
    writeImages(d, dir);
    DataFiles files(dir);
    auto expected = [&](int n) {
        if (n < 1 || n > 5000) return std::string(kLineRecordLength, ' ');
        return d.verse.substr(std::size_t(n - 1) * kLineRecordLength, kLineRecordLength);
    };
    const std::uint64_t before = files.fileReads();
    for (int n = 1; n <= 5000; ++n) ASSERT_EQ(files.readLineRecord(n), expected(n)) << n;
    const std::size_t blocks =
        (d.verse.size() + RecordFile::kBlockBytes - 1) / RecordFile::kBlockBytes;
    // A block starts at the record that missed, so a record cut by a block's
    // end is read again at the start of the next: one read more per block.
    EXPECT_LE(files.fileReads() - before, 2 * blocks);
    EXPECT_GE(files.fileReads() - before, blocks);

    const std::uint64_t scanned = files.fileReads();
    (void)files.readLineRecord(1);
    EXPECT_EQ(files.fileReads(), scanned + 1) << "record 1 lies in no block held";
    (void)files.readLineRecord(2);
    EXPECT_EQ(files.fileReads(), scanned + 1) << "record 2 lies in the same block";
    files.dropBlocks();
    (void)files.readLineRecord(2);
    EXPECT_EQ(files.fileReads(), scanned + 2) << "after a drop the file is read again";

    std::mt19937 random(7);
    std::uniform_int_distribution<int> record(-3, 5010);
    for (int i = 0; i < 3000; ++i) {
        int n = record(random);
        ASSERT_EQ(files.readLineRecord(n), expected(n)) << n;
    }
    for (int n = 1; n <= kPoemCount + 1; ++n)
        ASSERT_EQ(files.readPoemIndex(n).firstRecord, n <= kPoemCount ? 2 * n - 1 : 0) << n;
}

// The start-up's read: the checks and the first-line table from one read of
// each file, the same first lines as record by record.
TEST(RecordBlockTest, FirstLinesFromTheStartUpReadMatchTheRecords) {
    auto dir = scratchDirectory("once");
    writeImages(validImages(), dir);
    MappedImages images;
    DataFiles once(dir, &images);
    checkDataImages(images);
    once.loadFirstLines(images);
    EXPECT_EQ(once.fileReads(), 0u) << "nothing read beyond the whole files";
    DataFiles byRecord(dir);
    byRecord.loadFirstLines();
    EXPECT_EQ(once.firstLines(), byRecord.firstLines());
    EXPECT_EQ(once.meterMembers(), byRecord.meterMembers());
}

}  // namespace
}  // namespace divan
