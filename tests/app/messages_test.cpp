// What the reader says when its collection cannot be used: the whole message
// on standard error (the fault naming the right file and the system's
// reason, where it looked, the way out) and the exit code, from the program
// itself. One case per row of the README's table of messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "screen/Fonts.h"
#include "tests/support/DataImages.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

namespace fs = std::filesystem;

struct Ran {
    int exitCode = -1;
    std::string err;
    std::string out;
};

Ran runDivan(const fs::path& data, const fs::path& scratch) {
    const fs::path err = scratch / "stderr", out = scratch / "stdout";
    const std::string command = std::string(DIVAN_BINARY_DIR) +
                                "/divan --script /dev/null --dump text --data '" + data.string() +
                                "' >'" + out.string() + "' 2>'" + err.string() + "'";
    Ran ran;
    int status = std::system(command.c_str());
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    ran.err = slurp(err);
    ran.out = slurp(out);
    return ran;
}

// A whole collection: the small valid data fixture and the built fonts.
void writeCollection(const fs::path& dir) {
    testing::writeImages(testing::validImages(), dir);
    for (int set = 0; set < kFontSetCount; ++set)
        for (const std::string& font : {fontSetNames(set).letter, fontSetNames(set).digit})
            fs::copy_file(testing::dataDir() / (font + ".FNT"), dir / (font + ".FNT"),
                          fs::copy_options::overwrite_existing);
}

std::string hint(const fs::path& dir) {
    return "  the reader looked for its collection in " + dir.string() +
           "; choose another collection with --data DIR\n";
}

struct Case {
    const char* what;
    // Damages the collection in `dir` (or makes what stands at `dir`).
    std::function<void(const fs::path& dir)> damage;
    // The first line, after "divan: "; DIR stands for the directory.
    std::string fault;
    bool rootIgnores = false;  // a permission: not shown when run as root
};

std::string withDir(std::string text, const fs::path& dir) {
    for (std::size_t at; (at = text.find("DIR")) != std::string::npos;)
        text.replace(at, 3, dir.string());
    return text;
}

void cutBy(const fs::path& file, std::uintmax_t bytes) {
    fs::resize_file(file, fs::file_size(file) - bytes);
}

const Case kCases[] = {
    {"no such directory", [](const fs::path& d) { fs::remove_all(d); }, "DIR: no such directory"},
    {"a file in place of the directory",
     [](const fs::path& d) { fs::remove_all(d), std::ofstream(d) << "x"; }, "DIR: not a directory"},
    {"a directory that may not be searched",
     [](const fs::path& d) { fs::permissions(d, fs::perms::owner_read); },
     "DIR: cannot be searched: Permission denied", true},
    // (its fonts come from the sample, so the first file missed is a data file)
    {"an empty directory", [](const fs::path& d) { fs::remove_all(d), fs::create_directory(d); },
     "VERSE.DAT: missing in DIR"},
    {"a font set's digit file missing", [](const fs::path& d) { fs::remove(d / "NUM6.FNT"); },
     "NUM6.FNT: missing in DIR"},
    {"a damaged font the menu would load", [](const fs::path& d) { cutBy(d / "BAH7.FNT", 48); },
     "BAH7.FNT: damaged font file: header announces 2048 data bytes, the file holds 2000: cut "
     "short by 48"},
    {"a font that is a directory",
     [](const fs::path& d) { fs::remove(d / "BAH10.FNT"), fs::create_directory(d / "BAH10.FNT"); },
     "BAH10.FNT: not a regular file but a directory"},
    {"a font that may not be read",
     [](const fs::path& d) { fs::permissions(d / "NUM3.FNT", fs::perms::none); },
     "NUM3.FNT: cannot be opened: Permission denied", true},
    {"a data file missing", [](const fs::path& d) { fs::remove(d / "MTD.DAT"); },
     "MTD.DAT: missing in DIR"},
    {"a data file that may not be read",
     [](const fs::path& d) { fs::permissions(d / "VERSE.DAT", fs::perms::none); },
     "VERSE.DAT: cannot be opened: Permission denied", true},
    {"a data file that is a directory",
     [](const fs::path& d) { fs::remove(d / "VERSE.DAT"), fs::create_directory(d / "VERSE.DAT"); },
     "VERSE.DAT: not a regular file but a directory"},
    {"a data file linked to /dev/null",
     [](const fs::path& d) {
         fs::remove(d / "VERSE.DAT"), fs::create_symlink("/dev/null", d / "VERSE.DAT");
     },
     "VERSE.DAT: not a regular file but a character device"},
    {"a data file linked to /dev/zero",
     [](const fs::path& d) {
         fs::remove(d / "GHCODE.DAT"), fs::create_symlink("/dev/zero", d / "GHCODE.DAT");
     },
     "GHCODE.DAT: not a regular file but a character device"},
    {"a data file that is a FIFO",
     [](const fs::path& d) {
         fs::remove(d / "AROOZ.DAT"), ::mkfifo((d / "AROOZ.DAT").c_str(), 0600);
     },
     "AROOZ.DAT: not a regular file but a FIFO"},
    {"a data file linked to itself",
     [](const fs::path& d) {
         fs::remove(d / "MTD.DAT"), fs::create_symlink("MTD.DAT", d / "MTD.DAT");
     },
     "MTD.DAT: cannot be opened: Too many levels of symbolic links"},
    {"a data file far too long",
     [](const fs::path& d) { fs::resize_file(d / "VERSE.DAT", 1u << 30); },
     "VERSE.DAT: longer than 1249305 bytes, more than a collection's file holds"},
    {"VERSE.DAT cut short", [](const fs::path& d) { cutBy(d / "VERSE.DAT", 40); },
     "VERSE.DAT: cut short: 42732 bytes, the lines of poem 578 (GHCODE.DAT, record 578) end at "
     "record 1156 and need 42772 bytes (40 bytes missing)"},
    {"GHCODE.DAT cut short", [](const fs::path& d) { cutBy(d / "GHCODE.DAT", 13); },
     "GHCODE.DAT: cut short: 7501 bytes, 578 records need 7514 bytes (13 bytes missing)"},
    {"AROOZ.DAT cut short", [](const fs::path& d) { cutBy(d / "AROOZ.DAT", 1); },
     "AROOZ.DAT: cut short: 1534 bytes, its record needs 1535 bytes (1 byte missing)"},
    {"MTD.DAT cut short", [](const fs::path& d) { cutBy(d / "MTD.DAT", 76); },
     "MTD.DAT: cut short: 10488 bytes, 139 records need 10564 bytes (76 bytes missing)"},
    {"a damaged record",
     [](const fs::path& d) {
         std::fstream f(d / "GHCODE.DAT", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(39 * kIndexRecordLength + 8);
         f << " 37";
     },
     "GHCODE.DAT, record 40: lineWidth 37 is above 36"},
    // A description file that is there as a link but leads nowhere is a
    // damaged description, not the sign of a collection without one.
    {"a description file linked to nothing",
     [](const fs::path& d) { fs::create_symlink("nowhere", d / "DIVAN.DAT"); },
     "DIVAN.DAT: missing in DIR"},
    {"a description file linked to itself",
     [](const fs::path& d) { fs::create_symlink("DIVAN.DAT", d / "DIVAN.DAT"); },
     "DIVAN.DAT: cannot be opened: Too many levels of symbolic links"},
};

TEST(Messages, EachFaultOfTheCollectionIsNamedWithTheWayOut) {
    const fs::path scratch = testing::scratchDirectory("messages");
    const fs::path dir = scratch / "collection";
    for (const Case& k : kCases) {
        if (k.rootIgnores && ::geteuid() == 0) continue;
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeCollection(dir);
        k.damage(dir);
        Ran ran = runDivan(dir, scratch);
        EXPECT_EQ(ran.err, "divan: " + withDir(k.fault, dir) + "\n" + hint(dir)) << k.what;
        EXPECT_EQ(ran.exitCode, 1) << k.what;
        EXPECT_EQ(ran.out, "") << k.what << ": nothing shown";
        std::error_code ignored;
        if (fs::is_directory(dir, ignored)) {
            fs::permissions(dir, fs::perms::owner_all, ignored);
            for (const auto& entry : fs::directory_iterator(dir, ignored))
                fs::permissions(entry.path(), fs::perms::owner_all,
                                fs::perm_options::replace | fs::perm_options::nofollow, ignored);
        }
    }
    fs::remove_all(dir);
    writeCollection(dir);
    Ran ran = runDivan(dir, scratch);
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ran.exitCode, 0) << "the whole fixture collection reads";
    fs::remove_all(scratch);
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder's name reaches the terminal with its controls written out: a
// title sequence, a clear screen, a C1 control and a bidi override.
TEST(Messages, NamesAreShownWithTheirControlsWrittenOut) {
    const fs::path scratch = testing::scratchDirectory("messages-escapes");
    const fs::path dir = scratch / "x\x1b]0;PWNED\a\x1b[2J\u009b1m\u202e";
    const std::string shown = scratch.string() + "/x\\x1B]0;PWNED\\x07\\x1B[2J\\u009B1m\\u202E";
    Ran ran = runDivan(dir, scratch);
    EXPECT_EQ(ran.err, "divan: " + shown + ": no such directory\n" + hint(shown));
    EXPECT_EQ(ran.exitCode, 1);
    fs::remove_all(scratch);
}

// --list names every collection of the user's folder, checked as the
// start-up checks it, and passes over the importer's unfinished folders.
TEST(Messages, ListChecksEachCollectionAndWritesOutControls) {
    const fs::path scratch = testing::scratchDirectory("messages-list");
    const fs::path collections = scratch / "xdg/divan/collections";
    const std::string odd = "odd\x1b]0;PWNED\a\x1b[2J";
    for (const std::string& name :
         {std::string("good"), std::string(".good.import-Ab12Cd"), odd, std::string("empty")}) {
        fs::create_directories(collections / name);
        writeCollection(collections / name);
    }
    fs::resize_file(collections / "empty/VERSE.DAT", 0);
    const std::string command = "XDG_DATA_HOME='" + (scratch / "xdg").string() + "' " +
                                DIVAN_BINARY_DIR + "/divan --list >'" + (scratch / "out").string() +
                                "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string out = slurp(scratch / "out");
    const std::string c = collections.string();
    EXPECT_EQ(out,
              "empty\tdamaged: GHCODE.DAT, record 1: the poem's lines 1 to 2 run past the end of "
              "VERSE.DAT (0 records)\t" +
                  c +
                  "/empty\n"
                  "good\t578 poems\tدیوان  اشعار\t" +
                  c +
                  "/good\n"
                  "odd\\x1B]0;PWNED\\x07\\x1B[2J\t578 poems\tدیوان  اشعار\t" +
                  c + "/odd\\x1B]0;PWNED\\x07\\x1B[2J\n");
    fs::remove_all(scratch);
}

// The bidirectional library is opened only when a title is decoded: when it
// cannot be loaded, --list fails with its name instead of calling every
// collection damaged.
TEST(Messages, ListWithoutItsBidiLibraryFailsNamingIt) {
    const fs::path scratch = testing::scratchDirectory("messages-list-library");
    fs::create_directories(scratch / "xdg/divan/collections/good");
    writeCollection(scratch / "xdg/divan/collections/good");
    fs::create_directories(scratch / "lib");
    std::ofstream(scratch / "lib/libfribidi.so.0") << "not a library\n";
    const std::string command = "LD_LIBRARY_PATH='" + (scratch / "lib").string() +
                                "' XDG_DATA_HOME='" + (scratch / "xdg").string() + "' " +
                                DIVAN_BINARY_DIR + "/divan --list >'" + (scratch / "out").string() +
                                "' 2>'" + (scratch / "err").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(slurp(scratch / "out"), "");
    EXPECT_EQ(
        slurp(scratch / "err").rfind("divan: the library libfribidi.so.0 cannot be loaded (", 0),
        0u)
        << slurp(scratch / "err");
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace divan
