// The word search dialog: the first word, the mode menu, the second word and
// its confirmation, then the scan under a progress bar and the hand-over to
// the result lists or the both-words summary.
#include "search/WordSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/Rounding.h"
#include "resources/Resources.h"
#include "screen/Cells.h"
#include "screen/Colours.h"
#include "screen/KeyLoop.h"
#include "screen/Pages.h"
#include "screen/Painters.h"
#include "search/Search.h"

namespace divan {
namespace {

constexpr int kTitleLimit = 78;   // the longest title (80 - length) / 2 can centre
constexpr int kBoxInnerLeft = 5;  // first inner column of the dialog box

Text trimmed(const Text& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == Text::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

Text pad(int before, const Text& text, int after) {
    return Text(std::size_t(before), ' ') + text + Text(std::size_t(after), ' ');
}

// The option labels of the two menus, index 1..3 (entry 0 unused).
struct Labels {
    Text text[4];
};

Labels modeLabels() {
    return {{"", pad(1, letterText(texts::wordSearch::startLabel), 1),
             pad(3, letterText(texts::wordSearch::bothConnector), 3),
             pad(2, letterText(texts::wordSearch::eitherConnector), 3)}};
}

Labels confirmLabels() {
    return {{"", pad(2, letterText(texts::wordSearch::startLabel), 2),
             pad(1, letterText(texts::wordSearch::retryLabel), 1), ""}};
}

// The mode menu: 1, 2 or 3, or 0 for Esc. Up and Down wrap.
int chooseMode(System& s, const Labels& labels) {
    Console& c = s.console;
    setColours(c, colours::kModeChoice);
    for (int i = 1; i <= 3; ++i) writeAt(c, 16 + 2 * i, 10, labels.text[i]);
    Highlight highlight{3, keys::up, keys::down};
    highlight.show = [&](int item) {
        setColours(c, colours::kModeChosen);
        writeAt(c, 18 + 2 * item, 10, labels.text[item + 1]);
    };
    highlight.hide = [&](int item) {
        setColours(c, colours::kModeChoice);
        writeAt(c, 18 + 2 * item, 10, labels.text[item + 1]);
    };
    int item = 0;
    const Text key = moveHighlight(
        s, highlight, item, [](const Text& key) { return key == keys::esc || key == keys::enter; });
    return key == keys::esc ? 0 : item + 1;
}

// The confirmation menu: true for the start label, false for re-entry. Esc
// is not an answer here.
bool confirmSearch(System& s, const Labels& labels) {
    Console& c = s.console;
    setColours(c, colours::kModeChoice);
    writeAt(c, 18, 10, labels.text[1]);
    writeAt(c, 20, 10, labels.text[2]);
    c.setColours(std::nullopt, colours::kBoxGround);
    writeAt(c, 22, 10, Text(7, ' '));
    // Each answer shown redraws the other one plain.
    Highlight highlight{2, keys::up, keys::down};
    highlight.show = [&](int item) {
        const int selection = item + 1;
        setColours(c, colours::kModeChosen);
        writeAt(c, 16 + 2 * selection, 10, labels.text[selection]);
        setColours(c, colours::kModeChoice);
        writeAt(c, 16 + 2 * (3 - selection), 10, labels.text[3 - selection]);
    };
    int item = 0;
    moveHighlight(s, highlight, item, [](const Text& key) { return key == keys::enter; });
    return item == 0;
}

void drawProgressFrame(Console& c) {
    setColours(c, colours::kProgressFrame);
    writeAt(c, 20, 14, char(201) + Text(50, char(205)) + char(187));
    c.writeLine("");
    writeAt(c, 21, 14, char(186) + Text(50, ' ') + char(186));
    c.writeLine("");
    writeAt(c, 22, 14, char(200) + Text(50, char(205)) + char(188));
    c.writeLine("");
    setColours(c, colours::kProgressEmpty);
    writeAt(c, 21, 15, Text(50, char(kFullBlock)));
    setColours(c, colours::kProgressDone);
}

// No line holds the words: the title in the box and the Esc hint, closed by
// Esc only.
void showNoHits(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    closeResultTitle(st, letterText(texts::resultTitle::notFoundHead));
    setColours(c, colours::kBoxText);
    writeAt(c, 19, nearest(st.search.titleColumn), st.search.resultTitle);
    setColours(c, colours::kEscHint);
    writeAt(c, 21, 33, "<Esc>  " + letterText(texts::wordSearch::escWord));
    waitForEsc(s);
}

// The dialog from its first step to the end of one search; false when Esc
// ends the first word's entry.
bool searchOnce(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    usePage(s, pages::kFirstMenuScreen);
    st.search.firstWord.clear();
    st.search.secondWord.clear();
    c.setColours(std::nullopt, colours::kScreenGround);
    c.moveCursor(22, 4);
    c.writeBlanks(74);
    drawBox(c, 5, 16);
    const Text& prompt = letterText(texts::wordSearch::wordPrompt);
    setColours(c, colours::kBoxText);
    c.moveCursor(18, 45);
    c.writeLine(prompt);

    do {
        clearHitCounts(st);
        st.search.resultTitle.clear();
        const std::optional<Text> typed = readTextLine(s, 71, 19, 30);
        if (!typed) return false;
        st.search.firstWord = trimmed(*typed);
    } while (st.search.firstWord.size() < 2);

    c.moveCursor(18, 45);
    c.writeBlanks(20);
    const int s1 = int(st.search.firstWord.size());
    setColours(c, colours::kBoxValue);
    writeAt(c, 18, 58 - s1, st.search.firstWord);
    st.search.resultTitle = " " + letterText(texts::resultTitle::wordLabel);
    setColours(c, colours::kBoxText);
    c.writeLine(st.search.resultTitle);
    st.search.resultTitle = st.search.firstWord + st.search.resultTitle;

    const Labels labels = modeLabels();
    const int mode = chooseMode(s, labels);
    if (mode == 0) return true;
    setColours(c, colours::kBoxText);
    st.search.searchMode = mode;
    if (mode > 1) {
        st.search.resultTitle = labels.text[mode] + st.search.resultTitle;
        if (mode == 2) writeAt(c, 18, 56 - s1, letterText(texts::wordSearch::bothConnector));
        if (mode == 3) writeAt(c, 18, 55 - s1, letterText(texts::wordSearch::eitherConnector));
        writeAt(c, 20, 47, prompt);
        do {
            const std::optional<Text> typed = readTextLine(s, 73, 21, 30);
            if (!typed) return true;
            st.search.secondWord = trimmed(*typed);
        } while (st.search.secondWord.empty());
        st.search.resultTitle = st.search.secondWord + st.search.resultTitle;
        // A second word too long for the row is cut at the box's inner edge,
        // on its left: the end of the word as it is read.
        const int column = 54 - s1 - int(st.search.secondWord.size());
        const std::size_t cut = std::size_t(std::max(0, kBoxInnerLeft - column));
        setColours(c, colours::kBoxValue);
        writeAt(c, 18, column + int(cut), st.search.secondWord.substr(cut));
        c.moveCursor(20, 47);
        c.writeBlanks(25);
        if (!confirmSearch(s, confirmLabels())) return true;
    }

    c.setColours(std::nullopt, colours::kBoxGround);
    for (int row : {18, 20, 22}) {
        c.moveCursor(row, 10);
        c.writeBlanks(10);
    }
    drawProgressFrame(c);
    c.copyPage(pages::kFirstMenuScreen, pages::kSecondMenuScreen);
    usePage(s, pages::kSecondMenuScreen);

    if (st.search.searchMode == 2) {
        bothWordsSearch(s);
        return true;
    }
    runLineScan(s);
    drawBox(c, 5, 16);
    if (st.search.lineHits.count > 0) {
        setColours(c, colours::kFoundTitle);
        closeResultTitle(st, letterText(texts::resultTitle::foundHead) + " " +
                                 std::to_string(st.search.lineHits.count) +
                                 letterText(texts::resultTitle::joiner));
        showLineHits(s);
    } else {
        showNoHits(s);
    }
    return true;
}

}  // namespace

void clearHitCounts(SharedState& st) {
    st.search.lineHits.clear();
    st.search.coupletHits.clear();
    st.search.poemHits.clear();
}

namespace {

// Cells of the bar before poem `poemNo`.
int barCells(const PoemType& form, int poemNo) {
    // The PC held the product in 16 bits, where 494 * 50 fits; a larger form
    // needs more. The quotient is rounded as `nearest` rounds it, in whole
    // numbers.
    const long product = long(poemNo - form.firstPoem) * 50, count = form.poemCount;
    if (product < 0 || count <= 0) return nearest(double(product) / double(count));
    const long whole = product / count, twice = 2 * (product % count);
    return int(whole + (twice > count || (twice == count && whole % 2 != 0)));
}

constexpr auto kBar = [] {
    std::array<char, 50> blocks{};
    for (char& c : blocks) c = char(kFullBlock);
    return blocks;
}();

// `cells` blocks of the bar, written at the cursor, then the line ended.
void writeBlocks(Console& c, int cells) {
    if (cells <= int(kBar.size())) {
        c.writeLine(std::string_view(kBar.data(), std::size_t(std::max(cells, 0))));
    } else {
        c.writeLine(Text(std::size_t(cells), char(kFullBlock)));
    }
}

}  // namespace

void progressStep(System& s, int poemNo) {
    Console& c = s.console;
    setColours(c, colours::kProgressDone);
    c.moveCursor(21, 15);
    writeBlocks(c, barCells(currentForm(s), poemNo));
}

void ProgressBar::step(int poemNo) {
    const int cells = barCells(currentForm(system_), poemNo);
    if (cells_ < 0 || cells < cells_) {
        progressStep(system_, poemNo);
    } else if (cells > cells_) {
        // The first cells_ cells already hold blocks in 15 on 4, the colours
        // are still 15 on 4 and the cursor at the start of the next row.
        Console& c = system_.console;
        c.moveCursor(21, 15 + cells_);
        writeBlocks(c, cells - cells_);
    }
    cells_ = cells;
}

namespace {

ScanWords typedWords(const SharedState& st) { return {st.search.firstWord, st.search.secondWord}; }

}  // namespace

void runLineScan(System& s) {
    SearchState& search = s.state.search;
    ProgressBar bar(s);
    search.lineHits =
        scanLineHits(s.files, currentForm(s), typedWords(s.state), search.searchMode == 3,
                     std::move(search.lineHits), [&bar](int poemNo) { bar.step(poemNo); });
}

void runBothWordsScan(System& s) {
    SearchState& search = s.state.search;
    ProgressBar bar(s);
    BothWordsHits hits = scanBothWords(
        s.files, currentForm(s), typedWords(s.state),
        {std::move(search.lineHits), std::move(search.coupletHits), std::move(search.poemHits)},
        [&bar](int poemNo) { bar.step(poemNo); });
    search.lineHits = std::move(hits.lines);
    search.coupletHits = std::move(hits.couplets);
    search.poemHits = std::move(hits.poems);
}

void closeResultTitle(SharedState& st, const Text& head) {
    const Text& tail = letterText(texts::resultTitle::tail);
    Text words = st.search.resultTitle;
    const std::size_t total = head.size() + words.size() + tail.size();
    if (total > std::size_t(kTitleLimit))
        words.erase(0, std::min(words.size(), total - std::size_t(kTitleLimit)));
    st.search.resultTitle = head + words + tail;
    if (st.search.resultTitle.size() > std::size_t(kTitleLimit))
        st.search.resultTitle.resize(kTitleLimit);
    st.search.titleColumn = (80.0 - double(st.search.resultTitle.size())) / 2;
}

void wordSearch(System& system) {
    while (searchOnce(system)) {
    }
}

}  // namespace divan
