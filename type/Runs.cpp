#include "type/Runs.h"

#include <array>
#include <cctype>
#include <map>
#include <utility>

#include "resources/Encoder.h"
#include "resources/encoding/Letters.h"

namespace divan::type {
namespace {

using namespace letters;

constexpr int kPartingBlanks = 3;
// Two blanks part as well at a gutter: the same two columns blank between
// Persian cells on at least this many rows (a poem's two columns of
// half-lines, set two cells apart when they are wide).
constexpr int kGutterRows = 3;
// The lines of one span that make a column of justified lines.
constexpr int kColumnLines = 3;

bool isBoxShape(int code) { return code >= 176 && code <= 223; }

// Inside a run besides Persian cells: blanks, digits, ASCII punctuation.
bool mayStandInside(int code) {
    if (code == kBlank) return true;
    if (code < 33 || code > 126) return false;
    return std::isdigit(code) || (std::ispunct(code) && code != '<' && code != '>' && code != '|');
}

// A shape that joins the letter on its left (the next one in reading order).
bool joinsLeft(int code) { return joinsNext[code] == 1 || code == kKashida; }

// A shape that can only stand joined to the letter on its right.
bool joinsRight(int code) {
    return code == kAlefJoined || code == kYehFinal || isMedialShape(code) || code == 227 ||
           code == 231 || code == 248;
}

}  // namespace

bool isPersianCell(int code) { return code >= 128 && code <= 253 && !isBoxShape(code); }

std::vector<Run> findRuns(const Page& cells) {
    std::array<int, kColumns> gutterRows{};
    for (int row = 0; row < kRows; ++row) {
        const Cell* line = &cells[std::size_t(row) * kColumns];
        for (int c = 1; c + 2 < kColumns; ++c)
            gutterRows[std::size_t(c)] += line[c].code == kBlank && line[c + 1].code == kBlank &&
                                          isPersianCell(line[c - 1].code) &&
                                          isPersianCell(line[c + 2].code);
    }
    std::vector<Run> runs;
    for (int row = 0; row < kRows; ++row) {
        const Cell* line = &cells[std::size_t(row) * kColumns];
        int column = 0;
        while (column < kColumns) {
            if (!isPersianCell(line[column].code)) {
                ++column;
                continue;
            }
            const int bg = line[column].bg;
            Run run{row, column, column};
            int blanks = 0;
            for (int c = column + 1; c < kColumns && line[c].bg == bg; ++c) {
                const int code = line[c].code;
                if (isPersianCell(code)) {
                    run.last = c;
                    blanks = 0;
                } else if (!mayStandInside(code) ||
                           (code == kBlank && ++blanks >= kPartingBlanks)) {
                    break;
                } else if (blanks == 1 && gutterRows[std::size_t(c)] >= kGutterRows &&
                           c + 1 < kColumns && line[c + 1].code == kBlank) {
                    break;
                } else if (code != kBlank) {
                    blanks = 0;
                }
            }
            column = run.last + 1;

            bool widened = false;
            for (int c = run.first; c <= run.last; ++c)
                widened = widened || line[c].code == kKashida ||
                          (c > run.first && line[c].code == kBlank && line[c - 1].code == kBlank);
            run.justified = widened;

            const int leftCode = line[run.first].code;
            const int rightCode = line[run.last].code;
            const int before = run.first > 0 ? line[run.first - 1].code : kBlank;
            const int after = run.last + 1 < kColumns ? line[run.last + 1].code : kBlank;
            // A letter right across an edge of another background: the word
            // goes on under a box, a shadow or a mark.
            run.whole = !joinsLeft(leftCode) && !joinsRight(rightCode) && !isLetterCode(before) &&
                        !isLetterCode(after) && !isTail(before) && !isTail(after) &&
                        before != kKashida && after != kKashida;
            runs.push_back(run);
        }
    }
    // A poem's column: three lines or more of one span, some of them
    // widened to it; each of them is justified, the one that needed no
    // widening too. A widened line alone (a menu item, a heading) is not.
    struct Column {
        int lines = 0;
        bool widened = false;
    };
    std::map<std::pair<int, int>, Column> columns;
    for (const Run& run : runs) {
        Column& column = columns[{run.first, run.last}];
        ++column.lines;
        column.widened = column.widened || run.justified;
    }
    for (Run& run : runs) {
        const Column& column = columns[{run.first, run.last}];
        run.justified = run.last > run.first && column.widened && column.lines >= kColumnLines;
    }
    return runs;
}

RunText runText(const Page& cells, const Run& run) {
    const Cell* line = &cells[std::size_t(run.row) * kColumns];
    std::string codes;
    for (int c = run.first; c <= run.last; ++c) codes += char(line[c].code);
    RunText out;
    for (const DecodedCharacter& d : decodeCells(codes)) {
        char32_t c = d.character;
        if (c >= U'0' && c <= U'9') c = U'\u06F0' + (c - U'0');  // as the digit font draws them
        if (c == U' ' && (out.text.empty() || out.text.back() == U' ')) continue;
        out.text.push_back(c);
        out.cells.push_back(d.cell);
    }
    while (!out.text.empty() && out.text.back() == U' ') {
        out.text.pop_back();
        out.cells.pop_back();
    }
    return out;
}

}  // namespace divan::type
