// The key protocol of the screens: waiting for a key, the save page, and a
// screen's key table driven by its help bar.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "screen/KeyLoop.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::Session;

TEST(KeyLoop, WaitKeySkipsIdlePolls) {
    Session s("idle:3 Down");
    Text got;
    s.run([&](System& system) { got = waitKey(system); });
    EXPECT_EQ(got, keys::down);
}

TEST(KeyLoop, SavedPageBringsThePageBelowBack) {
    Session s("");
    usePage(s.system, 3);
    s.console.writeText("below");
    const Page before = s.console.page(3);
    SavedPage below(s.system);
    s.console.clearPage();
    usePage(s.system, 5);
    below.restore();
    EXPECT_EQ(s.console.shownPage(), 3);
    EXPECT_EQ(s.state().menu.menuLevel, 3);
    EXPECT_EQ(s.console.page(3), before);
}

// The table-text bar names Esc, Up and Down: only those act.
TEST(KeyLoop, OnlyTheKeysTheBarNamesAct) {
    Session s("PgDn Left Up F5 Down Down Esc Up");
    std::string acted;
    Text left;
    s.run([&](System& system) {
        left = runKeys(system, Bar::tableText,
                       {{keys::esc, [&] { return true; }},
                        {keys::up,
                         [&] {
                             acted += 'u';
                             return false;
                         }},
                        {keys::down,
                         [&] {
                             acted += 'd';
                             return false;
                         }},
                        {keys::pgDn, [&] {
                             acted += 'p';
                             return false;
                         }}});
    });
    EXPECT_EQ(acted, "udd");
    EXPECT_EQ(left, keys::esc);
}

TEST(KeyLoop, ABarKeyWithoutARowIsAFault) {
    Session s("Esc");
    EXPECT_THROW(s.run([](System& system) {
        runKeys(system, Bar::tableText, {{keys::esc, [] { return true; }}});
    }),
                 std::logic_error);
}

}  // namespace
}  // namespace divan
