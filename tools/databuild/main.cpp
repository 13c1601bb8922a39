// Compiles a collection source into the four data files and checks them as
// the reader will at start-up.
//   divan_databuild SOURCE.txt OUTDIR [ABOUT.txt]
// ABOUT.txt: the table-file text, paragraphs separated by blank lines; a
// paragraph "." is an empty line, "#" starts a comment line.
#include <fstream>
#include <iostream>

#include "Collection.h"
#include "Output.h"
#include "console/Escape.h"
#include "data/CollectionChecks.h"
#include "data/DataFiles.h"
#include "data/Tables.h"

namespace {

std::vector<std::string> readParagraphs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw divan::databuild::SourceError(path + ": cannot be read");
    std::vector<std::string> paragraphs;
    std::string line, current;
    auto flush = [&] {
        paragraphs.push_back(current == "." ? std::string() : current);
        current.clear();
    };
    bool open = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;
        if (line.find_first_not_of(' ') == std::string::npos) {
            if (open) flush();
            open = false;
            continue;
        }
        current += (current.empty() ? "" : " ") + line;
        open = true;
    }
    if (open) flush();
    return paragraphs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: divan_databuild SOURCE.txt OUTDIR [ABOUT.txt]\n";
        return 2;
    }
    try {
        auto collection = divan::databuild::readCollection(argv[1]);
        std::vector<std::string> about;
        if (argc == 4) about = readParagraphs(argv[3]);
        auto tableFile = divan::databuild::buildTableFile(collection, about);
        divan::databuild::writeDataFiles(collection, tableFile, argv[2]);
        divan::checkCollection(argv[2], divan::fillTables());
    } catch (const std::exception& e) {
        std::cerr << "divan_databuild: " << divan::escapeControlsInLines(e.what()) << "\n";
        return 1;
    }
    return 0;
}
