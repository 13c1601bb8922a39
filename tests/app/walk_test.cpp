#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/MenuEngine.h"
#include "app/MenuTree.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::codesAt;
using testing::Outcome;
using testing::ReaderRun;

struct Expectation {
    std::size_t poll;  // the poll after this many keys
    std::string menu;  // the menu's text key
    int line;
};

// The keys of a walk file and the menu each line leaves on screen.
std::vector<Expectation> expectations(const std::string& walk) {
    std::vector<Expectation> out;
    std::istringstream lines(walk);
    std::string line;
    std::size_t keys = 0;
    for (int number = 1; std::getline(lines, line); ++number) {
        keys += parseScript(line).size();
        auto at = line.find("# shows ");
        if (at == std::string::npos) continue;
        std::istringstream rest(line.substr(at + 8));
        std::string menu;
        rest >> menu;
        out.push_back({keys, menu, number});
    }
    return out;
}

const MenuSpec& specByKey(const std::string& key) {
    for (const MenuSpec& m : menuSpecs())
        if (textKeyName(m.nameText) == key + ".name") return m;
    throw std::out_of_range("no menu " + key);
}

TEST(Walk, EveryMenuAndBack) {
    std::ifstream in(DIVAN_SOURCE_DIR "/tests/walks/every-menu.keys");
    std::stringstream text;
    text << in.rdbuf();
    const std::string walk = text.str();
    ASSERT_FALSE(walk.empty());

    // Every poll finds the page above the shown one an exact copy.
    ReaderRun run(walk);
    ASSERT_EQ(run.outcome, Outcome::scriptEnded);
    const auto expected = expectations(walk);
    ASSERT_EQ(expected.size(), 25u);
    const auto& polls = run.frontEnd.polls;
    ASSERT_EQ(polls.size(), expected.back().poll + 1);
    for (std::size_t i = 0; i < polls.size(); ++i) EXPECT_TRUE(polls[i].copyAbove) << "poll " << i;

    // Replaying the walk up to each expectation shows the menu at its place.
    for (const Expectation& e : expected) {
        const MenuSpec& menu = specByKey(e.menu);
        std::string prefix;
        std::istringstream lines(walk);
        std::string line;
        for (int number = 1; number <= e.line && std::getline(lines, line); ++number)
            prefix += line + "\n";
        ReaderRun part(prefix);
        ASSERT_EQ(part.frontEnd.polls.size(), e.poll + 1) << "line " << e.line;
        EXPECT_EQ(part.console.shownPage(), menu.level) << "line " << e.line;
        MenuGeometry g = menuGeometry(menu.level, int(menu.items.size()));
        EXPECT_EQ(codesAt(part.console, menu.level, g.top + 1, g.left, g.right), menuTitle(menu))
            << "line " << e.line << ": " << e.menu;
    }

    // Back on the main menu's first item, page 0 is the first screen again.
    ReaderRun first("");
    EXPECT_EQ(run.console.shownPage(), 0);
    EXPECT_EQ(run.console.page(0), first.console.page(0));
}

}  // namespace
}  // namespace divan
