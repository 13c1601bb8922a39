#include "type/TypeSetter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "console/Raster.h"
#include "resources/encoding/Bidi.h"
#include "resources/encoding/Letters.h"

namespace divan::type {
namespace {

constexpr char32_t kTatweel = U'\u0640';
constexpr char32_t kLam = U'\u0644';
// A word space may grow by this share of the em before elongation helps.
constexpr double kSpaceStretch = 0.6;
// Elongation: at most this many tatweels at one place, one place a word.
constexpr int kMostTatweels = 3;
// Layouts kept before the cache starts afresh (a page has at most 75 runs).
constexpr std::size_t kCacheLimit = 4096;
// The cell font's alef, when the loaded glyph has none: scan lines 3 to 12.
constexpr int kDefaultAlefTop = 3, kDefaultAlefBottom = 12;

bool isArabicLetter(char32_t c) {
    return (c >= 0x0620 && c <= 0x064A) || c == 0x067E || c == 0x0686 || c == 0x0698 ||
           c == 0x06A9 || c == 0x06AF || c == 0x06CC;
}

// A letter that joins the one after it (in reading order).
bool joinsForward(char32_t c) {
    switch (c) {
        case 0x0621:
        case 0x0622:
        case 0x0623:
        case 0x0624:
        case 0x0625:
        case 0x0627:
        case 0x0629:
        case 0x062F:
        case 0x0630:
        case 0x0631:
        case 0x0632:
        case 0x0648:
        case 0x0698:
            return false;
        default:
            return isArabicLetter(c);
    }
}

bool isAlef(char32_t c) { return c == 0x0627 || c == 0x0622 || c == 0x0623 || c == 0x0625; }

struct Placed {
    std::uint32_t glyph;
    int x;       // pixels from the span's left edge, to the glyph's origin
    int y;       // pixels above the baseline
    int column;  // of the cell whose colour it takes, from the run's first
};

struct Layout {
    bool fits = false;
    std::vector<Placed> glyphs;
};

struct Bitmap {
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<std::uint8_t> coverage;
};

struct Shaped {
    struct Glyph {
        std::uint32_t id;
        hb_position_t advance, xOffset, yOffset;
        int character;
    };
    std::vector<Glyph> glyphs;  // left to right
    hb_position_t width = 0;
};

// (a * (256 - k) + b * k) / 256 per channel.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int k) {
    const std::uint32_t rest = std::uint32_t(256 - k);
    std::uint32_t rb = ((a & 0xFF00FFu) * rest + (b & 0xFF00FFu) * std::uint32_t(k)) >> 8;
    std::uint32_t g = ((a & 0x00FF00u) * rest + (b & 0x00FF00u) * std::uint32_t(k)) >> 8;
    return 0xFF000000u | (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

// The output range [begin, end) of pixels that show any source position in
// [low, high), along one axis of the scaler.
template <typename At, typename Share>
std::pair<int, int> wholeRange(int size, int low, int high, At at, Share share) {
    int begin = -1, end = -1;
    for (int o = 0; o < size; ++o) {
        const int first = at(o);
        const int lastShown = share(o) == 256 ? first : first + 1;
        if (first < high && lastShown >= low) {
            if (begin < 0) begin = o;
            end = o + 1;
        } else if (begin >= 0) {
            break;
        }
    }
    return begin < 0 ? std::pair{0, 0} : std::pair{begin, end};
}

}  // namespace

Span spanOf(const Run& run, const PictureScaler& scaler) {
    const PixelRect& p = scaler.picture();
    auto [x0, x1] = wholeRange(
        p.width, run.first * kCellWidth, (run.last + 1) * kCellWidth,
        [&](int o) { return scaler.columnAt(o); }, [&](int o) { return scaler.columnShare(o); });
    auto [y0, y1] = wholeRange(
        p.height, run.row * kCellHeight, (run.row + 1) * kCellHeight,
        [&](int o) { return scaler.lineAt(o); }, [&](int o) { return scaler.lineShare(o); });
    return {p.x + x0, p.y + y0, x1 - x0, y1 - y0};
}

struct TypeSetter::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    FT_Pos alefUnits = 0;
    // How far the letters reach above and below the baseline (font units).
    FT_Pos inkAbove = 0, inkBelow = 0;
    int size64 = 0;        // the face's current size, 26.6 pixels per em
    double linePitch = 1;  // output lines per scan line
    int baseline = 0;      // pixels from a row's top
    std::unordered_map<std::string, Layout> layouts;
    std::vector<const Layout*> prepared;  // per run of the last prepare
    std::unordered_map<std::uint32_t, Bitmap> bitmaps;

    ~Impl() {
        if (buffer) hb_buffer_destroy(buffer);
        if (font) hb_font_destroy(font);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    void setSize(int wanted64) {
        if (wanted64 == size64) return;
        size64 = wanted64;
        FT_Set_Char_Size(face, 0, FT_F26Dot6(size64), 72, 72);
        hb_ft_font_changed(font);
        layouts.clear();
        bitmaps.clear();
    }

    bool draws(char32_t c) {
        hb_codepoint_t glyph = 0;
        return hb_font_get_nominal_glyph(font, c, &glyph) && glyph != 0;
    }
    // The character itself, or what stands for it where the face lacks it;
    // 0 when nothing does.
    char32_t drawnAs(char32_t c);
    Shaped shape(const std::vector<char32_t>& text);
    Layout layOut(const std::vector<char32_t>& text, const std::vector<int>& cells, bool justified,
                  bool centred, int spanWidth);
    const Bitmap& bitmap(std::uint32_t glyph);
};

char32_t TypeSetter::Impl::drawnAs(char32_t c) {
    if (draws(c)) return c;
    // Invisible controls shaping leaves out, drawn or not.
    if ((c >= 0x200B && c <= 0x200F) || (c >= 0x2066 && c <= 0x2069)) return c;
    // A face with Arabic letters but without ASCII signs may hold their
    // typographic forms.
    static const std::vector<std::pair<char32_t, std::vector<char32_t>>> kStandIns = {
        {U'-', {U'\u2010', U'\u2011', U'\u2212', U'\u2013'}},
        {U'*', {U'\u066D', U'\u2217'}},
        {U'%', {U'\u066A'}},
        {U',', {U'\u060C'}},
        {U';', {U'\u061B'}},
        {U'?', {U'\u061F'}},
    };
    for (const auto& [ascii, forms] : kStandIns)
        if (c == ascii)
            for (char32_t f : forms)
                if (draws(f)) return f;
    return 0;
}

Shaped TypeSetter::Impl::shape(const std::vector<char32_t>& text) {
    Shaped out;
    if (text.empty()) return out;
    const bidi::Levels levels = bidi::resolve(text);
    const std::vector<std::size_t> order = bidi::visualOrder(levels.levels);
    std::vector<std::size_t> visualPlace(text.size());
    for (std::size_t v = 0; v < order.size(); ++v) visualPlace[order[v]] = v;

    // Runs of one level, in logical order, then placed left to right.
    struct LevelRun {
        std::size_t start, length, leftmost;
    };
    std::vector<LevelRun> runs;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i;
        std::size_t leftmost = visualPlace[i];
        while (j < text.size() && levels.levels[j] == levels.levels[i])
            leftmost = std::min(leftmost, visualPlace[j++]);
        runs.push_back({i, j - i, leftmost});
        i = j;
    }
    std::sort(runs.begin(), runs.end(),
              [](const LevelRun& a, const LevelRun& b) { return a.leftmost < b.leftmost; });
    static const hb_language_t persian = hb_language_from_string("fa", -1);
    for (const LevelRun& run : runs) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                            int(text.size()), unsigned(run.start), int(run.length));
        hb_buffer_set_direction(buffer,
                                levels.levels[run.start] % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_ARABIC);
        hb_buffer_set_language(buffer, persian);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned g = 0; g < count; ++g) {
            out.glyphs.push_back({info[g].codepoint, pos[g].x_advance, pos[g].x_offset,
                                  pos[g].y_offset, int(info[g].cluster)});
            out.width += pos[g].x_advance;
        }
    }
    return out;
}

Layout TypeSetter::Impl::layOut(const std::vector<char32_t>& original,
                                const std::vector<int>& originalCells, bool justified, bool centred,
                                int spanWidth) {
    std::vector<char32_t> text = original;
    std::vector<int> cells = originalCells;
    Layout layout;
    for (char32_t& c : text)
        if (!(c = drawnAs(c))) return layout;  // a character the face cannot draw: the cells stay
    Shaped shaped = shape(text);
    const hb_position_t span64 = hb_position_t(spanWidth) * 64;
    if (shaped.width > span64) return layout;  // does not fit: the cells stay

    const auto spaces = hb_position_t(std::count(text.begin(), text.end(), U' '));
    hb_position_t extra = justified ? span64 - shaped.width : 0;
    const auto stretch = hb_position_t(kSpaceStretch * size64);
    if (extra > spaces * stretch) {
        // Elongate one join a word, the last words first, where a kashida
        // may stand: after a letter that joins on, in a word of three
        // letters or more, not inside lam-alef.
        hb_codepoint_t tatweelGlyph = 0;
        hb_position_t tatweel = 0;
        if (hb_font_get_nominal_glyph(font, kTatweel, &tatweelGlyph))
            tatweel = hb_font_get_glyph_h_advance(font, tatweelGlyph);
        hb_position_t need = extra - spaces * stretch;
        int end = int(text.size());
        while (tatweel > 0 && need >= tatweel && end > 0) {
            int start = end;
            while (start > 0 && text[std::size_t(start - 1)] != U' ') --start;
            int letters = 0;
            for (int i = start; i < end; ++i) letters += isArabicLetter(text[std::size_t(i)]);
            int join = -1;
            if (letters >= 3)
                for (int i = end - 2; i >= start && join < 0; --i)
                    if (joinsForward(text[std::size_t(i)]) &&
                        isArabicLetter(text[std::size_t(i + 1)]) &&
                        !(text[std::size_t(i)] == kLam && isAlef(text[std::size_t(i + 1)])))
                        join = i;
            if (join >= 0) {
                const int count = int(std::min<hb_position_t>(kMostTatweels, need / tatweel));
                text.insert(text.begin() + join + 1, std::size_t(count), kTatweel);
                cells.insert(cells.begin() + join + 1, std::size_t(count),
                             cells[std::size_t(join)]);
                need -= count * tatweel;
            }
            end = start - 1;  // the blank before the word
        }
        shaped = shape(text);
        if (shaped.width > span64) return layout;
        extra = span64 - shaped.width;
    }
    // What is left goes to the word spaces evenly; without any the line
    // stays right-aligned.
    hb_position_t pen = spaces > 0 ? 0 : span64 - shaped.width;
    if (!justified) pen = (span64 - shaped.width) / (centred ? 2 : 1), extra = 0;
    hb_position_t given = 0, seen = 0;
    for (const Shaped::Glyph& g : shaped.glyphs) {
        layout.glyphs.push_back({g.id, int(std::lround((pen + g.xOffset) / 64.0)),
                                 int(std::lround(g.yOffset / 64.0)),
                                 cells[std::size_t(g.character)]});
        pen += g.advance;
        if (extra > 0 && spaces > 0 && text[std::size_t(g.character)] == U' ') {
            ++seen;
            const hb_position_t share = extra * seen / spaces - given;
            pen += share;
            given += share;
        }
    }
    layout.fits = true;
    return layout;
}

const Bitmap& TypeSetter::Impl::bitmap(std::uint32_t glyph) {
    auto found = bitmaps.find(glyph);
    if (found != bitmaps.end()) return found->second;
    Bitmap& b = bitmaps[glyph];
    if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& source = face->glyph->bitmap;
        b.left = face->glyph->bitmap_left;
        b.top = face->glyph->bitmap_top;
        b.width = int(source.width);
        b.rows = int(source.rows);
        b.coverage.resize(std::size_t(b.width) * b.rows);
        for (int y = 0; y < b.rows; ++y)
            std::memcpy(&b.coverage[std::size_t(y) * b.width],
                        source.buffer + std::ptrdiff_t(y) * source.pitch, std::size_t(b.width));
    }
    return b;
}

TypeSetter::TypeSetter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TypeSetter::~TypeSetter() = default;

std::unique_ptr<TypeSetter> TypeSetter::open(const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "the typeface " + file + " " + why;
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) return fail("cannot be read (no FreeType)");
    if (FT_New_Face(impl->library, file.c_str(), 0, &impl->face) != 0)
        return fail("cannot be read");
    const FT_UInt alef = FT_Get_Char_Index(impl->face, 0x0627);
    if (alef == 0 || FT_Load_Glyph(impl->face, alef, FT_LOAD_NO_SCALE) != 0 ||
        impl->face->glyph->metrics.horiBearingY <= 0)
        return fail("has no Arabic letters");
    impl->alefUnits = impl->face->glyph->metrics.horiBearingY;
    // The tallest and deepest letters: alef with madda, gaf; yeh, ain, jeem, noon.
    for (char32_t c : {U'\u0622', U'\u06AF', U'\u06CC', U'\u0639', U'\u062C', U'\u0646'}) {
        const FT_UInt glyph = FT_Get_Char_Index(impl->face, FT_ULong(c));
        if (glyph == 0 || FT_Load_Glyph(impl->face, glyph, FT_LOAD_NO_SCALE) != 0) continue;
        const FT_Glyph_Metrics& m = impl->face->glyph->metrics;
        impl->inkAbove = std::max(impl->inkAbove, m.horiBearingY);
        impl->inkBelow = std::max(impl->inkBelow, m.height - m.horiBearingY);
    }
    impl->font = hb_ft_font_create_referenced(impl->face);
    impl->buffer = hb_buffer_create();
    return std::unique_ptr<TypeSetter>(new TypeSetter(std::move(impl)));
}

std::size_t TypeSetter::cachedLayouts() const { return impl_->layouts.size(); }

std::vector<bool> TypeSetter::prepare(const Page& cells, const GlyphTable& glyphs,
                                      const std::vector<Run>& runs, const PictureScaler& scaler) {
    Impl& t = *impl_;
    // The type stands on the cell font's baseline with the cell font's alef height.
    int alefTop = -1, alefBottom = -1;
    for (int line = 0; line < kCellHeight; ++line)
        if (glyphs[std::size_t(letters::kAlef) * kGlyphBytes + std::size_t(line)] != 0) {
            if (alefTop < 0) alefTop = line;
            alefBottom = line;
        }
    if (alefTop < 0) alefTop = kDefaultAlefTop, alefBottom = kDefaultAlefBottom;
    t.linePitch = double(scaler.picture().height) / kPictureHeight;
    const double rowPixels = kCellHeight * t.linePitch;
    // The cell font's alef height, unless the tallest and deepest letters
    // would then not fit the row.
    const double alefPixels = (alefBottom - alefTop + 1) * t.linePitch;
    const double reach = double(t.inkAbove + t.inkBelow);
    const double scale =
        std::min(alefPixels / double(t.alefUnits), reach > 0 ? rowPixels / reach : 1e9);
    t.setSize(int(std::lround(scale * t.face->units_per_EM * 64)));
    // On the cell font's baseline where the letters fit around it.
    t.baseline = int(std::lround(std::clamp((alefBottom + 1) * t.linePitch, t.inkAbove * scale,
                                            rowPixels - t.inkBelow * scale)));

    std::vector<bool> set(runs.size(), false);
    t.prepared.assign(runs.size(), nullptr);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        if (!run.whole) continue;
        const Span span = spanOf(run, scaler);
        if (span.width <= 0 || span.height <= 0) continue;
        const Cell* line = &cells[std::size_t(run.row) * kColumns];
        std::string key;
        key.append(reinterpret_cast<const char*>(&span.width), sizeof span.width);
        key += run.justified ? 'j' : run.centred ? 'c' : 'n';
        for (int c = run.first; c <= run.last; ++c) key += char(line[c].code);
        auto found = t.layouts.find(key);
        if (found == t.layouts.end()) {
            const RunText text = runText(cells, run);
            if (t.layouts.size() >= kCacheLimit) {
                t.layouts.clear();
                std::fill(t.prepared.begin(), t.prepared.end(), nullptr);
                std::fill(set.begin(), set.end(), false);
                r = std::size_t(-1);  // the runs before this one again
                continue;
            }
            found = t.layouts
                        .emplace(key, t.layOut(text.text, text.cells, run.justified, run.centred,
                                               span.width))
                        .first;
        }
        if (!found->second.fits) continue;
        t.prepared[r] = &found->second;
        set[r] = true;
    }
    return set;
}

void TypeSetter::drawGlyphs(const Page& cells, const Palette& palette, bool blinkOn,
                            const std::vector<Run>& runs, const PictureScaler& scaler,
                            const bool* rows, std::uint32_t* target, int pitch) {
    Impl& t = *impl_;
    std::array<std::uint32_t, 16> colour;
    for (int c = 0; c < 16; ++c) colour[std::size_t(c)] = egaRgb(palette[std::size_t(c)]);
    for (std::size_t r = 0; r < runs.size() && r < t.prepared.size(); ++r) {
        const Run& run = runs[r];
        const Layout* layout = t.prepared[r];
        if (!layout || (rows && !rows[run.row])) continue;
        const Span span = spanOf(run, scaler);
        const Cell* line = &cells[std::size_t(run.row) * kColumns];
        const int rowTop =
            scaler.picture().y + int(std::lround(run.row * kCellHeight * t.linePitch));
        for (const Placed& g : layout->glyphs) {
            const Cell& cell = line[run.first + g.column];
            if ((cell.fg & 16) && !blinkOn) continue;
            const std::uint32_t ink = colour[cell.fg & 15];
            const Bitmap& b = t.bitmap(g.glyph);
            if (b.coverage.empty()) continue;
            const int left = span.x + g.x + b.left;
            const int top = rowTop + t.baseline - g.y - b.top;
            const int x0 = std::max(left, span.x);
            const int x1 = std::min(left + b.width, span.x + span.width);
            const int y0 = std::max(top, span.y);
            const int y1 = std::min(top + b.rows, span.y + span.height);
            for (int y = y0; y < y1; ++y) {
                std::uint32_t* out = target + std::size_t(y) * std::size_t(pitch);
                const std::uint8_t* cover =
                    &b.coverage[std::size_t(y - top) * std::size_t(b.width)];
                for (int x = x0; x < x1; ++x)
                    if (const int k = cover[x - left]) out[x] = blend(out[x], ink, k + (k >> 7));
            }
        }
    }
}

Page blankedRuns(const Page& cells, const std::vector<Run>& runs, const std::vector<bool>& set) {
    Page out = cells;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (!set[r]) continue;
        for (int c = runs[r].first; c <= runs[r].last; ++c)
            out[std::size_t(runs[r].row) * kColumns + std::size_t(c)].code = letters::kBlank;
    }
    return out;
}

void redrawCursor(const Console& console, const std::vector<Run>& runs,
                  const std::vector<bool>& set, PictureScaler& scaler, const std::uint32_t* source,
                  std::uint32_t* target, int pitch) {
    const Cursor cursor = console.cursor();
    if (!cursor.visible || cursor.row < 1 || cursor.row > kRows || cursor.column < 1) return;
    const int column = std::min(cursor.column, kColumns) - 1;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        if (set[r] && run.row == cursor.row - 1 && column >= run.first && column <= run.last)
            scaler.draw(source,
                        {column * kCellWidth, run.row * kCellHeight + kCursorFirstLine, kCellWidth,
                         kCursorLastLine - kCursorFirstLine + 1},
                        target, pitch);
    }
}

std::vector<std::uint32_t> drawPicture(const Console& console, int page, bool blinkOn,
                                       bool cursorOn, TypeSetter* type, int width, int height) {
    PictureScaler scaler;
    scaler.setPicture(fillPicture(width, height), Sampling::area);
    const Page& shown = console.page(page);
    std::vector<Run> runs;
    std::vector<bool> set;
    if (type) {
        runs = findRuns(shown);
        set = type->prepare(shown, console.glyphs(), runs, scaler);
    }
    const Cursor* cursor = cursorOn && page == console.shownPage() ? &console.cursor() : nullptr;
    std::vector<std::uint32_t> source(std::size_t(kPictureWidth) * kPictureHeight);
    renderCellsOf(type ? blankedRuns(shown, runs, set) : shown, console.palette(), console.glyphs(),
                  blinkOn, cursor, nullptr, source.data());
    std::vector<std::uint32_t> out(std::size_t(width) * std::size_t(height), 0xFF000000u);
    scaler.draw(source.data(), {0, 0, kPictureWidth, kPictureHeight}, out.data(), width);
    if (!type) return out;
    type->drawGlyphs(shown, console.palette(), blinkOn, runs, scaler, nullptr, out.data(), width);
    if (cursor) redrawCursor(console, runs, set, scaler, source.data(), out.data(), width);
    return out;
}

}  // namespace divan::type
