#include "console/web/Page.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "console/CodePage.h"
#include "console/Pump.h"
#include "console/web/Keys.h"
#include "console/web/Touch.h"

namespace divan {
namespace {

double seconds() { return emscripten_get_now() / 1000.0; }

// The page's side (web/page.js): the global DivanPage. The bodies below are
// JavaScript, which the C++ layout would break.
// clang-format off
// The shown page's cells (code, foreground, background each, row by row)
// where bit r of `rows` marks row r as changed; the glyphs and the palette
// registers when they changed (else null); the cursor as the picture shows
// it. The page draws the cells and blinks them itself, every `halfPeriod`
// seconds.
EM_JS(void, divanPageShow, (const std::uint8_t* cells, int rows, const std::uint8_t* glyphs,
                            const std::uint8_t* palette, int cursorRow, int cursorColumn,
                            int cursorVisible, double halfPeriod), {
    DivanPage.show(HEAPU8.subarray(cells, cells + 25 * 80 * 3), rows,
                   glyphs ? HEAPU8.subarray(glyphs, glyphs + 256 * 16) : null,
                   palette ? HEAPU8.subarray(palette, palette + 16) : null,
                   [cursorRow, cursorColumn, cursorVisible != 0], halfPeriod);
});
EM_JS(void, divanPageType, (const char* runs), { DivanPage.type(UTF8ToString(runs)); });
EM_JS(void, divanPageSetKeys, (const char* names, int numLockCleared), {
    DivanPage.setKeys(UTF8ToString(names).split(" "), numLockCleared != 0);
});
// Copies the next event into `buffer` (NUL-terminated); its byte length, or
// -1 when there is none, or the size needed when it does not fit.
EM_JS(int, divanPageTakeEvent, (char* buffer, int capacity), {
    var event = DivanPage.peekEvent();
    if (event === null) return -1;
    var needed = lengthBytesUTF8(event) + 1;
    if (needed > capacity) return needed;
    DivanPage.dropEvent();
    return stringToUTF8(event, buffer, capacity);
});
EM_JS(void, divanPageSetIdle, (int idle), { DivanPage.setIdle(idle != 0); });
EM_ASYNC_JS(void, divanPageWait, (double milliseconds), {
    await DivanPage.wait(milliseconds);
});
EM_JS(void, divanPageTone, (double hertz, double seconds), { DivanPage.tone(hertz, seconds); });
EM_JS(void, divanPageNotice, (const char* failure), {
    DivanPage.notice(UTF8ToString(failure));
});
EM_JS(void, divanPagePlace, (int poem, int library, int entry, int form, int number,
                             const char* collection, const char* formName,
                             const char* collectionTitle, const char* text), {
    DivanPage.place({poem: poem != 0, library: library != 0, entry: entry != 0,
                     form: form, number: number,
                     collection: UTF8ToString(collection), formName: UTF8ToString(formName),
                     collectionTitle: UTF8ToString(collectionTitle), text: UTF8ToString(text)});
});
EM_JS(void, divanPageKept, (), { DivanPage.kept(); });
// The bar's text and the screen's (null: as told before).
EM_JS(void, divanPageScreenText, (const char* focus, const char* all), {
    DivanPage.screenText(UTF8ToString(focus), all ? UTF8ToString(all) : null);
});
EM_JS(void, divanPageCopy, (const char* text), { DivanPage.copy(UTF8ToString(text)); });
EM_JS(void, divanPageForget, (const char* directory), {
    DivanPage.forget(UTF8ToString(directory));
});
EM_JS(double, divanPageSecondsSinceMidnight, (), {
    var now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
           now.getMilliseconds() / 1000;
});
// clang-format on

class WebClock final : public Clock {
public:
    double secondsSinceMidnight() override { return divanPageSecondsSinceMidnight(); }
    double now() override { return seconds(); }
    bool isVirtual() const override { return false; }
    void advance(double s) override {
        // Rounded up because the sleep takes whole milliseconds: 10.1 ms becomes 11, not a sleep
        // that ends too soon.
        if (s > 0) emscripten_sleep(unsigned(std::ceil(s * 1000.0)));
    }
};

// The codes of cells `first` to `last` of a row, box drawing and blocks as
// blanks: what the row says.
std::string rowCodes(const Page& page, int row, int first, int last) {
    std::string bytes;
    for (int c = first; c <= last; ++c) {
        const std::uint8_t code = page[std::size_t((row - 1) * kColumns + c - 1)].code;
        bytes += char(code >= 176 && code <= 223 ? ' ' : code);
    }
    return bytes;
}

// The text of display codes, blanks trimmed.
std::string trimmedText(const std::string& codes, WebFrontEnd::Decoder decode) {
    const std::string text = decode(codes);
    const auto start = text.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(' ') + 1 - start);
}

// Whether row `row` (from 0) of `a` and `b` holds the same codes.
bool sameCodes(const Page& a, const Page& b, int row) {
    for (std::size_t i = std::size_t(row * kColumns); i < std::size_t((row + 1) * kColumns); ++i)
        if (a[i].code != b[i].code) return false;
    return true;
}

// The codes of the highlight bar: the longest run of background 7 on one
// row, which on cascaded menus is the open menu's; "" when there is none.
std::string barCodes(const Page& page) {
    int bestRow = 0, bestFirst = 0, bestLength = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int c = 1; c <= kColumns;) {
            int end = c;
            while (end <= kColumns && page[std::size_t((row - 1) * kColumns + end - 1)].bg == 7)
                ++end;
            if (end - c > bestLength) bestRow = row, bestFirst = c, bestLength = end - c;
            c = end + 1;
        }
    }
    if (bestLength < 4) return {};
    return rowCodes(page, bestRow, bestFirst, bestFirst + bestLength - 1);
}

std::string keyNameList() {
    std::string out;
    for (const std::string& name : browserKeyNames()) out += (out.empty() ? "" : " ") + name;
    return out;
}

}  // namespace

std::unique_ptr<Clock> makeWebClock() { return std::make_unique<WebClock>(); }

double WebFrontEnd::now() const { return seconds(); }

void WebFrontEnd::present(const Console& console, double /*t*/) {
    showPicture(console);
    describe(console);
}

void WebFrontEnd::showPicture(const Console& console) {
    if (changes_.valid() && revision_ == console.revision()) return;
    if (typeRuns_) {
        const std::string change = typeRuns_(console);
        if (!change.empty()) divanPageType(change.c_str());
    }
    revision_ = console.revision();
    // As the window does: only the rows whose cells look different travel
    // to the page, which draws them in both blink phases (it blinks them
    // without waking the reader); the glyphs and palette only when they
    // changed.
    const bool whole = !changes_.valid();
    int rows = 0;
    if (changes_.find(console, true, dirty_)) {
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                if (dirty_[std::size_t(row * kColumns + column)]) rows |= 1 << row;
        changes_.drawn(console, true);
    }
    const bool newGlyphs = whole || glyphsTold_ != console.glyphs();
    const bool newPalette = whole || paletteTold_ != console.palette();
    if (newGlyphs) glyphsTold_ = console.glyphs();
    if (newPalette) paletteTold_ = console.palette();
    static_assert(sizeof(Cell) == 3 && sizeof(Page) == kRows * kColumns * 3,
                  "the page reads a cell as its code, foreground and background bytes");
    const Cursor cursor = shownCursor(console);
    divanPageShow(&console.page(console.shownPage())[0].code, rows,
                  newGlyphs ? glyphsTold_.data() : nullptr,
                  newPalette ? paletteTold_.data() : nullptr, cursor.row, cursor.column,
                  cursor.visible, kBlinkHalfPeriod);
}

void WebFrontEnd::describe(const Console& console) {
    if (console.place() != placeTold_) {
        placeTold_ = console.place();
        const ReaderPlace& p = placeTold_;
        divanPagePlace(p.poem, p.library, p.entry, p.form, p.number, p.collection.c_str(),
                       p.formName.c_str(), p.collectionTitle.c_str(), p.text.c_str());
    }
    if (!decode_ || describedRevision_ == console.revision()) return;
    describedRevision_ = console.revision();
    // Decoding is the costly part: only rows whose codes changed are decoded
    // again (a moved highlight changes none), and the page is told only what
    // it does not have.
    const Page& page = console.page(console.shownPage());
    bool rowsChanged = false;
    for (int row = 0; row < kRows; ++row) {
        if (rowsDescribed_ && sameCodes(page, described_, row)) continue;
        rowTexts_[std::size_t(row)] = trimmedText(rowCodes(page, row + 1, 1, kColumns), decode_);
        rowsChanged = true;
    }
    described_ = page;
    rowsDescribed_ = true;
    if (rowsChanged) {
        std::string all;
        for (const std::string& line : rowTexts_)
            if (!line.empty()) all += line + "\n";
        rowsChanged = all != screenTold_;
        if (rowsChanged) screenTold_ = std::move(all);
    }
    const std::string& bar = barTexts_.of(barCodes(page), decode_);
    const bool barChanged = bar != barTold_;
    if (barChanged) barTold_ = bar;
    if (rowsChanged || barChanged)
        divanPageScreenText(barTold_.c_str(), rowsChanged ? screenTold_.c_str() : nullptr);
}

const std::string& WebFrontEnd::DecodedTexts::of(const std::string& codes, Decoder decode) {
    for (const auto& [known, text] : known_)
        if (known == codes) return text;
    std::pair<std::string, std::string> entry{codes, trimmedText(codes, decode)};
    if (known_.size() < kCapacity) return known_.emplace_back(std::move(entry)).second;
    std::pair<std::string, std::string>& old = known_[replaced_];
    replaced_ = (replaced_ + 1) % kCapacity;
    old = std::move(entry);
    return old.second;
}

void WebFrontEnd::copyText(const std::string& utf8) { divanPageCopy(utf8.c_str()); }

void WebFrontEnd::forgetCollection(const std::string& directory) {
    divanPageForget(directory.c_str());
}

std::string WebFrontEnd::nextEvent() {
    char buffer[256];
    int length = divanPageTakeEvent(buffer, int(sizeof buffer));
    if (length < 0) return {};
    if (length < int(sizeof buffer)) return std::string(buffer, std::size_t(length));
    std::string longer(std::size_t(length), '\0');
    length = divanPageTakeEvent(longer.data(), length);
    longer.resize(std::size_t(std::max(length, 0)));
    return longer;
}

void WebFrontEnd::takeEvents(Console& console) {
    if (numLockCleared_ != int(console.numLockCleared())) {
        numLockCleared_ = int(console.numLockCleared());
        divanPageSetKeys(keyNameList().c_str(), numLockCleared_);
    }
    for (std::string event = nextEvent(); !event.empty(); event = nextEvent()) {
        std::string_view body = std::string_view(event).substr(1);
        std::vector<Text> keys;
        switch (event[0]) {
            case 'K': {  // a keydown: key TAB code
                auto tab = body.find('\t');
                Text key = browserKey(body.substr(0, tab),
                                      tab == std::string_view::npos ? "" : body.substr(tab + 1),
                                      console.numLockCleared());
                if (!key.empty()) keys.push_back(std::move(key));
                break;
            }
            case 'T':  // typed text
                keys = typedCharacters(body);
                break;
            case 'P': {  // a tap on cell ROW COLUMN
                int row = 0, column = 0;
                if (std::sscanf(std::string(body).c_str(), "%d %d", &row, &column) == 2)
                    keys = tapKeys(console.page(console.shownPage()), row, column);
                break;
            }
            case 'Q':  // the page is hidden: what is kept, written now
                if (keep_) keep_();
                divanPageKept();
                break;
            case 'C':  // another collection, in this folder
                collection_ = std::string(body);
                changes_.invalidate();  // the next run's first picture reaches the page
                describedRevision_ = 0;
                throw SystemEnd{0};
            default:  // a start request while the reader runs: nothing to do
                break;
        }
        for (Text& key : keys) console.pushKey(std::move(key));
        if (!keys.empty()) pollOfLastKey_ = console.pollCount();
    }
}

// A timer may fire a little early: what is left of a millisecond is no wait.
void WebFrontEnd::pump(Console& console, double seconds) {
    runPump(console, *this, seconds, 0.001);
}

void WebFrontEnd::sleep(Console& console, double seconds) {
    // Settled: the reader polls again after the last key and found none.
    divanPageSetIdle(console.pollCount() > pollOfLastKey_);
    divanPageWait(seconds * 1000.0);
    divanPageSetIdle(0);
}

void WebFrontEnd::playTone(double hertz, double seconds) { divanPageTone(hertz, seconds); }

std::optional<std::string> WebFrontEnd::takeCollection() {
    auto out = std::move(collection_);
    // Moving from an optional leaves it holding a value, so without the reset a second call would
    // report a collection again.
    collection_.reset();
    return out;
}

std::optional<std::string> WebFrontEnd::awaitStart(const std::string& failure) {
    divanPageNotice(failure.c_str());
    changes_.invalidate();
    describedRevision_ = 0;
    while (true) {
        for (std::string event = nextEvent(); !event.empty(); event = nextEvent()) {
            if (event[0] == 'S') return std::nullopt;
            if (event[0] == 'C') return event.substr(1);
        }
        divanPageWait(3600.0 * 1000.0);
    }
}

}  // namespace divan
