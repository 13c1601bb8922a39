// Many poets at once: every poet with a form is imported into the user's
// collections, one that fails is reported while the others still import,
// and the closing table says which is which.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/Command.h"
#include "tests/tools/import/ImportFixture.h"
#include "tools/import/ImportAll.h"

namespace divan::import {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

using divan::testing::CommandRun;

// Setting XDG_DATA_HOME for this one command puts the collections under `data`, so a test never
// touches the user's own. The shell splits `arguments`, so a caller quotes what must stay one
// word. Stderr is folded into the output, which lets the tests search messages and table together.
CommandRun importAll(const std::string& arguments, const fs::path& data) {
    return divan::testing::runCommand("XDG_DATA_HOME='" + data.string() +
                                      "' " DIVAN_BINARY_DIR "/divan-import " + arguments + " 2>&1");
}

// An export of four poets: the fixture's twice over (one under another
// slug with a broken poem), one with no form, one whose forms only the
// folder names give.
fs::path makeExport(const ScratchFolder& folder) {
    const fs::path root = folder / "export";
    // The recursive copies below create their own target folder but not its parents, so `poets`
    // must exist first.
    fs::create_directories(root / "poets");
    fs::copy(testing::fixturePoet(), root / "poets/nazem", fs::copy_options::recursive);
    fs::copy(testing::fixturePoet(), root / "poets/broken", fs::copy_options::recursive);
    testing::writeText(root / "poets/broken/ghazal/sh1.json", "{ not json");
    fs::create_directories(root / "poets/formless/other");
    // A valid poet.json beside a lone empty category: the poet can be read, yet nothing in it
    // matches a form.
    fs::copy(testing::fixturePoet() / "poet.json", root / "poets/formless/poet.json");
    fs::copy(testing::fixturePoet(), root / "poets/named", fs::copy_options::recursive);
    fs::create_directories(root / "poets/named/divan-named");
    // The ghazals move to a path that the default map does not list, and the removals below take
    // away the other forms' sources, so only the folder's name can still give a form.
    fs::rename(root / "poets/named/ghazal", root / "poets/named/divan-named/ghazal-named");
    fs::remove_all(root / "poets/named/robaee2");
    fs::remove_all(root / "poets/named/ghaside");
    fs::remove_all(root / "poets/named/ghete");
    fs::remove(root / "poets/named/masnavi.json");
    // Five entries for four folders: the last slug has no folder and would climb out of the
    // collections if it were joined to their path.
    testing::writeText(
        root / "manifest.json",
        R"({"Poets": [{"FullUrl": "/nazem"}, {"FullUrl": "/broken"},)"
        R"( {"FullUrl": "/formless"}, {"FullUrl": "/named"}, {"FullUrl": "/../escape"}]})");
    return root;
}

TEST(ImportAll, EveryPoetWithAFormIsImportedAndFaultsAreReported) {
    ScratchFolder folder;
    const fs::path root = makeExport(folder);
    const CommandRun run = importAll("--all '" + root.string() + "'", folder / "data");
    EXPECT_EQ(run.exitCode(), 1) << run.output;  // a poet failed
    const fs::path collections = folder / "data/divan/collections";
    EXPECT_TRUE(fs::exists(collections / "nazem/VERSE.DAT")) << run.output;
    EXPECT_TRUE(fs::exists(collections / "named/VERSE.DAT")) << run.output;
    // A failed poet must leave no folder behind, not even a partly written one.
    EXPECT_FALSE(fs::exists(collections / "broken")) << run.output;
    EXPECT_FALSE(fs::exists(collections / "formless")) << run.output;
    // This is where `collections / "../escape"` would resolve to.
    EXPECT_FALSE(fs::exists(folder / "data/divan/escape"));
    // The closing count adds up as nazem and named imported, broken and ../escape failed, formless
    // without a form: 2 + 2 + 1 = 5.
    for (const char* line :
         {"[1/5] nazem:", "[2/5] broken: failed:", "formless", "no form by the default map",
          "imported (forms by folder names)", "the slug is no plain folder name",
          "2 imported, 2 failed, 1 without a form of the default map, of 5 poets"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;

    // A second run finds the collections there: without --force they fail.
    const CommandRun again = importAll("--poets nazem '" + root.string() + "'", folder / "data");
    EXPECT_EQ(again.exitCode(), 1);
    EXPECT_NE(again.output.find("FAILED"), std::string::npos) << again.output;
    // The same data folder is used again, so --force has to get past the collection that made the
    // run above fail.
    EXPECT_EQ(
        importAll("--poets nazem --force '" + root.string() + "'", folder / "data").exitCode(), 0);
}

TEST(ImportAll, WrongCommandLines) {
    ScratchFolder folder;
    const fs::path root = makeExport(folder);
    // In turn: no export folder, two ways of choosing poets at once, a poet the export lacks, and
    // one name for many poets.
    for (const std::string& args : std::vector<std::string>{
             "--all", "--all --poets nazem " + root.string(), "--poets nobody " + root.string(),
             "--all --name x " + root.string()}) {
        const CommandRun run = importAll(args, folder / "data");
        EXPECT_EQ(run.exitCode(), 2) << args << "\n" << run.output;
    }
    // The command line is well formed here and only the folder is missing, so the code is 1, not
    // 2.
    EXPECT_EQ(importAll("--all " + (folder / "nothing").string(), folder / "data").exitCode(), 1);
}

TEST(ImportAll, PoetsComeFromTheManifestOrThePoetsFolder) {
    ScratchFolder folder;
    const fs::path root = makeExport(folder);
    // Manifest order is kept and slugs come back unchecked; ../escape is refused only later,
    // during the import.
    EXPECT_EQ(exportPoets(root),
              (std::vector<std::string>{"nazem", "broken", "formless", "named", "../escape"}));
    // Without a manifest the folder names serve instead, in sorted order, and ../escape disappears
    // with the file that listed it.
    fs::remove(root / "manifest.json");
    EXPECT_EQ(exportPoets(root),
              (std::vector<std::string>{"broken", "formless", "named", "nazem"}));
    const FormMap named = formsByName(root / "poets/named");
    // The map is indexed by form number, and its paths are relative to the poet's folder.
    EXPECT_EQ(named[1], std::vector<std::string>{"divan-named/ghazal-named"});
    EXPECT_TRUE(named[5].empty());
}

}  // namespace
}  // namespace divan::import
