// Whether each letter form of the ten font sets reads as its letter, measured
// from the glyph files and from words drawn by the console's raster: the dots
// of every form (count, side, kept apart), the features that tell a letter
// from its neighbours, the marks, and the bridge from a joining letter to the
// alef after it. Each set prints its table; any miscount fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "console/Raster.h"
#include "resources/Encoder.h"
#include "tests/tools/fontbuild/BuiltSets.h"

namespace divan {
namespace {

constexpr int kBaseline = 11;      // the scan line of every joining stroke
constexpr int kMarkPixels = 8;     // a dot or a mark is a part of at most this many pixels
constexpr int kLongestBridge = 4;  // pixels of stroke from a tooth to the alef after it

// The dots each form shows, above and below the baseline (the madda and the
// hamza count as one mark above).
struct Dots {
    int code;
    const char* form;
    int above, below;
};
const Dots kDots[] = {
    {137, "آ", 1, 0},  {138, "ـأ", 1, 0}, {139, "ا", 0, 0},  {140, "ـا", 0, 0},  {141, "ـؤ", 1, 0},
    {145, "ئـ", 1, 0}, {146, "ـب", 0, 1}, {147, "بـ", 0, 1}, {148, "ـپ", 0, 3},  {149, "پـ", 0, 3},
    {150, "ـت", 2, 0}, {151, "تـ", 2, 0}, {152, "ـث", 3, 0}, {153, "ثـ", 3, 0},  {154, "ـج", 0, 1},
    {155, "جـ", 0, 1}, {156, "ـچ", 0, 3}, {157, "چـ", 0, 3}, {158, "ـح", 0, 0},  {159, "حـ", 0, 0},
    {161, "ـخ", 1, 0}, {162, "خـ", 1, 0}, {163, "د", 0, 0},  {164, "ذ", 1, 0},   {165, "ر", 0, 0},
    {166, "ز", 1, 0},  {167, "ژ", 3, 0},  {168, "ـس", 0, 0}, {169, "سـ", 0, 0},  {170, "ـش", 3, 0},
    {171, "شـ", 3, 0}, {172, "ـص", 0, 0}, {173, "صـ", 0, 0}, {174, "ـض", 1, 0},  {175, "ضـ", 1, 0},
    {224, "ط", 0, 0},  {225, "ظ", 1, 0},  {226, "ع", 0, 0},  {227, "ـع", 0, 0},  {228, "ـعـ", 0, 0},
    {229, "عـ", 0, 0}, {230, "غ", 1, 0},  {231, "ـغ", 1, 0}, {232, "ـغـ", 1, 0}, {233, "غـ", 1, 0},
    {234, "فـ", 1, 0}, {235, "ـق", 2, 0}, {236, "قـ", 2, 0}, {237, "کـ", 0, 0},  {239, "ـل", 0, 0},
    {240, "لا", 0, 0}, {241, "لـ", 0, 0}, {242, "ـم", 0, 0}, {243, "مـ", 0, 0},  {244, "ـن", 1, 0},
    {245, "نـ", 1, 0}, {246, "و", 0, 0},  {247, "ه", 0, 0},  {248, "ـه", 0, 0},  {249, "ـهـ", 0, 0},
    {250, "هـ", 0, 0}, {251, "ی", 0, 0},  {252, "ـی", 0, 0}, {253, "یـ", 0, 2},
};

// The codes that join the letter after them and may stand before an alef.
const int kBeforeAlef[] = {145, 147, 149, 151, 153, 155, 157, 159, 162, 169, 171, 173, 175, 224,
                           225, 228, 229, 232, 233, 234, 236, 237, 238, 243, 245, 249, 250, 253};

// One picture of ink: cells drawn side by side, 16 rows high.
struct Ink {
    int width = 0;
    std::vector<bool> on;  // row by row
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < 16 && on[std::size_t(y * width + x)];
    }
};

Ink inkOf(const Glyph& g) {
    Ink ink{8, std::vector<bool>(8 * 16)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) ink.on[std::size_t(y * 8 + x)] = g.ink(y, x);
    return ink;
}

// The cells of `text` in row 1 of a console with set s loaded, as the raster
// draws them (a pixel is ink where it shows the foreground).
Ink rendered(int s, const Text& text) {
    Console c;
    const FontSetNames names = fontSetNames(s);
    loadFontSet(c, builtData(), names.letter, names.digit);
    c.setColours(15, 0);
    c.clearPage();
    c.moveCursor(1, 1);
    c.writeText(text);
    const auto pixels = renderPage(c, 0, true, false);
    Ink ink{int(text.size()) * kCellWidth, {}};
    ink.on.resize(std::size_t(ink.width * 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < ink.width; ++x)
            ink.on[std::size_t(y * ink.width + x)] =
                pixels[std::size_t(y * kPictureWidth + x)] == egaRgb(c.palette()[15]);
    return ink;
}

struct Part {
    std::vector<std::pair<int, int>> px;
    int x0 = 99, y0 = 99, x1 = -1, y1 = -1;  // inclusive
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

// The 8-connected parts of the ink.
std::vector<Part> partsOf(const Ink& ink) {
    std::vector<bool> seen(ink.on.size());
    std::vector<Part> parts;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < ink.width; ++x) {
            if (!ink.at(x, y) || seen[std::size_t(y * ink.width + x)]) continue;
            Part& p = parts.emplace_back();
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[std::size_t(y * ink.width + x)] = true;
            while (!todo.empty()) {
                auto [px, py] = todo.back();
                todo.pop_back();
                p.px.push_back({px, py});
                p.x0 = std::min(p.x0, px), p.x1 = std::max(p.x1, px);
                p.y0 = std::min(p.y0, py), p.y1 = std::max(p.y1, py);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (ink.at(px + dx, py + dy) &&
                            !seen[std::size_t((py + dy) * ink.width + px + dx)]) {
                            seen[std::size_t((py + dy) * ink.width + px + dx)] = true;
                            todo.push_back({px + dx, py + dy});
                        }
            }
        }
    return parts;
}

// The rows of the joining stroke in set s: those of its kashida.
std::set<int> joinRows(const BuiltSet& set) {
    std::set<int> rows;
    for (int y = 0; y < 16; ++y)
        if (set.at(131).rows[std::size_t(y)]) rows.insert(y);
    return rows;
}

// A dot or a mark: a small, low part off the joining rows (not an alef
// that stops short of the stroke), or a part of a dot's size clear of the
// cell's edges (a dot inside a bowl, at the stroke's height).
bool isMark(const Part& p, const std::set<int>& join) {
    if (int(p.px.size()) > kMarkPixels || p.height() > 4) return false;
    if (int(p.px.size()) <= 4 && p.x0 > 0 && p.x1 < 7) return true;
    for (auto [x, y] : p.px)
        if (join.count(y)) return false;
    return true;
}

// Dots and marks above and below the baseline (never the largest part of
// a glyph: an alef with a madda).
std::pair<int, int> countDots(const Ink& ink, const std::set<int>& join, bool oneGlyph = true) {
    int above = 0, below = 0;
    const auto parts = partsOf(ink);
    std::size_t largest = 0;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].px.size() > parts[largest].px.size()) largest = i;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part& p = parts[i];
        if (!isMark(p, join) || (oneGlyph && i == largest)) continue;
        above += p.y1 < kBaseline;
        below += p.y0 >= kBaseline;
    }
    return {above, below};
}

// Loops: background regions (4-connected) that do not reach the border.
int loops(const Ink& ink) {
    const int w = ink.width + 2, h = 18;
    std::vector<int> seen(std::size_t(w * h));
    auto bg = [&](int x, int y) { return !ink.at(x - 1, y - 1); };
    int n = 0;
    for (int start = 0; start < w * h; ++start) {
        if (seen[std::size_t(start)] || !bg(start % w, start / w)) continue;
        bool open = false;
        std::vector<int> todo{start};
        seen[std::size_t(start)] = 1;
        while (!todo.empty()) {
            int i = todo.back();
            todo.pop_back();
            int x = i % w, y = i / w;
            open |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || !bg(nx, ny) ||
                    seen[std::size_t(ny * w + nx)])
                    continue;
                seen[std::size_t(ny * w + nx)] = 1;
                todo.push_back(ny * w + nx);
            }
        }
        n += !open;
    }
    return n;
}

// The topmost inked row of the letter's body (its parts other than marks).
int bodyTop(const Ink& ink, const std::set<int>& join) {
    int top = 16;
    for (const Part& p : partsOf(ink))
        if (!isMark(p, join)) top = std::min(top, p.y0);
    return top;
}

// The most separate runs of ink that a column crosses in the upper half of
// the letter above its stroke (gaf's two bars, keheh's one).
int barRuns(const Ink& ink, int stroke) {
    int top = 0;
    while (top < 16 && [&] {
        for (int x = 0; x < ink.width; ++x)
            if (ink.at(x, top)) return false;
        return true;
    }())
        ++top;
    const int end = top + (stroke - top + 1) / 2;
    int most = 0;
    for (int x = 0; x < ink.width; ++x) {
        int runs = 0;
        for (int y = top; y < end; ++y) runs += ink.at(x, y) && (y == top || !ink.at(x, y - 1));
        most = std::max(most, runs);
    }
    return most;
}

bool hasSquare(const Ink& ink) {
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x + 1 < ink.width; ++x)
            if (ink.at(x, y) && ink.at(x + 1, y) && ink.at(x, y + 1) && ink.at(x + 1, y + 1))
                return true;
    return false;
}

int longestColumnRun(const Ink& ink) {
    int most = 0;
    for (int x = 0; x < ink.width; ++x)
        for (int y = 0, run = 0; y < 16; ++y)
            most = std::max(most, run = ink.at(x, y) ? run + 1 : 0);
    return most;
}

// A chevron pointing right (dir 1) or left (-1): one thin stroke whose
// middle row lies furthest in that direction.
bool isChevron(const Part& p, int dir) {
    std::map<int, std::pair<int, int>> rows;  // y -> first, last x
    for (auto [x, y] : p.px) {
        auto [it, fresh] = rows.try_emplace(y, x, x);
        if (!fresh) it->second = {std::min(it->second.first, x), std::max(it->second.second, x)};
    }
    if (p.height() < 3 || p.width() < 2) return false;
    const int mid = dir > 0 ? rows[(p.y0 + p.y1) / 2].second : rows[(p.y0 + p.y1) / 2].first;
    const int top = dir > 0 ? rows[p.y0].second : rows[p.y0].first;
    const int bottom = dir > 0 ? rows[p.y1].second : rows[p.y1].first;
    for (auto [y, r] : rows)
        if (r.second - r.first > 1) return false;
    return dir * (mid - top) >= 1 && dir * (mid - bottom) >= 1;
}

// The faults of one set's features and marks, each a sentence.
std::vector<std::string> featureFaults(const BuiltSet& set) {
    std::vector<std::string> faults;
    auto fault = [&](bool bad, const std::string& what) {
        if (bad) faults.push_back(what);
    };
    const std::set<int> join = joinRows(set);
    const int alefTop = bodyTop(inkOf(set.at(139)), join);
    const int alefHeight = kBaseline + 1 - alefTop;
    // Alef: a plain upright, the same columns in every row above the stroke.
    for (int code : {139, 140}) {
        const Glyph& g = set.at(code);
        std::set<std::uint8_t> shapes;
        for (int y = bodyTop(inkOf(g), join); y < *join.begin(); ++y)
            shapes.insert(g.rows[std::size_t(y)]);
        fault(shapes.size() != 1, "alef " + std::to_string(code) + " is not a plain stroke");
    }
    // The teeth of beh and its kin and of seen and sheen, and dal, stay well
    // below alef (a tall tooth reads as alef or lam, a tall dal as lam).
    for (int code : {145, 147, 149, 151, 153, 169, 171, 245, 253, 163, 164}) {
        const int height = kBaseline + 1 - bodyTop(inkOf(set.at(code)), join);
        fault(4 * height > 3 * alefHeight, "the tooth of " + std::to_string(code) + " is " +
                                               std::to_string(height) + " rows, alef " +
                                               std::to_string(alefHeight));
    }
    // Final and isolated yeh: an open bowl below the baseline, no curl.
    for (int code : {251, 252}) {
        const Ink ink = inkOf(set.at(code));
        int widest = 0, deepRows = 0;
        for (int y = kBaseline + 1; y < 16; ++y) {
            int first = 8, last = -1;
            for (int x = 0; x < 8; ++x)
                if (ink.at(x, y)) first = std::min(first, x), last = std::max(last, x);
            if (last >= 0) ++deepRows, widest = std::max(widest, last - first + 1);
        }
        fault(loops(ink) != 0, "yeh " + std::to_string(code) + " curls into a loop");
        fault(deepRows < 2 || widest < 4, "yeh " + std::to_string(code) + " has no open bowl");
    }
    // Final noon open, hah and its kin open with a hook that rises.
    for (int code : {244, 155, 157, 159, 162}) {
        const Ink ink = inkOf(set.at(code));
        fault(loops(ink) != 0, std::to_string(code) + " closes into a loop");
        if (code != 244)
            fault(*join.begin() - bodyTop(ink, join) < 3,
                  "the hook of " + std::to_string(code) + " is flat");
    }
    // Gaf carries a second bar that keheh has not: more strokes across a
    // column, or an empty row between its bars.
    auto openRows = [&](const Glyph& g) {
        int top = 0, n = 0;
        while (top < 16 && !g.rows[std::size_t(top)]) ++top;
        for (int y = top; y < *join.begin(); ++y) n += !g.rows[std::size_t(y)];
        return n;
    };
    fault(
        barRuns(inkOf(set.at(238)), *join.begin()) <= barRuns(inkOf(set.at(237)), *join.begin()) &&
            openRows(set.at(238)) <= openRows(set.at(237)),
        "gaf reads as keheh");
    // Madda: a mark wider than the hamza of 138, clear of the row above.
    auto markAbove = [&](int code) {
        Part widest;
        for (const Part& p : partsOf(inkOf(set.at(code))))
            if (isMark(p, join) && p.y1 < kBaseline && p.width() >= widest.width()) widest = p;
        return widest;
    };
    const Part madda = markAbove(137), hamza = markAbove(138);
    fault(madda.width() < 4 || madda.width() <= hamza.width(),
          "the madda is " + std::to_string(madda.width()) + " columns, the hamza " +
              std::to_string(hamza.width()));
    for (int code : {137, 138})
        fault(set.at(code).rows[0] != 0, std::to_string(code) + " touches the row above");
    // Hamza alone: one curved stroke, no blob, no upright.
    {
        const Ink ink = inkOf(set.at(136));
        const auto parts = partsOf(ink);
        fault(parts.size() != 1 || parts[0].width() < 3 || parts[0].height() < 3 ||
                  hasSquare(ink) || longestColumnRun(ink) > 2,
              "the hamza 136 is no hamza");
    }
    // Guillemets: two chevrons each, pointing their way.
    for (auto [code, dir] : {std::pair{142, 1}, {143, -1}}) {
        const auto parts = partsOf(inkOf(set.at(code)));
        fault(parts.size() != 2 || !isChevron(parts[0], dir) || !isChevron(parts[1], dir),
              "guillemet " + std::to_string(code) + " is no pair of chevrons");
    }
    // Semicolon: a comma with its tail above a dot.
    {
        auto parts = partsOf(inkOf(set.at(129)));
        std::sort(parts.begin(), parts.end(),
                  [](const Part& a, const Part& b) { return a.y0 < b.y0; });
        const bool ok = parts.size() == 2 && parts[0].width() >= 2 && parts[0].height() >= 2 &&
                        int(parts[0].px.size()) < parts[0].width() * parts[0].height() &&
                        int(parts[1].px.size()) <= 6 && parts[1].y0 > parts[0].y1;
        fault(!ok, "the semicolon 129 is no comma over a dot");
    }
    // Digits: zero a small dot, five a figure of its own.
    {
        const Ink zero = inkOf(set.digits[0]), five = inkOf(set.digits[5]);
        const auto z = partsOf(zero), f = partsOf(five);
        fault(z.size() != 1 || loops(zero) != 0 || z[0].width() > 3 || z[0].height() > 3,
              "zero is no dot");
        fault(f.empty() || f[0].height() < 4, "five is as small as zero");
    }
    return faults;
}

// The stroke from the tooth (or body) of a joining letter to the alef after
// it: pixel columns between them where ink lies on the stroke rows alone.
int bridge(int s, int code, const std::set<int>& join) {
    const Ink ink = rendered(s, Text{char(140), char(code)});
    auto offStroke = [&](int x) {
        for (int y = 0; y < 16; ++y)
            if (ink.at(x, y) && !join.count(y)) return true;
        return false;
    };
    int alef = -1, body = 16;
    for (int x = 0; x < 8; ++x)
        if (offStroke(x)) alef = x;
    for (int x = 15; x >= 8; --x)
        if (offStroke(x)) body = x;
    for (int x = alef + 1; x < body; ++x)
        for (int y : join)
            if (!ink.at(x, y)) return -1;  // not joined
    return body - alef - 1;
}

// Own words with every dotted letter in the forms a word gives it.
const char* kSpecimen[] = {"باد",  "فروش", "جان",   "می",   "حسن", "چون", "آب",   "جزء",   "ثمر",
                           "پیچ",  "ژاله", "ضیافت", "ظرف",  "غذا", "قند", "خزان", "شب",    "تخت",
                           "ذات",  "نیش",  "بیت",   "پشت",  "چشم", "غیب", "نقش",  "زنجیر", "یقین",
                           "سؤال", "رئیس", "فیض",   "شتاب", "نفت", "تیغ", "ثبت",  "خنجر"};

TEST(LetterForms, EveryFormReadsAsItsLetterInEverySet) {
    std::map<int, std::pair<int, int>> expected;
    for (const Dots& d : kDots) expected[d.code] = {d.above, d.below};
    for (const BuiltSet& set : builtSets()) {
        const int s = set.number - 1;
        const std::set<int> join = joinRows(set);
        std::ostringstream table;
        table << "set " << set.number << "\n  | form | dots above/below (want) |\n";
        int miscounts = 0;
        for (const Dots& d : kDots) {
            const auto [above, below] = countDots(inkOf(set.at(d.code)), join);
            const bool ok = above == d.above && below == d.below;
            miscounts += !ok;
            table << "  | " << d.code << " " << d.form << " | " << above << "/" << below << " ("
                  << d.above << "/" << d.below << ")" << (ok ? "" : "  MISCOUNT") << " |\n";
            EXPECT_TRUE(ok) << "set " << set.number << " code " << d.code << " " << d.form << ": "
                            << above << "/" << below << " dots, wants " << d.above << "/"
                            << d.below;
        }
        // The same dots in words, where a neighbour's stroke could meet them.
        int wordMiscounts = 0;
        for (const char* word : kSpecimen) {
            const Text t = encodeText(word);
            int above = 0, below = 0;
            for (char c : t) {
                auto it = expected.find(static_cast<unsigned char>(c));
                if (it != expected.end()) above += it->second.first, below += it->second.second;
            }
            const auto got = countDots(rendered(s, t), join, false);
            wordMiscounts += got != std::pair{above, below};
            EXPECT_EQ(got, std::pair(above, below)) << "set " << set.number << " word " << word;
        }
        table << "  | words of the specimen miscounted | " << wordMiscounts << " of "
              << std::size(kSpecimen) << " |\n";
        table << "  | bridges to alef (code:pixels) |";
        for (int code : kBeforeAlef) {
            const int b = bridge(s, code, join);
            table << " " << code << ":" << b;
            EXPECT_TRUE(b >= 1 && b <= kLongestBridge)
                << "set " << set.number << " code " << code << " bridge " << b;
        }
        table << " |\n";
        for (const std::string& f : featureFaults(set)) {
            table << "  | fault | " << f << " |\n";
            ADD_FAILURE() << "set " << set.number << ": " << f;
        }
        table << "  | miscounted forms | " << miscounts << " |\n";
        std::cout << table.str();
    }
}

}  // namespace
}  // namespace divan
