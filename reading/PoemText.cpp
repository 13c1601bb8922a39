#include "reading/PoemText.h"

#include "console/Rounding.h"
#include "resources/Encoder.h"

namespace divan {

std::string poemUnicode(DataFiles& files, int poemNo) {
    const PoemIndexRecord index = files.readPoemIndex(poemNo);
    const int first = nearest(index.firstRecord);
    const int lines = nearest(index.lineCount);
    std::string out;
    for (int q = 0; q < lines; ++q) {
        std::string line = decodeText(files.readLineRecord(first + q));
        // The record's alignment blanks are no part of the line; a blank
        // record (the empty partner of a lone centred line) is no line.
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        out += line.substr(start, line.find_last_not_of(' ') + 1 - start);
        out += '\n';
    }
    return out;
}

}  // namespace divan
