#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prosody/Prosody.h"
#include "reading/Reading.h"
#include "resources/Resources.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::Outcome;

using testing::Shot;

// A screen on a key script, opened for ghazal `ghazal` as the ghazal meter
// menu opens the meter screen.
struct Film : testing::FilmedSession {
    template <class Screen>
    Film(std::string_view keys, int ghazal, Screen screen) : FilmedSession(keys) {
        SharedState& st = system.state;
        st.list.currentType = 1;
        st.list.poemIndex = ghazal;
        st.list.fromHitList = 1;
        st.menu.menuLevel = 3;
        console.selectPage(3);
        film(screen);
    }
    Film(std::string_view keys, int ghazal) : Film(keys, ghazal, showMeterScreen) {}
    const Shot& last() const { return frontEnd.shots.back(); }
};

using testing::cell;
using testing::codes;

using testing::repeat;

Text number(int n) { return " " + std::to_string(n) + " "; }

// The data of the bundled collection the cases are chosen from.
struct Collection {
    Tables tables = fillTables();
    DataFiles files{testing::dataDir()};

    int meterOf(int ghazal) { return files.readPoemIndex(ghazal).meterNo; }
    std::vector<int> ghazalsOf(int m) {
        const Text list = meterList(files.meterMembers(), m);
        std::vector<int> out;
        for (std::size_t at = 0; at + 3 <= list.size(); at += 3)
            out.push_back(std::stoi(list.substr(at, 3)));
        return out;
    }
};

TEST(MeterScreen, ShowsTheMeterOfTheGhazal) {
    Collection data;
    struct Case {
        const char* name;
        int ghazal;
        const char* share;  // columns 39-43
    };
    const std::vector<int> twenty = data.ghazalsOf(20);
    const Case cases[] = {
        {"first of meter 20 (46 ghazals)", twenty.front(), " 9/29"},
        {"last of meter 20", twenty.back(), " 9/29"},
        {"the single ghazal of meter 9", data.ghazalsOf(9).front(), " 0/20"},
        {"a ghazal of meter 7 (44 ghazals)", data.ghazalsOf(7).front(), " 8/89"},
        {"ghazal 7", 7, nullptr},
        {"ghazal 495", 495, nullptr},
    };
    for (const Case& c : cases) {
        Film film("", c.ghazal);
        const Shot& shot = film.last();
        const int m = data.meterOf(c.ghazal);
        const MeterEntry& meter = film.tables.meters[std::size_t(m)];
        std::string at = std::string(c.name) + " (ghazal " + std::to_string(c.ghazal) + ")";
        ASSERT_EQ(shot.shown, 5) << at;
        EXPECT_EQ(shot.state.menu.menuLevel, 5) << at;
        EXPECT_EQ(film.console.page(4), shot.page) << at << ": pages 4 and 5 hold the screen";

        const Text title = number(c.ghazal) + letterText("showMeterScreen.title");
        EXPECT_EQ(codes(shot, 5, 22, 21 + int(title.size())), title) << at;
        EXPECT_EQ(codes(shot, 11, 21, 57), film.files.firstLines()[std::size_t(c.ghazal)]) << at;
        EXPECT_EQ(codes(shot, 12, 5, 57), Text(53 - meter.meterFeet.size(), ' ') + meter.meterFeet)
            << at;
        EXPECT_EQ(codes(shot, 13, 5, 57), Text(53 - meter.meterName.size(), ' ') + meter.meterName)
            << at;
        // The count's last digit in column 44.
        const std::string digits = std::to_string(meter.ghazalCount);
        EXPECT_EQ(codes(shot, 14, 40, 45), Text(5 - digits.size(), ' ') + digits + " ") << at;
        if (c.share) {
            EXPECT_EQ(codes(shot, 15, 39, 43), c.share) << at;
        }

        const struct {
            int row, column;
            const char* key;
            int valueColumn;
        } labels[] = {{11, 59, "showMeterScreen.firstLineLabel", 57},
                      {12, 59, "showMeterScreen.feetLabel", 57},
                      {13, 59, "showMeterScreen.nameLabel", 57},
                      {14, 46, "showMeterScreen.countLabel", 44},
                      {15, 46, "showMeterScreen.shareLabel", 41}};
        for (const auto& label : labels) {
            const Text& text = letterText(label.key);
            EXPECT_EQ(codes(shot, label.row, label.column, label.column + int(text.size()) - 1),
                      text)
                << at << ", " << label.key;
            EXPECT_EQ(cell(shot, label.row, label.column).fg, 14) << at << ", " << label.key;
            EXPECT_EQ(cell(shot, label.row, label.valueColumn).fg, 15)
                << at << ", value of " << label.key;
        }
        EXPECT_EQ(codes(shot, 25, 61, 62), "F5") << at << ": the bar names F5 for every meter";
    }
}

// Where each key of the meter view and of the list page leads.
TEST(MeterScreen, KeysOfBothViews) {
    Collection data;
    const std::vector<int> twenty = data.ghazalsOf(20);
    const int single = data.ghazalsOf(9).front();
    const int g = twenty.front();
    const int second = twenty[2];  // entry 2 of the list without g
    struct Case {
        const char* keys;
        int ghazal;
        Outcome outcome;
        int shown;  // at the last poll
        int menuLevel;
        int poemIndex;
        bool poemPage;  // the last poll is on the poem page
    };
    const Case cases[] = {
        {"Esc", g, Outcome::returned, 5, 5, g, false},
        {"F5 Down Esc Esc", g, Outcome::returned, 5, 5, g, false},
        {"F5", single, Outcome::scriptEnded, 5, 5, single, false},
        {"F5 Down F5 Up", single, Outcome::scriptEnded, 5, 5, single, false},
        {"F5", g, Outcome::scriptEnded, 6, 6, twenty[1], false},
        {"F5 Down", g, Outcome::scriptEnded, 6, 6, second, false},
        {"F5 Down Esc", g, Outcome::scriptEnded, 5, 5, g, false},
        {"Enter", g, Outcome::scriptEnded, 5, 5, g, true},
        {"Enter Esc Enter", g, Outcome::scriptEnded, 5, 5, g, true},
        {"F5 Down Esc Enter", g, Outcome::scriptEnded, 5, 5, g, true},
        {"F5 Down Enter", g, Outcome::scriptEnded, 6, 6, second, true},
        {"F5 Down Enter Esc", g, Outcome::scriptEnded, 6, 6, second, false},
        {"F5 Down Enter Esc Enter", g, Outcome::scriptEnded, 6, 6, second, true},
    };
    for (const Case& c : cases) {
        Film film(c.keys, c.ghazal);
        EXPECT_EQ(film.outcome, c.outcome) << c.keys;
        const Shot& shot = film.last();
        EXPECT_EQ(shot.shown, c.shown) << c.keys;
        EXPECT_EQ(shot.state.menu.menuLevel, c.menuLevel) << c.keys;
        EXPECT_EQ(shot.state.list.poemIndex, c.poemIndex) << c.keys;
        if (c.outcome == Outcome::returned) {
            EXPECT_EQ(film.system.state.list.poemIndex, c.ghazal) << c.keys;
        }
        if (c.poemPage) {
            EXPECT_EQ(shot.state.list.markLineHit, 0) << c.keys;
            EXPECT_EQ(shot.state.list.markCoupletHit, 0) << c.keys;
            // The very page that the poem page draws for that ghazal, opened
            // as often (the justification draws on the random sequence).
            int opened = 0;
            for (std::string_view k = c.keys; k.find("Enter") != k.npos;
                 k.remove_prefix(k.find("Enter") + 5))
                ++opened;
            Film alone(repeat("Esc", opened - 1), c.poemIndex, [](System& s) {
                while (true) singlePage(s);
            });
            EXPECT_EQ(shot.page, alone.last().page) << c.keys;
        }
    }
}

// A meter view and the same view after a trip to the poem or the list.
TEST(MeterScreen, ViewsReappearUnchanged) {
    Collection data;
    const int g = data.ghazalsOf(20)[5];
    struct Case {
        const char* keys;
        std::size_t before, after;  // polls compared
    };
    const Case cases[] = {
        {"Enter Esc", 0, 2},
        {"F5 Esc", 0, 2},
        {"F5 Down Enter Esc", 2, 4},
    };
    for (const Case& c : cases) {
        Film film(c.keys, g);
        ASSERT_GT(film.frontEnd.shots.size(), c.after) << c.keys;
        EXPECT_EQ(film.frontEnd.shots[c.before].page, film.frontEnd.shots[c.after].page) << c.keys;
    }
}

// The list page at every poll of a walk through it: every other ghazal of
// the meter once, in list order, the screen's own ghazal left out.
TEST(MeterScreen, ListPageHoldsTheOtherGhazalsOfTheMeter) {
    Collection data;
    const std::vector<int> twenty = data.ghazalsOf(20);
    const int fifteen = data.ghazalsOf(15).front();  // a meter of two ghazals
    const int cases[] = {twenty.front(), twenty[20], twenty.back(), 7, 123, 105, 3, fifteen};
    for (int g : cases) {
        const int m = data.meterOf(g);
        std::vector<int> others;
        for (int n : data.ghazalsOf(m))
            if (n != g) others.push_back(n);
        ASSERT_EQ(int(others.size()), kGhazalCount[std::size_t(m)] - 1) << "ghazal " << g;
        const int entries = int(others.size());
        Film film("F5 Up " + repeat("Down", entries + 1) + repeat("Up", entries + 1), g);
        const auto& shots = film.frontEnd.shots;
        ASSERT_EQ(shots.size(), std::size_t(2 * entries + 5)) << "ghazal " << g;
        const MeterEntry& meter = film.tables.meters[std::size_t(m)];
        int hit = 1;
        for (std::size_t i = 1; i < shots.size(); ++i) {
            if (i > 2 && i < std::size_t(entries + 4)) hit = std::min(hit + 1, entries);
            if (i >= std::size_t(entries + 4)) hit = std::max(hit - 1, 1);
            const Shot& shot = shots[i];
            const int n = others[std::size_t(hit - 1)];
            std::string at = "ghazal " + std::to_string(g) + ", poll " + std::to_string(i) +
                             ", entry " + std::to_string(hit) + " (ghazal " + std::to_string(n) +
                             ")";
            ASSERT_EQ(shot.shown, 6) << at;
            EXPECT_EQ(shot.state.list.hitIndex, hit) << at;
            EXPECT_EQ(shot.state.list.poemIndex, n) << at;
            Text field = " " + std::to_string(n);
            EXPECT_EQ(codes(shot, 20, 55, 59), field + Text(5 - field.size(), ' ')) << at;
            Text position = "  " + std::to_string(hit);
            EXPECT_EQ(codes(shot, 20, 61, 65), position + Text(5 - position.size(), ' ')) << at;
            EXPECT_EQ(codes(shot, 20, 16, 52), film.files.firstLines()[std::size_t(n)]) << at;
        }
        const Shot& page = shots[1];
        const Text title = number(g) + letterText("showMeterScreen.listTitle");
        EXPECT_EQ(codes(page, 5, 25, 24 + int(title.size())), title) << "ghazal " << g;
        const std::vector<Text>& pieces = letterTexts("showMeterScreen.listSentence");
        const Text sentence = pieces[0] + number(g) + pieces[1] + number(entries) + pieces[2];
        EXPECT_EQ(codes(page, 13, 13, 12 + int(sentence.size())), sentence) << "ghazal " << g;
        EXPECT_EQ(cell(page, 13, 13).fg, 10) << "ghazal " << g;
        const Text& feetLabel = letterText("showMeterScreen.feetLabel");
        const Text& nameLabel = letterText("showMeterScreen.nameLabel");
        EXPECT_EQ(codes(page, 7, 49, 48 + int(feetLabel.size())), feetLabel) << "ghazal " << g;
        EXPECT_EQ(codes(page, 8, 49, 48 + int(nameLabel.size())), nameLabel) << "ghazal " << g;
        EXPECT_EQ(codes(page, 7, 48 - int(meter.meterFeet.size()), 48), meter.meterFeet + " ")
            << "ghazal " << g;
        EXPECT_EQ(codes(page, 8, 48 - int(meter.meterName.size()), 48), meter.meterName + " ")
            << "ghazal " << g;
    }
}

}  // namespace
}  // namespace divan
