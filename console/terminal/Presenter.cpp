#include "console/terminal/Presenter.h"

#include <algorithm>
#include <charconv>

#include "console/CodePage.h"
#include "console/Raster.h"

namespace divan {
namespace {

// Terminals that know it show the frame at once instead of half drawn;
// others ignore the unknown private mode.
constexpr std::string_view kBeginUpdate = "\x1b[?2026h";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";

void appendNumber(std::string& out, unsigned n) {
    char buf[12];
    auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    out.append(buf, end);
}

void appendRgb(std::string& out, std::uint32_t rgb) {
    appendNumber(out, (rgb >> 16) & 0xFF);
    out += ';';
    appendNumber(out, (rgb >> 8) & 0xFF);
    out += ';';
    appendNumber(out, rgb & 0xFF);
}

// The ANSI colours as the EGA shows them, in ANSI order.
constexpr std::uint32_t kAnsiRgb[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

// Squared distance of two 0xRRGGBB colours, with the weights of the eye's
// sensitivity (red 3, green 4, blue 2).
int distance(std::uint32_t a, std::uint32_t b) {
    int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    int db = int(a & 0xFF) - int(b & 0xFF);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

std::uint32_t paletteRgb(int index) {
    if (index >= 232) {
        std::uint32_t g = std::uint32_t(8 + 10 * (index - 232));
        return g << 16 | g << 8 | g;
    }
    static constexpr std::uint32_t kLevels[6] = {0, 95, 135, 175, 215, 255};
    int cube = index - 16;
    return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

ColourMode colourModeFor(const char* colorterm, const char* term) {
    std::string_view ct = colorterm ? colorterm : "";
    if (ct == "truecolor" || ct == "24bit") return ColourMode::direct;
    if (term && endsWith(term, "-256color")) return ColourMode::palette256;
    return ColourMode::ansi16;
}

int nearestAnsiColour(std::uint32_t rgb) {
    int best = 0;
    for (int i = 1; i < 16; ++i)
        if (distance(rgb, kAnsiRgb[i]) < distance(rgb, kAnsiRgb[best])) best = i;
    return best;
}

int nearestPaletteColour(std::uint32_t rgb) {
    int best = 16;
    for (int i = 17; i < 256; ++i)
        if (distance(rgb, paletteRgb(i)) < distance(rgb, paletteRgb(best))) best = i;
    return best;
}

Frame frameOf(const Page& page, const Palette& palette, bool persianDigits, const Cursor& cursor) {
    std::array<std::uint32_t, 16> rgb;
    for (int i = 0; i < 16; ++i) rgb[i] = egaRgb(palette[i]) & 0xFFFFFFu;  // as 0xRRGGBB
    const auto& chars = unicodeTable(persianDigits);
    Frame f;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const Cell& c = page[i];
        f.cells[i] = ShownCell{chars[c.code], rgb[c.fg & 15], rgb[c.bg & 7], (c.fg & 16) != 0};
    }
    // A wide letter's word end shows as its final form and a blank, as
    // rowUnicode gives it.
    for (std::size_t i = 0; i < page.size(); ++i) {
        const std::size_t column = i % kColumns;
        if ((page[i].code != 144 && page[i].code != 160) || column + 1 == kColumns) continue;
        const std::uint8_t before = column + 2 < kColumns ? page[i + 2].code : 32;
        if (char32_t form = widePairForm(page[i].code, page[i + 1].code, before))
            f.cells[i + 1].ch = form;
    }
    f.cursor = cursor;
    f.cursor.row = std::clamp(cursor.row, 1, kRows);
    f.cursor.column = std::clamp(cursor.column, 1, kColumns);
    return f;
}

Frame frameOf(const Console& console) {
    return frameOf(console.page(console.shownPage()), console.palette(),
                   !console.digitFontName().empty(), console.cursor());
}

void appendCursorPosition(std::string& out, int row, int column) {
    out += "\x1b[";
    appendNumber(out, unsigned(row));
    out += ';';
    appendNumber(out, unsigned(column));
    out += 'H';
}

void Presenter::invalidate() { valid_ = false; }

void Presenter::setOrigin(int row, int column) {
    if (row - 1 == rowOffset_ && column - 1 == columnOffset_) return;
    rowOffset_ = row - 1;
    columnOffset_ = column - 1;
    valid_ = false;
}

void Presenter::appendColour(std::string& out, std::uint32_t rgb, bool background) {
    switch (mode_) {
        case ColourMode::direct:
            out += background ? "48;2;" : "38;2;";
            appendRgb(out, rgb);
            return;
        case ColourMode::palette256: {
            int index = -1;
            for (std::size_t k = 0; k < nearestCount_; ++k)
                if (nearest_[k].first == rgb) index = nearest_[k].second;
            if (index < 0) {
                index = nearestPaletteColour(rgb);
                nearest_[nearestCount_ % nearest_.size()] = {rgb, index};
                nearestCount_ = std::min(nearestCount_ + 1, nearest_.size());
            }
            out += background ? "48;5;" : "38;5;";
            appendNumber(out, unsigned(index));
            return;
        }
        case ColourMode::ansi16: {
            int index = nearestAnsiColour(rgb);
            unsigned base = background ? (index < 8 ? 40 : 100) : (index < 8 ? 30 : 90);
            appendNumber(out, base + unsigned(index % 8));
            return;
        }
    }
}

void Presenter::setColours(const ShownCell& cell, std::string& out) {
    bool fg = !pen_ || pen_->fg != cell.fg;
    bool bg = !pen_ || pen_->bg != cell.bg;
    bool blink = !pen_ || pen_->blink != cell.blink;
    if (!fg && !bg && !blink) return;
    out += "\x1b[";
    bool first = true;
    auto separate = [&] {
        if (!first) out += ';';
        first = false;
    };
    if (fg) {
        separate();
        appendColour(out, cell.fg, false);
    }
    if (bg) {
        separate();
        appendColour(out, cell.bg, true);
    }
    if (blink) {
        separate();
        out += cell.blink ? "5" : "25";
    }
    out += 'm';
    pen_ = cell;
}

void Presenter::present(const Frame& next, std::string& out) {
    const std::size_t start = out.size();
    const bool full = !valid_;
    out += kBeginUpdate;
    const std::size_t body = out.size();
    if (full) {
        out += "\x1b[0m\x1b[2J";
        pen_.reset();
        cursorShown_.reset();
    }
    bool wrote = false;
    for (int row = 0; row < kRows; ++row) {
        const ShownCell* now = &next.cells[std::size_t(row) * kColumns];
        const ShownCell* before = &last_.cells[std::size_t(row) * kColumns];
        int col = 0;
        while (col < kColumns) {
            if (!full && now[col] == before[col]) {
                ++col;
                continue;
            }
            moveTo(out, row + 1, col + 1);
            for (; col < kColumns && (full || !(now[col] == before[col])); ++col) {
                setColours(now[col], out);
                appendUtf8(out, now[col].ch);
            }
            wrote = true;
        }
    }
    const Cursor& c = next.cursor;
    if (c.visible) {
        bool moved = c.row != last_.cursor.row || c.column != last_.cursor.column;
        if (full || wrote || moved || cursorShown_ != true) moveTo(out, c.row, c.column);
        if (cursorShown_ != true) out += "\x1b[?25h";
        cursorShown_ = true;
    } else if (cursorShown_ != false) {
        out += "\x1b[?25l";
        cursorShown_ = false;
    }
    last_ = next;
    valid_ = true;
    if (out.size() == body) {
        out.resize(start);
    } else {
        out += kEndUpdate;
    }
}

}  // namespace divan
