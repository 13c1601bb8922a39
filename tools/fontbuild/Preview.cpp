// Draws the same Persian lines in each of the ten font sets, one band per
// set, the way the window shows the console, and writes them as one PNG.
//   fontpreview DATADIR OUT.png [OPTION...] [LINE...]   (lines in logical-order UTF-8)
//     --scale N   window pixels per console pixel (2)
//     --set N     only set N (1-10), without its number
//     --crop      only the cells the lines take, one cell of margin around
//     --spaced    a blank cell at every word boundary, as the book typesetting spaces a line
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Png.h"
#include "console/Raster.h"
#include "console/Words.h"
#include "resources/Encoder.h"
#include "screen/Fonts.h"

using namespace divan;

namespace {

// Own sample text: between them the lines hold every letter of the alphabet
// in the forms a word gives it. A blank after a word's final shape only
// closes the word: the gap seen there is the final shape's own margin.
const std::vector<std::string> kSample = {
    "ای باد صبا، پیام گل سرخ به بلبل شیدا برسان",
    "ظرف چای داغ، قند و شکر؛ ثمر ژاله و لاله در ضیافت خزان",
    "شب مهتاب، شعر و نفس عاشق غمگین؟ ۱۲۳۴۵۶۷۸۹۰",
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr
            << "usage: fontpreview DATADIR OUT.png [--scale N] [--set N] [--crop] [--spaced] [LINE...]\n";
        return 2;
    }
    int scale = 2, only = 0;
    bool crop = false, spaced = false;
    std::vector<std::string> lines;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--scale" || a == "--set") && i + 1 < argc) {
            int v = std::atoi(argv[++i]);
            if (v < 1 || (a == "--set" && v > kFontSetCount) || v > 16) {
                std::cerr << "fontpreview: bad value for " << a << "\n";
                return 2;
            }
            (a == "--scale" ? scale : only) = v;
        } else if (a == "--crop") {
            crop = true;
        } else if (a == "--spaced") {
            spaced = true;
        } else {
            lines.push_back(a);
        }
    }
    if (lines.empty()) lines = kSample;
    std::vector<Text> texts;
    EncodeOptions keep;
    keep.keepKashida = true;
    int longest = 0;
    try {
        for (const std::string& line : lines) {
            texts.push_back(spaced ? Text(spaceWords(encodeText(line, keep)))
                                   : encodeText(line, keep));
            longest = std::max(longest, int(texts.back().size()));
        }
    } catch (const std::exception& e) {
        std::cerr << "fontpreview: " << e.what() << "\n";
        return 1;
    }
    const int firstSet = only ? only - 1 : 0, setCount = only ? 1 : kFontSetCount;
    // Band rows: the lines, and without --crop a black half row below them.
    const int bandLines = crop ? int(lines.size()) + 2 : int(lines.size()) + 1;
    const int columns = crop ? std::min(kColumns, longest + 2) : kColumns;
    const int firstColumn = kColumns - columns;  // the lines end in the last column but one
    const int width = columns * kCellWidth * scale;
    const int bandHeight = bandLines * kCellHeight * scale;
    const int height = setCount * bandHeight;
    std::vector<std::uint32_t> out(std::size_t(width) * height, 0xFF000000u);
    try {
        for (int s = firstSet; s < firstSet + setCount; ++s) {
            Console c;
            FontSetNames names = fontSetNames(s);
            loadFontSet(c, argv[1], names.letter, names.digit);
            c.setColours(14, 1);
            c.clearPage();
            c.setColours(15, 1);
            const int firstRow = crop ? 2 : 1;  // a blank row above the lines when cropped
            for (std::size_t i = 0; i < texts.size(); ++i) {
                c.moveCursor(firstRow + int(i),
                             std::max(1, (crop ? 80 : 79) - int(texts[i].size())));
                c.writeText(texts[i]);
            }
            if (!only) {
                c.setColours(14, 1);
                c.moveCursor(firstRow, 2);
                c.writeText(std::to_string(s + 1));
            }
            auto pixels = renderPage(c, 0, true, false);
            for (int y = 0; y < bandLines * kCellHeight; ++y)
                for (int x = 0; x < columns * kCellWidth; ++x) {
                    const bool black = !crop && y >= int(lines.size()) * kCellHeight + 8;
                    const int sx = firstColumn * kCellWidth + x;
                    const std::uint32_t v =
                        black ? 0xFF000000u
                              : pixels[std::size_t(y) * kPictureWidth + std::size_t(sx)];
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) {
                            int oy = (s - firstSet) * bandHeight + y * scale + dy;
                            out[std::size_t(oy) * width + std::size_t(x * scale + dx)] = v;
                        }
                }
        }
    } catch (const std::exception& e) {
        std::cerr << "fontpreview: " << e.what() << "\n";
        return 1;
    }
    std::string error;
    if (!writePng(argv[2], out.data(), width, height, false, &error)) {
        std::cerr << "fontpreview: " << error << "\n";
        return 1;
    }
    return 0;
}
