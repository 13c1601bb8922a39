#include "console/terminal/Presenter.h"

#include <algorithm>
#include <charconv>

#include "console/CodePage.h"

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

}  // namespace

std::uint32_t rgbOfEga(int v) {
    auto channel = [v](int primaryBit, int secondaryBit) -> std::uint32_t {
        return ((v >> primaryBit) & 1) * 0xAA + ((v >> secondaryBit) & 1) * 0x55;
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

Frame frameOf(const Page& page, const Palette& palette, bool persianDigits, const Cursor& cursor) {
    std::array<std::uint32_t, 16> rgb;
    for (int i = 0; i < 16; ++i) rgb[i] = rgbOfEga(palette[i]);
    static const auto unicode = [] {
        std::array<std::array<char32_t, 256>, 2> table{};
        for (int code = 0; code < 256; ++code) {
            table[0][code] = unicodeOf(std::uint8_t(code), false);
            table[1][code] = unicodeOf(std::uint8_t(code), true);
        }
        return table;
    }();
    const auto& chars = unicode[persianDigits ? 1 : 0];
    Frame f;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const Cell& c = page[i];
        f.cells[i] = ShownCell{chars[c.code], rgb[c.fg & 15], rgb[c.bg & 7], (c.fg & 16) != 0};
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
        out += "38;2;";
        appendRgb(out, cell.fg);
    }
    if (bg) {
        separate();
        out += "48;2;";
        appendRgb(out, cell.bg);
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
            appendCursorPosition(out, row + 1, col + 1);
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
        if (full || wrote || moved || cursorShown_ != true) appendCursorPosition(out, c.row, c.column);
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
