// Every imported line of the fixture poet, printed as Ctrl+C copies it,
// against the fixture's own text: one blank between words, the blank before
// an opening guillemet, the non-joiner where the stored cells keep it, no
// blank before the signs that the text has none before.
#include <gtest/gtest.h>

#include <sstream>

#include "console/CodePage.h"
#include "data/DataFiles.h"
#include "reading/PoemText.h"
#include "resources/encoding/Fold.h"
#include "resources/encoding/Letters.h"
#include "tests/tools/import/ImportFixture.h"
#include "tools/import/Import.h"
#include "tools/import/Write.h"

namespace divan::import {
namespace {

using namespace divan::import::testing;

bool joinsNextLetter(char32_t c) {
    return letters::joinsNext[letters::keyCodeOf(fold::fold(c))] == 1;
}

// The line as the copy gives it: the code page's letter folds; a non-joiner
// before a blank stays, one after tah or zah stays (the next letter shows the
// break), one after a letter that does not join is nothing, and one after a
// final shape is the word end the cells keep: a blank.
std::string copied(const std::string& line) {
    const std::vector<char32_t> text = fold::decodeUtf8(line);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c != fold::kZwnj) {
            appendUtf8(out, fold::fold(c) ? fold::fold(c) : c);
            continue;
        }
        const char32_t before = i > 0 ? text[i - 1] : U' ';
        if (i + 1 < text.size() && text[i + 1] == U' ')
            appendUtf8(out, c);
        else if (before == U'\u0637' || before == U'\u0638')
            appendUtf8(out, c);
        else if (joinsNextLetter(before))
            out += ' ';
    }
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each imported poem's printed lines, its title left out.
std::vector<std::string> printedLines(DataFiles& files, const Divan& divan, int form,
                                      std::size_t i) {
    const Description& d = files.description();
    const ImportedPoem& poem = divan.forms[form][i];
    std::vector<std::string> printed =
        linesOf(poemUnicode(files, d.forms[std::size_t(form)].firstPoem + int(i)));
    if (d.forms[std::size_t(form)].titled && !poem.title.empty()) {
        EXPECT_GE(printed.size(), 2u) << poem.file;
        EXPECT_EQ(printed.at(0), copied(poem.title)) << poem.file;
        EXPECT_EQ(printed.at(1), "") << poem.file;
        printed.erase(printed.begin(), printed.begin() + 2);
    }
    return printed;
}

// With the collection's own text beside its cells the copy is the fixture's
// text as the importer keeps it (the documented folds only); without it the
// cells are decoded by the rules above; a line of that text which is not
// the text of its cells (edited, or with a control character) is decoded.
TEST(ImportedText, EveryLinePrintsAsTheFixturesOwnText) {
    ScratchFolder scratch;
    ImportOptions o;
    o.poetDir = fixturePoet();
    applyFormOption(o.forms, o.chosen, "2=ghaside,mosammat/tarjiband");
    const Divan divan = readDivan(o);
    const fs::path folder = scratch / "divan";
    writeCollection(divan, folder, {});
    const fs::path textFile = folder / kVerseTextFile;
    const std::string text = readText(textFile);
    // The first line of the collection edited, the second given a control code.
    const std::size_t firstEnd = text.find('\n'), secondEnd = text.find('\n', firstEnd + 1);
    const std::string damaged = "x" + text.substr(0, secondEnd) + "\t" + text.substr(secondEnd);
    for (const char* kind : {"own text", "decoded", "damaged"}) {
        const std::string k = kind;
        if (k == "decoded") fs::remove(textFile);
        if (k == "damaged") writeText(textFile, damaged);
        DataFiles files(folder);
        int compared = 0, record = 0;
        for (int form = 1; form <= kForms; ++form)
            for (std::size_t i = 0; i < divan.forms[form].size(); ++i) {
                const ImportedPoem& poem = divan.forms[form][i];
                const std::vector<std::string> printed = printedLines(files, divan, form, i);
                std::vector<std::string> wanted;
                for (const std::string& line : poem.lines) {
                    ++record;
                    const bool own = k == "own text" || (k == "damaged" && record > 2);
                    if (!line.empty()) wanted.push_back(own ? line : copied(line));
                }
                ASSERT_EQ(printed.size(), wanted.size()) << poem.file;
                for (std::size_t q = 0; q < wanted.size(); ++q, ++compared)
                    EXPECT_EQ(printed[q], wanted[q])
                        << kind << ": " << poem.file << ", line " << q + 1;
            }
        EXPECT_GT(compared, 80) << kind;
    }
}

// The cases the copy must keep, each in a line of the fixture.
TEST(ImportedText, TheFixtureHoldsEveryCase) {
    ImportOptions o;
    o.poetDir = fixturePoet();
    const Divan divan = readDivan(o);
    std::string all;
    for (int form = 1; form <= kForms; ++form)
        for (const ImportedPoem& p : divan.forms[form])
            for (const std::string& line : p.lines) all += line + "\n";
    for (const char* part :
         {"قصه\u200C ز", "شوق «باغ»", "نفس؟", "گفت: ", "رها!", "خط\u200Cها", "است؟"})
        EXPECT_NE(all.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace divan::import
