#include "type/Runs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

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

// A justified line's words may stand three blanks apart or more (the word
// gaps take what elongation leaves). Runs of one row that are parted by
// blanks only join again when together they take a column's span: the span
// of three rows or more, one of them a line with no such gap, with no
// gutter inside it, so that a poem's two columns stay apart.
std::vector<Run> joinPoemLines(const Page& cells, const std::vector<Run>& runs) {
    auto cell = [&](int row, int c) -> const Cell& {
        return cells[std::size_t(row) * kColumns + std::size_t(c)];
    };
    // Runs i and i + 1 are parted by blanks and the like only, on one row
    // and one background.
    auto joinable = [&](std::size_t i) {
        const Run& a = runs[i];
        const Run& b = runs[i + 1];
        if (a.row != b.row) return false;
        const int bg = cell(a.row, a.first).bg;
        for (int c = a.last + 1; c < b.first; ++c)
            if (cell(a.row, c).bg != bg || !mayStandInside(cell(a.row, c).code)) return false;
        return cell(b.row, b.first).bg == bg;
    };
    // The spans that runs alone or joined take, with the row of each:
    // `unbroken` when no gap of kPartingBlanks parts them, at most two
    // blanks where a gutter stands. Sorted by span, searched by it.
    struct SpanRow {
        int first, last, row;
        bool unbroken;
    };
    std::vector<SpanRow> spans;
    auto bySpan = [](const SpanRow& a, const SpanRow& b) {
        return std::pair(a.first, a.last) < std::pair(b.first, b.last);
    };
    auto narrowGap = [&](std::size_t i) {
        int blanks = 0;
        for (int c = runs[i].last + 1; c < runs[i + 1].first; ++c) {
            blanks = cell(runs[i].row, c).code == kBlank ? blanks + 1 : 0;
            if (blanks >= kPartingBlanks) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        spans.push_back({runs[i].first, runs[i].last, runs[i].row, true});
        bool narrow = true;
        for (std::size_t j = i; j + 1 < runs.size() && joinable(j); ++j) {
            narrow = narrow && narrowGap(j);
            spans.push_back({runs[i].first, runs[j + 1].last, runs[i].row, narrow});
        }
    }
    std::sort(spans.begin(), spans.end(), bySpan);
    auto isColumn = [&](int first, int last) {
        const auto span =
            std::equal_range(spans.begin(), spans.end(), SpanRow{first, last, 0, false}, bySpan);
        const auto from = span.first, to = span.second;
        if (to - from < kColumnLines ||
            std::none_of(from, to, [](const SpanRow& s) { return s.unbroken; }))
            return false;
        // A gutter: columns blank on every row, two or more, with both of
        // its edges flush on every row (a word gap's width varies from row
        // to row, a refrain's gap before it too).
        auto blankOnAll = [&](int c) {
            return std::all_of(from, to,
                               [&](const SpanRow& s) { return cell(s.row, c).code == kBlank; });
        };
        auto filledOnAll = [&](int c) {
            return std::none_of(from, to,
                                [&](const SpanRow& s) { return cell(s.row, c).code == kBlank; });
        };
        for (int c = first + 1; c < last;) {
            if (!blankOnAll(c)) {
                ++c;
                continue;
            }
            int end = c;
            while (end + 1 < last && blankOnAll(end + 1)) ++end;
            if (end > c && filledOnAll(c - 1) && filledOnAll(end + 1)) return false;
            c = end + 1;
        }
        return true;
    };
    std::vector<Run> out;
    for (std::size_t i = 0; i < runs.size();) {
        std::size_t end = i;
        for (std::size_t j = i; j + 1 < runs.size() && joinable(j); ++j)
            if (isColumn(runs[i].first, runs[j + 1].last)) end = j + 1;
        Run run = runs[i];
        run.last = runs[end].last;
        out.push_back(run);
        i = end + 1;
    }
    return out;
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
            runs.push_back(run);
        }
    }
    runs = joinPoemLines(cells, runs);
    for (Run& run : runs) {
        const Cell* line = &cells[std::size_t(run.row) * kColumns];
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
        run.centred = run.first >= 2 && run.last + 2 < kColumns &&
                      line[run.first - 2].code == '(' && before == kBlank && after == kBlank &&
                      line[run.last + 2].code == ')';
        run.whole = !joinsLeft(leftCode) && !joinsRight(rightCode) && !isLetterCode(before) &&
                    !isLetterCode(after) && !isTail(before) && !isTail(after) &&
                    before != kKashida && after != kKashida;
    }
    // A poem's column: three lines or more of one span, some of them
    // widened to it; each of them is justified, the one that needed no
    // widening too. A widened line alone (a menu item, a heading) is not.
    std::vector<Run> bySpan = runs;
    auto spanOrder = [](const Run& a, const Run& b) {
        return std::pair(a.first, a.last) < std::pair(b.first, b.last);
    };
    std::sort(bySpan.begin(), bySpan.end(), spanOrder);
    for (Run& run : runs) {
        const auto [from, to] = std::equal_range(bySpan.begin(), bySpan.end(), run, spanOrder);
        const bool widened = std::any_of(from, to, [](const Run& r) { return r.justified; });
        run.justified = run.last > run.first && widened && to - from >= kColumnLines;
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
