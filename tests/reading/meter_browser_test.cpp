/*
 * Replays key scripts through the meter browser and checks the screens recorded at its key polls.
 * Film prepares the shared state, runs meterBrowser and keeps one shot per poll, so shot 0
 * precedes the first key and shot i follows key i. The walk tests follow the same keys with a
 * counter of their own to learn which meter or ghazal should be selected, then compare the screen
 * with the tables and data files. The first view is shown on page 3 and the table of a meter's
 * ghazals on page 4.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading/Reading.h"
#include "resources/Resources.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::Outcome;

using testing::Shot;

// The browser on a key script, opened as the ghazal meter menu opens it.
struct Film : testing::FilmedSession {
    Film(std::string_view keys, bool inMeterOrder, SharedState start = {}) : FilmedSession(keys) {
        // The start state goes in first; assigned later, it would overwrite the type and menu
        // level set below.
        system.state = start;
        system.state.list.currentType = 1;
        system.state.menu.menuLevel = 2;
        film([inMeterOrder](System& s) { meterBrowser(s, inMeterOrder); });
    }
    const std::vector<Shot>& shots() const { return frontEnd.shots; }
};

using testing::cell;
using testing::codes;

std::vector<std::string> words(const std::string& keys) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = keys.find_first_not_of(' ', at)) != std::string::npos) {
        std::size_t end = keys.find(' ', at);
        // For the last word end is npos: substr then takes the rest, and the next search from npos
        // finds nothing and ends the loop.
        out.push_back(keys.substr(at, end - at));
        at = end;
    }
    return out;
}

using testing::repeat;

// Columns 5-53 of a value row: blanks up to the value, which ends in 53.
Text endingAt53(const Text& value) { return Text(49 - value.size(), ' ') + value; }

// Columns 36-41 of the count row: the count's last digit in column 40.
Text countCells(int count) {
    // A count of 46 gives three blanks, "46" and a blank. More than five digits would make the
    // unsigned subtraction wrap.
    std::string digits = std::to_string(count);
    return Text(5 - digits.size(), ' ') + digits + " ";
}

// A table field of five cells: `lead`, the number's digits, blanks.
Text numberField(const Text& lead, int number) {
    // Lead and digits together must fit five cells: a blank and 105 give " 105 ". The blanks
    // behind the number show that no digit of a longer one is left over.
    Text s = lead + std::to_string(number);
    return s + Text(5 - s.size(), ' ');
}

// The ghazal numbers in the list of meter m, in list order.
std::vector<int> ghazalsOf(const Film& film, int m) {
    const Text list = meterList(film.files.meterMembers(), m);
    std::vector<int> out;
    // The list is packed in fields of three characters without separators, so "  3105" reads as 3
    // and 105; stoi skips the leading blanks.
    for (std::size_t at = 0; at + 3 <= list.size(); at += 3)
        out.push_back(std::stoi(list.substr(at, 3)));
    return out;
}

// The two orders swap the rows of feet and name. The labels are kept by row, so the row 7 label
// belongs to the feet in table order and to the name in meter order.
struct Order {
    const char* name;
    bool inMeterOrder;
    int feetRow, nameRow;
    const char* row7Label;
    const char* row8Label;
};
const Order kOrders[] = {
    {"table order", false, 7, 8, "meterBrowser.tableFeetLabel", "meterBrowser.tableNameLabel"},
    {"meter order", true, 8, 7, "meterBrowser.orderNameLabel", "meterBrowser.orderFeetLabel"},
};

TEST(MeterBrowser, FirstViewWalksTheMetersInItsOrder) {
    // Past both ends, so every meter follows both of its neighbours.
    const std::string keys = "Up " + repeat("Down", 37) + "Right " + repeat("Up", 37);
    for (const Order& order : kOrders) {
        Film film(keys, order.inMeterOrder);
        ASSERT_EQ(film.outcome, Outcome::scriptEnded) << order.name;
        // 76 keys give 77 shots, the last one taken at the poll where the script runs out.
        const auto steps = words(keys);
        ASSERT_EQ(film.shots().size(), steps.size() + 1) << order.name;
        int k = 1;
        for (std::size_t i = 0; i < film.shots().size(); ++i) {
            // k is the step in the browsing order and stays within 1 to 37. Of the 37 Downs, 36
            // move and the last has no effect; Right changes nothing.
            if (i > 0 && steps[i - 1] == "Down" && k < 37) ++k;
            if (i > 0 && steps[i - 1] == "Up" && k > 1) --k;
            const Shot& shot = film.shots()[i];
            // In meter order the step is looked up to get the meter's number, while in table order
            // the two are the same.
            const int m = order.inMeterOrder ? film.tables.meterOrder[std::size_t(k)] : k;
            const MeterEntry& meter = film.tables.meters[std::size_t(m)];
            std::string at = std::string(order.name) + ", poll " + std::to_string(i) + ", meter " +
                             std::to_string(m);
            ASSERT_EQ(shot.shown, 3) << at;
            EXPECT_EQ(shot.state.menu.menuLevel, 3) << at;
            EXPECT_EQ(shot.pages[4], shot.pages[3]) << at << ": page 4 holds the first view";
            EXPECT_EQ(codes(shot, order.feetRow, 5, 53), endingAt53(meter.meterFeet)) << at;
            EXPECT_EQ(codes(shot, order.nameRow, 5, 53), endingAt53(meter.meterName)) << at;
            EXPECT_EQ(codes(shot, 9, 36, 41), countCells(meter.ghazalCount)) << at;
        }
        // Written as a number and not read from meterOrder, so a wrong order table can't confirm
        // itself.
        const int first = order.inMeterOrder ? 10 : 1;
        EXPECT_EQ(codes(film.shots().front(), 9, 36, 41),
                  countCells(film.tables.meters[std::size_t(first)].ghazalCount))
            << order.name << " starts with meter " << first;
    }
}

TEST(MeterBrowser, FirstViewFrame) {
    for (const Order& order : kOrders) {
        // An empty script ends at the first poll, which leaves one shot of the untouched first
        // view.
        Film film("", order.inMeterOrder);
        const Shot& shot = film.shots().front();
        const struct {
            int row, column;
            Text text;
        } labels[] = {
            {7, 55, ": " + letterText(order.row7Label)},
            {8, 55, ": " + letterText(order.row8Label)},
            {9, 42, ": " + letterText("meterBrowser.countLabel")},
            {10, 42, ": " + letterText("meterBrowser.shareLabel")},
        };
        for (const auto& label : labels) {
            int last = label.column + int(label.text.size()) - 1;
            EXPECT_EQ(codes(shot, label.row, label.column, last), label.text)
                << order.name << ", row " << label.row;
            EXPECT_EQ(cell(shot, label.row, label.column).fg, 14) << order.name;
        }
        // Screen and expectation draw the label from the same resource, so the fixed lengths,
        // counting the colon and blank, are what catches a changed text.
        EXPECT_EQ(int(labels[0].text.size()), order.inMeterOrder ? 10 : 12) << order.name;
        EXPECT_EQ(int(labels[1].text.size()), order.inMeterOrder ? 17 : 15) << order.name;
        const Text title =
            letterText(order.inMeterOrder ? "meterBrowser.orderTitle" : "meterBrowser.tableTitle");
        EXPECT_EQ(codes(shot, 3, 19, 18 + int(title.size())), title) << order.name;
        EXPECT_EQ(cell(shot, 3, 19).fg, 13) << order.name;
        // The code is taken from the cell itself, so only the colours 15 and 6 are compared, at
        // the last digit of the count.
        EXPECT_EQ((Cell{cell(shot, 9, 40).code, 15, 6}), cell(shot, 9, 40)) << order.name;
        // The flag has to be set by the first poll, before a ghazal is opened.
        EXPECT_FALSE(shot.state.list.fromHitList == 0) << order.name;
    }
}

TEST(MeterBrowser, ShareWithASlashForThePoint) {
    struct Case {
        int step;
        bool inMeterOrder;
        int meter;
        const char* share;  // columns 35-39
    };
    // The shares agree with a total of 495 ghazals: 46 give 9.29 percent, 44 give 8.89, 4 give
    // 0.81 and 1 gives 0.20. The slash stands where the point would be.
    const Case cases[] = {
        {20, false, 20, " 9/29"},                          // 46 ghazals
        {9, false, 9, " 0/20"},                            // a single ghazal
        {2, true, 9, " 0/20"},    {7, false, 7, " 8/89"},  // 44 ghazals
        {1, false, 1, " 0/81"},                            // 4 ghazals
        {1, true, 10, " 0/20"},
    };
    for (const Case& c : cases) {
        // The browser opens on step 1, so step 20 takes 19 Downs and step 1 takes none.
        Film film(repeat("Down", c.step - 1), c.inMeterOrder);
        const Shot& shot = film.shots().back();
        EXPECT_EQ(codes(shot, 10, 35, 39), c.share) << "meter " << c.meter;
        EXPECT_EQ(codes(shot, 9, 36, 41), countCells(kGhazalCount[std::size_t(c.meter)]))
            << "meter " << c.meter;
    }
}

// The second view at every poll of a walk through a meter's ghazals.
TEST(MeterBrowser, SecondViewStepsThroughTheGhazalsOfTheMeter) {
    struct Case {
        const char* name;
        bool inMeterOrder;
        int step;  // the meter's step in the first view
        std::string keys;
    };
    // Meter 20 has 46 ghazals, so 45 Downs reach the last and two more must change nothing. The
    // walk back through meter 2 goes from 105 to 3, where digits of the longer number could stay
    // behind.
    const Case cases[] = {
        {"meter 20, down past the end and back", false, 20,
         "Up " + repeat("Down", 47) + "Left " + repeat("Up", 47)},
        {"meter 2, whose list steps from ghazal 3 to 105", false, 2,
         repeat("Down", 19) + repeat("Up", 19)},
        {"a single ghazal (meter 9)", false, 9, "Up Down Up Right Down"},
        {"a single ghazal (meter 10, first in meter order)", true, 1, "Down Up"},
        {"two ghazals (meter 15)", false, 15, "Down Down Up Up"},
    };
    for (const Case& c : cases) {
        Film film(repeat("Down", c.step - 1) + "Enter " + c.keys, c.inMeterOrder);
        const int m = c.inMeterOrder ? film.tables.meterOrder[std::size_t(c.step)] : c.step;
        const std::vector<int> ghazals = ghazalsOf(film, m);
        // The member list and the count table have to agree before the list is indexed by hit
        // below.
        ASSERT_EQ(int(ghazals.size()), kGhazalCount[std::size_t(m)]) << c.name;
        const auto steps = words(c.keys);
        // Step 20 uses shots 0 to 19 for the first view and its 19 Downs; Enter then brings the
        // second view in shot 20.
        const std::size_t firstShot = std::size_t(c.step);  // after the Downs and Enter
        ASSERT_EQ(film.shots().size(), firstShot + steps.size() + 1) << c.name;
        int hit = 1;
        for (std::size_t i = firstShot; i < film.shots().size(); ++i) {
            // The first shot of this view has no key of c.keys before it. From there shot i
            // follows key i - firstShot - 1, and keys other than Up and Down leave the entry where
            // it is.
            if (i > firstShot) {
                const std::string& key = steps[i - firstShot - 1];
                if (key == "Down" && hit < int(ghazals.size())) ++hit;
                if (key == "Up" && hit > 1) --hit;
            }
            const Shot& shot = film.shots()[i];
            // hit counts from 1 and the vector from 0, while firstLines is indexed by the ghazal
            // number itself.
            const int g = ghazals[std::size_t(hit - 1)];
            std::string at = std::string(c.name) + ", poll " + std::to_string(i) + ", entry " +
                             std::to_string(hit) + ", ghazal " + std::to_string(g);
            ASSERT_EQ(shot.shown, 4) << at;
            EXPECT_EQ(shot.state.menu.menuLevel, 4) << at;
            EXPECT_EQ(shot.state.list.hitIndex, hit) << at;
            EXPECT_EQ(shot.state.list.poemIndex, g) << at;
            // The number fields hold nothing but the number.
            EXPECT_EQ(codes(shot, 20, 55, 59), numberField(" ", g)) << at;
            EXPECT_EQ(codes(shot, 20, 61, 65), numberField("  ", hit)) << at;
            EXPECT_EQ(codes(shot, 20, 16, 52), film.files.firstLines()[std::size_t(g)]) << at;
            // The first view stays above the table.
            EXPECT_EQ(codes(shot, 9, 36, 41), countCells(kGhazalCount[std::size_t(m)])) << at;
        }
    }
}

TEST(MeterBrowser, EscClimbsOneView) {
    struct Case {
        const char* keys;
        Outcome outcome;
        int shown;  // at the last poll
        int step;   // the meter then shown in the first view
    };
    // The fourth key script of Down, Enter, Esc and Esc shows the rule for a returning browser:
    // its last poll comes after the first Esc, with meter 2 in the first view, and the second Esc
    // ends it without another shot.
    const Case cases[] = {
        {"Esc", Outcome::returned, 3, 1},
        {"Down Down Enter Esc", Outcome::scriptEnded, 3, 3},
        {"Down Down Enter Down Enter Esc Esc", Outcome::scriptEnded, 3, 3},
        {"Down Down Enter Esc Down", Outcome::scriptEnded, 3, 4},
        {"Down Enter Esc Esc", Outcome::returned, 3, 2},
    };
    for (const Case& c : cases) {
        Film film(c.keys, false);
        EXPECT_EQ(film.outcome, c.outcome) << c.keys;
        const Shot& shot = film.shots().back();
        EXPECT_EQ(shot.shown, c.shown) << c.keys;
        EXPECT_EQ(shot.state.menu.menuLevel, 3) << c.keys;
        // Leaving the table clears the selected entry, even where Down had moved it to 2.
        EXPECT_EQ(shot.state.list.hitIndex, 0) << c.keys;
        const MeterEntry& meter = film.tables.meters[std::size_t(c.step)];
        EXPECT_EQ(codes(shot, 7, 5, 53), endingAt53(meter.meterFeet)) << c.keys;
        // Nothing of the table is left under the box.
        EXPECT_EQ(codes(shot, 20, 5, 75), Text(71, ' ')) << c.keys;
    }
}

TEST(MeterBrowser, OpensTheGhazalUnmarkedAndComesBackToTheTable) {
    // A word search left a line and a couplet marked.
    SharedState searched;
    searched.list.markLineHit = 1;
    searched.list.markCoupletHit = 1;
    searched.list.fromHitList = 1;
    searched.search.lineHits.line = {0, 1, 1, 1};
    searched.search.coupletHits.line = {0, 1, 1, 1};
    Film film("Enter Down Enter Esc", false);
    Film marked("Enter Down Enter Esc", false, searched);
    for (const Film* f : {&film, &marked}) {
        // Four keys give five shots: first view, table at entry 1, table at entry 2, the poem, and
        // the table again.
        ASSERT_EQ(f->shots().size(), 5u);
        const Shot& table = f->shots()[2];
        const Shot& poem = f->shots()[3];
        const Shot& back = f->shots()[4];
        // Down moved to the second entry, which is index 1 in the list of meter 1.
        const int g = ghazalsOf(*f, 1)[1];
        EXPECT_EQ(poem.state.list.poemIndex, g);
        EXPECT_EQ(poem.state.list.fromHitList, 1);
        EXPECT_EQ(poem.state.list.markLineHit, 0);
        EXPECT_EQ(poem.state.list.markCoupletHit, 0);
        EXPECT_EQ(codes(poem, 25, 35, 37), "Esc") << "the poem page offers Esc only";
        for (int row = 1; row <= kRows; ++row)
            for (int column = 1; column <= kColumns; ++column)
                ASSERT_NE(cell(poem, row, column).bg, 3) << "marked cell " << row << "," << column;
        EXPECT_EQ(back.shown, 4);
        // Whole pages are compared, so the selection and the colours have to come back along with
        // the text.
        EXPECT_EQ(back.pages[4], table.pages[4]) << "the table reappears as it was";
        EXPECT_EQ(back.state.list.hitIndex, 2);
    }
    // Beyond background 3, this asks that the earlier search leaves no trace anywhere on page 4
    // while the poem is open.
    EXPECT_EQ(film.shots()[3].pages[4], marked.shots()[3].pages[4]);
}

}  // namespace
}  // namespace divan
