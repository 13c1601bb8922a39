#include "reading/PoemText.h"

#include "console/Rounding.h"
#include "resources/Encoder.h"

namespace divan {

std::string poemUnicode(DataFiles& files, int poemNo) {
    const PoemIndexRecord index = files.readPoemIndex(poemNo);
    const int first = nearest(index.firstRecord);
    const int lines = nearest(index.lineCount);
    std::string out;
    // A poem of a form whose page shows titles begins with its title.
    const Description& d = files.description();
    const Text& title = d.titleOf(poemNo);
    if (d.forms[std::size_t(d.formOf(poemNo))].titled && !title.empty())
        out += decodeText(title, {.poemText = true}) + "\n\n";
    for (int q = 0; q < lines; ++q) {
        // The record's alignment blanks are no part of the line; a blank
        // record (the empty partner of a lone centred line) is no line.
        const Text& record = files.readLineRecord(first + q);
        const std::size_t start = record.find_first_not_of(' ');
        if (start == Text::npos) continue;
        const Text cells = record.substr(start, record.find_last_not_of(' ') + 1 - start);
        out += decodeText(cells, {.poemText = true});
        out += '\n';
    }
    return out;
}

}  // namespace divan
