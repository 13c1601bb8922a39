// The poem page: one couplet per row, the first line on the right, the
// second on the left, both widened to the poem's width.
#include <algorithm>
#include <stdexcept>

#include "console/Rounding.h"
#include "reading/Layout.h"
#include "reading/PoemLayout.h"
#include "reading/PoemText.h"
#include "reading/Reading.h"
#include "reading/Typeset.h"
#include "resources/Encoder.h"
#include "resources/Resources.h"
#include "screen/Colours.h"
#include "screen/HelpBars.h"
#include "screen/KeyLoop.h"
#include "screen/Painters.h"

namespace divan {
namespace {

int poemNo(System& s) { return currentForm(s).firstPoem - 1 + s.state.list.poemIndex; }

struct PoemShape {
    int first;  // S
    int lines;  // L
    int width;  // W
    PoemView view;
    CentredCouplets centred;
};

PoemPlace shownPlace(System& s) {
    return {collectionKey(s.files.directory()), s.state.list.currentType, s.state.list.poemIndex};
}

// On the frame's top, the word that says the poem shown is bookmarked (the
// foot holds the key bar of a hit's poem);
// the poem is noted as the last place read.
void drawMark(System& s) {
    if (!s.store) return;
    s.store->noteLastPlace(shownPlace(s));
    Console& c = s.console;
    const Text& word = letterText(texts::poemPage::marked);
    const int width = int(word.size()) + 2;
    c.moveCursor(1, 40 - width / 2);
    if (s.store->isBookmarked(shownPlace(s))) {
        setColours(c, colours::kBookmarkWord);
        c.writeText(" " + word + " ");
    } else {
        setColours(c, colours::kPageTopLine);
        c.writeText(Text(std::size_t(width), char(kLowerHalf)));
    }
}

// The poem shown, for a front end that shows where the reader is.
ReaderPlace poemPlace(System& s) {
    ReaderPlace place;
    place.poem = true;
    place.form = s.state.list.currentType;
    place.number = s.state.list.poemIndex;
    place.collection = s.files.directory().string();
    place.formName = decodeText(currentForm(s).typeName);
    place.collectionTitle = decodeText(s.files.description().title);
    place.text = poemUnicode(s.files, poemNo(s));
    return place;
}

// Tells a front end that asks which poem is shown (every key polled clears
// it), before each key the page waits for. False: the page waits on.
bool offerPlace(System& s) {
    if (s.console.placesWanted()) s.console.setPlace(poemPlace(s));
    return false;
}

// The keys the poem page takes whatever its bar: Ctrl+C copies the poem
// shown, Ins marks or unmarks it. Neither leaves the page.
bool poemAside(System& s, const Text& key) {
    if (key == keys::ctrlC) {
        s.console.copyText(poemUnicode(s.files, poemNo(s)));
    } else if (key == keys::ins && s.store) {
        s.store->toggleBookmark(shownPlace(s));
        drawMark(s);
    }
    return offerPlace(s);
}

// The bar of the poem page, by its view and how the poem was reached.
Bar poemBar(const SharedState& st, bool single) {
    if (single) return st.list.fromHitList ? Bar::escOnly : Bar::reading;
    return st.list.fromHitList ? Bar::hitPaged : Bar::pagedReading;
}

// Where reading stopped, kept when the poem page is left.
void keepPlace(System& s) {
    if (s.store) s.store->keepNoted();
}

bool pagedForm(System& s) {
    const int t = s.state.list.currentType;
    return t >= 1 && t <= 5 && s.files.description().forms[std::size_t(t)].paged;
}

// The book way widens the poem to its lines with a blank at every word
// boundary, within the widest its view takes.
int bookWidth(System& s, const PoemShape& shape) {
    std::vector<Text> lines;
    for (int q = 0; q < shape.lines; ++q) lines.push_back(s.files.readLineRecord(shape.first + q));
    return bookPoemWidth(lines, shape.width, widestWidth(shape.view, shape.lines));
}

// A ghazal's last couplet stands centred on the single page in any case.
bool centredLast(System& s, int lines, int couplet) {
    return s.state.list.currentType == 1 && couplet == (lines + 1) / 2;
}

// The poem's centred couplets; one whose second line is blank is a lone line.
CentredCouplets centredCouplets(System& s, int first, int lines) {
    CentredCouplets out;
    for (int k : s.files.description().centredOf(poemNo(s))) {
        if (2 * k > lines) break;
        const Text& second = s.files.readLineRecord(first + 2 * k - 1);
        out.push_back({k, second.find_first_not_of(' ') == Text::npos});
    }
    return out;
}

PoemShape readShape(System& s) {
    PoemIndexRecord r = s.files.readPoemIndex(poemNo(s));
    PoemShape shape{r.firstRecord, r.lineCount, r.lineWidth, PoemView::single, {}};
    const int lines = shape.lines;
    shape.centred = centredCouplets(s, shape.first, lines);
    CentredCouplets onPage = shape.centred;
    std::erase_if(onPage,
                  [&](const CentredCouplet& c) { return centredLast(s, lines, c.couplet); });
    shape.view = poemView(!pagedForm(s), lines, shape.width, onPage);
    if (s.state.typesetting == Typesetting::book) shape.width = bookWidth(s, shape);
    s.state.list.lineWidth = shape.width;
    return shape;
}

// Where a notice of `length` bytes stands over the key `key` of `bar`: it
// ends with the key's piece (its "<" to the form's name after its label)
// and reaches left into the blanks before it, but no further: a notice
// longer than those runs on into the blanks after the piece.
int noticeColumn(const HelpBar& bar, const Text& key, const Text& typeName, int length) {
    const auto slot = std::find_if(bar.keys.begin(), bar.keys.end(),
                                   [&](const BarKey& k) { return k.key == key; });
    const Text line = barTemplate(bar, typeName);
    if (slot == bar.keys.end() || typeName.empty())
        throw std::logic_error(std::string(bar.name) + ": no key piece for a notice");
    const std::size_t first = std::size_t(slot->column - 1 - bar.column);  // the key's "<"
    const std::size_t name = line.find(typeName, first);
    if (name == Text::npos)
        throw std::logic_error(std::string(bar.name) + ": no form name after the key");
    std::size_t leftmost = first;
    while (leftmost > 0 && line[leftmost - 1] == ' ') --leftmost;
    const int end = int(name + typeName.size());  // one past the piece
    return bar.column + std::max(int(leftmost), end - length);
}

// The notices that cover the key without effect at the first and last poem
// (Up and Down of `bar`).
void endNotices(System& s, Bar bar) {
    Console& c = s.console;
    const HelpBar& keys = helpBar(bar);
    const Text& typeName = currentForm(s).typeName;
    const Text first = "  " + typeName + " " + letterText(texts::singlePage::firstPoemNotice);
    const Text last = "   " + typeName + " " + letterText(texts::singlePage::lastPoemNotice) + " ";
    if (s.state.list.poemIndex == 1) {
        setColours(c, colours::kPoemNotice);
        c.moveCursor(24, noticeColumn(keys, keys::up, typeName, int(first.size())));
        c.writeText(first);
    }
    if (s.state.list.poemIndex == currentForm(s).poemCount) {
        setColours(c, colours::kPoemNotice);
        c.moveCursor(24, noticeColumn(keys, keys::down, typeName, int(last.size())));
        c.writeText(last);
    }
}

// Couplet count, poem number and form name above the poem.
void header(System& s, int row, int column, int lines) {
    Console& c = s.console;
    setColours(c, colours::kPoemHeader);
    c.moveCursor(row, column);
    c.writeNumber(lines / 2.0, false);  // a poem of odd lines has a half couplet
    c.writeText(letterText(texts::singlePage::coupletCountLabel) + "  ");
    c.writeNumber(s.state.list.poemIndex, false);
    c.writeText(letterText(texts::singlePage::poemNumberLabel) + " ");
    c.writeLine(currentForm(s).typeName);
}

// Background 3 for the hit line or the two lines of the hit couplet.
void markHit(System& s, int lineNumber) {
    const SharedState& st = s.state;
    if (!st.list.fromHitList) return;
    auto entry = [](const std::vector<int>& table, int index) {
        const std::size_t i = std::size_t(index);
        return i < table.size() ? table[i] : -1;
    };
    bool line =
        st.list.markLineHit && lineNumber == entry(st.search.lineHits.line, st.list.hitIndex);
    const int u = entry(st.search.coupletHits.line, st.list.hitIndex);
    bool couplet = st.list.markCoupletHit && (lineNumber == u || lineNumber - 1 == u);
    if (line || couplet) s.console.setColours(std::nullopt, colours::kHitMarkGround);
}

// The poem page's frame and bar (`single`: the poem on one screen page);
// read from a hit list the bar alone, else with the form's name and the
// notices of the form's first and last poem.
void drawPoemFrame(System& s, bool single) {
    const SharedState& st = s.state;
    const Bar bar = poemBar(st, single);
    drawFrame(s.console, colours::kPageFrame);
    if (st.list.fromHitList) {
        drawHelpBar(s.console, bar);
    } else {
        drawHelpBar(s.console, bar, currentForm(s).typeName);
        endNotices(s, bar);
    }
}

void drawSinglePoem(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    drawPoemFrame(s, true);
    PoemShape poem = readShape(s);
    Columns cols = poemColumns(poem.width);
    int lines = poem.lines;
    // A centred couplet's second line takes a row of its own (a ghazal's
    // last couplet has its rows in the top row's count already).
    int extra = 0;
    for (const CentredCouplet& k : poem.centred)
        extra += !k.lone && !centredLast(s, lines, k.couplet);
    int top = topRow(poem.lines + 2 * extra);
    header(s, top - 2, 24, poem.lines);
    std::size_t next = 0;  // the next centred couplet
    for (int q = 0; q < lines; ++q) {
        double column = q % 2 == 0 ? cols.right : cols.left;
        int shift = 0;
        while (next < poem.centred.size() && poem.centred[next].couplet < q / 2 + 1) ++next;
        const bool centred = next < poem.centred.size() && poem.centred[next].couplet == q / 2 + 1;
        if (st.list.currentType == 1 && q > lines - 3) {
            // A ghazal's last couplet stands centred on two rows of its own.
            column = (80.0 - poem.width) / 2;
            ++top;
            shift = 36 - poem.width / 2;
        } else if (centred) {
            // Both lines of a centred couplet where the last couplet's stand,
            // one under the other; a lone centred line has its row alone.
            column = (80.0 - poem.width) / 2;
            if (q % 2 == 1 && poem.centred[next].lone) continue;
            if (q % 2 == 1) ++top;
        }
        const Text& line = s.files.readLineRecord(poem.first + q);
        int row = q / 2 + top;
        if (q % 2 == 0 && q < lines - 1) {
            setColours(c, colours::kCoupletNumber);
            c.moveCursor(row, 78 - shift);
            c.writeFormatted("##", q / 2 + 1);
        }
        setColours(c, colours::kPoemLine);
        markHit(s, q + 1);
        c.moveCursor(row, nearest(column - 1));
        c.writeText(justifyLine(s, line));
    }
    drawMark(s);
}

}  // namespace

Text justifyLine(System& s, const Text& lineText) {
    if (s.state.typesetting == Typesetting::book)
        return setBookLine(lineText, s.state.list.lineWidth, s.tables.joinsNext);
    return justifyText(lineText, s.state.list.lineWidth, s.tables.joinsNext,
                       s.tables.blankBeforeChars, [&] { return s.console.randomUnit(); });
}

namespace {

// The body rows from `first` to 22 inside the frame.
void blankRows(Console& c, int first) {
    for (int row = first; row <= 22; ++row) {
        c.moveCursor(row, 2);
        c.writeBlanks(78);
    }
}

// One screen page of a paged or stacked poem.
void drawScreenPage(System& s, const PoemShape& poem, int page, int pages) {
    Console& c = s.console;
    c.setColours(colours::kPageLabel);
    c.moveCursor(5, 30);
    c.writeText(letterText(texts::pagedPage::pageLabel));
    c.writeNumber(pages, false);
    c.writeText(letterText(texts::pagedPage::ofLabel));
    c.writeNumber(page, false);
    c.writeLine(letterText(texts::pagedPage::pageLabel));
    const int lines = poem.lines;
    const int digits = coupletDigits(lines);
    const char* pattern = digits == 2 ? "##" : digits == 3 ? "###" : "####";
    const ScreenPagePlan plan = screenPage(poem.view, lines, poem.width, page, poem.centred);
    // Pages of the same width draw over each other exactly; a centred line
    // does not cover what the page before had on its row. The blanks take
    // the page's background, whatever the page label was written on.
    if (!poem.centred.empty()) {
        setColours(c, colours::kPoemLine);
        blankRows(c, 8);
    }
    std::size_t number = 0;
    for (const PlacedText& line : plan.lines) {
        setColours(c, colours::kPoemLine);
        markHit(s, line.line);
        const Text& text = s.files.readLineRecord(poem.first + line.line - 1);
        c.moveCursor(line.row, line.column);
        c.writeLine(justifyLine(s, text));
        // The number of the couplet, after each of its lines that shares its row.
        while (number + 1 < plan.numbers.size() &&
               plan.numbers[number + 1].line <= (line.line + 1) / 2)
            ++number;
        const PlacedText& n = plan.numbers[number];
        if (n.row == line.row) {
            setColours(c, colours::kCoupletNumber);
            c.moveCursor(n.row, n.column);
            c.writeFormatted(pattern, n.line);
        }
    }
    if (plan.firstBlankRow != 0) blankRows(c, plan.firstBlankRow);
}

// A poem in screen pages: the title of a titled form on row 7, the header
// on row 4, then the first screen page. Returns the number of pages.
int drawPagedPoem(System& s, PoemShape& poem) {
    Console& c = s.console;
    SharedState& st = s.state;
    drawPoemFrame(s, false);
    poem = readShape(s);
    const Description& d = s.files.description();
    if (d.forms[std::size_t(st.list.currentType)].titled) {
        const Text title = spacedText(st.typesetting, d.titleOf(poemNo(s)), 78);
        setColours(c, colours::kPoemTitle);
        c.moveCursor(7, nearest(40 - double(title.size()) / 2));
        c.writeLine(title);
    }
    header(s, 4, 23, poem.lines);
    if (poem.view == PoemView::single) poem.view = PoemView::paged;
    const int pages = screenPages(poem.view, poem.lines, poem.centred);
    drawScreenPage(s, poem, 1, pages);
    drawMark(s);
    return pages;
}

// Stepping to the previous or next poem keeps the first-line list in step.
void stepInList(SharedState& st, int d, int count) {
    st.list.poemIndex += d;
    if (d < 0) {
        if (st.list.listTop > 1) st.list.listTop -= 1;
        if (st.list.listRow > st.list.poemIndex) st.list.listRow = st.list.poemIndex;
    } else if (st.list.listTop < count - 19) {
        st.list.listTop += 1;
    } else {
        st.list.listRow += 1;
    }
}

// The poem on the page, for its keys: Up and Down (on the bars of normal
// reading) step to the poem before or after, Left and Right (on the bars of
// screen pages) leaf.
struct ShownPoem {
    System& s;
    int count;
    PoemShape poem{};
    int page = 1;
    int pages = 1;
    int step = 0;

    bool stepTo(int d) {
        const int next = s.state.list.poemIndex + d;
        if (next < 1 || next > count) return offerPlace(s);
        step = d;
        return true;
    }
    bool leaf(int d) {
        if (page + d >= 1 && page + d <= pages) drawScreenPage(s, poem, page += d, pages);
        return offerPlace(s);
    }
};

// The key loop of the poem page. Each poem is drawn in the view its own
// lines ask for, however it was reached: `singleForms` (the single-page
// forms) keeps a poem that fits on one page there, and Up and Down keep the
// first-line list in step; any other poem is shown in screen pages.
void poemLoop(System& s, bool singleForms) {
    SharedState& st = s.state;
    const int count = currentForm(s).poemCount;
    while (true) {
        ShownPoem shown{s, count};
        const bool single = singleForms && readShape(s).view == PoemView::single;
        if (single) {
            drawSinglePoem(s);
        } else {
            shown.pages = drawPagedPoem(s, shown.poem);
        }
        offerPlace(s);
        // Each row holds one reference, so that the rows are cheap to make.
        const Text left = runKeys(s, poemBar(st, single),
                                  {{keys::esc, [] { return true; }},
                                   {keys::down, [&shown] { return shown.stepTo(1); }},
                                   {keys::up, [&shown] { return shown.stepTo(-1); }},
                                   {keys::left, [&shown] { return shown.leaf(1); }},
                                   {keys::right, [&shown] { return shown.leaf(-1); }},
                                   {keys::ins, [&s] { return poemAside(s, keys::ins); }}},
                                  [&s](const Text& key) { return poemAside(s, key); });
        if (left == keys::esc) return;
        if (singleForms) {
            stepInList(st, shown.step, count);
        } else {
            st.list.poemIndex += shown.step;
        }
    }
}

}  // namespace

void singlePage(System& s) {
    SavedPage below(s);
    poemLoop(s, true);
    keepPlace(s);
    below.restore();
}

void pagedPage(System& s) {
    SavedPage below(s);
    poemLoop(s, false);
    keepPlace(s);
    below.restore();
}

void showPoem(System& s) {
    if (s.state.list.currentType == 2 || s.state.list.currentType == 3) {
        pagedPage(s);
    } else {
        singlePage(s);
    }
}

}  // namespace divan
