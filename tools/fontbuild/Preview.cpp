// Draws the same Persian lines in each of the ten font sets, one band per
// set, the way the window shows the console, and writes them as one PNG.
//   fontpreview DATADIR OUT.png [LINE...]     (lines in logical-order UTF-8)
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Png.h"
#include "console/Raster.h"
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
        std::cerr << "usage: fontpreview DATADIR OUT.png [LINE...]\n";
        return 2;
    }
    std::vector<std::string> lines(argv + 3, argv + argc);
    if (lines.empty()) lines = kSample;
    const int bandRows = int(lines.size()) + 1;
    const int scale = 2;
    const int width = kPictureWidth * scale;
    const int height = kFontSetCount * bandRows * kCellHeight * scale;
    std::vector<std::uint32_t> out(std::size_t(width) * height, 0xFF000000u);
    try {
        for (int s = 0; s < kFontSetCount; ++s) {
            Console c;
            FontSetNames names = fontSetNames(s);
            loadFontSet(c, argv[1], names.letter, names.digit);
            c.setColours(14, 1);
            c.clearPage();
            c.setColours(15, 1);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EncodeOptions keep;
                keep.keepKashida = true;
                Text t = encodeText(lines[i], keep);
                c.moveCursor(int(i) + 1, std::max(1, 79 - int(t.size())));
                c.writeText(t);
            }
            c.setColours(14, 1);
            c.moveCursor(1, 2);
            c.writeText(std::to_string(s + 1));
            auto pixels = renderPage(c, 0, true, false);
            for (int y = 0; y < bandRows * kCellHeight; ++y)
                for (int x = 0; x < kPictureWidth; ++x)
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) {
                            int oy = (s * bandRows * kCellHeight + y) * scale + dy;
                            out[std::size_t(oy) * width + std::size_t(x * scale + dx)] =
                                y >= int(lines.size()) * kCellHeight + 8 ? 0xFF000000u
                                                                         : pixels[std::size_t(y) * kPictureWidth + x];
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
