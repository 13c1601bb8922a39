#include "type/PageRuns.h"

#include <cstdio>
#include <map>

#include "console/CodePage.h"
#include "console/Raster.h"
#include "resources/encoding/Letters.h"
#include "type/Runs.h"

namespace divan::type {
namespace {

std::string colour(std::uint32_t rgb) {
    char out[8];
    std::snprintf(out, sizeof out, "#%06x", unsigned(rgb & 0xFFFFFF));
    return out;
}

void appendJsonString(std::string& out, const std::u32string& text) {
    out += '"';
    for (char32_t c : text) {
        if (c == U'"' || c == U'\\') out += '\\';
        if (c < 0x20) continue;
        appendUtf8(out, c);
    }
    out += '"';
}

// The text of a run, decoded from its codes. Decoding is the costly part,
// and from one picture to the next most runs keep their codes (a moved
// highlight changes only colours), so the texts of the last page's runs are
// kept by their codes. The page's front end is one thread.
const RunText& textOf(const Page& page, const Run& run, const std::map<std::string, RunText>& last,
                      std::map<std::string, RunText>& now) {
    const Cell* line = &page[std::size_t(run.row) * kColumns];
    std::string codes;
    for (int c = run.first; c <= run.last; ++c) codes += char(line[c].code);
    if (auto kept = now.find(codes); kept != now.end()) return kept->second;
    auto kept = last.find(codes);
    return now.emplace(std::move(codes), kept != last.end() ? kept->second : runText(page, run))
        .first->second;
}

}  // namespace

std::string pageRunsJson(const Console& console) {
    static std::map<std::string, RunText> lastTexts;
    std::map<std::string, RunText> texts;
    int face = console.typeface();
    if (face == Console::kTypefaceDefault) face = 1;
    int alefTop = -1, alefBottom = -1;
    for (int line = 0; line < kGlyphBytes; ++line)
        if (console.glyphs()[std::size_t(letters::kAlef) * kGlyphBytes + std::size_t(line)] != 0) {
            if (alefTop < 0) alefTop = line;
            alefBottom = line;
        }
    std::string out = "{\"face\":" + std::to_string(face) + ",\"alef\":[" +
                      std::to_string(alefTop) + "," + std::to_string(alefBottom) + "],\"runs\":[";
    if (face == Console::kGlyphCells) return out + "]}";
    const Page& page = console.page(console.shownPage());
    const Palette& palette = console.palette();
    bool firstRun = true;
    for (const Run& run : findRuns(page)) {
        if (!run.whole) continue;
        const RunText& text = textOf(page, run, lastTexts, texts);
        if (text.text.empty()) continue;
        const Cell* line = &page[std::size_t(run.row) * kColumns];
        out += firstRun ? "" : ",";
        firstRun = false;
        out += "{\"row\":" + std::to_string(run.row) + ",\"first\":" + std::to_string(run.first) +
               ",\"last\":" + std::to_string(run.last) +
               ",\"justified\":" + (run.justified ? "true" : "false") +
               (run.centred ? ",\"centred\":true" : "") + ",\"bg\":\"" +
               colour(egaRgb(palette[line[run.first].bg & 7])) + "\",\"parts\":[";
        // Parts of one colour, in logical order.
        std::size_t i = 0;
        while (i < text.text.size()) {
            const Cell& cell = line[run.first + text.cells[i]];
            std::u32string part;
            std::size_t j = i;
            while (j < text.text.size() && line[run.first + text.cells[j]].fg == cell.fg)
                part += text.text[j++];
            out += i == 0 ? "" : ",";
            out += "{\"fg\":\"" + colour(egaRgb(palette[cell.fg & 15])) +
                   "\",\"blink\":" + ((cell.fg & 16) ? "true" : "false") + ",\"text\":";
            appendJsonString(out, part);
            out += "}";
            i = j;
        }
        out += "]}";
    }
    lastTexts = std::move(texts);
    return out + "]}";
}

}  // namespace divan::type
