#include "tools/fontbuild/Sources.h"

#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

namespace fontbuild {

namespace {

constexpr char32_t kTatweel = 0x0640;
constexpr char32_t kZwj = 0x200D;

[[noreturn]] void missing(const std::filesystem::path& file, const std::string& package,
                          const std::string& why) {
    throw BuildError("cannot use " + file.string() + " (" + why + "): install the Debian package " +
                     package);
}

// 8 x 16 bitmap glyphs by code point.
class BitmapSource : public Source {
public:
    BitmapSource(std::map<char32_t, Cell> glyphs, bool bolder)
        : glyphs_(std::move(glyphs)), bolder_(bolder) {
        auto t = glyphs_.find(kTatweel);
        baseline_ = 11;
        if (t != glyphs_.end())
            for (int y = 15; y >= 0; --y)
                if (t->second[std::size_t(y)]) {
                    baseline_ = y + 1;
                    break;
                }
    }
    std::optional<Picture> draw(const Want& want) override {
        char32_t cp = want.presentation ? want.presentation : want.letters.at(0);
        auto g = glyphs_.find(cp);
        if (g == glyphs_.end()) return std::nullopt;
        Picture p(8, 16);
        p.baseline = baseline_;
        for (int y = 0; y < 16; ++y) {
            unsigned row = g->second[std::size_t(y)];
            if (bolder_) row |= row >> 1;
            for (int x = 0; x < 8; ++x)
                if (row & (0x80u >> x)) p(x, y) = 255;
        }
        return p;
    }
    bool isBitmap() const override { return true; }

private:
    std::map<char32_t, Cell> glyphs_;
    bool bolder_;
    double baseline_;
};

}  // namespace

std::unique_ptr<Source> openHexFont(const std::filesystem::path& file, const std::string& package,
                                    bool bolder) {
    std::ifstream in(file);
    if (!in) missing(file, package, "not found");
    std::map<char32_t, Cell> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        auto colon = line.find(':');
        if (colon == std::string::npos || line.size() - colon - 1 != 32) continue;
        Cell c{};
        for (int i = 0; i < 16; ++i)
            c[std::size_t(i)] =
                std::uint8_t(std::stoul(line.substr(colon + 1 + 2 * i, 2), nullptr, 16));
        glyphs[char32_t(std::stoul(line.substr(0, colon), nullptr, 16))] = c;
    }
    if (glyphs.empty()) missing(file, package, "no 8 x 16 glyphs");
    return std::make_unique<BitmapSource>(std::move(glyphs), bolder);
}

namespace {

// Outline glyphs drawn at `kFine` picture pixels per cell pixel.
constexpr int kFine = 8;

class OutlineSource : public Source {
public:
    OutlineSource(const std::filesystem::path& file, const std::string& package, OutlineSettings s)
        : settings_(s) {
        if (!std::filesystem::exists(file)) missing(file, package, "not found");
        if (FT_Init_FreeType(&library_) || FT_New_Face(library_, file.string().c_str(), 0, &face_))
            missing(file, package, "FreeType cannot open it");
        // Measure alef and the tatweel at a trial size, then set the size
        // that gives alef its height in cell pixels.
        int trial = 400;
        setSize(trial);
        auto alef = render(U"\u0627", Form::isolated);
        auto tatweel = render(std::u32string(1, kTatweel), Form::isolated);
        if (!alef || !tatweel) missing(file, package, "no alef or tatweel");
        Box a = inkBox(*alef, kSolid), t = inkBox(*tatweel, kSolid);
        double alefRows = t.y1 - a.y0;
        pixelSize_ = int(std::lround(trial * settings_.alefHeight * kFine / alefRows));
        setSize(pixelSize_);
        tatweel = render(std::u32string(1, kTatweel), Form::isolated);
        baseline_ = inkBox(*tatweel, kSolid).y1;
    }
    ~OutlineSource() override {
        if (font_) hb_font_destroy(font_);
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    std::optional<Picture> draw(const Want& want) override {
        auto p = render(want.letters, want.form);
        if (p) {
            p->baseline = baseline_;
            p->unit = kFine;
            p->unitX = kFine / settings_.aspect;
        }
        return p;
    }
    bool isBitmap() const override { return false; }

private:
    void setSize(int pixels) {
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels));
        if (font_) hb_font_destroy(font_);
        font_ = hb_ft_font_create_referenced(face_);
        hb_ft_font_set_load_flags(font_, FT_LOAD_NO_HINTING);
        size_ = pixels;
    }

    // The letters shaped in their form (zero-width joiners stand for the
    // neighbours) on a picture whose origin lies at (size, 2 * size).
    std::optional<Picture> render(const std::u32string& letters, Form form) {
        std::u32string text = letters;
        if (form == Form::final || form == Form::medial) text.insert(text.begin(), kZwj);
        if (form == Form::initial || form == Form::medial) text.push_back(kZwj);
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()), int(text.size()),
                            0, int(text.size()));
        hb_buffer_guess_segment_properties(buf);
        hb_buffer_set_flags(buf, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
        // Some fonts (Noto Naskh Arabic) apply their local forms under every
        // language and turn the Persian four, six and seven into the Urdu
        // and Arabic shapes; the Persian digits are drawn without them.
        hb_feature_t noLocalForms;
        hb_feature_from_string("-locl", -1, &noLocalForms);
        const bool digits = std::all_of(letters.begin(), letters.end(),
                                        [](char32_t c) { return c >= 0x06F0 && c <= 0x06F9; });
        hb_shape(font_, buf, digits ? &noLocalForms : nullptr, digits ? 1 : 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        double advance = 0;
        for (unsigned i = 0; i < n; ++i) advance += pos[i].x_advance / 64.0;
        Picture p(int(advance) + 2 * size_, 3 * size_);
        bool ok = n > 0;
        double penX = size_, penY = 2.0 * size_;
        for (unsigned i = 0; i < n && ok; ++i) {
            if (info[i].codepoint == 0) {
                ok = false;
                break;
            }
            if (FT_Load_Glyph(face_, info[i].codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
                ok = false;
                break;
            }
            FT_GlyphSlot slot = face_->glyph;
            if (settings_.embolden > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
                FT_Outline_Embolden(&slot->outline, FT_Pos(settings_.embolden * kFine * 64));
            FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
            const FT_Bitmap& bm = slot->bitmap;
            int ox = int(std::lround(penX + pos[i].x_offset / 64.0)) + slot->bitmap_left;
            int oy = int(std::lround(penY - pos[i].y_offset / 64.0)) - slot->bitmap_top;
            for (unsigned y = 0; y < bm.rows; ++y)
                for (unsigned x = 0; x < bm.width; ++x) {
                    int px = ox + int(x), py = oy + int(y);
                    if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
                    std::uint8_t v = bm.buffer[y * unsigned(bm.pitch) + x];
                    if (v > p(px, py)) p(px, py) = v;
                }
            penX += pos[i].x_advance / 64.0;
            penY -= pos[i].y_advance / 64.0;
        }
        hb_buffer_destroy(buf);
        if (!ok || inkBox(p).empty()) return std::nullopt;
        return p;
    }

    OutlineSettings settings_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    hb_font_t* font_ = nullptr;
    int size_ = 0;
    int pixelSize_ = 0;
    double baseline_ = 0;
};

}  // namespace

std::unique_ptr<Source> openOutlineFont(const std::filesystem::path& file,
                                        const std::string& package, OutlineSettings settings) {
    return std::make_unique<OutlineSource>(file, package, settings);
}

}  // namespace fontbuild
