// divan-import as a program: a collection appears whole or not at all, an
// existing one stays unless --force, and the builder's faults are named by
// the poem they came from. A stand-in builder makes the cases quick.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>

#include "tests/tools/import/ImportFixture.h"

namespace divan::import {
namespace {

using namespace divan::import::testing;

struct ProgramRun {
    int status;
    std::string output;  // stdout and stderr
};

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

ProgramRun runImport(const std::vector<std::string>& args) {
    std::string command = quoted(std::string(DIVAN_BINARY_DIR) + "/divan-import");
    for (const auto& a : args) command += " " + quoted(a);
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// A stand-in for the data builder: writes the four files, or fails naming a
// line of its source as the builder does.
fs::path standInBuilder(const ScratchFolder& scratch, const std::string& failAtLine = "") {
    const fs::path p = scratch / "builder.sh";
    writeText(p, failAtLine.empty()
                     ? "#!/bin/sh\nfor f in VERSE.DAT GHCODE.DAT AROOZ.DAT MTD.DAT; do echo new > \"$2/$f\"; done\n"
                     : "#!/bin/sh\necho \"divan_databuild: $1:" + failAtLine +
                           ": the line encodes to 80 bytes (rule: line width)\" >&2\nexit 1\n");
    chmod(p.c_str(), 0755);
    return p;
}

// Everything in `folder` but the scratch files of the test itself.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ImportWrite, ANewCollectionAppearsWithItsFonts) {
    ScratchFolder scratch;
    const fs::path target = scratch / "divan";
    const ProgramRun r = runImport({"--builder", standInBuilder(scratch).string(), fixturePoet().string(),
                             target.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "form 1, ghazals: 4 poems, 29 couplets")) << r.output;
    for (const char* f : {"VERSE.DAT", "MTD.DAT", "BAH1.FNT", "BAH10.FNT", "NUM9.FNT"})
        EXPECT_TRUE(fs::exists(target / f)) << f;
    EXPECT_FALSE(fs::exists(target / "collection.txt"));
    EXPECT_EQ(entries(scratch.path()), (std::vector<std::string>{"builder.sh", "divan"}));
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IROTH, 0u) << "the folder is readable like any other";
}

TEST(ImportWrite, TheBuildersFaultNamesThePoemAndNothingIsWritten) {
    ScratchFolder scratch;
    const fs::path target = scratch / "divan";
    // Line 13 of the source is the first ghazal's first line.
    const ProgramRun r = runImport({"--builder", standInBuilder(scratch, "13").string(),
                             fixturePoet().string(), target.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.output, "the data builder refused the collection: divan_databuild: "))
        << r.output;
    EXPECT_TRUE(contains(r.output, "ghazal/sh1.json: poem 1 of form 1, verse 1: the line encodes to 80 bytes"))
        << r.output;
    EXPECT_TRUE(contains(r.output, "nothing was written")) << r.output;
    EXPECT_EQ(entries(scratch.path()), std::vector<std::string>{"builder.sh"});
}

TEST(ImportWrite, AnExistingCollectionStaysWithoutForce) {
    ScratchFolder scratch;
    const fs::path target = scratch / "divan";
    fs::create_directory(target);
    writeText(target / "VERSE.DAT", "old");
    const std::string builder = standInBuilder(scratch).string();
    ProgramRun r = runImport({"--builder", builder, fixturePoet().string(), target.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.output, "divan: holds a collection already (--force replaces it)")) << r.output;
    EXPECT_EQ(readText(target / "VERSE.DAT"), "old");

    r = runImport({"--force", "--builder", builder, fixturePoet().string(), target.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readText(target / "VERSE.DAT"), "new\n");
    EXPECT_TRUE(fs::exists(target / "BAH1.FNT"));
    EXPECT_EQ(entries(scratch.path()), (std::vector<std::string>{"builder.sh", "divan"}));
}

TEST(ImportWrite, RefusedTargetsAndMissingPieces) {
    ScratchFolder scratch;
    const std::string builder = standInBuilder(scratch).string();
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
        {"a folder of other files", {"--force", other.string()}, 1,
         "notes: holds other files, an empty or new folder expected"},
        {"a file", {(other / "letter.txt").string()}, 1,
         "letter.txt: a file is there, a folder for the collection expected"},
        {"no parent", {(scratch / "a/b").string()}, 1,
         "a: missing (the collection's folder is made inside it)"},
        {"no fonts", {"--fonts", (scratch / "nofonts").string(), (scratch / "c").string()}, 1,
         "nofonts/BAH1.FNT: missing (the fonts are copied from there"},
        {"no builder", {"--builder", (scratch / "none").string(), (scratch / "d").string()}, 1,
         "none: cannot be run"},
        {"unknown option", {"--frm", "1=x", (scratch / "e").string()}, 2, "unknown option --frm"},
        {"bad form", {"--form", "7=x", (scratch / "f").string()}, 2, "--form 7=x: N=PATH[,PATH]"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--builder", builder};
        args.insert(args.end(), c.args.begin(), c.args.end() - 1);
        args.push_back(fixturePoet().string());
        args.push_back(c.args.back());
        const ProgramRun r = runImport(args);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.output;
        EXPECT_TRUE(contains(r.output, c.message)) << c.name << "\n" << r.output;
    }
    EXPECT_EQ(readText(other / "letter.txt"), "keep me");
    EXPECT_EQ(entries(scratch.path()), (std::vector<std::string>{"builder.sh", "nofonts", "notes"}));
}

TEST(ImportWrite, AFaultInThePoetLeavesNoFolder) {
    ScratchFolder scratch;
    const fs::path poet = copyFixture(scratch);
    fs::remove(poet / "robaee2/sh1.json");
    const ProgramRun r = runImport({"--builder", standInBuilder(scratch).string(), poet.string(),
                             (scratch / "divan").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.output, "robaee2/sh1.json: missing (listed in ")) << r.output;
    EXPECT_EQ(entries(scratch.path()), (std::vector<std::string>{"builder.sh", "nazem"}));
}

}  // namespace
}  // namespace divan::import
