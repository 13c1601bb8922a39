#include "reading/PoemText.h"

#include <algorithm>

#include "data/FileRead.h"
#include "resources/Encoder.h"

namespace divan {
namespace {

// At most what a collection's text file can sensibly hold; it is mapped,
// not read, so only the pages of the poem's lines are touched.
constexpr std::size_t kTextLimit = std::size_t(1) << 30;

// Lines `first` to `first + count - 1` (from 1) of the text, fewer when it
// ends before.
std::vector<std::string> linesOf(std::string_view text, int first, int count) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (int n = 1; n < first + count && at < text.size(); ++n) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (n >= first) out.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// The source's own text of a line, when it is that of the record's cells:
// it encodes to them and holds no control character.
bool isTextOf(std::string_view utf8, const Text& cells) {
    if (std::any_of(utf8.begin(), utf8.end(),
                    [](char c) { return (unsigned char)c < 32 || c == 127; }))
        return false;
    try {
        return encodeText(utf8) == cells;
    } catch (const std::exception&) {
        return false;  // not UTF-8, or a character without a code
    }
}

// The poem's lines as the source wrote them, from a described collection's
// text file; none when there is no such file or it cannot be read.
std::vector<std::string> storedLines(const DataFiles& files, int first, int count) {
    if (!files.description().described) return {};
    try {
        const FileBytes text =
            CollectionFile(files.directory(), kVerseTextFile).mapWhole(kTextLimit);
        return linesOf(text.view(), first, count);
    } catch (const DataError&) {
        return {};  // the cells are decoded
    }
}

}  // namespace

std::string poemUnicode(DataFiles& files, int poemNo) {
    const PoemIndexRecord index = files.readPoemIndex(poemNo);
    const int first = index.firstRecord;
    const int lines = index.lineCount;
    std::string out;
    // A poem of a form whose page shows titles begins with its title.
    const Description& d = files.description();
    const Text& title = d.titleOf(poemNo);
    if (d.forms[std::size_t(d.formOf(poemNo))].titled && !title.empty())
        out += decodeText(title, {.poemText = true}) + "\n\n";
    // A described collection keeps its lines' own text beside the cells.
    const std::vector<std::string> stored = storedLines(files, first, lines);
    for (int q = 0; q < lines; ++q) {
        // The record's alignment blanks are no part of the line; a blank
        // record (the empty partner of a lone centred line) is no line.
        const Text& record = files.readLineRecord(first + q);
        const std::size_t start = record.find_first_not_of(' ');
        if (start == Text::npos) continue;
        const Text cells = record.substr(start, record.find_last_not_of(' ') + 1 - start);
        if (std::size_t(q) < stored.size() && isTextOf(stored[std::size_t(q)], cells))
            out += stored[std::size_t(q)];
        else
            out += decodeText(cells, {.poemText = true});
        out += '\n';
    }
    return out;
}

}  // namespace divan
