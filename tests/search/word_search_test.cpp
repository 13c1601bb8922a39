// The word search dialog on its key script, the progress bar, the titles and
// the one-word / either-word scan on the bundled collection.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/Rounding.h"
#include "resources/Encoder.h"
#include "resources/Resources.h"
#include "search/Search.h"
#include "search/WordSearch.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::cellAt;
using testing::codesAt;
using testing::Outcome;
using testing::Session;

Text pad(int before, const Text& text, int after) {
    return Text(std::size_t(before), ' ') + text + Text(std::size_t(after), ' ');
}

Text startLabel() { return letterText("wordSearch.startLabel"); }

// Where the dialog waits when its script runs out.
enum class Where { left, firstEntry, modeMenu, secondEntry, confirmation, unknown };

const char* name(Where w) {
    const char* names[] = {"left",         "first entry",  "mode menu",
                           "second entry", "confirmation", "unknown"};
    return names[int(w)];
}

Where whereWaiting(Session& s, Outcome outcome) {
    if (outcome == Outcome::returned) return Where::left;
    const Cursor& cursor = s.console.cursor();
    if (cursor.row == 19 && cursor.column == 71) return Where::firstEntry;
    if (cursor.row == 21 && cursor.column == 73) return Where::secondEntry;
    const Text either = pad(2, letterText("wordSearch.eitherConnector"), 3);
    if (s.codes(22, 10, 16) == either) return Where::modeMenu;
    if (s.codes(18, 10, 18) == pad(2, startLabel(), 2)) return Where::confirmation;
    return Where::unknown;
}

// "ng" types the word dal-lam, continued; "ng " closes it.
const std::string kWord = "\"ng\" Enter ";
const std::string kBoth = kWord + "Down Enter ";

TEST(WordSearchDialog, WaysThroughAndOut) {
    struct Case {
        const char* name;
        std::string script;
        Where where;
        int firstWordLength;
    };
    const Case cases[] = {
        {"Esc in the first entry leaves", "Esc", Where::left, 0},
        {"a one-letter first word is asked again", "\"f\" Enter", Where::firstEntry, 1},
        {"blanks alone are no word", "\"  \" Enter", Where::firstEntry, 0},
        {"a two-letter first word opens the mode menu", kWord, Where::modeMenu, 2},
        {"blanks around the word are trimmed", "\" ng \" Enter", Where::modeMenu, 2},
        {"Esc in the mode menu restarts the dialog", kWord + "Esc", Where::firstEntry, 0},
        {"both-words mode asks for a second word", kBoth, Where::secondEntry, 2},
        {"either-word mode asks for a second word", kWord + "Up Enter", Where::secondEntry, 2},
        {"an empty second word is asked again", kBoth + "Enter", Where::secondEntry, 2},
        {"a one-letter second word is taken", kBoth + "\"f\" Enter", Where::confirmation, 2},
        {"Esc in the second entry restarts the dialog", kBoth + "\"f\" Esc", Where::firstEntry, 0},
        {"Esc in the confirmation menu is ignored", kBoth + "\"f\" Enter Esc Left",
         Where::confirmation, 2},
        {"the re-entry label restarts the dialog", kBoth + "\"f\" Enter Down Enter",
         Where::firstEntry, 0},
        {"Up reaches the re-entry label too", kBoth + "\"f\" Enter Up Enter", Where::firstEntry, 0},
        {"a restarted dialog is left by Esc", kBoth + "\"f\" Enter Down Enter Esc", Where::left, 0},
    };
    for (const Case& k : cases) {
        Session s(k.script);
        s.state().list.currentType = 1;
        const Outcome outcome = s.run(wordSearch);
        EXPECT_STREQ(name(whereWaiting(s, outcome)), name(k.where)) << k.name;
        EXPECT_EQ(int(s.state().search.firstWord.size()), k.firstWordLength) << k.name;
        EXPECT_EQ(s.console.shownPage(), 2) << k.name;
        if (k.where == Where::firstEntry || k.where == Where::left) {
            EXPECT_TRUE(s.state().search.secondWord.empty()) << k.name;
        }
    }
}

TEST(WordSearchDialog, ModeMenuWraps) {
    const std::pair<const char*, int> cases[] = {
        {"", 1},      {"Down", 2},     {"Down Down", 3}, {"Down Down Down", 1},   {"Up", 3},
        {"Up Up", 2}, {"Up Up Up", 1}, {"Down Up", 1},   {"Left Right \"x\"", 1},
    };
    for (const auto& [keys, selected] : cases) {
        Session s(kWord + keys);
        s.state().list.currentType = 1;
        s.run(wordSearch);
        for (int option = 1; option <= 3; ++option) {
            const Cell cell = cellAt(s.console, 2, 16 + 2 * option, 10);
            EXPECT_EQ(int(cell.fg), option == selected ? 26 : 12) << keys << ", option " << option;
            EXPECT_EQ(int(cell.bg), 2) << keys << ", option " << option;
        }
    }
}

TEST(WordSearchDialog, ModeFromTheMenu) {
    const std::pair<const char*, int> cases[] = {{"Down Enter", 2}, {"Up Enter", 3}};
    for (const auto& [keys, mode] : cases) {
        Session s(kWord + keys);
        s.state().list.currentType = 1;
        s.run(wordSearch);
        EXPECT_EQ(s.state().search.searchMode, mode) << keys;
        // One blank column between the connector and the first word (56-57).
        const Text connector =
            letterText(mode == 2 ? "wordSearch.bothConnector" : "wordSearch.eitherConnector");
        EXPECT_EQ(s.codes(18, 55 - int(connector.size()), 57),
                  connector + " " + s.state().search.firstWord)
            << keys;
    }
}

// The bar after the progress step before poem n: cells of 219 in 15 on 4.
TEST(WordSearchProgress, BarLength) {
    struct Case {
        int form, poemNo, cells;
    };
    const Case cases[] = {
        {3, 501, 0},  {3, 502, 25}, {2, 496, 0},  {2, 500, 40},
        {4, 536, 49}, {5, 578, 49}, {1, 248, 25}, {1, 495, 50},
    };
    for (const Case& k : cases) {
        Session s("");
        s.state().list.currentType = k.form;
        s.console.selectPage(3);
        progressStep(s.system, k.poemNo);
        int cells = 0;
        while (cells < 50 && cellAt(s.console, 3, 21, 15 + cells) == Cell{219, 15, 4}) ++cells;
        EXPECT_EQ(cells, k.cells) << "form " << k.form << ", poem " << k.poemNo;
        if (cells < 50) {
            EXPECT_EQ(cellAt(s.console, 3, 21, 15 + cells).code, 32);
        }
    }
}

// The scans' bar writes only the cells it gains: after every step of every
// form the page, the cursor and the colours are those of a full step.
TEST(WordSearchProgress, ABarThatWritesOnlyItsGainLooksLikeTheFullStep) {
    for (int formNo = 1; formNo <= 5; ++formNo) {
        Session full(""), gained("");
        for (Session* s : {&full, &gained}) {
            s->state().list.currentType = formNo;
            s->console.selectPage(3);
            s->console.moveCursor(5, 7);  // somewhere else, in other colours
            s->console.setColours(2, 1);
        }
        ProgressBar bar(gained.system);
        const PoemType& form = currentForm(full.system);
        for (int n = form.firstPoem; n < form.firstPoem + form.poemCount; ++n) {
            progressStep(full.system, n);
            bar.step(n);
            ASSERT_EQ(gained.console.page(3), full.console.page(3))
                << "form " << formNo << ", poem " << n;
            ASSERT_EQ(gained.console.cursor(), full.console.cursor())
                << "form " << formNo << ", poem " << n;
            ASSERT_EQ(gained.console.foreground(), full.console.foreground());
            ASSERT_EQ(gained.console.background(), full.console.background());
        }
    }
}

TEST(WordSearchTitle, CentredOrCutToTheScreen) {
    const Text head =
        letterText("resultTitle.foundHead") + " 12" + letterText("resultTitle.joiner");
    const Text& tail = letterText("resultTitle.tail");
    struct Case {
        const char* name;
        int wordsLength;
        int cut;  // bytes lost from the words' left end
        double column;
    };
    const Case cases[] = {
        {"short", 20, 0, (80.0 - (int(head.size()) + 20 + 2)) / 2},
        {"78 cells fit", 78 - int(head.size()) - 2, 0, 1},
        {"79 cells lose one", 79 - int(head.size()) - 2, 1, 1},
        {"the longest either-word title", 30 + 7 + 30 + 15,
         30 + 7 + 30 + 15 + int(head.size()) + 2 - 78, 1},
    };
    for (const Case& k : cases) {
        SharedState st;
        Text words;
        for (int i = 0; i < k.wordsLength; ++i) words += char(128 + i % 100);
        st.search.resultTitle = words;
        closeResultTitle(st, head);
        EXPECT_EQ(st.search.resultTitle, head + words.substr(std::size_t(k.cut)) + tail) << k.name;
        EXPECT_EQ(st.search.titleColumn, k.column) << k.name;
    }
}

// A search that finds nothing: the title in the box on page 3, centred, then
// only Esc leaves the message.
TEST(WordSearchDialog, NoHitMessage) {
    Session s("\"00\" Enter Enter Enter Down \"x\" Esc");
    s.state().list.currentType = 3;
    ASSERT_EQ(s.run(wordSearch), Outcome::scriptEnded);
    EXPECT_EQ(s.state().menu.menuLevel, 2);
    const Text title = letterText("resultTitle.notFoundHead") + "00 " +
                       letterText("resultTitle.wordLabel") + letterText("resultTitle.tail");
    const int column = nearest((80.0 - double(title.size())) / 2);
    EXPECT_EQ(codesAt(s.console, 3, 19, column, column + int(title.size()) - 1), title);
    EXPECT_EQ(cellAt(s.console, 3, 19, column).fg, 14);
    EXPECT_EQ(cellAt(s.console, 3, 19, column).bg, 6);
    const Text hint = "<Esc>  " + letterText("wordSearch.escWord");
    EXPECT_EQ(codesAt(s.console, 3, 21, 33, 32 + int(hint.size())), hint);
    EXPECT_EQ(cellAt(s.console, 3, 21, 33).fg, 15);
    // Esc ended the message and the dialog waits for a new first word.
    EXPECT_EQ(s.console.cursor().row, 19);
    EXPECT_EQ(s.console.cursor().column, 71);
    EXPECT_EQ(s.state().search.lineHits.count, 0);
}

// Two words of 30 letters: the second word is cut at the box's inner edge,
// the no-hit title to 78 cells from column 1.
TEST(WordSearchDialog, LongWords) {
    const std::string thirty = "\"" + std::string(30, '0') + "\" ";
    const Text zeros(30, '0');
    {
        Session s(thirty + "Up Enter " + thirty);
        s.state().list.currentType = 2;
        ASSERT_EQ(s.run(wordSearch), Outcome::scriptEnded);
        ASSERT_STREQ(name(whereWaiting(s, Outcome::scriptEnded)), name(Where::confirmation));
        EXPECT_EQ(s.codes(18, 4, 9), char(219) + Text(5, '0')) << "the box side stays";
        const Text either = letterText("wordSearch.eitherConnector");
        EXPECT_EQ(s.codes(18, 19, 58), Text(5, '0') + " " + either + " " + zeros + " ");
    }
    {
        Session s(thirty + "Up Enter " + thirty + "Enter Esc");
        s.state().list.currentType = 2;
        ASSERT_EQ(s.run(wordSearch), Outcome::scriptEnded);
        const Text words = zeros + pad(2, letterText("wordSearch.eitherConnector"), 3) + zeros +
                           " " + letterText("resultTitle.wordLabel");
        const Text& head = letterText("resultTitle.notFoundHead");
        const Text& tail = letterText("resultTitle.tail");
        const std::size_t cut = head.size() + words.size() + tail.size() - 78;
        EXPECT_EQ(codesAt(s.console, 3, 19, 1, 78), head + words.substr(cut) + tail);
    }
}

// The lines of a form, in poem and line order, as (poem, line) and the text
// they read as.
struct FormLine {
    int poem, line;
    std::string text;
};

std::vector<FormLine> formLines(Session& s, int formNo) {
    const PoemType& form = s.tables.poemTypes[formNo];
    std::vector<FormLine> lines;
    for (int n = form.firstPoem; n < form.firstPoem + form.poemCount; ++n) {
        const PoemIndexRecord index = s.files.readPoemIndex(n);
        for (int i = 1; i <= index.lineCount; ++i)
            lines.push_back({n, i, decodeText(s.files.readLineRecord(index.firstRecord + i - 1))});
    }
    return lines;
}

// Occurrences of `word` in `text` followed by what `next` accepts ("" at the end).
bool occursFollowedBy(const std::string& text, const std::string& word,
                      const std::function<bool(const std::string&)>& next) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t after = at + word.size();
        const std::size_t length = after < text.size() ? (text[after] & 0x80 ? 2 : 1) : 0;
        if (next(text.substr(after, length))) return true;
    }
    return false;
}

const std::string kDalLam = "دل";
bool endsWord(const std::string& next) { return next.empty() || next == " "; }
// Lam before alef is written as one ligature, which the typed word never matches.
bool continuesWord(const std::string& next) { return !endsWord(next) && next != "ا"; }

// The scan on words typed into the entry line, checked against the lines as
// they read: every line that holds the word once in the list, in order.
TEST(WordSearchScan, TypedWordsAgainstTheText) {
    using Holds = std::function<bool(const std::string&)>;
    struct Case {
        const char* name;
        int form, mode;
        const char* script;  // first word, then the second in mode 3
        Holds holds;
        Holds manyTimes = nullptr;  // lines that hold the words more than once
    };
    const Holds closedDalLam = [](const std::string& t) {
        return occursFollowedBy(t, kDalLam, endsWord);
    };
    const Holds closedEshq = [](const std::string& t) {
        return occursFollowedBy(t, "عشق", endsWord);
    };
    const Case cases[] = {
        {"closed with a blank: only where the text ends the word", 1, 1, "\"ng \" Enter",
         closedDalLam},
        {"without a blank: only where the text continues it", 1, 1, "\"ng\" Enter",
         [](const std::string& t) { return occursFollowedBy(t, kDalLam, continuesWord); }},
        {"either word: a line with both, or one twice, is one hit", 1, 3,
         "\"ng \" Enter \"uar \" Enter",
         [&](const std::string& t) { return closedDalLam(t) || closedEshq(t); },
         [&](const std::string& t) {
             return (closedDalLam(t) && closedEshq(t)) || t.find("عشق") != t.rfind("عشق");
         }},
        {"either word over the limit keeps the first 3000", 1, 3, "\"00\" Enter \"v\" Enter",
         [](const std::string& t) { return t.find("ر") != std::string::npos; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Session s(k.script);
        SharedState& st = s.state();
        st.list.currentType = k.form;
        st.search.searchMode = k.mode;
        auto typeWord = [&](Text& word) {
            const Text t = readTextLine(s.system, 71, 19, 30).value();
            word = t.substr(t.find_first_not_of(' '),
                            t.find_last_not_of(' ') - t.find_first_not_of(' ') + 1);
        };
        ASSERT_EQ(s.run([&](System&) {
            typeWord(st.search.firstWord);
            if (k.mode == 3) typeWord(st.search.secondWord);
        }),
                  Outcome::returned);
        const HitTable hits = scanLineHits(s.files, s.tables.poemTypes[k.form],
                                           {st.search.firstWord, st.search.secondWord}, k.mode == 3,
                                           HitTable{kLineHitLimit, {}, {}, 0});
        std::vector<std::pair<int, int>> want, got;
        int many = 0;
        for (const FormLine& line : formLines(s, k.form)) {
            if (!k.holds(line.text)) continue;
            if (want.size() < std::size_t(kLineHitLimit)) want.push_back({line.poem, line.line});
            if (k.manyTimes && k.manyTimes(line.text)) ++many;
        }
        ASSERT_FALSE(want.empty()) << "the collection holds the word";
        ASSERT_EQ(hits.poem.size(), std::size_t(kLineHitLimit) + 1);
        ASSERT_EQ(hits.line.size(), std::size_t(kLineHitLimit) + 1);
        for (int i = 1; i <= hits.count; ++i) got.push_back({hits.poem[i], hits.line[i]});
        EXPECT_EQ(got, want);
        if (k.manyTimes) {
            EXPECT_GT(many, 0) << "the collection has such lines";
        }
    }
}

}  // namespace
}  // namespace divan
