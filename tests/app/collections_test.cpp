// The whole reader on described collections built from the fixtures and
// the generator: every screen takes its figures from the collection, and
// no screen writes over the frame it drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Reader.h"
#include "console/Script.h"
#include "data/DataFiles.h"
#include "reading/PoemLayout.h"
#include "reading/PoemText.h"
#include "resources/Resources.h"
#include "screen/Fit.h"
#include "screen/HelpBars.h"
#include "tests/support/Command.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

const std::filesystem::path kCollections = DIVAN_BINARY_DIR "/collections";

// A script front end that keeps the page shown at every poll.
class Watching final : public testing::WatchedScript {
public:
    using WatchedScript::WatchedScript;
    std::vector<Page> shots;

private:
    void look(const Console& console) override {
        shots.push_back(console.page(console.shownPage()));
    }
};

struct CollectionRun {
    Watching frontEnd;
    Console console;
    // `collection`: a name under build/collections, or a path.
    CollectionRun(const std::string& collection, std::string_view script)
        : frontEnd(script), console(&frontEnd) {
        console.overrideSeed(7);
        const std::filesystem::path dir = collection.find('/') == std::string::npos
                                              ? kCollections / collection
                                              : std::filesystem::path(collection);
        try {
            runReader(console, RunOptions{dir.string()});
        } catch (const ScriptEnd&) {
        }
    }
    const Page& last() const { return frontEnd.shots.back(); }
};

int code(const Page& p, int row, int column) { return testing::pageCell(p, row, column).code; }

Text cells(const Page& p, int row, int from, int to) {
    return testing::pageCodes(p, row, from, to);
}

// A page that shows a frame (row 1 all lower halves) keeps its sides whole
// on rows 2 to 23 (rows 24 and 25 may hold a help bar).
std::string frameFault(const Page& p) {
    for (int col = 1; col <= kColumns; ++col)
        if (code(p, 1, col) != 220) return "";
    for (int row = 2; row <= 23; ++row)
        for (int col : {1, kColumns})
            if (code(p, row, col) != 219)
                return "row " + std::to_string(row) + ", column " + std::to_string(col) +
                       " holds code " + std::to_string(code(p, row, col));
    return "";
}

// Walks through the screens of each collection (its main menu lists only
// the forms it has).
struct Walk {
    const char* collection;
    const char* name;
    std::string keys;
};

std::vector<Walk> walks() {
    const std::string lefts = testing::repeat("Left", 8);
    return {
        // layouts: forms 1, 2 and 4; the main menu: ghazals, qasidas, qit'as, information, fonts.
        {"layouts", "ghazals by number, stacked and paged",
         "Enter Enter Enter \"1\" Enter Left Right Down " + lefts + "Down Down " + lefts +
             "Up Esc Esc"},
        {"layouts", "ghazal list",
         "Enter Enter Down Enter " + testing::repeat("Down", 6) + "Enter Left Esc Up Enter Esc"},
        {"layouts", "meter menu",
         "Enter Down Enter Enter \"3\" Enter F5 Esc Esc Esc Down Down Enter Down Down Enter Down Enter Esc Esc Down Enter Down Down Enter"},
        {"layouts", "random ghazal", "Enter Down Down Enter Enter Esc Enter"},
        {"layouts", "qasidas",
         "Down Enter Enter Enter \"1\" Enter " + lefts +
             "Down Left Down Esc Esc Down Enter Down Down Enter " + lefts},
        {"layouts", "search", "Enter Down Down Down Enter \"B\" Enter Down Enter"},
        {"layouts", "information",
         "Down Down Down Enter Enter " + testing::repeat("Down", 40) +
             "Esc Down Enter Down Up Esc Down Down Enter F5 F5 " + testing::repeat("Down", 40) +
             "F5 " + testing::repeat("Down", 40)},
        // one-form: quatrains only; the main menu: quatrains, information, fonts.
        {"one-form", "quatrains",
         "Enter Enter Enter \"3\" Enter Up Up Up Esc Esc Down Enter Down Down Down Down Enter Down"},
        {"one-form", "information", "Down Enter Down Enter Esc Down Down Enter F5 F5 F5"},
        // large: 5,000 ghazals in 50 meters.
        {"large", "ghazal 3231",
         "Enter Enter Enter \"3231\" Enter Down Esc \"5000\" Enter " + lefts},
        {"large", "ghazal list",
         "Enter Enter Down Enter " + testing::repeat("PgDn", 30) + "Enter Esc"},
        {"large", "meter browser",
         "Enter Down Enter Down Down Enter " + testing::repeat("Down", 52) + "Enter Down Enter"},
        {"large", "search",
         "Enter Down Down Down Enter \"ng\" Space Enter Enter " + testing::repeat("Down", 5) +
             "Enter Esc Up"},
        {"large", "meter tables",
         "Down Down Down Down Down Enter Down Down Enter F5 F5 F5 " + testing::repeat("Down", 60)},
    };
}

TEST(Collections, NoScreenWritesOverItsFrame) {
    for (const Walk& w : walks()) {
        CollectionRun run(w.collection, w.keys);
        ASSERT_GT(run.frontEnd.shots.size(), 3u) << w.collection << ": " << w.name;
        for (std::size_t i = 0; i < run.frontEnd.shots.size(); ++i) {
            std::string fault = frameFault(run.frontEnd.shots[i]);
            EXPECT_EQ(fault, "") << w.collection << ": " << w.name << ", poll " << i;
        }
    }
}

TEST(Collections, StackedCoupletsStandOnTwoRows) {
    CollectionRun run("layouts", "Enter Enter Enter \"1\" Enter");
    const Page& p = run.last();
    // W = 43: the first line ends in column 76, its number in 78-79, the
    // second line starts in column 3 on the row below.
    EXPECT_EQ(code(p, 8, 77), ' ');
    EXPECT_NE(code(p, 8, 76), ' ');
    EXPECT_EQ(cells(p, 8, 78, 79), " 1");
    EXPECT_EQ(code(p, 8, 32), ' ');  // 44 cells from column 33
    EXPECT_NE(code(p, 9, 3), ' ');
    EXPECT_EQ(cells(p, 10, 78, 79), " 2");
    EXPECT_EQ(code(p, 14, 3), ' ');  // three couplets only
}

// A page with its elongation cells taken out of every row: they are drawn
// at random, so two showings of a poem differ in them alone.
std::vector<Text> withoutElongations(const Page& p) {
    std::vector<Text> rows;
    for (int row = 1; row <= kRows; ++row) {
        Text t = cells(p, row, 1, kColumns);
        std::erase(t, char(131));
        rows.push_back(t);
    }
    return rows;
}

// Stepping Down from a stacked ghazal through the next 60 shows each of them
// as opening it by its number does: no poem keeps the view of the one
// before it.
TEST(Collections, StepsShowEachPoemInItsOwnView) {
    DataFiles files(kCollections / "large");
    auto view = [&](int n) {
        const PoemIndexRecord r = files.readPoemIndex(n);
        return poemView(true, r.lineCount, r.lineWidth);
    };
    // The first stacked ghazal with a paged one among the 60 after it.
    int first = 0;
    for (int n = 1; n + 60 <= 5000 && first == 0; ++n) {
        if (view(n) != PoemView::stacked) continue;
        for (int k = 1; k <= 60; ++k)
            if (view(n + k) == PoemView::paged) first = n;
    }
    ASSERT_GT(first, 0);
    std::array<int, 3> views{};
    const std::string open = "Enter Enter Enter \"" + std::to_string(first) + "\" Enter ";
    CollectionRun stepped("large", open + testing::repeat("Down", 60));
    ASSERT_GE(stepped.frontEnd.shots.size(), 61u);
    const std::size_t shown = stepped.frontEnd.shots.size() - 61;
    for (int k = 0; k <= 60; ++k) {
        const int n = first + k;
        ++views[std::size_t(view(n))];
        CollectionRun opened("large", "Enter Enter Enter \"" + std::to_string(n) + "\" Enter");
        EXPECT_EQ(withoutElongations(stepped.frontEnd.shots[shown + std::size_t(k)]),
                  withoutElongations(opened.last()))
            << "ghazal " << n << ", " << k << " steps down from ghazal " << first;
    }
    // The walk passes through every view.
    for (int v : views) EXPECT_GT(v, 0);
}

// The poems of the centred collection: stepped to or opened, the same.
TEST(Collections, CentredPoemsShowTheSameSteppedToOrOpened) {
    CollectionRun stepped("centred", "Enter Enter Enter \"1\" Enter Down Down Down");
    ASSERT_GE(stepped.frontEnd.shots.size(), 4u);
    const std::size_t shown = stepped.frontEnd.shots.size() - 4;
    for (int n = 1; n <= 4; ++n) {
        CollectionRun opened("centred", "Enter Enter Enter \"" + std::to_string(n) + "\" Enter");
        EXPECT_EQ(withoutElongations(stepped.frontEnd.shots[shown + std::size_t(n - 1)]),
                  withoutElongations(opened.last()))
            << "ghazal " << n;
    }
}

// On the single page a centred couplet stands centred on two rows, its
// number on the first at the right edge; a lone centred line takes one row.
TEST(Collections, CentredCoupletsStandCentredOneUnderTheOther) {
    DataFiles files(kCollections / "centred");
    const int width = files.readPoemIndex(1).lineWidth;
    const int column = centredColumn(width);
    CollectionRun pair("centred", "Enter Enter Enter \"1\" Enter");
    const Page& p = pair.last();
    // Seven couplets, three of them centred: header on row 5, couplet 1 on
    // row 7, couplet 2 on rows 8 and 9, couplet 3 on row 10.
    EXPECT_EQ(cells(p, 7, 78, 79), " 1");
    for (int row : {8, 9, 11, 12, 14, 15}) {
        EXPECT_EQ(code(p, row, column - 1), ' ') << row;
        EXPECT_NE(code(p, row, column), ' ') << row;
        EXPECT_NE(code(p, row, column + width), ' ') << row;
        EXPECT_EQ(code(p, row, column + width + 1), ' ') << row;
    }
    EXPECT_EQ(cells(p, 8, 78, 79), " 2");
    EXPECT_EQ(cells(p, 9, 78, 79), "  ");
    EXPECT_EQ(cells(p, 10, 78, 79), " 3");
    EXPECT_EQ(cells(p, 14, 78, 79), " 6");
    EXPECT_EQ(cells(p, 16, 2, 79), Text(78, ' '));  // before the last couplet
    // Lone centred lines: couplet 1 on row 9, couplet 2 alone on row 10,
    // couplet 3 on row 11.
    CollectionRun lone("centred", "Enter Enter Enter \"2\" Enter");
    EXPECT_EQ(cells(lone.last(), 10, 78, 79), " 2");
    EXPECT_EQ(cells(lone.last(), 11, 78, 79), " 3");
}

// A screen page drawn over another that had other lines on its rows keeps
// nothing of it: page 2 of the tarkib-band and of the stacked masnavi
// reached from page 1 and from page 3 are the same.
TEST(Collections, CentredScreenPagesKeepNothingOfThePageBefore) {
    for (const char* open :
         {"Down Enter Enter Enter \"1\" Enter ", "Down Down Enter Enter Enter \"1\" Enter "}) {
        CollectionRun forward("centred", std::string(open) + "Left");
        CollectionRun back("centred", std::string(open) + "Left Left Right");
        EXPECT_EQ(withoutElongations(forward.last()), withoutElongations(back.last())) << open;
        // The rows blanked for the new page keep the poem page's background,
        // on the first page and on every page turned to.
        CollectionRun first("centred", open);
        for (const CollectionRun* run : {&first, &forward, &back})
            for (int row = 8; row <= 22; ++row)
                for (int col = 2; col <= 79; ++col)
                    ASSERT_EQ(run->last()[std::size_t((row - 1) * kColumns + col - 1)].bg, 1)
                        << open
                        << (run == &first     ? ""
                            : run == &forward ? "Left"
                                              : "Left Left Right")
                        << " row " << row << ", column " << col;
    }
}

TEST(Collections, LongPoemsArePagedWithThreeDigitNumbers) {
    // Ghazal 2 has 50 lines: two screen pages of 15 couplets and 10.
    CollectionRun ghazal("layouts", "Enter Enter Enter \"2\" Enter Left");
    EXPECT_EQ(cells(ghazal.last(), 8, 77, 78), "16");
    EXPECT_EQ(cells(ghazal.last(), 17, 77, 78), "25");
    EXPECT_EQ(cells(ghazal.last(), 18, 2, 79), Text(78, ' '));
    // The qasida of 105 couplets: page 7 holds couplets 91-105 in 77-79.
    CollectionRun qasida("layouts",
                         "Down Enter Enter Enter \"1\" Enter " + testing::repeat("Left", 6));
    EXPECT_EQ(cells(qasida.last(), 8, 77, 79), " 91");
    EXPECT_EQ(cells(qasida.last(), 22, 77, 79), "105");
}

// At the first and the last poem of a form the notice blinks over the key
// that cannot act (Up at the first, Down at the last) and over no other:
// on the paged page as on the page of one screen.
TEST(Collections, TheEndNoticesCoverTheirOwnKeyOfTheBar) {
    struct Case {
        const char* collection;
        const char* form;  // the main menu's keys to the form's reading menu
        int formNo;
        Bar bar;
    };
    for (const Case& c :
         {Case{"one-form", "", 5, Bar::reading}, Case{"layouts", "Down ", 2, Bar::pagedReading}}) {
        const FormInfo form =
            DataFiles(kCollections / c.collection).description().forms[std::size_t(c.formNo)];
        const Text name = form.name;
        auto row24 = [&](int poem) {
            CollectionRun run(c.collection, std::string(c.form) + "Enter Enter Enter \"" +
                                                std::to_string(poem) + "\" Enter");
            return run.last();
        };
        const Page middle = row24(2);
        // A key's piece: its "<" to the form's name after its label.
        auto piece = [&](const Text& key) {
            const HelpBar& bar = helpBar(c.bar);
            const auto slot = std::find_if(bar.keys.begin(), bar.keys.end(),
                                           [&](const BarKey& k) { return k.key == key; });
            const int from = slot->column - 1;
            const std::size_t at = cells(middle, 24, 1, 80).find(name, std::size_t(from - 1));
            return std::pair<int, int>{from, int(at) + int(name.size())};
        };
        const Text notices[] = {
            "  " + name + " " + letterText(texts::singlePage::firstPoemNotice),
            "   " + name + " " + letterText(texts::singlePage::lastPoemNotice) + " "};
        for (int end : {1, form.poemCount}) {
            SCOPED_TRACE("form " + std::to_string(c.formNo) + ", poem " + std::to_string(end));
            const Page page = row24(end);
            const Text& notice = notices[end == 1 ? 0 : 1];
            const std::size_t at = cells(page, 24, 1, 80).find(notice);
            ASSERT_NE(at, Text::npos);
            const int from = int(at) + 1, to = from + int(notice.size()) - 1;
            const auto [ownFrom, ownTo] = piece(end == 1 ? keys::up : keys::down);
            const auto [otherFrom, otherTo] = piece(end == 1 ? keys::down : keys::up);
            EXPECT_LE(from, ownFrom);
            EXPECT_GE(to, ownTo);
            EXPECT_TRUE(to < otherFrom || from > otherTo)
                << from << "-" << to << " over " << otherFrom << "-" << otherTo;
            for (int col = 1; col <= kColumns; ++col) {
                const Cell& cell = page[std::size_t(23 * kColumns + col - 1)];
                if (col >= from && col <= to)
                    EXPECT_EQ(cell.fg, 28) << "column " << col;
                else
                    EXPECT_EQ(cell.code, code(middle, 24, col)) << "column " << col;
            }
        }
    }
}

TEST(Collections, CutLinesAreMarkedInsideTheirSlot) {
    // The ghazal list: ghazals 1, 3 and 4 begin with a line wider than the
    // list's 37 cells; the window has four rows.
    CollectionRun run("layouts", "Enter Enter Down Enter Down Down Down Down Down");
    const Page& p = run.last();
    for (int row : {3, 5, 6}) {
        EXPECT_EQ(code(p, row, 31), std::uint8_t(kCutMark)) << row;
        EXPECT_EQ(code(p, row, 73), 219) << row;  // the list box's side
    }
    EXPECT_NE(code(p, 4, 31), std::uint8_t(kCutMark));
    EXPECT_EQ(cells(p, 7, 31, 72), Text(42, ' '));  // no fifth row
}

TEST(Collections, NumbersBeyondThreeDigits) {
    CollectionRun run("large", "Enter Enter Enter \"3231\" Enter");
    Text header =
        cells(run.last(), 2, 2, 79) + cells(run.last(), 4, 2, 79) + cells(run.last(), 9, 2, 79);
    bool found = false;
    for (int row = 1; row <= 25; ++row)
        found = found || cells(run.last(), row, 1, 80).find(" 3231 ") != Text::npos;
    EXPECT_TRUE(found) << "ghazal 3231 is shown by its number";
    CollectionRun prompt("large", "Enter Enter Enter");
    EXPECT_NE(cells(prompt.last(), 19, 20, 80).find(" 5000 "), Text::npos)
        << "the prompt names the count";
}

// A one-word search of the large collection's ghazals finds more than the
// PC's 3000 lines, and the list holds them all.
TEST(Collections, EveryHitIsKept) {
    CollectionRun run("large", "Enter Down Down Down Enter \"ng\" Space Enter Enter");
    long found = 0;
    for (int row = 14; row <= 18 && found == 0; ++row) {
        Text t = cells(run.last(), row, 2, 79);
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i] >= '0' && t[i] <= '9') {
                std::size_t j = i;
                while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
                found = std::max(found, std::stol(t.substr(i, j - i)));
                i = j;
            }
    }
    EXPECT_GT(found, 3000) << "the title counts every line found";
}

// The sample built as a described collection holds the same poems as the
// bundled one: its poem pages, lists and pickers show the same cells.
TEST(Collections, TheDescribedSampleReadsLikeTheSample) {
    const std::string lefts = testing::repeat("Left", 3);
    const char* const scripts[] = {
        "Enter Enter Enter \"12\" Enter",
        "Enter Enter Enter \"495\" Enter Up Up",
        "Enter Enter Down Enter Down Down Down PgDn Enter Down",
        "Enter Down Down Enter Enter",
        "Down Enter Enter Enter \"3\" Enter Left",
        "Down Enter Enter Down Enter Down Down Enter",
        "Down Down Enter Enter Enter \"2\" Enter",
        "Down Down Down Enter Enter Down Enter Down Down Enter",
        "Up Up Up Enter Enter Enter \"42\" Enter",
    };
    for (const char* keys : scripts) {
        CollectionRun classic(DIVAN_BUILD_DATA_DIR, keys);
        CollectionRun described("described-sample", keys);
        ASSERT_FALSE(classic.frontEnd.shots.empty()) << keys;
        ASSERT_FALSE(described.frontEnd.shots.empty()) << keys;
        const Page& a = classic.last();
        const Page& b = described.last();
        for (int row = 1; row <= kRows; ++row)
            EXPECT_EQ(cells(b, row, 1, kColumns), cells(a, row, 1, kColumns))
                << keys << ", row " << row;
    }
}

TEST(Collections, AFormWithoutPoemsIsLeftOutOfTheMainMenu) {
    CollectionRun one("one-form", "idle:1");
    CollectionRun layouts("layouts", "idle:1");
    // The main menu's box (background 2) runs from row 4 to row items + 7.
    auto boxRows = [](const Page& p) {
        int n = 0;
        for (int row = 4; row <= 20; ++row) n += p[std::size_t((row - 1) * kColumns + 49)].bg == 2;
        return n;
    };
    // Three items (quatrains, information, fonts) and five (three forms).
    EXPECT_EQ(boxRows(one.last()), 3 + 4);
    EXPECT_EQ(boxRows(layouts.last()), 5 + 4);
}

// A described collection's title screen stands in columns 5 to 40, where
// the main menu's box (columns 45 to 78) leaves it whole.
TEST(Collections, TheTitleScreenStandsBesideTheMainMenu) {
    for (const char* collection : {"described-sample", "layouts", "one-form"}) {
        CollectionRun run(collection, "idle:1");
        const Description description = DataFiles(kCollections / collection).description();
        for (int i = 0; i < 3; ++i) {
            const Text& line = description.screen[std::size_t(i)];
            ASSERT_LE(line.size(), 36u) << collection;
            const Text row = cells(run.last(), 4 + i, 5, 40);
            EXPECT_NE(row.find(line), Text::npos) << collection << ", title screen line " << i + 1;
        }
    }
}

// --print reads a described collection by its description, as the start-up
// does: the poem it writes is the one the poem page copies.
TEST(Collections, PrintWritesAPoemOfEachCollection) {
    struct Case {
        const char* collection;
        int form;
        int number;
    };
    for (const Case& c : {Case{"layouts", 1, 1}, Case{"layouts", 4, 1}, Case{"one-form", 5, 3},
                          Case{"large", 1, 5000}, Case{"described-sample", 1, 12}}) {
        const std::filesystem::path dir = kCollections / c.collection;
        DataFiles files(dir);
        const FormInfo& info = files.description().forms[std::size_t(c.form)];
        ASSERT_GE(info.poemCount, c.number) << c.collection;
        const std::string expected = poemUnicode(files, info.firstPoem - 1 + c.number);
        const std::string command = std::string(DIVAN_BINARY_DIR) + "/divan --data '" +
                                    dir.string() + "' --print " + std::to_string(c.form) + " " +
                                    std::to_string(c.number);
        const testing::CommandRun run = testing::runCommand(command);
        EXPECT_TRUE(run.succeeded()) << command;
        EXPECT_FALSE(expected.empty()) << c.collection;
        EXPECT_EQ(run.output, expected) << command;
    }
}

}  // namespace
}  // namespace divan
