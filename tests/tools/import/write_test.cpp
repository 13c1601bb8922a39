// divan-import as a program: a collection appears whole or not at all, an
// existing one stays unless --force, and the builder's faults are named by
// the poem they came from.
#include "tools/import/Write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>

#include "tests/support/Command.h"
#include "tests/tools/import/ImportFixture.h"

namespace divan::import {
namespace {

using namespace divan::import::testing;
using divan::testing::CommandRun;

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The run's output holds standard output and error.
CommandRun runImport(const std::vector<std::string>& args, const std::string& environment = "") {
    std::string command = environment + quoted(std::string(DIVAN_BINARY_DIR) + "/divan-import");
    for (const auto& a : args) command += " " + quoted(a);
    return divan::testing::runCommand(command + " 2>&1");
}

// Everything in `folder` but the scratch files of the test itself.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ImportWrite, ANewCollectionAppearsWithItsFonts) {
    ScratchFolder scratch;
    const fs::path target = scratch / "divan";
    const CommandRun r = runImport({fixturePoet().string(), target.string()});
    ASSERT_EQ(r.exitCode(), 0) << r.output;
    EXPECT_TRUE(contains(r.output, "form 1, ghazals: 4 poems, 30 couplets")) << r.output;
    EXPECT_TRUE(contains(r.output, "read it with: divan --data " + target.string())) << r.output;
    EXPECT_EQ(
        entries(target),
        (std::vector<std::string>{
            "AROOZ.DAT",  "BAH1.FNT",  "BAH10.FNT",        "BAH2.FNT", "BAH3.FNT", "BAH4.FNT",
            "BAH5.FNT",   "BAH6.FNT",  "BAH7.FNT",         "BAH8.FNT", "BAH9.FNT", "DIVAN.DAT",
            "GHCODE.DAT", "MTD.DAT",   "NUM0.FNT",         "NUM1.FNT", "NUM2.FNT", "NUM3.FNT",
            "NUM4.FNT",   "NUM5.FNT",  "NUM6.FNT",         "NUM7.FNT", "NUM8.FNT", "NUM9.FNT",
            "VERSE.DAT",  "VERSE.TXT", "import-report.txt"}));
    EXPECT_EQ(readText(target / "import-report.txt").rfind("divan-import: دیوان ناظم (ناظم)\n", 0),
              0u);
    EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{"divan"});
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IROTH, 0u) << "the folder is readable like any other";
}

TEST(ImportWrite, TheBuildersFaultNamesThePoemAndNothingIsWritten) {
    ScratchFolder scratch;
    const fs::path poet = copyFixture(scratch);
    // The wide line twice over is wider than any record.
    const std::string wide =
        "ای که در هر نفس از عشق تو می‌سوزم و می‌سازم و می‌خوانم همه شب";
    ASSERT_TRUE(editFile(poet / "ghazal/sh4.json", wide, wide + " و " + wide));
    const CommandRun r = runImport({poet.string(), (scratch / "divan").string()});
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_TRUE(contains(r.output, "the data builder refused the collection: ")) << r.output;
    EXPECT_TRUE(
        contains(r.output, "ghazal/sh4.json: poem 4 of form 1, verse 1: the line encodes to "))
        << r.output;
    EXPECT_TRUE(contains(r.output, "(rule: line width)")) << r.output;
    EXPECT_TRUE(contains(r.output, "nothing was written")) << r.output;
    EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{"nazem"});
}

// A ghazal of a hundred couplets or more: the meter table's band of the
// longest ghazals ("13-100") is wider than its column.
TEST(ImportWrite, AGhazalOfAHundredCoupletsImports) {
    ScratchFolder scratch;
    const fs::path poet = copyFixture(scratch);
    std::string verses;
    for (int couplet = 0; couplet < 120; ++couplet)
        for (const char* position : {"Right", "Left"})
            verses += std::string(verses.empty() ? "" : ",") +
                      "{\"VOrder\": " + std::to_string(verses.size()) + ", \"Position\": \"" +
                      position + "\", \"Text\": \"بیتی از غزلی دراز\", \"CoupletIndex\": " +
                      std::to_string(couplet) + "}";
    std::ofstream(poet / "ghazal/sh2.json", std::ios::binary)
        << "{\"Id\": 101, \"Title\": \"غزل\", \"FullUrl\": \"/nazem/ghazal/sh2\", \"Verses\": ["
        << verses << "]}";
    const CommandRun r = runImport({poet.string(), (scratch / "divan").string()});
    ASSERT_EQ(r.exitCode(), 0) << r.output;
    EXPECT_TRUE(contains(r.output, "long poems: 1 poem")) << r.output;
}

TEST(ImportWrite, BuilderMessagesNameThePlace) {
    Divan d;
    d.forms[2].push_back({});
    d.forms[2][0].file = "a.json";
    const std::vector<SourcePlace> places = {
        {}, {0, 0, 0, "the collection's title"}, {2, 1, 7, ""}};
    EXPECT_EQ(explainBuilderMessage("src:2: too wide (rule: line width)", "src", d, places),
              "a.json: poem 1 of form 2, verse 7: too wide (rule: line width)\n");
    EXPECT_EQ(explainBuilderMessage("src:1: no title", "src", d, places),
              "the collection's title: no title\n");
    EXPECT_EQ(explainBuilderMessage("src:9: x", "src", d, places), "src:9: x\n");
    EXPECT_EQ(explainBuilderMessage("DIVAN.DAT: the title of poem 1 is 90 bytes, more than 76",
                                    "src", d, places),
              "a.json: poem 1 of form 2, field Title is 90 bytes, more than 76\n");
    EXPECT_EQ(explainBuilderMessage("VERSE.DAT: short", "src", d, places), "VERSE.DAT: short\n");
}

TEST(ImportWrite, WithoutAFolderTheUsersCollectionsTakeIt) {
    ScratchFolder scratch;
    const std::string env = "XDG_DATA_HOME=" + quoted((scratch / "share").string()) + " ";
    const CommandRun r = runImport({fixturePoet().string()}, env);
    ASSERT_EQ(r.exitCode(), 0) << r.output;
    EXPECT_TRUE(fs::exists(scratch / "share/divan/collections/nazem/DIVAN.DAT"));
    EXPECT_TRUE(contains(r.output, "read it with: divan --collection nazem")) << r.output;
    EXPECT_EQ(runImport({fixturePoet().string()}, env).exitCode(), 1);  // there already
}

// The closing hint is a command to copy: a name or folder with blanks or
// quotes is quoted as the shell needs it.
TEST(ImportWrite, TheReadItWithLineIsAShellCommand) {
    ScratchFolder scratch;
    const std::string env = "XDG_DATA_HOME=" + quoted((scratch / "share").string()) + " ";
    struct Case {
        std::vector<std::string> args;
        std::string hint;
    };
    const Case cases[] = {
        {{"--name", "my poet", fixturePoet().string()}, "divan --collection 'my poet'"},
        {{"--name", "it's", fixturePoet().string()}, "divan --collection 'it'\\''s'"},
        {{"--name", "ناظم", fixturePoet().string()}, "divan --collection ناظم"},
        {{fixturePoet().string(), (scratch / "two words").string()},
         "divan --data '" + (scratch / "two words").string() + "'"},
    };
    for (const Case& c : cases) {
        const CommandRun r = runImport(c.args, env);
        ASSERT_EQ(r.exitCode(), 0) << r.output;
        EXPECT_TRUE(contains(r.output, "read it with: " + c.hint + "\n")) << r.output;
    }
}

TEST(ImportWrite, AnExistingCollectionStaysWithoutForce) {
    ScratchFolder scratch;
    const fs::path target = scratch / "divan";
    fs::create_directory(target);
    writeText(target / "VERSE.DAT", "old");
    CommandRun r = runImport({fixturePoet().string(), target.string()});
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_TRUE(contains(r.output, "divan: holds a collection already (--force replaces it)"))
        << r.output;
    EXPECT_EQ(readText(target / "VERSE.DAT"), "old");

    r = runImport({"--force", fixturePoet().string(), target.string()});
    ASSERT_EQ(r.exitCode(), 0) << r.output;
    EXPECT_NE(readText(target / "VERSE.DAT"), "old");
    EXPECT_TRUE(fs::exists(target / "DIVAN.DAT"));
    EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{"divan"});
}

TEST(ImportWrite, RefusedTargetsAndMissingPieces) {
    ScratchFolder scratch;
    const fs::path other = scratch / "notes";
    fs::create_directory(other);
    writeText(other / "letter.txt", "keep me");
    fs::create_directory(scratch / "nofonts");
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {"a folder of other files",
         {"--force", other.string()},
         1,
         "notes: holds other files than a collection's (letter.txt), an empty or new folder expected"},
        {"a file",
         {(other / "letter.txt").string()},
         1,
         "letter.txt: a file is there, a folder for the collection expected"},
        {"no parent",
         {(scratch / "a/b").string()},
         1,
         "a: missing (the collection's folder is made inside it)"},
        {"no fonts",
         {"--fonts", (scratch / "nofonts").string(), (scratch / "c").string()},
         1,
         "nofonts/BAH1.FNT: missing (the fonts are copied from there"},
        {"unknown option", {"--frm", "1=x", (scratch / "e").string()}, 2, "unknown option --frm"},
        {"bad form", {"--form", "7=x", (scratch / "f").string()}, 2, "--form 7=x: N=PATH[,PATH]"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args(c.args.begin(), c.args.end() - 1);
        args.push_back(fixturePoet().string());
        args.push_back(c.args.back());
        const CommandRun r = runImport(args);
        EXPECT_EQ(r.exitCode(), c.status) << c.name << "\n" << r.output;
        EXPECT_TRUE(contains(r.output, c.message)) << c.name << "\n" << r.output;
    }
    EXPECT_EQ(readText(other / "letter.txt"), "keep me");
    EXPECT_EQ(entries(scratch.path()), (std::vector<std::string>{"nofonts", "notes"}));
}

// --force replaces a folder of a collection's files alone: a folder that
// holds anything else stays as it is, whatever it holds besides.
TEST(ImportWrite, ForceReplacesOnlyACollection) {
    const struct {
        const char* name;
        std::function<void(const fs::path& dir)> make;
        std::string other;
    } cases[] = {
        {"other files beside a VERSE.DAT",
         [](const fs::path& d) {
             writeText(d / "thesis.txt", "x");
             fs::create_directory(d / "photos");
             writeText(d / "VERSE.DAT", "");
         },
         ""},  // either of the two
        {"a GHCODE.DAT and a hidden file",
         [](const fs::path& d) { writeText(d / "GHCODE.DAT", ""), writeText(d / ".notes", "x"); },
         ".notes"},
        {"a collection's name that is a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "VERSE.DAT"), writeText(d / "VERSE.DAT/x", "x");
         },
         "VERSE.DAT"},
        {"a collection's name that is a link",
         [](const fs::path& d) { fs::create_symlink("/etc/hostname", d / "MTD.DAT"); }, "MTD.DAT"},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        const fs::path docs = scratch / "docs";
        fs::create_directory(docs);
        c.make(docs);
        const std::vector<std::string> before = entries(docs);
        const CommandRun r = runImport({"--force", fixturePoet().string(), docs.string()});
        EXPECT_EQ(r.exitCode(), 1) << c.name << "\n" << r.output;
        EXPECT_TRUE(contains(r.output, "docs: holds other files than a collection's"))
            << c.name << "\n"
            << r.output;
        EXPECT_TRUE(contains(r.output, "(" + c.other)) << c.name << "\n" << r.output;
        EXPECT_EQ(entries(docs), before) << c.name;
        EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{"docs"}) << c.name;
    }
}

// "." and "dir/" name the folder itself: an empty one is filled and stays
// the same folder (the shell standing in it still sees the collection).
TEST(ImportWrite, TheCurrentEmptyFolderIsFilled) {
    ScratchFolder scratch;
    const fs::path here = scratch / "here";
    fs::create_directory(here);
    struct stat before {};
    ASSERT_EQ(stat(here.c_str(), &before), 0);
    CommandRun r = runImport({fixturePoet().string(), "."}, "cd " + quoted(here.string()) + " && ");
    ASSERT_EQ(r.exitCode(), 0) << r.output;
    struct stat after {};
    ASSERT_EQ(stat(here.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_TRUE(fs::exists(here / "DIVAN.DAT"));
    EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{"here"});
    r = runImport({"--force", fixturePoet().string(), here.string() + "/"});
    EXPECT_EQ(r.exitCode(), 0) << r.output;
    EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{"here"});
}

// --source follows the collection: checked before anything is read, never
// over a file without --force, and written only when the import succeeds.
TEST(ImportWrite, TheSourceFileIsWrittenWithTheCollectionOnly) {
    ScratchFolder scratch;
    const fs::path kept = scratch / "kept.txt";
    writeText(kept, "mine");
    CommandRun r =
        runImport({"--source", kept.string(), fixturePoet().string(), (scratch / "a").string()});
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_TRUE(contains(r.output, "kept.txt: is there already (--force replaces it)")) << r.output;
    EXPECT_EQ(readText(kept), "mine");
    // A failing import with --force leaves it too.
    const fs::path poet = copyFixture(scratch);
    fs::remove(poet / "robaee2/sh1.json");
    r = runImport({"--force", "--source", kept.string(), poet.string(), (scratch / "b").string()});
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_EQ(readText(kept), "mine");
    r = runImport(
        {"--force", "--source", kept.string(), fixturePoet().string(), (scratch / "c").string()});
    ASSERT_EQ(r.exitCode(), 0) << r.output;
    EXPECT_TRUE(contains(readText(kept), "@form 1")) << readText(kept);
    r = runImport({"--source", (scratch / "new.txt").string(), fixturePoet().string(),
                   (scratch / "d").string()});
    ASSERT_EQ(r.exitCode(), 0) << r.output;
    EXPECT_EQ(readText(scratch / "new.txt"), readText(kept));
    EXPECT_EQ(entries(scratch.path()),
              (std::vector<std::string>{"c", "d", "kept.txt", "nazem", "new.txt"}));
}

// The fonts copied with --fonts are checked as the reader checks them, and a
// fault names the file they came from.
TEST(ImportWrite, DamagedOrUnreadableFontsAreRefused) {
    const struct {
        const char* name;
        std::function<void(const fs::path& fonts)> damage;
        std::string message;
    } cases[] = {
        {"a font cut short", [](const fs::path& f) { fs::resize_file(f / "BAH1.FNT", 100); },
         "fonts/BAH1.FNT: damaged font file: header announces"},
        {"a FIFO",
         [](const fs::path& f) {
             fs::remove(f / "NUM4.FNT"), ::mkfifo((f / "NUM4.FNT").c_str(), 0600);
         },
         "fonts/NUM4.FNT: a FIFO, a file expected"},
        {"a link to /dev/zero",
         [](const fs::path& f) {
             fs::remove(f / "BAH3.FNT"), fs::create_symlink("/dev/zero", f / "BAH3.FNT");
         },
         "fonts/BAH3.FNT: a character device, a file expected"},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        const fs::path fonts = scratch / "fonts";
        fs::create_directory(fonts);
        for (const auto& e : fs::directory_iterator(fs::path(DIVAN_BINARY_DIR) / "collection"))
            if (e.path().extension() == ".FNT")
                fs::copy_file(e.path(), fonts / e.path().filename());
        c.damage(fonts);
        const CommandRun r = runImport(
            {"--fonts", fonts.string(), fixturePoet().string(), (scratch / "x").string()});
        EXPECT_EQ(r.exitCode(), 1) << c.name << "\n" << r.output;
        EXPECT_TRUE(contains(r.output, c.message)) << c.name << "\n" << r.output;
        EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{"fonts"}) << c.name;
    }
}

// What a killed import left beside its target (by the importer's own
// temporary names only) goes with the next import into the same folder.
TEST(ImportWrite, LeftoversOfAnInterruptedImportAreCleared) {
    ScratchFolder scratch;
    for (const char* name :
         {".divan.import-Ab12Cd", ".other.import-000000.old", ".kept.import-zz99zz"}) {
        fs::create_directory(scratch / name);
        writeText(scratch / name / "VERSE.DAT", "");
        writeText(scratch / name / "BAH1.FNT", "");
    }
    writeText(scratch / ".kept.import-zz99zz/notes.txt", "mine");  // not the importer's
    writeText(scratch / ".src.txt.import-q1W2e3", "half a source");
    fs::create_directory(scratch / ".import-cache");  // not one of its names
    const CommandRun r = runImport({fixturePoet().string(), (scratch / "divan").string()});
    ASSERT_EQ(r.exitCode(), 0) << r.output;
    // (An old collection set aside may be all that is left of it: it stays.)
    EXPECT_EQ(entries(scratch.path()),
              (std::vector<std::string>{".import-cache", ".kept.import-zz99zz",
                                        ".other.import-000000.old", "divan"}));
    EXPECT_EQ(entries(scratch / ".kept.import-zz99zz"), std::vector<std::string>{"notes.txt"});
}

// A termination that comes while the collection is written waits for the
// write, and the import says that the collection is complete.
TEST(ImportWrite, ATerminationDuringTheWriteIsAnnounced) {
    ScratchFolder scratch;
    const fs::path target = scratch / "divan", out = scratch / "out";
    const pid_t child = fork();
    if (child == 0) {
        // Held from the start and already there when the write begins.
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        sigprocmask(SIG_BLOCK, &term, nullptr);
        raise(SIGTERM);
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1), dup2(fd, 2);
        const std::string program = std::string(DIVAN_BINARY_DIR) + "/divan-import";
        execl(program.c_str(), program.c_str(), fixturePoet().c_str(), target.c_str(),
              (char*)nullptr);
        _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(
        contains(readText(out),
                 "SIGTERM came while the collection was written: it is complete and in place"))
        << readText(out);
    EXPECT_TRUE(fs::exists(target / "DIVAN.DAT"));
}

// A title wider than the poem page's row imports, cut, end to end.
TEST(ImportWrite, ATitleWiderThanThePageImportsCut) {
    ScratchFolder scratch;
    const fs::path poet = copyFixture(scratch);
    std::string title = "در ستایش";
    while (title.size() < 86 * 2) title += " باغ";  // 86 characters, two bytes each but the blanks
    ASSERT_TRUE(editFile(poet / "ghaside/sh1.json", "\"در ستایش بهار\"", "\"" + title + "\""));
    const CommandRun r = runImport({poet.string(), (scratch / "divan").string()});
    ASSERT_EQ(r.exitCode(), 0) << r.output;
    EXPECT_TRUE(contains(r.output, "titles cut: 1 title")) << r.output;
    const std::string description = readText(scratch / "divan/DIVAN.DAT");
    // Poem 5, the first qasida; the end of the title is at the left.
    EXPECT_TRUE(contains(description, "\ntitled 5 ...")) << "the cut title ends in the mark";
}

// Names from the export's files reach the terminal with their controls
// written out: a title sequence in a category's link, a clear screen in a
// poem's.
TEST(ImportWrite, NamesFromTheExportAreShownEscaped) {
    ScratchFolder scratch;
    const fs::path poet = copyFixture(scratch);
    ASSERT_TRUE(editFile(poet / "_cat.json", "\"ChildCats\": [",
                         "\"ChildCats\": [{\"FullUrl\": \"/nazem/x\\u001b]0;PWNED\\u0007\"},"));
    CommandRun r = runImport({poet.string(), (scratch / "divan").string()});
    ASSERT_EQ(r.exitCode(), 0) << r.output;
    EXPECT_TRUE(contains(r.output, "x\\x1B]0;PWNED\\x07")) << r.output;
    EXPECT_FALSE(contains(r.output, "\x1b")) << r.output;
    ASSERT_TRUE(editFile(poet / "ghazal/_cat.json", "/nazem/ghazal/sh1",
                         "/nazem/ghazal/sh1\\u001b[2J\\u009b"));
    r = runImport({poet.string(), (scratch / "other").string()});
    EXPECT_EQ(r.exitCode(), 1) << r.output;
    EXPECT_TRUE(contains(r.output, "sh1\\x1B[2J\\u009B.json: missing")) << r.output;
    EXPECT_FALSE(contains(r.output, "\x1b")) << r.output;
}

// A write that fails says why, as the system says it (here a file size
// limit, as a full disk would).
TEST(ImportWrite, AFailedWriteGivesTheReason) {
    ScratchFolder scratch;
    const fs::path target = scratch / "divan";
    const CommandRun r =
        runImport({fixturePoet().string(), target.string()}, "trap '' XFSZ; ulimit -f 8; ");
    EXPECT_EQ(r.exitCode(), 1) << r.output;
    EXPECT_TRUE(
        contains(r.output, target.string() + "/VERSE.DAT: cannot be written (File too large)"))
        << r.output;
    EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{});
}

TEST(ImportWrite, AFaultInThePoetLeavesNoFolder) {
    ScratchFolder scratch;
    const fs::path poet = copyFixture(scratch);
    fs::remove(poet / "robaee2/sh1.json");
    const CommandRun r = runImport({poet.string(), (scratch / "divan").string()});
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_TRUE(contains(r.output, "robaee2/sh1.json: missing (listed in ")) << r.output;
    EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{"nazem"});
}

}  // namespace
}  // namespace divan::import
