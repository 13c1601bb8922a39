// A small showing of the console until the reader's start-up takes over:
// pages, colours, box shapes, the arrow glyphs and a glyph upload.
#include "app/Reader.h"

namespace divan {

int runReader(Console& c, const RunOptions&) {
    for (int p = 0; p < 3; ++p) {
        c.selectPage(p);
        c.setColours(15, p + 1);
        c.clearPage();
        c.setColours(14, 0);
        c.moveCursor(1, 1);
        c.writeText(std::string(80, char(220)));
        c.moveCursor(25, 1);
        c.writeText(std::string(80, char(223)));  // row 25 to the last column: no scroll
        c.setColours(15, p + 1);
        c.moveCursor(3, 4);
        c.writeLine("Console page " + std::to_string(p) + ": PgUp/PgDn pages, F2 glyphs, Esc ends");
        c.moveCursor(5, 4);
        for (int fg = 0; fg < 16; ++fg) {
            c.setColours(fg, 7 - (fg % 8));
            c.writeText(" ## ");
        }
        c.setColours(31, 4);
        c.moveCursor(7, 4);
        c.writeText(" blinking ");
        c.setColours(15, p + 1);
        c.moveCursor(9, 4);
        c.writeText(std::string{char(24), ' ', char(25), ' ', char(26), ' ', char(27), ' '});
        for (int code = 176; code <= 223; ++code) c.writeText(std::string(1, char(code)));
        c.moveCursor(11, 4);
        c.writeText("Number:");
        c.writeNumber(-12.5, false);
        c.writeText("Share:");
        c.writeFormatted("##.##", 46 * 100.0 / 495);
    }
    int page = 0;
    c.selectPage(page);
    c.moveCursor(std::nullopt, std::nullopt, 0);
    while (true) {
        Text key = c.pollKey();
        if (key == keys::esc) return 0;
        if (key == keys::pgDn || key == keys::pgUp) {
            page = (page + (key == keys::pgDn ? 1 : 2)) % 3;
            c.selectPage(page);
        } else if (key == keys::function(2)) {
            std::uint8_t rows[16 * 10];
            for (int i = 0; i < 160; ++i) rows[i] = (i % 16 < 8) ? 0xF0 : 0x0F;
            c.uploadGlyphs(48, 10, rows);  // digits already shown change their look
        }
    }
}

}  // namespace divan
