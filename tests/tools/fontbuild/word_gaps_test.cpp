// Word gaps in the ten font sets, measured on every line of the bundled
// collection as the console shows it, in both typesettings. As a book sets
// a line, every word boundary takes a blank cell: the narrowest space between
// two words must be at least twice the widest gap inside a word. As the line
// is stored (the classic setting), a word that ends in a final shape is
// followed by the next word in the very next cell, so only the glyphs keep
// those words apart: the gap there must stay visible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include "console/Raster.h"
#include "console/Words.h"
#include "data/DataFiles.h"
#include "resources/Encoder.h"
#include "screen/Fonts.h"
#include "tests/tools/fontbuild/BuiltSets.h"

namespace divan {
namespace {

namespace fs = std::filesystem;

// Pixel columns between two words of a stored line, at least: the word gap
// that the wide bowls of jeem and yeh keep.
constexpr int kLeastWordGap = 2;
// How many times the widest gap inside a word the narrowest word space is,
// at least, when every word boundary has its blank cell.
constexpr int kBookSpaceRatio = 2;
constexpr int kRowPitch = 40;  // columns from one record's start to the next, two to a row

// One line of the collection in screen order, with its words as cell ranges
// [first, end), the logically first word rightmost.
struct Line {
    int record = 0;
    Text cells;
    std::vector<std::string> words;  // logical order, as decoded
    std::vector<std::pair<int, int>> spans;
};

// Where the words of a stored line lie. The line decodes to its words; each
// word, encoded alone, is exactly what typing it wrote, so the line is those
// encodings from the right, with blanks only where typing stored them.
bool findWords(Line& line, std::string* why) {
    std::istringstream logical(decodeText(line.cells));
    int end = int(line.cells.size());
    for (std::string word; logical >> word;) {
        while (end > 0 && line.cells[std::size_t(end - 1)] == ' ') --end;
        const Text typed = encodeText(word);
        const int first = end - int(typed.size());
        if (first < 0 || line.cells.compare(std::size_t(first), typed.size(), typed) != 0) {
            *why = "record " + std::to_string(line.record) + ": the word \"" + word +
                   "\" is not where its typing puts it";
            return false;
        }
        line.words.push_back(word);
        line.spans.push_back({first, end});
        end = first;
    }
    return true;
}

std::vector<Line> collectionLines() {
    DataFiles files(builtData());
    const auto records = fs::file_size(builtData() / "VERSE.DAT") / kLineRecordLength;
    std::vector<Line> lines;
    for (int n = 1; n <= int(records); ++n) {
        Line line{n, files.readLineRecord(n), {}, {}};
        std::string why;
        if (!findWords(line, &why)) {
            ADD_FAILURE() << why;
            continue;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The line as the book typesetting spaces it: a blank at every word
// boundary, its words where typing them puts them.
Line bookLine(const Line& stored) {
    Line book{stored.record, spaceWords(stored.cells), {}, {}};
    std::string why;
    if (!findWords(book, &why)) ADD_FAILURE() << why;
    return book;
}

std::string codesOf(const Text& cells, int first, int end) {
    std::string s;
    for (int i = std::max(first, 0); i < std::min(end, int(cells.size())); ++i)
        s += (s.empty() ? "" : " ") +
             std::to_string(static_cast<unsigned char>(cells[std::size_t(i)]));
    return s;
}

// The extreme gap of one kind and where it was seen.
struct Extreme {
    int columns = -1;
    std::string at;
    int count = 0;  // gaps of this kind measured
};

bool standsAlone(int code) { return code == 137 || code == 139; }

struct SetGaps {
    Extreme narrowestWordGap, widestInWordGap, widestAwayFromAlef;
    std::map<int, int> wordGaps, inWordGaps;  // columns -> how often
};

// Measures one set: the lines are written to the console two per row, the
// page is drawn by the console's raster, and a pixel column counts as empty
// where it shows the background on all sixteen scan lines of the row.
SetGaps measure(int selection, const std::vector<Line>& lines, int linesPerRow) {
    Console c;
    const FontSetNames names = fontSetNames(selection);
    loadFontSet(c, builtData(), names.letter, names.digit);
    c.setColours(15, 1);
    const std::uint32_t background = egaRgb(c.palette()[1]);
    std::vector<std::uint32_t> pixels(std::size_t(kPictureWidth) * kPictureHeight);
    SetGaps gaps;
    gaps.narrowestWordGap.columns = 1 << 20;
    const std::size_t perPage = std::size_t(kRows * linesPerRow);
    for (std::size_t pageStart = 0; pageStart < lines.size(); pageStart += perPage) {
        c.clearPage();
        const std::size_t pageEnd = std::min(lines.size(), pageStart + perPage);
        for (std::size_t i = pageStart; i < pageEnd; ++i) {
            const int slot = int(i - pageStart);
            c.moveCursor(slot / linesPerRow + 1, slot % linesPerRow * kRowPitch + 1);
            c.writeText(lines[i].cells);
        }
        renderPageInto(c, 0, true, false, pixels.data());
        for (std::size_t i = pageStart; i < pageEnd; ++i) {
            const Line& line = lines[i];
            const int slot = int(i - pageStart);
            const int top = slot / linesPerRow * kCellHeight;
            const int left = slot % linesPerRow * kRowPitch * kCellWidth;
            auto inked = [&](int x) {  // x: pixel column within the line
                for (int y = top; y < top + kCellHeight; ++y)
                    if (pixels[std::size_t(y) * kPictureWidth + std::size_t(left + x)] !=
                        background)
                        return true;
                return false;
            };
            // Per word its first and last inked column; the runs of empty
            // columns between them are gaps inside the word.
            std::vector<std::pair<int, int>> ink;
            for (std::size_t w = 0; w < line.spans.size(); ++w) {
                const auto [first, end] = line.spans[w];
                int from = -1, to = -1, run = 0;
                for (int x = first * kCellWidth; x < end * kCellWidth; ++x) {
                    if (!inked(x)) {
                        ++run;
                        continue;
                    }
                    if (from >= 0 && run > 0) {
                        const int left = (x - run - 1) / kCellWidth, right = x / kCellWidth;
                        const std::string at = "record " + std::to_string(line.record) +
                                               " word \"" + line.words[w] + "\" cells " +
                                               codesOf(line.cells, left, right + 1);
                        ++gaps.inWordGaps[run];
                        auto widest = [&](Extreme& e) {
                            ++e.count;
                            if (run > e.columns) e = {run, at, e.count};
                        };
                        widest(gaps.widestInWordGap);
                        const auto code = [&](int cell) {
                            return static_cast<unsigned char>(line.cells[std::size_t(cell)]);
                        };
                        if (!standsAlone(code(left)) && !standsAlone(code(right)))
                            widest(gaps.widestAwayFromAlef);
                    }
                    if (from < 0) from = x;
                    to = x;
                    run = 0;
                }
                ink.push_back({from, to});
            }
            // Word w + 1 stands left of word w.
            for (std::size_t w = 0; w + 1 < ink.size(); ++w) {
                if (ink[w].first < 0 || ink[w + 1].second < 0) continue;
                const int gap = ink[w].first - ink[w + 1].second - 1;
                ++gaps.wordGaps[gap];
                ++gaps.narrowestWordGap.count;
                if (gap < gaps.narrowestWordGap.columns) {
                    const auto [first, end] = line.spans[w];
                    gaps.narrowestWordGap = {
                        gap,
                        "record " + std::to_string(line.record) + " \"" + line.words[w] + " " +
                            line.words[w + 1] + "\" cells " +
                            codesOf(line.cells, line.spans[w + 1].second - 1, first + 1),
                        gaps.narrowestWordGap.count};
                }
            }
        }
    }
    return gaps;
}

std::string histogram(const std::map<int, int>& counts) {
    std::ostringstream out;
    for (auto [columns, n] : counts) out << " " << columns << ":" << n;
    return out.str();
}

void printGaps(std::ostringstream& table, const SetGaps& g) {
    table << "  | narrowest word gap              | " << std::setw(2) << g.narrowestWordGap.columns
          << " | " << g.narrowestWordGap.at << "\n"
          << "  | widest in-word gap              | " << std::setw(2)
          << std::max(0, g.widestInWordGap.columns) << " | " << g.widestInWordGap.at << "\n"
          << "  | widest in-word gap, not by alef | " << std::setw(2)
          << std::max(0, g.widestAwayFromAlef.columns) << " | " << g.widestAwayFromAlef.at << "\n"
          << "  | word gaps (columns:count)       |" << histogram(g.wordGaps) << "\n"
          << "  | in-word gaps (columns:count)    |" << histogram(g.inWordGaps) << "\n";
}

TEST(WordGaps, EverySetKeepsWordsVisiblyApart) {
    const std::vector<Line> lines = collectionLines();
    ASSERT_FALSE(lines.empty());
    std::vector<Line> book;
    for (const Line& line : lines) book.push_back(bookLine(line));
    std::ostringstream table;
    table << "word gaps over " << lines.size() << " lines of the collection, in pixel columns\n";
    for (int s = 0; s < kFontSetCount; ++s) {
        const SetGaps stored = measure(s, lines, 2), spaced = measure(s, book, 1);
        table << "set " << s + 1 << ", book (a blank cell at every word boundary)\n";
        printGaps(table, spaced);
        table << "set " << s + 1 << ", classic (the line as stored)\n";
        printGaps(table, stored);
        EXPECT_GE(spaced.narrowestWordGap.columns, kBookSpaceRatio * spaced.widestInWordGap.columns)
            << "set " << s + 1 << ": word space " << spaced.narrowestWordGap.at << "; in-word gap "
            << spaced.widestInWordGap.at;
        EXPECT_GE(stored.narrowestWordGap.columns, kLeastWordGap)
            << "set " << s + 1 << ": " << stored.narrowestWordGap.at;
    }
    std::cout << table.str();
}

}  // namespace
}  // namespace divan
