// The both-words branch of the word search: the scan under the progress bar
// and the summary that opens the lists of its lines, couplets and poems.
//
// The hit tables keep their first kLineHitLimit (or kPoemHitLimit) entries
// (search/Scan.h), and the count stops at the limit, so the lists show what
// is stored.
#include <string>
#include <vector>

#include "console/Rounding.h"
#include "resources/Resources.h"
#include "screen/Colours.h"
#include "screen/HelpBars.h"
#include "screen/KeyLoop.h"
#include "screen/Pages.h"
#include "screen/Painters.h"
#include "search/Search.h"
#include "search/WordSearch.h"

namespace divan {

namespace {

// What stands between the pieces of a summary row.
enum class Insert { typeName, lines, couplets, poems };

// One row of the summary: the letter texts of `key` in screen order with an
// insert after each piece but the last.
struct SummaryRow {
    int row;
    int column;
    TextKey pieces;
    std::vector<Insert> inserts;
};

enum class Ending { escOnly, enterOrEsc, choice };

struct SummaryCase {
    std::vector<SummaryRow> rows;
    Ending ending;
    void (*list)(System&);  // what Enter opens after askEnterOrEsc
    bool backToSummary;     // after that list: the summary again, else the dialog
    Bar bar;                // the help bar of a choice ending
};

using I = Insert;

// By L > 0, C > 0, P > 0 as the bits 4, 2, 1.
const SummaryCase& summaryCase(int key) {
    static const std::vector<SummaryCase> cases = {
        {{{19, 15, texts::bothWordsSearch::noneRow19, {I::typeName}}},
         Ending::escOnly,
         nullptr,
         false,
         Bar::escOnly},
        {{{19, 16, texts::bothWordsSearch::poemsRow19, {}},
          {20, 17, texts::bothWordsSearch::poemsRow20, {I::typeName, I::poems}}},
         Ending::enterOrEsc,
         showPoemHits,
         true,
         Bar::escEnter},
        {{{19, 15, texts::bothWordsSearch::coupletsRow19, {}},
          {20, 19, texts::bothWordsSearch::coupletsRow20, {I::typeName}},
          {21, 15, texts::bothWordsSearch::coupletsRow21, {I::couplets}}},
         Ending::enterOrEsc,
         showCoupletHits,
         true,
         Bar::escEnter},
        {{{19, 15, texts::bothWordsSearch::coupletsPoemsRow19, {}},
          {20, 16, texts::bothWordsSearch::coupletsPoemsRow20, {I::couplets}},
          {21, 18, texts::bothWordsSearch::coupletsPoemsRow21, {I::typeName, I::poems}}},
         Ending::choice,
         nullptr,
         true,
         Bar::summaryYF},
        {{{19, 13, texts::bothWordsSearch::linesRow19, {I::lines}},
          {20, 19, texts::bothWordsSearch::linesRow20, {}},
          {21, 20, texts::bothWordsSearch::linesRow21, {I::typeName}}},
         Ending::enterOrEsc,
         showLineHits,
         false,
         Bar::escEnter},
        {{{19, 13, texts::bothWordsSearch::linesPoemsRow19, {I::lines}},
          {20, 11, texts::bothWordsSearch::linesPoemsRow20, {I::typeName, I::poems}},
          {21, 13, texts::bothWordsSearch::linesPoemsRow21, {}}},
         Ending::choice,
         nullptr,
         true,
         Bar::summaryYL},
        {{{19, 13, texts::bothWordsSearch::linesCoupletsRow19, {I::lines}},
          {20, 13, texts::bothWordsSearch::linesCoupletsRow20, {I::couplets}},
          {21, 20, texts::bothWordsSearch::linesCoupletsRow21, {I::typeName}}},
         Ending::choice,
         nullptr,
         true,
         Bar::summaryFL},
        {{{19, 13, texts::bothWordsSearch::linesCoupletsPoemsRow19, {I::lines}},
          {20, 14, texts::bothWordsSearch::linesCoupletsPoemsRow20, {I::couplets}},
          {21, 12, texts::bothWordsSearch::linesCoupletsPoemsRow21, {I::typeName, I::poems}}},
         Ending::choice,
         nullptr,
         true,
         Bar::summaryYFL},
    };
    return cases[std::size_t(key)];
}

void writeSummaryRow(System& s, const SummaryRow& r) {
    Console& c = s.console;
    const SharedState& st = s.state;
    const LetterTexts pieces = letterTexts(r.pieces);
    c.moveCursor(r.row, r.column);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        c.writeText(pieces[i]);
        if (i >= r.inserts.size()) continue;
        switch (r.inserts[i]) {
            case Insert::typeName:
                c.writeText(currentForm(s).typeName);
                break;
            case Insert::lines:
                c.writeNumber(st.search.lineHits.count, false);
                break;
            case Insert::couplets:
                c.writeNumber(st.search.coupletHits.count, false);
                break;
            case Insert::poems:
                c.writeNumber(st.search.poemHits.count, false);
                break;
        }
    }
}

// Draws the summary; true when it is to be drawn again (a list returned).
bool summary(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    const Text& typeName = currentForm(s).typeName;
    const int key = (st.search.lineHits.count > 0) * 4 + (st.search.coupletHits.count > 0) * 2 +
                    (st.search.poemHits.count > 0);
    const SummaryCase& sc = summaryCase(key);

    drawFrame(c, colours::kScreenFrame);
    setColours(c, colours::kScreenText);
    c.moveCursor(11, 30);
    c.writeText(letterText(texts::bothWordsSearch::summaryHeading));
    const Text words = st.search.secondWord + ' ' + letterText(texts::wordSearch::bothConnector) +
                       ' ' + st.search.firstWord + letterText(texts::bothWordsSearch::wordsLabel);
    int column = nearest(40 - words.size() / 2.0);
    c.moveCursor(12, column < 1 ? 1 : column);
    c.writeText(words.size() > 80 ? words.substr(words.size() - 80) : words);
    drawBox(c, 3, 17, colours::kBoxText);
    for (const SummaryRow& r : sc.rows) writeSummaryRow(s, r);

    if (sc.ending == Ending::escOnly) {
        setColours(c, colours::kEscHintBlinking);
        c.moveCursor(21, 33);
        c.writeText("<Esc>  " + letterText(texts::wordSearch::escWord));
        waitForEsc(s);
        return false;
    }
    if (sc.ending == Ending::enterOrEsc) {
        if (!askEnterOrEsc(s)) return false;
        sc.list(s);
        return sc.backToSummary;
    }
    drawHelpBar(c, sc.bar, typeName);
    // The case's bar names the letters of the lists it has.
    bool again = true;
    auto opens = [&](void (*list)(System&)) {
        return [&s, list] {
            list(s);
            return true;
        };
    };
    runKeys(s, sc.bar,
            {leaving(keys::esc, again),
             {"Y", opens(showPoemHits)},
             {"F", opens(showCoupletHits)},
             {"L", opens(showLineHits)}});
    return again;
}

}  // namespace

void bothWordsSearch(System& s) {
    SharedState& st = s.state;
    usePage(s, pages::kSecondMenuScreen);
    clearHitCounts(st);
    st.search.resultTitle.clear();
    runBothWordsScan(s);
    while (summary(s)) {
    }
}

}  // namespace divan
