#include "screen/HelpBars.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "resources/Resources.h"

namespace divan {
namespace {

constexpr BarPiece lit(std::string_view text) { return {PieceKind::literal, text, 0}; }
constexpr BarPiece blanks(int n) { return {PieceKind::blanks, {}, n}; }
constexpr BarPiece label(int n) { return {PieceKind::label, {}, n}; }
constexpr BarPiece name() { return {PieceKind::typeName, {}, 5}; }
constexpr BarPiece at(int column) { return {PieceKind::column, {}, column}; }
constexpr BarPiece labelAt(int index, int n) { return {PieceKind::label, {}, n, index}; }

const Text kEsc = "Esc";
const Text kEnter = "Enter";
const Text kUp(1, char(24));
const Text kDown(1, char(25));
const Text kRight(1, char(26));
const Text kLeft(1, char(27));
const Text kIns = "Ins";
// The letter keys of the summary bars, by the display codes of their letters.
const Text kKeyY(1, char(230));
const Text kKeyF{char(144), char(146)};
const Text kKeyL(1, char(242));

// One bar per entry: name, row, column, template colours, key colour,
// template pieces, keys.
// clang-format off
std::vector<HelpBar> makeBars() {
    return {
        {Bar::resultList, "resultListBar", texts::resultListBar::labels, 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(6), lit("<     > "), name(), lit(" "), label(6), blanks(6),
          lit("< > "), label(8), blanks(7), lit("< > "), label(8), lit("  ")},
         {{kEsc, 4}, {kEnter, 23}, {kDown, 49}, {kUp, 68}}},
        {Bar::reading, "readingBar", texts::readingBar::labels, 24, 2, 14, 0, 15,
         {lit(" <   > "), label(7), blanks(3), lit("<   > "), labelAt(3, 5), blanks(3), lit("< > "),
          labelAt(1, 4), lit(" "), name(), blanks(18), lit("< > "), labelAt(2, 4), lit(" "), name(),
          lit(" ")},
         {{kEsc, 4}, {kIns, 20}, {kUp, 34}, {kDown, 66}}},
        {Bar::escEnter, "escEnterBar", texts::escEnterBar::labels, 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(49), lit("<     > "), label(6), lit("  ")},
         {{kEsc, 4}, {kEnter, 66}}},
        {Bar::meterScreen, "meterScreenBar", texts::meterScreenBar::labels, 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(13), lit("<     > "), label(10), blanks(13),
          lit("<F5> "), label(14), lit("  ")},
         {{kEsc, 4}, {kEnter, 30}, {"F5", 61}}},
        {Bar::picker, "pickerBar", texts::pickerBar::labels, 25, 1, 14, 2, 15,
         {lit("  <   > "), label(7), blanks(7), lit("<     > "), label(7), blanks(7), lit("< > "),
          label(4), lit(" "), name(), blanks(6), lit("< > "), label(4), lit(" "), name(), lit("  ")},
         {{kEsc, 4}, {kEnter, 24}, {kUp, 46}, {kDown, 66}}},
        {Bar::hitPaged, "hitPagedBar", texts::hitPagedBar::labels, 24, 2, 14, 0, 15,
         {lit(" <   > "), label(7), blanks(19), lit("< > "), label(8), blanks(19), lit("< > "),
          label(8), lit(" ")},
         {{kEsc, 4}, {kRight, 36}, {kLeft, 67}}},
        {Bar::orderBrowser, "orderBrowserBar", texts::orderBrowserBar::labels, 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(6), lit("<     > "), label(12), blanks(8), lit("< > "),
          label(8), blanks(6), lit("< > "), label(7), lit("  ")},
         {{kEsc, 4}, {kEnter, 23}, {kDown, 51}, {kUp, 69}}},
        {Bar::list, "listBar", texts::listBar::labels, 25, 1, 12, 2, 10,
         {lit(" <   >"), label(7), lit("  <     >"), label(7), lit("  < >"), label(3), lit("   < >"),
          label(5), lit("   <    >"), label(7), lit("  <    >"), label(7), lit(" ")},
         {{kEsc, 3}, {kEnter, 17}, {kUp, 33}, {kDown, 42}, {"PgUp", 53}, {"PgDn", 68}}},
        {Bar::tableBrowser, "tableBrowserBar", texts::tableBrowserBar::labels, 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(6), lit("<     > "), label(12), blanks(7), lit("< > "),
          label(9), blanks(5), lit("< > "), label(8), lit("  ")},
         {{kEsc, 4}, {kEnter, 23}, {kDown, 50}, {kUp, 68}}},
        {Bar::summaryYF, "summaryBarYF", texts::summaryBarYF::labels, 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(19), lit("< > ("), label(2), lit(")"), name(), blanks(17),
          lit("<"), label(2), lit("> ("), label(2), lit(") "), label(4), lit("  ")},
         {{kEsc, 4}, {kKeyY, 36}, {kKeyF, 66}}},
        {Bar::summaryYL, "summaryBarYL", texts::summaryBarYL::labels, 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(19), lit("<"), label(1), lit("> ("), label(2), lit(")"),
          name(), blanks(18), lit("<"), label(1), lit("> ("), label(2), lit(")"), label(5), lit("  ")},
         {{kEsc, 4}, {kKeyY, 36}, {kKeyL, 67}}},
        {Bar::summaryFL, "summaryBarFL", texts::summaryBarFL::labels, 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(19), lit("<"), label(2), lit("> ("), label(2), lit(") "),
          label(4), blanks(17), lit("<"), label(1), lit("> ("), label(2), lit(")"), label(5),
          lit("  ")},
         {{kEsc, 4}, {kKeyF, 36}, {kKeyL, 67}}},
        {Bar::summaryYFL, "summaryBarYFL", texts::summaryBarYFL::labels, 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(8), lit("<"), label(1), lit("> ("), label(2), lit(")"),
          name(), blanks(8), lit("<"), label(2), lit("> ("), label(2), lit(") "), label(4),
          blanks(7), lit("<"), label(1), lit("> ("), label(2), lit(")"), label(5), lit("  ")},
         {{kEsc, 4}, {kKeyY, 25}, {kKeyF, 46}, {kKeyL, 67}}},
        {Bar::escOnly, "escOnlyBar", texts::escOnlyBar::labels, 25, 1, 14, 4, 15,
         {blanks(33), lit("<   > "), label(7), blanks(34)},
         {{kEsc, 35}}},
        {Bar::pagedReading, "pagedReadingBar", texts::pagedReadingBar::labels, 24, 2, 14, 0, 15,
         {lit(" <   >"), label(7), blanks(1), lit("< >"), label(8), blanks(1), lit("< >"), label(8),
          blanks(1), lit("< >"), label(4), lit(" "), name(), blanks(1), lit("< >"), label(4),
          lit(" "), name(), blanks(1), lit("<   >"), label(5), blanks(2)},
         {{kEsc, 4}, {kRight, 17}, {kLeft, 29}, {kUp, 41}, {kDown, 55}, {kIns, 69}}},
        {Bar::meterTablesFirst, "meterTablesFirstBar", texts::showMeterTables::barLabels, 25, 1, 15, 4, 15,
         {at(3), lit("<   >"), at(9), labelAt(0, 7), at(67), lit("<  >"), at(72), labelAt(4, 7), at(81)},
         {{kEsc, 4}, {"F5", 68}}},
        {Bar::meterTables, "meterTablesBar", texts::showMeterTables::barLabels, 25, 1, 15, 4, 15,
         {at(3), lit("<   >"), at(9), label(7), at(20), lit("< >"), at(24), label(7), at(33), lit("< >"),
          at(37), label(9), at(52), lit("<  >"), at(57), label(7), at(67), lit("<  >"), at(72), label(7),
          at(81)},
         {{kEsc, 4}, {kUp, 21}, {kDown, 34}, {"F6", 53}, {"F5", 68}}},
        {Bar::tableText, "tableTextBar", texts::showMtdText::barLabels, 25, 1, 15, 4, 15,
         {at(3), lit("<   >"), at(9), label(7), at(38), lit("< >"), at(42), label(3), at(70), lit("< >"),
          at(74), label(5), at(81)},
         {{kEsc, 4}, {kUp, 39}, {kDown, 71}}},
        {Bar::infoFirst, "infoFirstBar", texts::showInfoPages::barLabels, 25, 1, 15, 4, 15,
         {at(3), lit("<   >"), at(9), labelAt(0, 7), at(65), lit("< >"), at(69), labelAt(1, 7), at(81)},
         {{kEsc, 4}, {kDown, 66}}},
        {Bar::infoMiddle, "infoMiddleBar", texts::showInfoPages::barLabels, 25, 1, 15, 4, 15,
         {at(3), lit("<   >"), at(9), label(7), at(33), lit("< >"), at(37), label(7), at(66), lit("< >"),
          at(70), label(7), at(81)},
         {{kEsc, 4}, {kDown, 34}, {kUp, 67}}},
        {Bar::infoLast, "infoLastBar", texts::showInfoPages::barLabels, 25, 1, 15, 4, 15,
         {at(3), lit("<   >"), at(9), labelAt(0, 7), at(65), lit("< >"), at(69), labelAt(2, 7), at(81)},
         {{kEsc, 4}, {kUp, 66}}},
        {Bar::infoAlone, "infoAloneBar", texts::showInfoPages::barLabels, 25, 1, 15, 4, 15,
         {at(3), lit("<   >"), at(9), labelAt(0, 7), at(81)},
         {{kEsc, 4}}},
        // The font menu's bar: the typesetting chosen beside the font set.
        {Bar::fontBook, "fontBookBar", texts::fontMenuBar::labels, 25, 1, 12, 2, 10,
         {at(3), lit("<   >"), at(9), labelAt(0, 7), at(44), labelAt(2, 5), at(50), labelAt(1, 9),
          at(60), lit("< >"), at(64), lit("< >"), at(81)},
         {{kEsc, 4}, {kLeft, 61}, {kRight, 65}}},
        {Bar::fontClassic, "fontClassicBar", texts::fontMenuBar::labels, 25, 1, 12, 2, 10,
         {at(3), lit("<   >"), at(9), labelAt(0, 7), at(43), labelAt(3, 6), at(50), labelAt(1, 9),
          at(60), lit("< >"), at(64), lit("< >"), at(81)},
         {{kEsc, 4}, {kLeft, 61}, {kRight, 65}}},
        {Bar::library, "libraryBar", texts::libraryBar::labels, 25, 1, 12, 2, 10,
         {lit("  <   > "), label(7), blanks(4), lit("<     > "), label(5), blanks(4), lit("< > < >"),
          blanks(4), lit("<  > "), label(7), blanks(4), lit("<  > "), label(12)},
         {{kEsc, 4}, {kEnter, 21}, {kUp, 38}, {kDown, 42}, {"F3", 49}, {"F4", 65}}},
    };
}
// clang-format on

// The key text a bar's key name stands for.
Text keyText(const Text& name) {
    const std::pair<Text, Text> named[] = {
        {kEsc, keys::esc},   {kEnter, keys::enter}, {kUp, keys::up},
        {kDown, keys::down}, {kRight, keys::right}, {kLeft, keys::left},
        {kKeyY, "Y"},        {kKeyF, "F"},          {kKeyL, "L"}};
    for (const auto& [shown, key] : named)
        if (shown == name) return key;
    if (name == kIns) return keys::ins;
    if (name == "F3") return keys::function(3);
    if (name == "F4") return keys::function(4);
    if (name == "F5") return keys::f5;
    if (name == "F6") return keys::f6;
    if (name == "PgUp") return keys::pgUp;
    if (name == "PgDn") return keys::pgDn;
    throw std::logic_error("a help bar names the unknown key " + name);
}

std::vector<HelpBar> withKeyTexts(std::vector<HelpBar> bars) {
    for (HelpBar& bar : bars)
        for (BarKey& key : bar.keys) key.key = keyText(key.name);
    return bars;
}

}  // namespace

const std::vector<HelpBar>& helpBars() {
    static const std::vector<HelpBar> bars = withKeyTexts(makeBars());
    return bars;
}

const HelpBar& helpBar(Bar id) {
    const HelpBar& bar = helpBars().at(std::size_t(id));
    if (bar.id != id) throw std::logic_error("help bar table out of order");
    return bar;
}

const HelpBar& helpBar(std::string_view name) {
    for (const HelpBar& bar : helpBars())
        if (bar.name == name) return bar;
    throw std::out_of_range("no help bar " + std::string(name));
}

Text barTemplate(const HelpBar& bar, const Text& typeName) {
    const LetterTexts labels = letterTexts(bar.labels);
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
            case PieceKind::column:
                out.append(std::size_t(std::max(0, piece.length - bar.column - int(out.size()))),
                           ' ');
                break;
            case PieceKind::typeName:
                out += typeName;
                break;
            case PieceKind::label: {
                const std::size_t i = piece.index >= 0 ? std::size_t(piece.index) : next++;
                if (i >= labels.size())
                    throw std::out_of_range(std::string(bar.name) + ": too few labels");
                out += labels[i];
                break;
            }
        }
    }
    return out;
}

void drawHelpBar(Console& c, const HelpBar& bar, const Text& typeName) {
    c.setColours(bar.foreground, bar.background);
    // A bar without keys hides the cursor as it writes its template.
    c.moveCursor(bar.row, bar.column, bar.keys.empty() ? std::optional<int>(0) : std::nullopt);
    c.writeText(barTemplate(bar, typeName));
    c.setColours(bar.keyForeground);
    for (std::size_t k = 0; k < bar.keys.size(); ++k) {
        bool last = k + 1 == bar.keys.size();
        c.moveCursor(bar.row, bar.keys[k].column, last ? std::optional<int>(0) : std::nullopt);
        c.writeText(bar.keys[k].name);
    }
}

void drawHelpBar(Console& c, Bar bar, const Text& typeName) {
    drawHelpBar(c, helpBar(bar), typeName);
}

}  // namespace divan
