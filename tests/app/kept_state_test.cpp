// What the reader keeps between runs, seen from the program: the script
// mode keeps nothing unless given --state DIR, and with it the next run
// starts where the last one left things.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "data/State.h"
#include "tests/support/Command.h"
#include "tests/support/DataImages.h"

namespace divan {
namespace {

namespace fs = std::filesystem;

// Runs the reader on `keys` with `options`; returns its text dump.
std::string runDivan(const std::string& keys, const std::string& options, const fs::path& home) {
    const std::string command = "cd '" + home.string() + "' && HOME='" + home.string() +
                                "' XDG_STATE_HOME='" + (home / "state").string() +
                                "' XDG_DATA_HOME='" + (home / "data").string() +
                                "' " DIVAN_BINARY_DIR "/divan --script - " + options +
                                " --dump json <<'EOF'\n" + keys + "\nEOF\n";
    testing::CommandRun run = testing::runCommand(command);
    EXPECT_TRUE(run.succeeded()) << command;
    return std::move(run.output);
}

// The message box's lines (rows 11 to 13 of the dump) joined with blanks, so
// that a phrase is found wherever the box wrapped it: the notice starts with
// the state folder's path, and its length moves the breaks.
std::string boxMessage(const std::string& dump) {
    const auto rows = nlohmann::json::parse(dump).at("text");
    const std::string frame = "\u2588";  // the box's sides
    std::string joined;
    for (int row = 11; row <= 13; ++row) {
        std::string line = rows.at(std::size_t(row - 1)).get<std::string>();
        for (bool trimmed = true; trimmed;) {
            trimmed = false;
            for (const std::string& edge : {std::string(" "), frame}) {
                if (line.rfind(edge, 0) == 0) line.erase(0, edge.size()), trimmed = true;
                if (line.size() >= edge.size() &&
                    line.compare(line.size() - edge.size(), edge.size(), edge) == 0)
                    line.erase(line.size() - edge.size()), trimmed = true;
            }
        }
        if (!line.empty()) joined += (joined.empty() ? "" : " ") + line;
    }
    return joined;
}

// The font menu is the main menu's last item; three Downs choose set 4.
const std::string kChooseSetFour = "Up Enter Down Down Down Enter";

TEST(KeptState, TheScriptModeKeepsNothingWithoutStateDir) {
    const fs::path home = testing::scratchDirectory("kept-none");
    runDivan(kChooseSetFour, "", home);
    EXPECT_FALSE(fs::exists(home / "state"));
    EXPECT_FALSE(fs::exists(home / ".local"));
    // A second run starts on set 1 again.
    EXPECT_NE(runDivan("", "", home).find("\"letter\":\"BAH1\""), std::string::npos);
}

TEST(KeptState, WithStateDirTheFontSetIsKeptForTheNextRun) {
    const fs::path home = testing::scratchDirectory("kept-font");
    const std::string state = "--state '" + (home / "kept").string() + "'";
    EXPECT_NE(runDivan(kChooseSetFour, state, home).find("\"letter\":\"BAH4\""), std::string::npos);
    EXPECT_EQ(StateStore(home / "kept").setting("fontSet"), "4");
    EXPECT_NE(runDivan("", state, home).find("\"letter\":\"BAH4\""), std::string::npos);
    EXPECT_FALSE(fs::exists(home / "state"));  // only the folder named
}

TEST(KeptState, TheTypesettingChosenBesideTheFontSetIsKept) {
    const fs::path home = testing::scratchDirectory("kept-typesetting");
    const std::string state = "--state '" + (home / "kept").string() + "'";
    runDivan("Up Enter Left Esc", state, home);  // book at first, Left switches
    EXPECT_EQ(StateStore(home / "kept").setting("typesetting"), "classic");
    runDivan("Up Enter Right Esc", state, home);
    EXPECT_EQ(StateStore(home / "kept").setting("typesetting"), "book");
    // The option chooses for its run and keeps nothing.
    runDivan("", state + " --typesetting classic", home);
    EXPECT_EQ(StateStore(home / "kept").setting("typesetting"), "book");
}

// The typeface of the window and the page, chosen with F5 and F6 in the font
// menu: kept, and the next run starts from it (F5 from the third wraps to the
// first, F6 from the glyph cells goes back to type).
TEST(KeptState, TheTypefaceChosenInTheFontMenuIsKept) {
    const fs::path home = testing::scratchDirectory("kept-typeface");
    const std::string state = "--state '" + (home / "kept").string() + "'";
    EXPECT_EQ(StateStore(home / "kept").setting("typeface"), "noto");  // the default
    runDivan("Up Enter F5 F5 Esc", state, home);
    EXPECT_EQ(StateStore(home / "kept").setting("typeface"), "scheherazade");
    runDivan("Up Enter F5 Esc", state, home);
    EXPECT_EQ(StateStore(home / "kept").setting("typeface"), "noto");
    runDivan("Up Enter F6 Esc", state, home);
    EXPECT_EQ(StateStore(home / "kept").setting("typeface"), "cells");
    runDivan("Up Enter F6 Esc", state, home);
    EXPECT_EQ(StateStore(home / "kept").setting("typeface"), "noto");
}

TEST(KeptState, ADamagedStateFileIsSetAsideAndSaidOverTheTitleScreen) {
    const fs::path home = testing::scratchDirectory("kept-damaged");
    fs::create_directories(home / "kept");
    std::ofstream(home / "kept" / kStateFile) << "divan-state 9\n";
    const std::string state = "--state '" + (home / "kept").string() + "'";
    const std::string shown = boxMessage(runDivan("", state, home));
    EXPECT_NE(shown.find(": written by another version of the reader; kept as state.set-aside-"),
              std::string::npos)
        << shown;
    EXPECT_FALSE(fs::exists(home / "kept" / kStateFile));
    // Esc closes the box: the title screen and the main menu as always.
    EXPECT_EQ(runDivan("Esc", state, home).find("another version"), std::string::npos);
    EXPECT_NE(runDivan(kChooseSetFour, state, home).find("\"letter\":\"BAH4\""), std::string::npos);
}

}  // namespace
}  // namespace divan
