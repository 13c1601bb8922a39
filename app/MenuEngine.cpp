#include "app/MenuEngine.h"

#include "console/Typefaces.h"
#include "data/State.h"
#include "screen/Colours.h"
#include "screen/Fonts.h"
#include "screen/HelpBars.h"
#include "screen/KeyLoop.h"
#include "screen/Painters.h"

namespace divan {

MenuGeometry menuGeometry(int level, int items) {
    return {3 * level + 4, 3 * level + items + 7, 45 - 8 * level, 76 - 8 * level};
}

Text menuItemLine(const Text& item) { return Text(kMenuWidth - 1 - item.size(), ' ') + item + ' '; }

namespace {

// The font chooser's typeface, for the window and the page: F5 steps to the
// next typeface, F6 between type and the glyph cells.
int nextTypeface(int face, bool cellsKey) {
    if (face == Console::kTypefaceDefault) face = 1;
    if (cellsKey) return face == Console::kGlyphCells ? 1 : Console::kGlyphCells;
    return face >= kTypefaceCount ? 1 : face + 1;
}

std::string_view typefaceKey(int face) {
    return face >= 1 && face <= kTypefaceCount ? kTypefaces[std::size_t(face - 1)].key
                                               : kGlyphCellsKey;
}

// In the font bar's free middle, columns 17-40: "<F6> <F5>", the typeface's
// name right-aligned in its cells, the label.
constexpr std::size_t kTypefaceNameCells = 8;
void typefaceBar(Console& c) {
    const HelpBar& bar = helpBar(Bar::fontBook);
    const LetterTexts names = letterTexts(texts::fontMenuBar::typefaces);
    int face = c.typeface();
    if (face == Console::kTypefaceDefault) face = 1;
    const Text& name = names.at(face >= 1 && face <= kTypefaceCount ? std::size_t(face) : 4);
    c.setColours(bar.foreground, bar.background);
    c.moveCursor(25, 17);
    c.writeText("<  > <  > " + Text(kTypefaceNameCells - name.size(), ' ') + name + " " +
                names.at(0));
    c.setColours(bar.keyForeground);
    c.moveCursor(25, 18);
    c.writeText("F6");
    c.moveCursor(25, 23);
    c.writeText("F5");
    c.moveCursor(std::nullopt, std::nullopt, 0);
}

}  // namespace

MenuChoice runMenu(System& system, const MenuInput& menu) {
    Console& c = system.console;
    SharedState& s = system.state;
    const int level = s.menu.menuLevel;
    const int n = menu.menuItemCount();
    const int fg = system.tables.menuForeground[level];
    const int bg = system.tables.menuBackground[level];
    const MenuGeometry g = menuGeometry(level, n);

    usePage(system, level);

    std::vector<Text> lines;
    for (const Text& item : menu.items) lines.push_back(menuItemLine(item));

    // The box row by row; beside each row, the shadow of the row below shows
    // what lies under it in dark grey on black, and a full block under its
    // first cell turns both cells black.
    for (int j = 0; j <= n + 3; ++j) {
        c.setColours(fg, bg);
        c.moveCursor(g.top + j, g.left);
        c.writeText(Text(kMenuWidth, j == 2 ? char(205) : ' '));
        int r = g.top + 1 + j;
        Text under{char(c.readCell(r, g.right + 1)), char(c.readCell(r, g.right + 2))};
        setColours(
            c, std::uint8_t(under[0]) == kFullBlock ? colours::kShadowOverBlock : colours::kShadow);
        c.moveCursor(r, g.right + 1);
        c.writeText(under);
    }
    c.setColours(fg, bg);
    for (int i = 1; i <= n; ++i) {
        c.moveCursor(g.itemRow(i), g.left);
        c.writeText(lines[i - 1]);
    }
    c.setColours(colours::kMenuTitle);
    c.moveCursor(g.top + 1, g.left);
    c.writeText(menu.menuTitle);
    c.setColours(colours::kMenuUnderShadow, bg);
    c.moveCursor(g.bottom + 1, g.left + 2);
    c.writeText(Text(kMenuWidth - 2, char(kFullBlock)));

    // The font chooser also chooses the typesetting, shown in its bar.
    auto typesettingBar = [&] {
        drawHelpBar(c, s.typesetting == Typesetting::book ? Bar::fontBook : Bar::fontClassic);
    };
    if (menu.fontPreview) {
        typesettingBar();
        typefaceBar(c);
    }

    int& sel = s.menu.menuSelection[level];
    Highlight highlight{n, keys::up, keys::down};
    highlight.show = [&](int item) {
        setColours(c, colours::kHighlightBar);
        c.moveCursor(g.itemRow(item + 1), g.left);
        c.writeText(lines[item]);
        c.copyPage(level, level + 1);
        c.moveCursor(std::nullopt, std::nullopt, 0);
    };
    highlight.hide = [&](int item) {
        c.setColours(fg, bg);
        c.moveCursor(g.itemRow(item + 1), g.left);
        c.writeText(lines[item]);
    };
    if (menu.fontPreview) {
        highlight.moved = [&](int item) {
            FontSetNames names = fontSetNames(item);
            loadFontSet(c, system.fonts(), names.letter, names.digit);
        };
    }
    const Text key = moveHighlight(system, highlight, sel, [&](const Text& key) {
        if (key == keys::enter || key == keys::esc) return true;
        if (menu.fontPreview && (key == keys::left || key == keys::right)) {
            s.typesetting =
                s.typesetting == Typesetting::book ? Typesetting::classic : Typesetting::book;
            if (system.store)
                system.store->setSetting("typesetting", typesettingName(s.typesetting));
            typesettingBar();
            typefaceBar(c);
            c.copyPage(level, level + 1);
        }
        if (menu.fontPreview && (key == keys::f5 || key == keys::f6)) {
            const int face = nextTypeface(c.typeface(), key == keys::f6);
            c.setTypeface(face);
            if (system.store) system.store->setSetting("typeface", typefaceKey(face));
            typefaceBar(c);
            c.copyPage(level, level + 1);
        }
        for (const Text& other : menu.menuKeys)
            if (key == other) return true;
        return false;
    });
    return {key, sel};
}

}  // namespace divan
