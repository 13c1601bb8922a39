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

TEST(KeyLoop, EveryBarFitsTheKeyTable) {
    for (const HelpBar& bar : helpBars()) EXPECT_LE(bar.keys.size(), kMostBarKeys) << bar.name;
}

TEST(KeyLoop, ABarKeyWithoutARowIsAFault) {
    Session s("Esc");
    EXPECT_THROW(s.run([](System& system) {
        runKeys(system, Bar::tableText, {{keys::esc, [] { return true; }}});
    }),
                 std::logic_error);
}

// A highlight wraps at both ends; each move takes it off the old item, then
// runs the move's own step, then shows the new item; other keys go on.
TEST(KeyLoop, AHighlightMovesWithItsTwoKeys) {
    struct Case {
        const char* script;
        int item;           // where the highlight ends
        const char* trace;  // s: shown, h: hidden, m: moved, o: another key; item after each
    };
    const Case cases[] = {
        {"Enter", 0, "s0o0"},
        {"Up Enter", 2, "s0h0m2s2o2"},
        {"Down Down Down Enter", 0, "s0h0m1s1h1m2s2h2m0s0o0"},
        {"Left Down Up Enter", 0, "s0o0h0m1s1h1m0s0o0"},
    };
    for (const Case& k : cases) {
        Session s(k.script);
        std::string trace;
        auto mark = [&trace](char what) {
            return [&trace, what](int item) { trace += what + std::to_string(item); };
        };
        const Highlight highlight{3, keys::up, keys::down, mark('s'), mark('h'), mark('m')};
        int item = 0;
        Text left;
        s.run([&](System& system) {
            left = moveHighlight(system, highlight, item, [&](const Text& key) {
                mark('o')(item);
                return key == keys::enter;
            });
        });
        EXPECT_EQ(left, keys::enter) << k.script;
        EXPECT_EQ(item, k.item) << k.script;
        EXPECT_EQ(trace, k.trace) << k.script;
    }
}

}  // namespace
}  // namespace divan
