// The poem page: one couplet per row, the first line on the right, the
// second on the left, both widened to the poem's width.
#include <cmath>

#include "console/Rounding.h"
#include "reading/Layout.h"
#include "reading/Reading.h"
#include "resources/Resources.h"
#include "screen/HelpBars.h"
#include "screen/KeyLoop.h"
#include "screen/Painters.h"

namespace divan {
namespace {

const PoemType& currentForm(System& s) { return s.tables.poemTypes[s.state.currentType]; }

int poemNo(System& s) { return currentForm(s).firstPoem - 1 + nearest(s.state.poemIndex); }

struct PoemShape {
    int first;  // S
    double lines;  // L
    int width;  // W
};

PoemShape readShape(System& s) {
    PoemIndexRecord r = s.files.readPoemIndex(poemNo(s));
    PoemShape shape{nearest(r.firstRecord), r.lineCount, nearest(r.lineWidth)};
    s.state.lineWidth = shape.width;
    return shape;
}

// The notices that cover the key without effect at the first and last poem.
void endNotices(System& s, int firstColumn, int lastColumn) {
    Console& c = s.console;
    const Text& typeName = currentForm(s).typeName;
    if (nearest(s.state.poemIndex) == 1) {
        c.setColours(28, 0);
        c.moveCursor(24, firstColumn);
        c.writeText("  " + typeName + " " + letterText("singlePage.firstPoemNotice"));
    }
    if (nearest(s.state.poemIndex) == currentForm(s).poemCount) {
        c.setColours(28, 0);
        c.moveCursor(24, lastColumn);
        c.writeText("   " + typeName + " " + letterText("singlePage.lastPoemNotice") + " ");
    }
}

// Couplet count, poem number and form name above the poem.
void header(System& s, int row, int column, double lines) {
    Console& c = s.console;
    c.setColours(14, 1);
    c.moveCursor(row, column);
    c.writeNumber(lines / 2, false);
    c.writeText(letterText("singlePage.coupletCountLabel") + "  ");
    c.writeNumber(s.state.poemIndex, false);
    c.writeText(letterText("singlePage.poemNumberLabel") + " ");
    c.writeLine(currentForm(s).typeName);
}

// Background 3 for the hit line or the two lines of the hit couplet.
void markHit(System& s, int lineNumber) {
    const SharedState& st = s.state;
    if (st.fromHitList != 1) return;
    auto entry = [](const std::vector<double>& table, double index) {
        std::size_t i = std::size_t(nearest(index));
        return i < table.size() ? table[i] : -1.0;
    };
    bool line = st.markLineHit == 1 && lineNumber == entry(st.lineHitLine, st.hitIndex);
    double u = entry(st.coupletHitLine, st.hitIndex);
    bool couplet = st.markCoupletHit == 1 && (lineNumber == u || lineNumber - 1 == u);
    if (line || couplet) s.console.setColours(std::nullopt, 3);
}

void drawSinglePoem(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    st.escaped = 0;
    drawFrame(c, 1, 9);
    if (st.fromHitList != 0) {
        escOnlyBar(s.console);
    } else {
        readingBar(s.console, currentForm(s).typeName);
        endNotices(s, 33, 64);
    }
    PoemShape poem = readShape(s);
    Columns cols = poemColumns(poem.width);
    int top = topRow(poem.lines);
    header(s, top - 2, 24, poem.lines);
    int lines = nearest(poem.lines);
    for (int q = 0; q < lines; ++q) {
        double column = q % 2 == 0 ? cols.right : cols.left;
        int shift = 0;
        if (st.currentType == 1 && q > lines - 3) {
            // A ghazal's last couplet stands centred on two rows of its own.
            column = (80.0 - poem.width) / 2;
            ++top;
            shift = 36 - poem.width / 2;
        }
        const Text& line = s.files.readLineRecord(poem.first + q);
        int row = q / 2 + top;
        if (q % 2 == 0 && q < lines - 1) {
            c.setColours(12, 1);
            c.moveCursor(row, 78 - shift);
            c.writeFormatted("##", q / 2 + 1);
        }
        c.setColours(15, 1);
        markHit(s, q + 1);
        c.moveCursor(row, nearest(column - 1));
        c.writeText(justifyLine(s, line));
    }
}

}  // namespace

Text justifyLine(System& s, const Text& lineText) {
    return justifyText(lineText, nearest(s.state.lineWidth), s.tables.joinsNext,
                       s.tables.blankBeforeChars, [&] { return s.console.randomUnit(); });
}

void singlePage(System& s) {
    SharedState& st = s.state;
    SavedPage below(s);
    drawSinglePoem(s);
    const int count = currentForm(s).poemCount;
    while (true) {
        Text key = waitKey(s);
        if (key == keys::esc) {
            if (st.fromHitList == 0) st.escaped = 1;
            break;
        }
        if (st.fromHitList != 0) continue;
        if (key == keys::up && st.poemIndex > 1) {
            st.poemIndex -= 1;
            if (st.listTop > 1) st.listTop -= 1;
            if (st.listRow > st.poemIndex) st.listRow = st.poemIndex;
            drawSinglePoem(s);
        } else if (key == keys::down && st.poemIndex < count) {
            st.poemIndex += 1;
            if (st.listTop < count - 19) {
                st.listTop += 1;
            } else {
                st.listRow += 1;
            }
            drawSinglePoem(s);
        }
    }
    below.restore();
}

namespace {

// One screen page of 15 couplets of a paged poem.
void drawScreenPage(System& s, const PoemShape& poem, int page, int pages) {
    Console& c = s.console;
    Columns cols = poemColumns(poem.width);
    c.setColours(14);
    c.moveCursor(5, 30);
    c.writeText(letterText("pagedPage.pageLabel"));
    c.writeNumber(pages, false);
    c.writeText(letterText("pagedPage.ofLabel"));
    c.writeNumber(page, false);
    c.writeLine(letterText("pagedPage.pageLabel"));
    for (int line = 1; line <= 30; ++line) {
        int n = (page - 1) * 30 + line;
        int column = line % 2 == 1 ? cols.right : cols.left;
        if (n > poem.lines) {
            for (int row = line / 2 + 8; row <= 22; ++row) {
                c.moveCursor(row, 2);
                c.writeBlanks(78);
            }
            break;
        }
        c.setColours(15, 1);
        markHit(s, n);
        int row = (line + 1) / 2 + 7;
        const Text& text = s.files.readLineRecord(poem.first + n - 1);
        c.moveCursor(row, column - 2);
        c.writeLine(justifyLine(s, text));
        c.setColours(12, 1);
        c.moveCursor(row, 77);
        c.writeFormatted("##", (line + 1) / 2 + (page - 1) * 15);
    }
}

}  // namespace

void pagedPage(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    SavedPage below(s);
    const int count = currentForm(s).poemCount;
    bool redrawPoem = true;
    PoemShape poem{};
    int page = 1, pages = 1;
    while (true) {
        if (redrawPoem) {
            redrawPoem = false;
            st.escaped = 0;
            drawFrame(c, 1, 9);
            if (st.fromHitList != 0) {
                hitPagedBar(s.console);
            } else {
                pagedReadingBar(s.console, currentForm(s).typeName);
                endNotices(s, 48, 64);
            }
            poem = readShape(s);
            page = 1;
            if (st.currentType == 2) {
                const Text& title = s.tables.formTwoTitles[nearest(st.poemIndex)];
                c.setColours(15, 1);
                c.moveCursor(7, nearest(40 - double(title.size()) / 2));
                c.writeLine(title);
            }
            header(s, 4, 23, poem.lines);
            pages = int(std::ceil(poem.lines / 30));
            drawScreenPage(s, poem, page, pages);
        }
        Text key = waitKey(s);
        if (key == keys::esc) break;
        if (key == keys::down && st.poemIndex < count && st.fromHitList == 0) {
            st.poemIndex += 1;
            redrawPoem = true;
        } else if (key == keys::up && st.poemIndex > 1 && st.fromHitList == 0) {
            st.poemIndex -= 1;
            redrawPoem = true;
        } else if (key == keys::left && page < pages) {
            drawScreenPage(s, poem, ++page, pages);
        } else if (key == keys::right && page > 1) {
            drawScreenPage(s, poem, --page, pages);
        }
    }
    below.restore();
}

void showPoem(System& s) {
    if (s.state.currentType == 2 || s.state.currentType == 3) {
        pagedPage(s);
    } else {
        singlePage(s);
    }
}

}  // namespace divan
