// The both-words branch of the word search: the scan for lines, couplets and
// poems that hold both words, and the summary that opens their lists.
//
// The hit tables keep their first kLineHitLimit (or kPoemHitLimit) entries: a
// hit beyond that is counted for the classification of its poem but not
// stored, and the count stops at the limit, so the lists show what is stored.
#include <string>
#include <vector>

#include "console/Rounding.h"
#include "resources/Resources.h"
#include "screen/HelpBars.h"
#include "screen/KeyLoop.h"
#include "screen/Painters.h"
#include "search/Hits.h"
#include "search/Search.h"
#include "search/WordSearch.h"

namespace divan {
namespace {

void scan(System& s) {
    SharedState& st = s.state;
    const PoemType& form = s.tables.poemTypes[st.list.currentType];
    s.files.dropBlocks();  // every search reads the records afresh
    for (int n = form.firstPoem; n < form.firstPoem + form.poemCount; ++n) {
        bool seenFirst = false, seenSecond = false, seenTogether = false;
        progressStep(s, n);
        PoemIndexRecord index = s.files.readPoemIndex(n);
        const int f = nearest(index.firstRecord), lines = nearest(index.lineCount);
        for (int k = 0; k < lines; ++k) {
            const Text line = s.files.readLineRecord(f + k);
            const int p1 = wordPosition(line, st.search.firstWord);
            const int p2 = wordPosition(line, st.search.secondWord);
            seenFirst = seenFirst || p1 > 0;
            seenSecond = seenSecond || p2 > 0;
            if (p1 > 0 && p2 > 0) {
                st.search.lineHits.add(n, k + 1);
                seenTogether = true;
            } else if ((p1 > 0) != (p2 > 0) && k % 2 == 0 && k + 1 < lines) {
                // A line opening a couplet: both words in its two lines joined.
                // A poem's odd last line has no partner and opens no couplet.
                const Text joined = line + s.files.readLineRecord(f + k + 1);
                if (wordPosition(joined, st.search.firstWord) > 0 && wordPosition(joined, st.search.secondWord) > 0) {
                    seenTogether = true;
                    st.search.coupletHits.add(n, k + 1);
                }
            }
        }
        if (!seenTogether && seenFirst && seenSecond) st.search.poemHits.add(n);
    }
}

// What stands between the pieces of a summary row.
enum class Insert { typeName, lines, couplets, poems };

// One row of the summary: the letter texts of `key` in screen order with an
// insert after each piece but the last.
struct SummaryRow {
    int row;
    int column;
    const char* key;
    std::vector<Insert> inserts;
};

enum class Ending { escOnly, enterOrEsc, choice };

struct SummaryCase {
    std::vector<SummaryRow> rows;
    Ending ending;
    void (*list)(System&);  // what Enter opens after askEnterOrEsc
    bool backToSummary;     // after that list: the summary again, else the dialog
    void (*bar)(Console&, const Text& typeName);  // the help bar of the choice keys
};

using I = Insert;

void barYF(Console& c, const Text& typeName) { summaryBarYF(c, typeName); }
void barYL(Console& c, const Text& typeName) { summaryBarYL(c, typeName); }
void barFL(Console& c, const Text&) { summaryBarFL(c); }
void barYFL(Console& c, const Text& typeName) { summaryBarYFL(c, typeName); }

// By L > 0, C > 0, P > 0 as the bits 4, 2, 1.
const SummaryCase& summaryCase(int key) {
    static const std::vector<SummaryCase> cases = {
        {{{19, 15, "bothWordsSearch.noneRow19", {I::typeName}}}, Ending::escOnly, nullptr, false, nullptr},
        {{{19, 16, "bothWordsSearch.poemsRow19", {}},
          {20, 17, "bothWordsSearch.poemsRow20", {I::typeName, I::poems}}},
         Ending::enterOrEsc, showPoemHits, true, nullptr},
        {{{19, 15, "bothWordsSearch.coupletsRow19", {}},
          {20, 19, "bothWordsSearch.coupletsRow20", {I::typeName}},
          {21, 15, "bothWordsSearch.coupletsRow21", {I::couplets}}},
         Ending::enterOrEsc, showCoupletHits, true, nullptr},
        {{{19, 15, "bothWordsSearch.coupletsPoemsRow19", {}},
          {20, 16, "bothWordsSearch.coupletsPoemsRow20", {I::couplets}},
          {21, 18, "bothWordsSearch.coupletsPoemsRow21", {I::typeName, I::poems}}},
         Ending::choice, nullptr, true, barYF},
        {{{19, 13, "bothWordsSearch.linesRow19", {I::lines}},
          {20, 19, "bothWordsSearch.linesRow20", {}},
          {21, 20, "bothWordsSearch.linesRow21", {I::typeName}}},
         Ending::enterOrEsc, showLineHits, false, nullptr},
        {{{19, 13, "bothWordsSearch.linesPoemsRow19", {I::lines}},
          {20, 11, "bothWordsSearch.linesPoemsRow20", {I::typeName, I::poems}},
          {21, 13, "bothWordsSearch.linesPoemsRow21", {}}},
         Ending::choice, nullptr, true, barYL},
        {{{19, 13, "bothWordsSearch.linesCoupletsRow19", {I::lines}},
          {20, 13, "bothWordsSearch.linesCoupletsRow20", {I::couplets}},
          {21, 20, "bothWordsSearch.linesCoupletsRow21", {I::typeName}}},
         Ending::choice, nullptr, true, barFL},
        {{{19, 13, "bothWordsSearch.linesCoupletsPoemsRow19", {I::lines}},
          {20, 14, "bothWordsSearch.linesCoupletsPoemsRow20", {I::couplets}},
          {21, 12, "bothWordsSearch.linesCoupletsPoemsRow21", {I::typeName, I::poems}}},
         Ending::choice, nullptr, true, barYFL},
    };
    return cases[std::size_t(key)];
}

void writeSummaryRow(System& s, const SummaryRow& r) {
    Console& c = s.console;
    const SharedState& st = s.state;
    const std::vector<Text>& pieces = letterTexts(r.key);
    c.moveCursor(r.row, r.column);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        c.writeText(pieces[i]);
        if (i >= r.inserts.size()) continue;
        switch (r.inserts[i]) {
            case Insert::typeName: c.writeText(s.tables.poemTypes[st.list.currentType].typeName); break;
            case Insert::lines: c.writeNumber(st.search.lineHits.count, false); break;
            case Insert::couplets: c.writeNumber(st.search.coupletHits.count, false); break;
            case Insert::poems: c.writeNumber(st.search.poemHits.count, false); break;
        }
    }
}

// Draws the summary; true when it is to be drawn again (a list returned).
bool summary(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    const Text& typeName = s.tables.poemTypes[st.list.currentType].typeName;
    const int key = (st.search.lineHits.count > 0) * 4 + (st.search.coupletHits.count > 0) * 2 + (st.search.poemHits.count > 0);
    const SummaryCase& sc = summaryCase(key);

    drawFrame(c, 4, 2);
    c.setColours(15, 4);
    c.moveCursor(11, 30);
    c.writeText(letterText("bothWordsSearch.summaryHeading"));
    const Text words = st.search.secondWord + ' ' + letterText("wordSearch.bothConnector") + ' ' + st.search.firstWord +
                       letterText("bothWordsSearch.wordsLabel");
    int column = nearest(40 - words.size() / 2.0);
    c.moveCursor(12, column < 1 ? 1 : column);
    c.writeText(words.size() > 80 ? words.substr(words.size() - 80) : words);
    c.setColours(8);
    drawBox(c, 3, 17);
    c.setColours(14, 6);
    for (const SummaryRow& r : sc.rows) writeSummaryRow(s, r);

    if (sc.ending == Ending::escOnly) {
        c.setColours(31);
        c.moveCursor(21, 33);
        c.writeText("<Esc>  " + letterText("wordSearch.escWord"));
        while (waitKey(s) != keys::esc) {
        }
        return false;
    }
    if (sc.ending == Ending::enterOrEsc) {
        askEnterOrEsc(s);
        if (st.escaped) return false;
        sc.list(s);
        return sc.backToSummary;
    }
    sc.bar(c, typeName);
    const bool poems = key & 1, couplets = key & 2, lines = key & 4;
    while (true) {
        const Text k = waitKey(s);
        if (k == keys::esc) return false;
        if (k == "Y" && poems) {
            showPoemHits(s);
            return true;
        }
        if (k == "F" && couplets) {
            showCoupletHits(s);
            return true;
        }
        if (k == "L" && lines) {
            showLineHits(s);
            return true;
        }
    }
}

}  // namespace

void bothWordsSearch(System& s) {
    SharedState& st = s.state;
    usePage(s, 3);
    clearHitCounts(st);
    st.search.resultTitle.clear();
    scan(s);
    while (summary(s)) {
    }
}

}  // namespace divan
