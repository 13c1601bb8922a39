// Builds the ten font sets from installed fonts: BAH1.FNT .. BAH10.FNT (codes
// 128-255) and NUM0.FNT .. NUM9.FNT (the Persian digits for codes 48-57).
//   fontbuild OUTDIR            write the twenty files
//   fontbuild --show N          print set N (1-10) as text, for inspection
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/fontbuild/Build.h"

using namespace fontbuild;

namespace {

const std::string kUnifont = "/usr/share/unifont/unifont.hex";
const std::string kFarsiweb = "/usr/share/fonts/truetype/farsiweb/";
const std::string kNoto = "/usr/share/fonts/truetype/noto/";
const std::string kFreeFarsi = "/usr/share/fonts/truetype/freefarsi/";
const std::string kScheherazade = "/usr/share/fonts/truetype/scheherazade/";

// A bold family's dots: two pixels square where they fit.
const Style kBold{.dotSize = 2};

struct Family {
    std::string name;
    std::function<std::unique_ptr<Source>()> open;
    Style style;
    // The digits come from another source when the family has none.
    std::function<std::unique_ptr<Source>()> digits;
};

std::function<std::unique_ptr<Source>()> outline(std::string file, std::string package,
                                                 OutlineSettings s) {
    return [=] { return openOutlineFont(file, package, s); };
}

// A family drawn from an outline font, alef ten pixels high, its strokes
// widened by `embolden` pixels.
Family outlined(std::string name, std::string file, std::string package, double embolden,
                Style style = {}) {
    return {std::move(name),
            outline(std::move(file), std::move(package), {10, 1.0, embolden}),
            style,
            {}};
}

std::vector<Family> families() {
    return {
        outlined("Nazli", kFarsiweb + "nazli.ttf", "fonts-farsiweb", 0),
        outlined("Nazli Bold", kFarsiweb + "nazlib.ttf", "fonts-farsiweb", 0.2, kBold),
        outlined("Noto Naskh Arabic", kNoto + "NotoNaskhArabic-Regular.ttf", "fonts-noto-core",
                 0.1),
        outlined("Noto Naskh Arabic Bold", kNoto + "NotoNaskhArabic-Bold.ttf", "fonts-noto-core",
                 0.2, kBold),
        outlined("FreeFarsi", kFreeFarsi + "FreeFarsi.ttf", "fonts-freefarsi", 0),
        outlined("FreeFarsi Bold", kFreeFarsi + "FreeFarsi-Bold.ttf", "fonts-freefarsi", 0, kBold),
        {"GNU Unifont", [] { return openHexFont(kUnifont, "unifont"); }, {}, {}},
        outlined("Noto Sans Arabic", kNoto + "NotoSansArabic-Regular.ttf", "fonts-noto-core", 0.1),
        outlined("Noto Sans Arabic Bold", kNoto + "NotoSansArabic-Bold.ttf", "fonts-noto-core", 0.2,
                 kBold),
        outlined("Scheherazade Bold", kScheherazade + "Scheherazade-Bold.ttf",
                 "fonts-sil-scheherazade", 0.3, kBold),
    };
}

std::vector<std::uint8_t> bytesOf(const auto& cells) {
    std::vector<std::uint8_t> out;
    for (const Cell& c : cells) out.insert(out.end(), c.begin(), c.end());
    return out;
}

void show(const FontSet& set) {
    auto print = [](const auto& cells, int first) {
        for (std::size_t i = 0; i < cells.size(); i += 8) {
            for (std::size_t j = i; j < i + 8 && j < cells.size(); ++j)
                std::cout << "  " << first + int(j) << "     ";
            std::cout << "\n";
            for (int y = 0; y < 16; ++y) {
                for (std::size_t j = i; j < i + 8 && j < cells.size(); ++j) {
                    std::cout << "  ";
                    for (int x = 0; x < 8; ++x)
                        std::cout << (cells[j][std::size_t(y)] & (0x80 >> x) ? '#' : '.');
                }
                std::cout << "\n";
            }
        }
    };
    print(set.letters, 128);
    print(set.digits, 48);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::string(argv[1]) == "--show")) {
        std::cerr << "usage: fontbuild OUTDIR | fontbuild --show N\n";
        return 2;
    }
    try {
        auto fallback = openHexFont(kUnifont, "unifont");
        auto all = families();
        for (std::size_t i = 0; i < all.size(); ++i) {
            int n = int(i) + 1;
            if (argc == 3 && std::stoi(argv[2]) != n) continue;
            auto source = all[i].open();
            auto digits = all[i].digits ? all[i].digits() : nullptr;
            FontSet set = buildSet(*source, *fallback, digits.get(), all[i].style, all[i].name);
            if (argc == 3) {
                show(set);
                continue;
            }
            std::string dir = argv[1];
            std::ofstream(dir + "/BAH" + std::to_string(n) + ".FNT", std::ios::binary)
                << fileImage(bytesOf(set.letters));
            std::ofstream(dir + "/NUM" + std::to_string(n - 1) + ".FNT", std::ios::binary)
                << fileImage(bytesOf(set.digits));
        }
    } catch (const std::exception& e) {
        std::cerr << "fontbuild: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
