#include "console/web/Page.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "console/CodePage.h"
#include "console/Raster.h"
#include "console/web/Keys.h"

namespace divan {
namespace {

// Attribute and cursor blink toggle every 16 frames of the PC's 70 Hz display.
constexpr double kBlinkHalfPeriod = 16.0 / 70.0;

bool blinkVisibleAt(double t) { return std::fmod(std::floor(t / kBlinkHalfPeriod), 2.0) == 0; }
double nextBlinkFlip(double t) { return (std::floor(t / kBlinkHalfPeriod) + 1) * kBlinkHalfPeriod; }

double seconds() { return emscripten_get_now() / 1000.0; }

// The page's side (web/page.js): the global DivanPage.
// Scan lines first to last of the picture (none when last < first) change.
EM_JS(void, divanPageShow, (const std::uint8_t* rgba, int width, int first, int last,
                            int visiblePhase), {
    DivanPage.show(HEAPU8.subarray(rgba + first * width * 4, rgba + (last + 1) * width * 4),
                   width, first, last, visiblePhase != 0);
});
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
EM_JS(double, divanPageSecondsSinceMidnight, (), {
    var now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
           now.getMilliseconds() / 1000;
});

class WebClock final : public Clock {
public:
    double secondsSinceMidnight() override { return divanPageSecondsSinceMidnight(); }
    double now() override { return seconds(); }
    bool isVirtual() const override { return false; }
    void advance(double s) override {
        if (s > 0) emscripten_sleep(unsigned(std::ceil(s * 1000.0)));
    }
};

std::string keyNameList() {
    std::string out;
    for (const std::string& name : browserKeyNames()) out += (out.empty() ? "" : " ") + name;
    return out;
}

}  // namespace

WebFrontEnd::WebFrontEnd()
    : pixels_(std::size_t(kPictureWidth) * kPictureHeight), shown_(pixels_.size() * 4) {
    for (auto& frame : frames_) frame.resize(pixels_.size() * 4);
}

std::unique_ptr<Clock> makeWebClock() { return std::make_unique<WebClock>(); }

void WebFrontEnd::present(const Console& console, double t) {
    const bool blink = blinkVisibleAt(t);
    const bool changed = revision_ != console.revision();
    if (changed) {
        blinkMatters_ = console.cursor().visible || pageBlinks(console.page(console.shownPage()));
        frameValid_ = {};
        revision_ = console.revision();
    } else if (blink == blink_ || !blinkMatters_) {
        return;
    }
    std::vector<std::uint8_t>& frame = frames_[blink];
    if (!frameValid_[blink]) {
        renderPageInto(console, console.shownPage(), blink, blink, pixels_.data());
        // 0xAARRGGBB to the canvas's bytes R, G, B, A.
        std::uint8_t* out = frame.data();
        for (std::uint32_t p : pixels_) {
            *out++ = std::uint8_t(p >> 16);
            *out++ = std::uint8_t(p >> 8);
            *out++ = std::uint8_t(p);
            *out++ = 0xFF;
        }
        frameValid_[blink] = true;
    }
    // Only the scan lines that differ from what the canvas shows travel.
    const std::size_t line = std::size_t(kPictureWidth) * 4;
    int first = 0;
    int last = kPictureHeight - 1;
    if (shownValid_) {
        auto same = [&](int y) {
            return std::memcmp(&frame[y * line], &shown_[y * line], line) == 0;
        };
        while (first <= last && same(first)) ++first;
        while (last >= first && same(last)) --last;
    }
    if (first <= last) {
        std::memcpy(&shown_[first * line], &frame[first * line], (last - first + 1) * line);
        shownValid_ = true;
    }
    divanPageShow(frame.data(), kPictureWidth, first, last, blink || !blinkMatters_);
    blink_ = blink;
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
            case 'C':  // another collection, in this folder
                collection_ = std::string(body);
                revision_ = 0;  // the next run's first picture reaches the page
                throw SystemEnd{0};
            default:  // a start request while the reader runs: nothing to do
                break;
        }
        for (Text& key : keys) console.pushKey(std::move(key));
        if (!keys.empty()) pollOfLastKey_ = console.pollCount();
    }
}

void WebFrontEnd::pump(Console& console, double seconds) {
    const double deadline = divan::seconds() + std::max(seconds, 0.0);
    while (true) {
        double t = divan::seconds();
        present(console, t);
        takeEvents(console);
        t = divan::seconds();
        // A timer may fire a little early: what is left of a millisecond is no wait.
        if (console.keyWaiting() || t >= deadline - 0.001) break;
        double wake = deadline;
        if (blinkMatters_) wake = std::min(wake, nextBlinkFlip(t));
        // Settled: the reader polls again after the last key and found none.
        divanPageSetIdle(console.pollCount() > pollOfLastKey_);
        divanPageWait((wake - t) * 1000.0);
        divanPageSetIdle(0);
    }
}

void WebFrontEnd::playTone(double hertz, double seconds) { divanPageTone(hertz, seconds); }

std::optional<std::string> WebFrontEnd::takeCollection() {
    auto out = std::move(collection_);
    collection_.reset();
    return out;
}

std::optional<std::string> WebFrontEnd::awaitStart(const std::string& failure) {
    divanPageNotice(failure.c_str());
    revision_ = 0;
    while (true) {
        for (std::string event = nextEvent(); !event.empty(); event = nextEvent()) {
            if (event[0] == 'S') return std::nullopt;
            if (event[0] == 'C') return event.substr(1);
        }
        divanPageWait(3600.0 * 1000.0);
    }
}

}  // namespace divan
