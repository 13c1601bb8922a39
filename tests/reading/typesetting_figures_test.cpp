// How the poem pages set their lines, measured in both typesettings over the
// first screen page of every poem of a collection (the bundled one, or the
// one DIVAN_MEASURE_DATA names) and over a fixture of lines shaped like real
// verse: word spaces in cells and, for each font set, in pixel columns; gaps
// inside words; elongations per word and per line and at forbidden joins;
// word boundaries the terminal shows no gap at; and whether the same line is
// set the same way twice. The figures are printed as a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>

#include "console/Raster.h"
#include "console/Words.h"
#include "data/DataFiles.h"
#include "data/Tables.h"
#include "reading/Layout.h"
#include "reading/PoemLayout.h"
#include "reading/Typeset.h"
#include "resources/Encoder.h"
#include "screen/Fonts.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

namespace fs = std::filesystem;

// A poem's lines as stored, and whether its form is drawn by pages.
struct Poem {
    std::vector<Text> lines;
    // Reaches poemView inverted, as its singleForm argument. The fixture's poem leaves it false
    // and so counts as a form shown whole.
    bool paged = false;
};

// Lines of my own in the shapes of real verse: final shapes against the next
// word, wide letters with their tails, word-final tah and zah, quotations,
// punctuation, a short and a long line.
std::vector<Poem> fixturePoems() {
    const char* couplets[] = {
        "سحرگه که باد از سر کوه خاست",
        "دل خسته با ناله‌ای راست خاست",
        "ز رنگ گل و بوی مشک و گلاب",
        "چنین گفت «حافظ» که شب شد به خواب",
        "نگارا ز مهر تو دل شاد شد",
        "بنای غم از یاد تو باد شد",
        "چه گویم ز خط تو ای ماه رو؟",
        "که خط تو شد حرز جان، نیک خو",
        "ملک",
        "به نام خداوند جان و خرد کزین برتر اندیشه برنگذرد",
    };
    // All ten lines make one poem, so they share one width, that of the longest line. The one-word
    // line and the shorter ones then have many cells to fill, while the longest has hardly any to
    // spare.
    Poem p;
    for (const char* line : couplets) p.lines.push_back(encodeText(line));
    return {p};
}

// Reads the poems form by form through the index: a form's poems follow one another from
// firstPoem, and a poem's records follow one another from firstRecord. The records keep their
// leading blanks, which firstPage leaves out when it measures.
std::vector<Poem> collectionPoems(const fs::path& dir) {
    DataFiles files(dir);
    const Description& d = files.description();
    std::vector<Poem> poems;
    // DIVAN_MEASURE_FORM=N measures form N alone.
    const char* only = std::getenv("DIVAN_MEASURE_FORM");
    // The filter sits in the inner loop's condition, so a form that is not wanted stops at i = 0.
    // With the variable set to 2, only form 2 passes. A value that atoi reads as 0 matches no form
    // and gives an empty list.
    for (int form = 1; form <= 5; ++form)
        for (int i = 0;
             (!only || std::atoi(only) == form) && i < d.forms[std::size_t(form)].poemCount; ++i) {
            const PoemIndexRecord r = files.readPoemIndex(d.forms[std::size_t(form)].firstPoem + i);
            Poem p;
            p.paged = d.forms[std::size_t(form)].paged;
            for (int q = 0; q < r.lineCount; ++q)
                p.lines.push_back(files.readLineRecord(r.firstRecord + q));
            poems.push_back(std::move(p));
        }
    return poems;
}

// The first screen page of a poem as the page sets it: the lines shown and
// whether each had room for a blank at every boundary.
struct SetLine {
    Text text;
    // Kept beside the text because a line too full for all its blanks is not held to the rules on
    // spacing. The figures for such lines are counted apart.
    bool roomy = true;
};

// Follows the steps of the poem page: find the width, choose the view, let book setting adjust the
// width, then set the lines that the first page holds. The seed matters to classic setting alone,
// since setBookLine takes no source of chance.
std::vector<SetLine> firstPage(const Poem& poem, Typesetting t, unsigned seed) {
    // A line of width W fills W + 1 cells, hence the - 1: a record with 32 cells after its leading
    // blanks gives 31. In a record of blanks alone the search finds nothing, min turns that into
    // the record's size, and the resulting -1 loses against the starting 0.
    int width = 0;
    for (const Text& line : poem.lines)
        width = std::max(width,
                         int(line.size() - std::min(line.find_first_not_of(' '), line.size())) - 1);
    const int count = int(poem.lines.size());
    const PoemView view = poemView(!poem.paged, count, width);
    // The view is already chosen from the stored width and stays as it is. The limit handed to
    // bookPoemWidth is the widest that this view allows for this number of lines, so the order of
    // these two steps matters.
    if (t == Typesetting::book) width = bookPoemWidth(poem.lines, width, widestWidth(view, count));
    int shown = count;
    // A single view shows the whole poem. In the others the plan of page 1 tells how many lines
    // fit, and that many are taken from the poem's start.
    if (view != PoemView::single) shown = int(screenPage(view, count, width, 1).lines.size());
    // A fresh generator for each poem, drawn on from line to line. The same seed repeats the page
    // exactly, and another seed shows whether the setting depends on chance.
    std::mt19937 gen(seed);
    auto random = [&gen] { return std::uniform_real_distribution<double>(0, 1)(gen); };
    std::vector<SetLine> out;
    for (int q = 0; q < shown; ++q) {
        const Text& line = poem.lines[std::size_t(q)];
        SetLine s;
        // Without a limit spaceWords puts a blank at every boundary, so its size is the least the
        // line needs. At width 30 there are 31 cells: 28 cells with three blanks to add just fit,
        // with four they do not.
        s.roomy = spaceWords(line).size() <= std::size_t(width + 1);
        s.text = t == Typesetting::book ? setBookLine(line, width, builtInTables().joinsNext)
                                        : justifyText(line, width, builtInTables().joinsNext,
                                                      builtInTables().blankBeforeChars, random);
        out.push_back(std::move(s));
    }
    return out;
}

// Running totals over all lines measured, with the int members holding maxima. Everything starts
// at zero, so measureLine only adds or raises.
struct Figures {
    long lines = 0, stretched = 0, elongationCells = 0, elongatedLines = 0;
    int mostCellsInALine = 0, mostCellsInAWord = 0, mostPlacesInAWord = 0;
    long wordsOverThreeCells = 0, wordsWithTwoPlaces = 0, forbidden = 0, twoLetterWords = 0;
    long boundaries = 0, invisibleInTerminal = 0, invisibleOnRoomyLines = 0, unevenLines = 0,
         setDifferently = 0;
    int widestSpread = 0;  // widest minus narrowest word space on a roomy line, cells
};

// Adds one set line to the totals. Words come from left to right as they stand in the row, so
// words[k + 1] is the right neighbour of words[k], and is read before it.
void measureLine(const SetLine& s, Figures& f) {
    const Text& out = s.text;
    const auto words = rowWords(out);
    ++f.lines;
    // The start value for narrowest is larger than any space a line can have. A line of one word
    // never replaces it, which is why the spread below asks for more than one word.
    int cells = 0, narrowest = 1 << 20, widest = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k + 1 < words.size()) {
            const int space = int(words[k + 1].first - words[k].last - 1);
            narrowest = std::min(narrowest, space);
            widest = std::max(widest, space);
            ++f.boundaries;
            // The terminal shows a tail cell as a blank: the right word's
            // end (its leftmost cell) may keep the words apart by itself.
            const auto end = static_cast<unsigned char>(out[words[k + 1].first]);
            if (space == 0 && end != 144 && end != 160) {
                ++f.invisibleInTerminal;
                // Adds 1 for a roomy line and 0 otherwise, so this figure is a part of the one
                // above. Book setting must keep it at zero, while crowded lines may still lack
                // gaps.
                f.invisibleOnRoomyLines += s.roomy;
            }
        }
        int wordCells = 0, places = 0, letters = 0;
        for (std::size_t i = words[k].first; i <= words[k].last; ++i) {
            const auto code = static_cast<unsigned char>(out[i]);
            // Code 240 counts as two letters in one cell. A word of that cell and one more letter
            // shape thus has three letters and is not taken for a two-letter word.
            letters += isLetterShape(code) ? (code == 240 ? 2 : 1) : 0;
            if (code != 131) continue;
            ++wordCells;
            // Only the first cell of a run opens a new place: three elongation cells in a row make
            // wordCells 3 but places 1. The test on the word's first cell also keeps i - 1 from
            // going below the row.
            if (i > words[k].first && out[i - 1] == char(131)) continue;
            ++places;
            const std::size_t end = out.find_first_not_of(char(131), i);
            Text plain = out;
            // The whole run is taken out before asking, because elongationAllowed judges the join
            // as it was before stretching. Afterwards index i holds the cell that followed the
            // run. A run that reaches the end of the row is cut up to out.size().
            plain.erase(i, (end == Text::npos ? out.size() : end) - i);
            if (!elongationAllowed(plain, i, builtInTables().joinsNext)) ++f.forbidden;
        }
        if (places > 0 && letters < 3) ++f.twoLetterWords;
        cells += wordCells;
        f.mostCellsInAWord = std::max(f.mostCellsInAWord, wordCells);
        f.mostPlacesInAWord = std::max(f.mostPlacesInAWord, places);
        f.wordsOverThreeCells += wordCells > 3;
        f.wordsWithTwoPlaces += places > 1;
    }
    f.elongationCells += cells;
    f.elongatedLines += cells > 0;
    f.mostCellsInALine = std::max(f.mostCellsInALine, cells);
    // Crowded lines are left out, as they cannot give every boundary its blank. Spaces of 1 and 3
    // cells differ by 2 and still count as even; 1 and 4 make the line uneven.
    if (s.roomy && words.size() > 1) {
        f.widestSpread = std::max(f.widestSpread, widest - narrowest);
        f.unevenLines += widest - narrowest > 2;
    }
}

// Pixel columns, per font set: the narrowest gap between two words and the
// widest gap inside a word, the lines drawn by the console's raster.
struct PixelGaps {
    // The narrowest gaps start far above any real one so that min can lower them. If no gap is
    // found they keep that value, and the widest gap stays 0.
    int narrowestWordGap = 1 << 20, widestInWordGap = 0;
    int narrowestOnRoomyLines = 1 << 20;  // lines with room for every blank
};

// Gaps inside a word are measured between its letters; punctuation that
// stands against a word keeps the margins of its own glyph.
bool letterCell(const Text& line, int cell) {
    const auto code = static_cast<unsigned char>(line[std::size_t(cell)]);
    return isLetterShape(code) || code == 131 || code == 144 || code == 160;
}

// Draws the lines with one font set and looks at the pixels, since a glyph's own margins add to or
// stand in for blank cells. The same lines are drawn again for each set.
PixelGaps measurePixels(int selection, const std::vector<SetLine>& shown) {
    std::vector<Text> lines;
    for (const SetLine& s : shown) lines.push_back(s.text);
    Console c;
    const FontSetNames names = fontSetNames(selection);
    // The fonts come from the test data directory even when DIVAN_MEASURE_DATA names another
    // collection for the poems.
    loadFontSet(c, testing::dataDir(), names.letter, names.digit);
    c.setColours(15, 1);
    // Colour 1 is the background set just above. Any pixel that differs from it counts as ink.
    const std::uint32_t background = egaRgb(c.palette()[1]);
    std::vector<std::uint32_t> pixels(std::size_t(kPictureWidth) * kPictureHeight);
    PixelGaps g;
    // A page holds kRows lines, so longer input is drawn in batches, each on a cleared page. The
    // pixel buffer is used again for every batch.
    for (std::size_t start = 0; start < lines.size(); start += kRows) {
        c.clearPage();
        const std::size_t end = std::min(lines.size(), start + kRows);
        for (std::size_t i = start; i < end; ++i) {
            // Cursor rows count from 1, while the pixel rows computed below count from 0; both are
            // relative to the batch's first line.
            c.moveCursor(int(i - start) + 1, 1);
            c.writeText(lines[i].substr(0, kColumns));
        }
        renderPageInto(c, 0, true, false, pixels.data());
        for (std::size_t i = start; i < end; ++i) {
            const int top = int(i - start) * kCellHeight;
            // A column counts as inked if one pixel over the full height of the row is. A gap is
            // therefore a run of columns empty from top to bottom, and strokes that overlap at
            // different heights leave none.
            auto inked = [&](int x) {
                for (int y = top; y < top + kCellHeight; ++y)
                    if (pixels[std::size_t(y) * kPictureWidth + std::size_t(x)] != background)
                        return true;
                return false;
            };
            // Cut to the same length as the text that was drawn, so that word cells and pixel
            // columns agree.
            const auto words = rowWords(lines[i].substr(0, kColumns));
            // The last inked column so far, carried from word to word within one line. While it is
            // -1 no ink has been met, so the margin left of the first word is not taken for a gap.
            int lastInk = -1;
            for (const WordSpan& w : words) {
                int first = -1, run = 0;
                for (int x = int(w.first) * kCellWidth; x < int(w.last + 1) * kCellWidth; ++x) {
                    if (!inked(x)) {
                        ++run;
                        continue;
                    }
                    // The first ink of a word closes the gap to the word before, counting the
                    // blank cells and the margins of both glyphs: ink at 95 and then at 104 leaves
                    // 8 columns. Empty columns before this ink are in run too, but belong to the
                    // word gap and are dropped.
                    if (first < 0) {
                        first = x;
                        if (lastInk >= 0) {
                            g.narrowestWordGap = std::min(g.narrowestWordGap, x - lastInk - 1);
                            if (shown[i].roomy)
                                g.narrowestOnRoomyLines =
                                    std::min(g.narrowestOnRoomyLines, x - lastInk - 1);
                        }
                    } else if (run > 0 && letterCell(lines[i], x / kCellWidth) &&
                               letterCell(lines[i], (x - run - 1) / kCellWidth)) {
                        // Tested before the maximum is raised, so each printed word set a new
                        // widest gap for this font set.
                        if (run > g.widestInWordGap && std::getenv("DIVAN_MEASURE_WHERE"))
                            std::cout << "set " << selection + 1 << ": " << run
                                      << " columns inside \""
                                      << decodeText(lines[i].substr(w.first, w.last - w.first + 1))
                                      << "\"\n";
                        g.widestInWordGap = std::max(g.widestInWordGap, run);
                    }
                    // Ink ends the current run. Empty columns after a word's last ink are never
                    // counted as inside it, because run starts anew with the next word.
                    lastInk = x;
                    run = 0;
                }
            }
        }
    }
    return g;
}

struct Report {
    Figures figures;
    // One entry per font set, at the set's index from 0. print and expectBookRules rely on there
    // being kFontSetCount of them.
    std::vector<PixelGaps> sets;
};

Report measure(const std::vector<Poem>& poems, Typesetting t) {
    Report r;
    std::vector<SetLine> shown;
    for (const Poem& poem : poems) {
        // Both calls show the same number of lines, as the seed touches neither width nor view, so
        // twice can be indexed along with once. Only the first setting is measured; the second
        // serves for comparison.
        const auto once = firstPage(poem, t, 1), twice = firstPage(poem, t, 2);
        for (std::size_t q = 0; q < once.size(); ++q) {
            measureLine(once[q], r.figures);
            r.figures.setDifferently += once[q].text != twice[q].text;
            shown.push_back(once[q]);
        }
    }
    for (int set = 0; set < kFontSetCount; ++set) r.sets.push_back(measurePixels(set, shown));
    return r;
}

void print(const std::string& what, const Report& classic, const Report& book) {
    // The table is built in a stream of its own, so the alignment set here does not stay behind on
    // std::cout.
    std::ostringstream out;
    // The columns take auto because the figures are partly long and partly int.
    auto row = [&out](const std::string& name, auto a, auto b) {
        out << "  " << std::left << std::setw(52) << name << std::right << std::setw(9) << a
            << std::setw(9) << b << "\n";
    };
    const Figures &c = classic.figures, &b = book.figures;
    out << what << "\n  " << std::left << std::setw(52) << "" << std::right << std::setw(9)
        << "classic" << std::setw(9) << "book"
        << "\n";
    row("lines on first pages", c.lines, b.lines);
    row("word boundaries", c.boundaries, b.boundaries);
    row("  without a gap in the terminal", c.invisibleInTerminal, b.invisibleInTerminal);
    row("    on lines with room for every blank", c.invisibleOnRoomyLines, b.invisibleOnRoomyLines);
    row("widest minus narrowest word space, cells", c.widestSpread, b.widestSpread);
    row("  lines where it is more than 2", c.unevenLines, b.unevenLines);
    row("elongation cells", c.elongationCells, b.elongationCells);
    row("  lines with elongations", c.elongatedLines, b.elongatedLines);
    row("  most in one line", c.mostCellsInALine, b.mostCellsInALine);
    row("  most in one word", c.mostCellsInAWord, b.mostCellsInAWord);
    row("  most places in one word", c.mostPlacesInAWord, b.mostPlacesInAWord);
    row("  words with more than 3 cells", c.wordsOverThreeCells, b.wordsOverThreeCells);
    row("  words with two places or more", c.wordsWithTwoPlaces, b.wordsWithTwoPlaces);
    row("  in two-letter words", c.twoLetterWords, b.twoLetterWords);
    row("  at forbidden joins", c.forbidden, b.forbidden);
    row("lines set differently on a second visit", c.setDifferently, b.setDifferently);
    for (int set = 0; set < kFontSetCount; ++set) {
        const PixelGaps &cs = classic.sets[std::size_t(set)], &bs = book.sets[std::size_t(set)];
        const std::string name = "set " + std::to_string(set + 1) + ": ";
        row(name + "narrowest word gap, pixel columns", cs.narrowestWordGap, bs.narrowestWordGap);
        row(name + "  on lines with room for every blank", cs.narrowestOnRoomyLines,
            bs.narrowestOnRoomyLines);
        row(name + "widest gap inside a word, pixel columns", cs.widestInWordGap,
            bs.widestInWordGap);
    }
    std::cout << out.str();
}

void expectBookRules(const std::string& what, const Report& classic, const Report& book) {
    SCOPED_TRACE(what);
    // The one rule classic setting must keep as well. Its other figures are printed for comparison
    // and not checked.
    EXPECT_EQ(classic.figures.forbidden, 0);
    const Figures& b = book.figures;
    EXPECT_EQ(b.forbidden, 0);
    EXPECT_EQ(b.wordsWithTwoPlaces, 0);
    EXPECT_EQ(b.wordsOverThreeCells, 0);
    EXPECT_EQ(b.twoLetterWords, 0);
    EXPECT_EQ(b.unevenLines, 0);
    EXPECT_EQ(b.setDifferently, 0);
    EXPECT_EQ(b.invisibleOnRoomyLines, 0)
        << "a line with room shows every word gap in the terminal";
    // Holds for each font set by itself: even the narrowest gap between words must be wider than
    // the widest gap within one, or a reader could take a word for two. Equal gaps fail.
    for (int set = 0; set < kFontSetCount; ++set)
        EXPECT_GT(book.sets[std::size_t(set)].narrowestOnRoomyLines,
                  book.sets[std::size_t(set)].widestInWordGap)
            << "set " << set + 1;
}

TEST(TypesettingFigures, FixtureOfRealShapedLines) {
    const auto poems = fixturePoems();
    const Report classic = measure(poems, Typesetting::classic),
                 book = measure(poems, Typesetting::book);
    print("The fixture's lines", classic, book);
    expectBookRules("fixture", classic, book);
}

TEST(TypesettingFigures, EveryPoemsFirstPage) {
    const char* other = std::getenv("DIVAN_MEASURE_DATA");
    // A variable that is set but empty counts as not set, and the bundled collection is measured.
    const fs::path dir = other && *other ? fs::path(other) : testing::dataDir();
    const auto poems = collectionPoems(dir);
    const Report classic = measure(poems, Typesetting::classic),
                 book = measure(poems, Typesetting::book);
    print("First pages of " + dir.string(), classic, book);
    expectBookRules(dir.string(), classic, book);
}

}  // namespace
}  // namespace divan
