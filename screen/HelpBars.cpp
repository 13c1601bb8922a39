#include "screen/HelpBars.h"

#include <stdexcept>
#include <string>

#include "resources/Resources.h"

namespace divan {
namespace {

constexpr BarPiece lit(std::string_view text) { return {PieceKind::literal, text, 0}; }
constexpr BarPiece blanks(int n) { return {PieceKind::blanks, {}, n}; }
constexpr BarPiece label(int n) { return {PieceKind::label, {}, n}; }
constexpr BarPiece name() { return {PieceKind::typeName, {}, 5}; }

const Text kEsc = "Esc";
const Text kEnter = "Enter";
const Text kUp(1, char(24));
const Text kDown(1, char(25));
const Text kRight(1, char(26));
const Text kLeft(1, char(27));
// The letter keys of the summary bars, by the display codes of their letters.
const Text kKeyY(1, char(230));
const Text kKeyF{char(144), char(146)};
const Text kKeyL(1, char(242));

// One bar per entry: name, row, column, template colours, key colour,
// template pieces, keys.
// clang-format off
std::vector<HelpBar> makeBars() {
    return {
        {"resultListBar", 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(6), lit("<     > "), name(), lit(" "), label(6), blanks(6),
          lit("< > "), label(8), blanks(7), lit("< > "), label(8), lit("  ")},
         {{kEsc, 4}, {kEnter, 23}, {kDown, 49}, {kUp, 68}}},
        {"readingBar", 24, 2, 14, 0, 15,
         {lit(" <   > "), label(7), blanks(17), lit("< > "), label(4), lit(" "), name(), blanks(18),
          lit("< > "), label(4), lit(" "), name(), lit(" ")},
         {{kEsc, 4}, {kUp, 34}, {kDown, 66}}},
        {"escEnterBar", 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(49), lit("<     > "), label(6), lit("  ")},
         {{kEsc, 4}, {kEnter, 66}}},
        {"meterScreenBar", 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(13), lit("<     > "), label(10), blanks(13),
          lit("<F5> "), label(14), lit("  ")},
         {{kEsc, 4}, {kEnter, 30}, {"F5", 61}}},
        {"pickerBar", 25, 1, 14, 2, 15,
         {lit("  <   > "), label(7), blanks(7), lit("<     > "), label(7), blanks(7), lit("< > "),
          label(4), lit(" "), name(), blanks(6), lit("< > "), label(4), lit(" "), name(), lit("  ")},
         {{kEsc, 4}, {kEnter, 24}, {kUp, 46}, {kDown, 66}}},
        {"hitPagedBar", 24, 2, 14, 0, 15,
         {lit(" <   > "), label(7), blanks(19), lit("< > "), label(8), blanks(19), lit("< > "),
          label(8), lit(" ")},
         {{kEsc, 4}, {kRight, 36}, {kLeft, 67}}},
        {"orderBrowserBar", 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(6), lit("<     > "), label(12), blanks(8), lit("< > "),
          label(8), blanks(6), lit("< > "), label(7), lit("  ")},
         {{kEsc, 4}, {kEnter, 23}, {kDown, 51}, {kUp, 69}}},
        {"listBar", 25, 1, 12, 2, 10,
         {lit(" <   >"), label(7), lit("  <     >"), label(7), lit("  < >"), label(3), lit("   < >"),
          label(5), lit("   <    >"), label(7), lit("  <    >"), label(7), lit(" ")},
         {{kEsc, 3}, {kEnter, 17}, {kUp, 33}, {kDown, 42}, {"PgUp", 53}, {"PgDn", 68}}},
        {"tableBrowserBar", 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(6), lit("<     > "), label(12), blanks(7), lit("< > "),
          label(9), blanks(5), lit("< > "), label(8), lit("  ")},
         {{kEsc, 4}, {kEnter, 23}, {kDown, 50}, {kUp, 68}}},
        {"summaryBarYF", 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(19), lit("< > ("), label(2), lit(")"), name(), blanks(17),
          lit("<"), label(2), lit("> ("), label(2), lit(") "), label(4), lit("  ")},
         {{kEsc, 4}, {kKeyY, 36}, {kKeyF, 66}}},
        {"summaryBarYL", 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(19), lit("<"), label(1), lit("> ("), label(2), lit(")"),
          name(), blanks(18), lit("<"), label(1), lit("> ("), label(2), lit(")"), label(5), lit("  ")},
         {{kEsc, 4}, {kKeyY, 36}, {kKeyL, 67}}},
        {"summaryBarFL", 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(19), lit("<"), label(2), lit("> ("), label(2), lit(") "),
          label(4), blanks(17), lit("<"), label(1), lit("> ("), label(2), lit(")"), label(5),
          lit("  ")},
         {{kEsc, 4}, {kKeyF, 36}, {kKeyL, 67}}},
        {"summaryBarYFL", 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(8), lit("<"), label(1), lit("> ("), label(2), lit(")"),
          name(), blanks(8), lit("<"), label(2), lit("> ("), label(2), lit(") "), label(4),
          blanks(7), lit("<"), label(1), lit("> ("), label(2), lit(")"), label(5), lit("  ")},
         {{kEsc, 4}, {kKeyY, 25}, {kKeyF, 46}, {kKeyL, 67}}},
        {"escOnlyBar", 25, 1, 14, 4, 15,
         {blanks(33), lit("<   > "), label(7), blanks(34)},
         {{kEsc, 35}}},
        {"pagedReadingBar", 24, 2, 14, 0, 15,
         {lit(" <   >"), label(7), blanks(4), lit("< >"), label(8), blanks(4), lit("< >"), label(8),
          blanks(4), lit("< >"), label(4), lit(" "), name(), blanks(4), lit("< >"), label(4),
          lit(" "), name(), lit(" ")},
         {{kEsc, 4}, {kRight, 20}, {kLeft, 35}, {kUp, 50}, {kDown, 67}}},
    };
}
// clang-format on

}  // namespace

const std::vector<HelpBar>& helpBars() {
    static const std::vector<HelpBar> bars = makeBars();
    return bars;
}

const HelpBar& helpBar(std::string_view name) {
    for (const HelpBar& bar : helpBars())
        if (bar.name == name) return bar;
    throw std::out_of_range("no help bar " + std::string(name));
}

Text barTemplate(const HelpBar& bar, const Text& typeName) {
    const auto& labels = letterTexts(std::string(bar.name) + ".labels");
    std::size_t next = 0;
    Text out;
    for (const BarPiece& piece : bar.pieces) {
        switch (piece.kind) {
            case PieceKind::literal:
                out += piece.text;
                break;
            case PieceKind::blanks:
                out.append(std::size_t(piece.length), ' ');
                break;
            case PieceKind::typeName:
                out += typeName;
                break;
            case PieceKind::label:
                if (next >= labels.size())
                    throw std::out_of_range(std::string(bar.name) + ": too few labels");
                out += labels[next++];
                break;
        }
    }
    return out;
}

void drawHelpBar(Console& c, const HelpBar& bar, const Text& typeName) {
    c.setColours(bar.foreground, bar.background);
    c.moveCursor(bar.row, bar.column);
    c.writeText(barTemplate(bar, typeName));
    c.setColours(bar.keyForeground);
    for (std::size_t k = 0; k < bar.keys.size(); ++k) {
        bool last = k + 1 == bar.keys.size();
        c.moveCursor(bar.row, bar.keys[k].column, last ? std::optional<int>(0) : std::nullopt);
        c.writeText(bar.keys[k].name);
    }
}

void resultListBar(Console& c, const Text& t) { drawHelpBar(c, helpBar("resultListBar"), t); }
void readingBar(Console& c, const Text& t) { drawHelpBar(c, helpBar("readingBar"), t); }
void escEnterBar(Console& c) { drawHelpBar(c, helpBar("escEnterBar")); }
void meterScreenBar(Console& c) { drawHelpBar(c, helpBar("meterScreenBar")); }
void pickerBar(Console& c, const Text& t) { drawHelpBar(c, helpBar("pickerBar"), t); }
void hitPagedBar(Console& c) { drawHelpBar(c, helpBar("hitPagedBar")); }
void orderBrowserBar(Console& c) { drawHelpBar(c, helpBar("orderBrowserBar")); }
void listBar(Console& c) { drawHelpBar(c, helpBar("listBar")); }
void tableBrowserBar(Console& c) { drawHelpBar(c, helpBar("tableBrowserBar")); }
void summaryBarYF(Console& c, const Text& t) { drawHelpBar(c, helpBar("summaryBarYF"), t); }
void summaryBarYL(Console& c, const Text& t) { drawHelpBar(c, helpBar("summaryBarYL"), t); }
void summaryBarFL(Console& c) { drawHelpBar(c, helpBar("summaryBarFL")); }
void summaryBarYFL(Console& c, const Text& t) { drawHelpBar(c, helpBar("summaryBarYFL"), t); }
void escOnlyBar(Console& c) { drawHelpBar(c, helpBar("escOnlyBar")); }
void pagedReadingBar(Console& c, const Text& t) { drawHelpBar(c, helpBar("pagedReadingBar"), t); }

}  // namespace divan
