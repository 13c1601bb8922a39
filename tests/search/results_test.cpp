/*
 * Runs the three result lists on scripted keys and checks the cells of page 3 and the shared state
 * they leave. A test makes a Session, has prepare() put hits into the tables, may then change
 * words or mode, and runs the screen that screenOf() picks. The outcome tells whether the screen
 * returned or was still waiting when the keys ran out. Expected texts come from the stored poems
 * and letter texts, and expected marks are built as sets of columns or cells, so a mark too many
 * fails as well as one missing.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "console/Rounding.h"
#include "reading/Layout.h"
#include "resources/Resources.h"
#include "screen/HelpBars.h"
#include "search/Search.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

using testing::Outcome;
using testing::Session;
using CellSet = std::set<std::pair<int, int>>;

// n must not be negative: the cast would turn it into a huge length.
Text run(int n, char code) { return Text(std::size_t(n), code); }

enum class List { lines, couplets, poems };

// poemNo is the poem's number in the whole collection, not within its form, and line counts from 1
// within the poem.
struct Hit {
    int poemNo;
    int line;  // unused for poem hits
};

// A session on page 3 with the hits of `list` in the tables of form `form`.
void prepare(Session& s, List list, int form, const std::vector<Hit>& hits) {
    SharedState& st = s.state();
    st.list.currentType = form;
    st.menu.menuLevel = 3;
    // Mode 1 goes with the line list, mode 2 with the other two. A test that wants another mode
    // has to set it after this call.
    st.search.searchMode = list == List::lines ? 1 : 2;
    s.console.selectPage(3);
    // The tables count from 1, so 3001 entries hold 3000 hits, and the 496 of the poem table hold
    // 495.
    st.search.lineHits.poem.assign(3001, 0);
    st.search.lineHits.line.assign(3001, 0);
    st.search.coupletHits.poem.assign(3001, 0);
    st.search.coupletHits.line.assign(3001, 0);
    st.search.poemHits.poem.assign(496, 0);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        // All three tables get the same hits at i + 1, but just the tested list gets its count
        // below.
        st.search.lineHits.poem[i + 1] = st.search.coupletHits.poem[i + 1] =
            st.search.poemHits.poem[i + 1] = hits[i].poemNo;
        st.search.lineHits.line[i + 1] = st.search.coupletHits.line[i + 1] = hits[i].line;
    }
    const int count = int(hits.size());
    (list == List::lines      ? st.search.lineHits.count
     : list == List::couplets ? st.search.coupletHits.count
                              : st.search.poemHits.count) = count;
}

// A function that takes a List and returns a pointer to a screen function, void(System&), as
// Session::run is given it.
void (*screenOf(List list))(System&) {
    return list == List::lines      ? showLineHits
           : list == List::couplets ? showCoupletHits
                                    : showPoemHits;
}

// Where each list writes the hit's index and its poem number.
struct DataCells {
    int row, indexColumn, poemColumn;
};
// Columns are those of the number's first digit. In the line list the field borders stand at 8,
// 48, 54, 60, 66 and 72, so the poem number at 62 follows one blank and the index at 67 none.
DataCells dataCells(List list) {
    return list == List::lines      ? DataCells{22, 67, 62}
           : list == List::couplets ? DataCells{21, 65, 59}
                                    : DataCells{20, 62, 56};
}

// Reads to the right from a number's first digit and stops at the first cell that is no digit; a
// blank first cell gives an empty text.
Text digitsAt(const Session& s, int row, int column) {
    Text t;
    for (int c = column; c <= kColumns; ++c) {
        char code = char(testing::cellAt(s.console, 3, row, c).code);
        if (code < '0' || code > '9') break;
        t += code;
    }
    return t;
}

// The borders and heading rows of the line and couplet lists; a field's
// heading leaves its odd blank before it.
TEST(ResultLists, TableRowsAroundTheHit) {
    const Text bar(1, char(179));
    const Text& number = letterText("resultTable.numberHeading");
    const Text& index = letterText("resultTable.indexHeading");
    // The first field is 39 wide, the 37 of a line and a blank on each side, and the others are 5.
    // Five fields take 1 + 39 + 4 * 6 + 1 = 65 cells, columns 8-72; four take 59, columns 11-69.
    auto border = [](int fields, char left, char between, char right) {
        Text row = left + run(39, '\xc4');
        for (int i = 1; i < fields; ++i) row += between + run(5, '\xc4');
        return row + right;
    };
    struct Row {
        int row;
        Text codes;
    };
    struct Case {
        const char* name;
        List list;
        int column, fg;
        std::vector<Row> rows;
    };
    // The expected rows contain the form's name, so its tables are needed before a case has a
    // session of its own.
    Session names("");
    const Text& formName = names.tables.poemTypes[1].typeName;
    // The row numbers skip 22 in the line list and 21 in the couplet list. That is the row of the
    // hit itself, where marked words have other colours than the one colour checked here.
    const Case cases[] = {
        {"lines",
         List::lines,
         8,
         14,
         {{18, border(5, '\xda', '\xc2', '\xbf')},
          {19, bar + run(39, ' ') + bar + number + bar + number + bar + number + bar + run(5, ' ') +
                   bar},
          {20, bar + run(17, ' ') + letterText("showLineHits.lineHeading") + run(16, ' ') + bar +
                   letterText("resultTable.halfHeading") + bar +
                   letterText("resultTable.coupletHeading") + bar + formName + bar + index + bar},
          {21, border(5, '\xc3', '\xc5', '\xb4')},
          {23, border(5, '\xc0', '\xc1', '\xd9')}}},
        {"couplets",
         List::couplets,
         11,
         7,
         {{17, border(4, '\xda', '\xc2', '\xbf')},
          {18, bar + run(39, ' ') + bar + number + bar + number + bar + run(5, ' ') + bar},
          {19, bar + run(13, ' ') + letterText("showCoupletHits.lineHeading") + run(12, ' ') + bar +
                   letterText("resultTable.coupletHeading") + bar + formName + bar + index + bar},
          {20, border(4, '\xc3', '\xc5', '\xb4')},
          {22, border(4, '\xc0', '\xc1', '\xd9')}}},
    };
    for (const Case& k : cases) {
        Session s("");
        prepare(s, k.list, 1, {{12, 5}});
        s.run(screenOf(k.list));
        for (const Row& r : k.rows) {
            const int last = k.column + int(r.codes.size()) - 1;
            EXPECT_EQ(s.codes(r.row, k.column, last), r.codes) << k.name << " row " << r.row;
            for (int column = k.column; column <= last; ++column) {
                const Cell cell = testing::cellAt(s.console, 3, r.row, column);
                EXPECT_EQ(int(cell.fg), k.fg) << k.name << " row " << r.row << " column " << column;
                EXPECT_EQ(int(cell.bg), 6) << k.name << " row " << r.row << " column " << column;
            }
        }
    }
}

TEST(ResultLists, StepWithinTheList) {
    const std::vector<Hit> three = {{12, 3}, {40, 5}, {41, 1}};
    const std::vector<Hit> one = {{7, 1}};
    struct Case {
        const char* name;
        List list;
        std::vector<Hit> hits;
        const char* keys;
        // The index, from 1, of the hit that should be current after the keys.
        int want;
    };
    const Case cases[] = {
        {"lines: Down twice", List::lines, three, "Down Down", 3},
        {"lines: Down past the last stays", List::lines, three, "Down Down Down Down", 3},
        {"lines: Up on the first stays", List::lines, three, "Up", 1},
        {"lines: Down, other keys, Up", List::lines, three, "Down Left \"x\" PgDn Up", 1},
        {"lines: one hit", List::lines, one, "Down Up Down", 1},
        {"couplets: Down", List::couplets, three, "Down", 2},
        {"couplets: Down past the last stays", List::couplets, three, "Down Down Down", 3},
        {"poems: Down then Up", List::poems, three, "Down Down Up", 2},
        {"poems: one hit", List::poems, one, "Up Down", 1},
    };
    for (const Case& k : cases) {
        Session s(k.keys);
        prepare(s, k.list, 1, k.hits);
        // All scripts here end inside the list, so a screen that returned early would leave
        // nothing worth comparing.
        ASSERT_EQ(s.run(screenOf(k.list)), Outcome::scriptEnded) << k.name;
        const SharedState& st = s.state();
        const Hit& hit = k.hits[std::size_t(k.want - 1)];
        EXPECT_EQ(st.list.hitIndex, k.want) << k.name;
        // In form 1 the place within the form equals the number in the collection, so poemNo can
        // be compared as it is.
        EXPECT_EQ(st.list.poemIndex, hit.poemNo) << k.name;
        DataCells cells = dataCells(k.list);
        EXPECT_EQ(digitsAt(s, cells.row, cells.indexColumn), std::to_string(k.want)) << k.name;
        EXPECT_EQ(digitsAt(s, cells.row, cells.poemColumn), std::to_string(hit.poemNo)) << k.name;
    }
}

// A number that loses digits from one hit to the next leaves none behind.
TEST(ResultLists, ShorterNumbersClearTheirWholeField) {
    struct Field {
        int row, column, width;
    };
    struct Case {
        const char* name;
        List list;
        std::vector<Field> fields;
    };
    const Case cases[] = {
        {"lines: couplet, poem", List::lines, {{22, 57, 3}, {22, 62, 4}}},
        {"couplets: couplet, poem", List::couplets, {{21, 54, 3}, {21, 59, 4}}},
    };
    for (const Case& k : cases) {
        Session s("Down");
        prepare(s, k.list, 1, {{123, 201}, {5, 1}});
        ASSERT_EQ(s.run(screenOf(k.list)), Outcome::scriptEnded) << k.name;
        for (const Field& f : k.fields) {
            const Text shown = s.codes(f.row, f.column, f.column + f.width - 1);
            // After the first blank there may be nothing but blanks: "1  " passes, "1 1" would be
            // a digit left from 101. digitsAt() could not see that, because it stops at the blank.
            EXPECT_EQ(shown.find_first_not_of(' ', shown.find(' ')), Text::npos)
                << k.name << " column " << f.column << ": \"" << shown << "\"";
        }
    }
}

TEST(ResultLists, EscLeaves) {
    for (List list : {List::lines, List::couplets, List::poems}) {
        Session s("Down Esc");
        prepare(s, list, 1, {{3, 1}, {4, 1}});
        EXPECT_EQ(s.run(screenOf(list)), Outcome::returned) << int(list);
    }
}

// The stored 37-byte line `line` of poem `poemNo`.
Text storedLine(Session& s, int poemNo, int line) {
    PoemIndexRecord r = s.files.readPoemIndex(poemNo);
    return s.files.readLineRecord(r.firstRecord + line - 1);
}

// A text of blanks, or none, gives an empty one. In "  ab " the first letter is at 2 and the last
// at 3, so substr takes 3 + 1 - 2 = 2 bytes.
Text trimmed(const Text& t) {
    std::size_t a = t.find_first_not_of(' ');
    return a == Text::npos ? Text() : t.substr(a, t.find_last_not_of(' ') + 1 - a);
}

// The columns of `row` from..to whose foreground is `fg`.
std::set<int> columnsIn(const Session& s, int row, int from, int to, int fg) {
    std::set<int> out;
    for (int c = from; c <= to; ++c)
        if (testing::cellAt(s.console, 3, row, c).fg == fg) out.insert(c);
    return out;
}

// The columns from..from + length - 1, in the form columnsIn() returns: span(12, 3) is 12, 13 and
// 14.
std::set<int> span(int from, std::size_t length) {
    std::set<int> out;
    for (std::size_t i = 0; i < length; ++i) out.insert(from + int(i));
    return out;
}

// Two bytes that occur twice in `text`, blanks excluded, or "".
Text repeatedPair(const Text& text) {
    // The second search starts at i + 2, so the two places can't overlap: "aaa" gives nothing,
    // "aaaa" gives "aa". Writing i + 1 < size keeps an empty text from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        Text pair = text.substr(i, 2);
        if (pair.find(' ') == Text::npos && text.find(pair, i + 2) != Text::npos) return pair;
    }
    return {};
}

TEST(LineHits, TheDataRowAndTheWordMarks) {
    // Hits: ghazal 12 lines 5 and 8, poem 3 of form 4 line 2.
    struct Case {
        // firstAt and secondAt are offsets into the trimmed line at which the search words are cut
        // out, with -1 for no second word.
        const char* name;
        int form;
        int poemNo, line;
        int firstAt, secondAt;
        const char* half;
        int couplet;
    };
    const Case cases[] = {
        {"first line of couplet 3, two words", 1, 12, 5, 2, 8, "1", 3},
        {"second line of couplet 4, one word", 1, 12, 8, 3, -1, "2", 4},
        {"form 4, poem 3", 4, 0, 2, 1, 5, "2", 1},
    };
    for (const Case& k : cases) {
        Session s("");
        const PoemType& form = s.tables.poemTypes[k.form];
        // A poemNo of 0 asks for the form's third poem, whose number depends on where the form
        // starts. On screen it has to read 3, counted within the form.
        int poemNo = k.poemNo ? k.poemNo : form.firstPoem + 2;
        prepare(s, List::lines, k.form, {{poemNo, k.line}});
        const Text text = trimmed(storedLine(s, poemNo, k.line));
        // The list shows the line without its outer blanks, pushed to the right end of the 37
        // columns, so a line stored with blanks at its end does not appear as it is stored.
        const Text shown = run(37 - int(text.size()), ' ') + text;
        SharedState& st = s.state();
        // The words are cut from the stored line itself, so they are certain to occur in it
        // whatever it says.
        st.search.firstWord = text.substr(std::size_t(k.firstAt), 3);
        st.search.secondWord = k.secondAt < 0 ? Text() : text.substr(std::size_t(k.secondAt), 2);
        ASSERT_EQ(s.run(showLineHits), Outcome::scriptEnded) << k.name;

        EXPECT_EQ(s.codes(22, 10, 46), shown) << k.name;
        EXPECT_EQ(s.codes(22, 51, 51), k.half) << k.name;
        EXPECT_EQ(digitsAt(s, 22, 57), std::to_string(k.couplet)) << k.name;
        EXPECT_EQ(digitsAt(s, 22, 62), std::to_string(poemNo - form.firstPoem + 1)) << k.name;
        // The line starts at column 10, so a word at offset k should be coloured from k + 10.
        // Columns 9 to 47 take in the blank on each side, to catch a mark that runs over the
        // line's ends.
        EXPECT_EQ(columnsIn(s, 22, 9, 47, 10), span(int(shown.find(st.search.firstWord)) + 10, 3))
            << k.name;
        // The empty word needs its own branch: find() reports it at offset 0, and two columns
        // would then be expected in colour.
        std::set<int> second = st.search.secondWord.empty()
                                   ? std::set<int>{}
                                   : span(int(shown.find(st.search.secondWord)) + 10, 2);
        EXPECT_EQ(columnsIn(s, 22, 9, 47, 12), second) << k.name;
        EXPECT_EQ(st.list.markLineHit, 1) << k.name;
        EXPECT_EQ(st.list.markCoupletHit, 0) << k.name;
    }
}

TEST(LineHits, AWordTwiceInTheLineIsMarkedOnce) {
    Session s("");
    // The first ghazal line with a repeated letter pair.
    int poemNo = 1, line = 1;
    Text pair;
    // Either loop ends as soon as a pair is found, but only after its counter has gone up once
    // more.
    for (; poemNo <= 495 && pair.empty(); ++poemNo)
        for (line = 1; line <= 4 && pair.empty(); ++line)
            pair = repeatedPair(trimmed(storedLine(s, poemNo, line)));
    ASSERT_FALSE(pair.empty());
    --poemNo;
    --line;
    prepare(s, List::lines, 1, {{poemNo, line}});
    s.state().search.firstWord = pair;
    s.run(showLineHits);
    const Text shown = s.codes(22, 10, 46);
    // find() gives the first place of the pair, so colour at the second place would make the sets
    // differ.
    EXPECT_EQ(columnsIn(s, 22, 9, 47, 10), span(int(shown.find(pair)) + 10, 2))
        << "poem " << poemNo << " line " << line;
}

TEST(LineHits, TitlesByMode) {
    struct Case {
        const char* name;
        int mode;
        bool listTitle;
    };
    // Modes 1 and 3 show the title already in the state, at the state's column. Mode 2 builds one
    // from the number of hits and the two words, the second word first.
    const Case cases[] = {
        {"one word", 1, false}, {"either word", 3, false}, {"both words", 2, true}};
    for (const Case& k : cases) {
        Session s("");
        prepare(s, List::lines, 1, {{12, 5}, {13, 1}});
        SharedState& st = s.state();
        // Has to follow prepare(), which set mode 1 for the line list.
        st.search.searchMode = k.mode;
        st.search.firstWord = "ab";
        st.search.secondWord = k.mode == 1 ? "" : "cd";
        st.search.resultTitle = k.mode == 2 ? "" : "RESULT";
        st.search.titleColumn = 37;
        s.run(showLineHits);
        Text want = k.listTitle ? letterText("showLineHits.titleHead") + " 2" +
                                      letterText("listTitle.joiner") + "cd " +
                                      letterText("wordSearch.bothConnector") + " ab" +
                                      letterText("listTitle.tail")
                                : "RESULT";
        // The composed title is centred and takes no notice of titleColumn, which is 37 in all
        // three cases.
        int column = k.listTitle ? nearest(40 - want.size() / 2.0) : 37;
        EXPECT_EQ(s.codes(17, column, column + int(want.size()) - 1), want) << k.name;
        EXPECT_EQ(testing::cellAt(s.console, 3, 17, column).fg, 14) << k.name;
    }
}

TEST(CoupletHits, ShowsTheFirstLineAsStoredAndMarksOnlyItsWords) {
    Session s("");
    prepare(s, List::couplets, 1, {{20, 3}});
    // Left untrimmed on purpose of the comparison below: the couplet list shows all 37 bytes as
    // stored, where the line list moves the text to the right.
    const Text first = storedLine(s, 20, 3);
    const Text second = trimmed(storedLine(s, 20, 4));
    SharedState& st = s.state();
    st.search.firstWord = trimmed(first).substr(1, 3);
    // A piece of the second line that the first does not hold.
    for (std::size_t i = 0; i + 3 <= second.size() && st.search.secondWord.empty(); ++i)
        if (first.find(second.substr(i, 3)) == Text::npos)
            st.search.secondWord = second.substr(i, 3);
    // Without a second word, the check for no cells in colour 12 would hold for the wrong reason.
    ASSERT_FALSE(st.search.secondWord.empty());
    s.run(showCoupletHits);
    EXPECT_EQ(s.codes(21, 13, 49), first);
    EXPECT_EQ(digitsAt(s, 21, 54), "2");
    EXPECT_EQ(columnsIn(s, 21, 12, 50, 10), span(int(first.find(st.search.firstWord)) + 13, 3));
    // The second word is in the couplet's other line, which this row does not show, so nothing may
    // take its colour.
    EXPECT_TRUE(columnsIn(s, 21, 12, 50, 12).empty());
    EXPECT_EQ(st.list.markCoupletHit, 1);
    EXPECT_EQ(st.list.markLineHit, 0);
}

// The cells of the shown page on background 3.
CellSet marked(const Session& s) {
    // Collects from the entire page, so that comparing with the expected set also finds marks in
    // the wrong place.
    CellSet cells;
    const Page& page = s.console.page(s.console.shownPage());
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            if (page[std::size_t((row - 1) * kColumns + col - 1)].bg == 3) cells.insert({row, col});
    return cells;
}

// The cells of line n on a single poem page, away from a ghazal's last couplet.
void addLine(Session& s, CellSet& cells, int poemNo, int n) {
    PoemIndexRecord r = s.files.readPoemIndex(poemNo);
    int width = r.lineWidth;
    Columns columns = poemColumns(width);
    int row = (n - 1) / 2 + topRow(r.lineCount);
    // Odd lines stand in the right column, even ones in the left. The mark begins one cell before
    // the text and ends with it, width + 1 cells in all.
    int from = (n % 2 == 1 ? columns.right : columns.left) - 1;
    for (int c = from; c <= from + width; ++c) cells.insert({row, c});
}

TEST(ResultLists, EnterOpensTheHitsPoemWithItsMark) {
    struct Case {
        const char* name;
        List list;
        int form;
        std::vector<Hit> hits;
        const char* keys;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"line hit, second entry", List::lines, 1, {{12, 5}, {30, 4}}, "Down Enter", {4}},
        {"line hit of form 4", List::lines, 4, {{0, 3}}, "Enter", {3}},
        {"couplet hit", List::couplets, 1, {{9, 1}, {30, 5}, {31, 3}}, "Down Enter", {5, 6}},
        {"poem hit marks nothing", List::poems, 1, {{12, 0}, {30, 0}}, "Down Enter", {}},
    };
    for (const Case& k : cases) {
        Session s(k.keys);
        const PoemType& form = s.tables.poemTypes[k.form];
        // A copy, because the case table is const and the zeros have to be filled in before
        // prepare() stores the hits.
        std::vector<Hit> hits = k.hits;
        for (Hit& h : hits)
            if (h.poemNo == 0) h.poemNo = form.firstPoem + 2;
        prepare(s, k.list, k.form, hits);
        ASSERT_EQ(s.run(screenOf(k.list)), Outcome::scriptEnded) << k.name;
        const SharedState& st = s.state();
        // hitIndex counts from 1, the vector from 0: after "Down Enter" it is 2, which is hits[1].
        const Hit& hit = hits[std::size_t(st.list.hitIndex - 1)];
        EXPECT_EQ(st.list.fromHitList, 1) << k.name;
        EXPECT_EQ(st.list.currentType, k.form) << k.name;
        // Opening the poem leaves its place within the form here, not its number in the
        // collection.
        EXPECT_EQ(st.list.poemIndex, hit.poemNo - form.firstPoem + 1) << k.name;
        CellSet want;
        for (int n : k.lines) addLine(s, want, hit.poemNo, n);
        EXPECT_EQ(marked(s), want) << k.name;
        // The list's page waits on the page above for the poem page to close.
        EXPECT_EQ(s.console.shownPage(), 3) << k.name;
        EXPECT_EQ(testing::cellAt(s.console, 4, 25, 4).code, 'E') << k.name;
    }
}

TEST(ResultLists, BackFromThePoemTheListIsAsItWas) {
    for (List list : {List::lines, List::couplets, List::poems}) {
        const std::vector<Hit> hits = {{12, 5}, {30, 3}};
        // One session stops at the second hit, the other goes on into the poem and back. Whatever
        // the poem page changed and the list did not restore then shows as a difference between
        // the two.
        Session before("Down");
        prepare(before, list, 1, hits);
        // The word comes from the hit's own line, so there can be a word mark on the page to be
        // restored as well.
        before.state().search.firstWord = trimmed(storedLine(before, 30, 3)).substr(0, 2);
        before.run(screenOf(list));
        Session after("Down Enter Esc");
        prepare(after, list, 1, hits);
        after.state().search.firstWord = before.state().search.firstWord;
        ASSERT_EQ(after.run(screenOf(list)), Outcome::scriptEnded) << int(list);
        EXPECT_EQ(after.console.shownPage(), 3) << int(list);
        // Compares the whole page, colours included, rather than picked cells.
        EXPECT_EQ(after.console.page(3), before.console.page(3)) << int(list);
        EXPECT_EQ(after.state().list.hitIndex, 2) << int(list);
    }
}

TEST(AskEnterOrEsc, WaitsForOneOfTheTwo) {
    struct Case {
        const char* keys;
        bool enter;
    };
    const Case cases[] = {
        {"Enter", true}, {"Esc", false}, {"Up \"Y\" Space Enter", true}, {"Down Esc", false}};
    for (const Case& k : cases) {
        Session s(k.keys);
        s.console.selectPage(3);
        // Starts as the opposite of what is expected, so the check below can't pass on a value
        // that was never set.
        bool enter = !k.enter;
        // askEnterOrEsc returns its answer, so the lambda carries it out by reference to be
        // checked after the run.
        ASSERT_EQ(s.run([&](System& sys) { enter = askEnterOrEsc(sys); }), Outcome::returned)
            << k.keys;
        EXPECT_EQ(enter, k.enter) << k.keys;
        // The bar must still be on row 25 after the answer; a second console, drawn on its page 0,
        // gives the text to compare with.
        Console bar;
        drawHelpBar(bar, Bar::escEnter);
        EXPECT_EQ(s.codes(25, 1, 80), testing::codesAt(bar, 0, 25, 1, 80)) << k.keys;
    }
}

}  // namespace
}  // namespace divan
