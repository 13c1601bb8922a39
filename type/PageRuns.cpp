#include "type/PageRuns.h"

#include <algorithm>
#include <map>

#include "console/CodePage.h"
#include "resources/encoding/Letters.h"
#include "type/Runs.h"

namespace divan::type {
namespace {

// Appends a run's text as a JSON string and the column of each of its
// characters' cells as a JSON array; control characters (which the text
// never holds) are left out of both, so that the two stay in step.
void appendTextAndCells(std::string& out, const RunText& text) {
    out += ",\"text\":\"";
    std::string cells;
    for (std::size_t i = 0; i < text.text.size(); ++i) {
        const char32_t c = text.text[i];
        if (c < 0x20) continue;
        if (c == U'"' || c == U'\\') out += '\\';
        appendUtf8(out, c);
        cells += (cells.empty() ? "" : ",") + std::to_string(text.cells[i]);
    }
    out += "\",\"cells\":[" + cells + "]";
}

// The text of a run, decoded from its codes. Decoding is the costly part,
// and from one picture to the next most runs keep their codes (a moved
// highlight changes only colours), so texts are kept by their codes, the
// last few hundred.
const RunText& textOf(const Page& page, const Run& run, std::map<std::string, RunText>& texts) {
    const Cell* line = &page[std::size_t(run.row) * kColumns];
    std::string codes;
    for (int c = run.first; c <= run.last; ++c) codes += char(line[c].code);
    if (auto kept = texts.find(codes); kept != texts.end()) return kept->second;
    return texts.emplace(std::move(codes), runText(page, run)).first->second;
}

// A row's whole runs as a JSON array.
std::string rowJson(const Page& page, const std::vector<Run>& runs,
                    std::map<std::string, RunText>& texts) {
    std::string out = "[";
    for (const Run& run : runs) {
        const RunText& text = textOf(page, run, texts);
        if (text.text.empty()) continue;
        if (out.size() > 1) out += ',';
        out += "{\"row\":" + std::to_string(run.row) + ",\"first\":" + std::to_string(run.first) +
               ",\"last\":" + std::to_string(run.last) +
               ",\"justified\":" + (run.justified ? "true" : "false") +
               (run.centred ? ",\"centred\":true" : "");
        appendTextAndCells(out, text);
        out += "}";
    }
    return out + "]";
}

}  // namespace

std::string PageRuns::change(const Console& console) {
    int face = console.typeface();
    if (face == Console::kTypefaceDefault) face = 1;
    int alefTop = -1, alefBottom = -1;
    for (int line = 0; line < kGlyphBytes; ++line)
        if (console.glyphs()[std::size_t(letters::kAlef) * kGlyphBytes + std::size_t(line)] != 0) {
            if (alefTop < 0) alefTop = line;
            alefBottom = line;
        }
    const std::string head = "{\"face\":" + std::to_string(face) + ",\"alef\":[" +
                             std::to_string(alefTop) + "," + std::to_string(alefBottom) + "]";
    const bool cellsMode = face == Console::kGlyphCells;
    const Page& page = console.page(console.shownPage());
    // Every row again when the face or the alef changed.
    const bool all = head != head_;
    std::array<std::vector<Run>, kRows> runs;
    if (!cellsMode)
        for (const Run& run : findRuns(page))
            if (run.whole) runs[std::size_t(run.row)].push_back(run);
    // The kept texts are a bounded store: past its bound it starts again,
    // refilled by the rows that change.
    if (texts_.size() > kKeptTexts) texts_.clear();
    std::string rows;
    for (int row = 0; row < kRows; ++row) {
        const auto r = std::size_t(row);
        const Cell* line = &page[r * kColumns];
        bool sameCodes = true;
        for (int c = 0; c < kColumns && sameCodes; ++c) sameCodes = line[c].code == codes_[r][c];
        if (!all && sameCodes && runs[r] == runs_[r]) continue;
        std::string json = rowJson(page, runs[r], texts_);
        for (int c = 0; c < kColumns; ++c) codes_[r][c] = line[c].code;
        runs_[r] = std::move(runs[r]);
        if (!all && json == rows_[r]) continue;
        rows += (rows.empty() ? "[" : ",[") + std::to_string(row) + "," + json + "]";
        rows_[r] = std::move(json);
    }
    head_ = head;
    if (rows.empty() && !all) return "";
    return head + ",\"rows\":[" + rows + "]}";
}

std::string pageRunsChange(const Console& console) {
    static PageRuns runs;
    return runs.change(console);
}

}  // namespace divan::type
