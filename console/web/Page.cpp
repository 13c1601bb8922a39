#include "console/web/Page.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "console/CodePage.h"
#include "console/Pump.h"
#include "console/Raster.h"
#include "console/web/Keys.h"
#include "console/web/Touch.h"

namespace divan {
namespace {

double seconds() { return emscripten_get_now() / 1000.0; }

// The page's side (web/page.js): the global DivanPage. The bodies below are
// JavaScript, which the C++ layout would break.
// clang-format off
// Scan lines first to last of the picture (none when last < first) change.
// Scan lines first to last of the picture (none when last < first) change:
// `rgba` as blinking text shows, `hidden` as it does not (null when nothing
// blinks, so both are the same); bit r of `blinkingRows` is set where row r
// blinks. The page blinks the picture itself, every `halfPeriod` seconds.
EM_JS(void, divanPageShow, (const std::uint8_t* rgba, const std::uint8_t* hidden, int width,
                            int first, int last, int blinkingRows, double halfPeriod), {
    var rows = function(bytes) {
        return HEAPU8.subarray(bytes + first * width * 4, bytes + (last + 1) * width * 4);
    };
    DivanPage.show(rows(rgba), hidden ? rows(hidden) : null, width, first, last, blinkingRows,
                   halfPeriod);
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
EM_JS(void, divanPageScreenText, (const char* focus, const char* all), {
    DivanPage.screenText(UTF8ToString(focus), UTF8ToString(all));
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

WebFrontEnd::WebFrontEnd()
    : pixels_(std::size_t(kPictureWidth) * kPictureHeight),
      hiddenPixels_(pixels_.size()),
      shown_(pixels_.size() * 4),
      hiddenShown_(pixels_.size() * 4) {}

std::unique_ptr<Clock> makeWebClock() { return std::make_unique<WebClock>(); }

double WebFrontEnd::now() const { return seconds(); }

void WebFrontEnd::present(const Console& console, double /*t*/) {
    showPicture(console);
    describe(console);
}

namespace {

// Cell (row, column)'s pixels to the canvas's bytes: 0xAARRGGBB to R, G, B, A.
void convertCell(const std::uint32_t* pixels, std::uint8_t* bytes, int row, int column) {
    for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y) {
        const std::size_t at = std::size_t(y) * kPictureWidth + std::size_t(column) * kCellWidth;
        std::uint8_t* out = &bytes[at * 4];
        for (int x = 0; x < kCellWidth; ++x) {
            const std::uint32_t p = pixels[at + std::size_t(x)];
            *out++ = std::uint8_t(p >> 16);
            *out++ = std::uint8_t(p >> 8);
            *out++ = std::uint8_t(p);
            *out++ = 0xFF;
        }
    }
}

}  // namespace

void WebFrontEnd::showPicture(const Console& console) {
    if (changes_.valid() && revision_ == console.revision()) return;
    if (typeRuns_) {
        const std::string change = typeRuns_(console);
        if (!change.empty()) divanPageType(change.c_str());
    }
    revision_ = console.revision();
    // As the window does: only the cells that look different are drawn and
    // converted, and only their scan lines travel to the canvas. Both blink
    // phases are drawn (the page blinks them without waking the reader), and
    // the hidden one travels only while something blinks.
    int first = kPictureHeight, last = -1;
    int blinkingRows = 0;
    if (changes_.find(console, true, dirty_)) {
        const Page& page = console.page(console.shownPage());
        const Cursor cursor = shownCursor(console);
        renderCellsOf(page, console.palette(), console.glyphs(), true, &cursor, dirty_.data(),
                      pixels_.data());
        renderCellsOf(page, console.palette(), console.glyphs(), false, nullptr, dirty_.data(),
                      hiddenPixels_.data());
        changes_.drawn(console, true);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                if (page[std::size_t(row * kColumns + column)].fg & 16) blinkingRows |= 1 << row;
                if (!dirty_[std::size_t(row * kColumns + column)]) continue;
                first = std::min(first, row * kCellHeight);
                last = std::max(last, (row + 1) * kCellHeight - 1);
                convertCell(pixels_.data(), shown_.data(), row, column);
                convertCell(hiddenPixels_.data(), hiddenShown_.data(), row, column);
            }
        }
        if (cursor.visible) blinkingRows |= 1 << (cursor.row - 1);
        blinkingRows_ = blinkingRows;
    }
    divanPageShow(shown_.data(), blinkingRows_ ? hiddenShown_.data() : nullptr, kPictureWidth,
                  first, last, blinkingRows_, kBlinkHalfPeriod);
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
    // again (a moved highlight changes none).
    const Page& page = console.page(console.shownPage());
    std::string all;
    for (int row = 1; row <= kRows; ++row) {
        const std::string& line =
            rowTexts_[std::size_t(row - 1)].of(rowCodes(page, row, 1, kColumns), decode_);
        if (!line.empty()) all += line + "\n";
    }
    const std::string& bar = barText_.of(barCodes(page), decode_);
    if (all != screenTold_ || bar != barTold_) {
        screenTold_ = std::move(all);
        barTold_ = bar;
        divanPageScreenText(barTold_.c_str(), screenTold_.c_str());
    }
}

const std::string& WebFrontEnd::DecodedText::of(std::string codes, Decoder decode) {
    if (codes != codes_) {
        codes_ = std::move(codes);
        text_ = decode(codes_);
        const auto start = text_.find_first_not_of(' ');
        text_ = start == std::string::npos
                    ? std::string()
                    : text_.substr(start, text_.find_last_not_of(' ') + 1 - start);
    }
    return text_;
}

void WebFrontEnd::copyText(const std::string& utf8) { divanPageCopy(utf8.c_str()); }

void WebFrontEnd::forgetCollection(const std::string& directory) {
    divanPageForget(directory.c_str());
}

std::string WebFrontEnd::nextEvent() {
    std::vector<char> buffer(256);
    int length = divanPageTakeEvent(buffer.data(), int(buffer.size()));
    if (length < 0) return {};
    if (length >= int(buffer.size())) {
        buffer.resize(std::size_t(length));
        length = divanPageTakeEvent(buffer.data(), int(buffer.size()));
    }
    return std::string(buffer.data(), std::size_t(std::max(length, 0)));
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
