#include "console/Console.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "console/PcFont.h"

namespace divan {
namespace {

// The EGA's power-on palette: attribute c shows these 6-bit colours.
constexpr Palette kStandardPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Wall-clock time for the interactive front ends.
class RealClock final : public Clock {
public:
    double secondsSinceMidnight() override {
        auto now = std::chrono::system_clock::now();
        std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        double frac = std::chrono::duration<double>(now.time_since_epoch()).count();
        frac -= std::floor(frac);
        return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
    }
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    bool isVirtual() const override { return false; }
    void advance(double seconds) override {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

// Time that passes only when told to: tests and the script mode.
class VirtualClock final : public Clock {
public:
    double secondsSinceMidnight() override {
        // The remainder by a day, exact as fmod is: the whole seconds' in
        // integers, then the fraction, which the sum keeps whole.
        const double a = 43200.0 + t_, whole = std::floor(a);
        if (!(whole < 0x1p62)) return a - 86400.0 * std::floor(a / 86400.0);
        return double(static_cast<std::int64_t>(whole) % 86400) + (a - whole);
    }
    double now() override { return t_; }
    bool isVirtual() const override { return true; }
    void advance(double seconds) override {
        if (seconds > 0) t_ += seconds;
    }

private:
    double t_ = 0;
};

// Formats |x| the way the PC's BASIC prints a single-precision number:
// up to 7 significant digits, no leading zero before the point.
std::string magnitudeDigits(double x) {
    x = std::fabs(x);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7G", x);
    std::string s = buf;
    auto e = s.find('E');
    std::string exponent;
    if (e != std::string::npos) {
        exponent = s.substr(e);
        s = s.substr(0, e);
    }
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    return s + exponent;
}

}  // namespace

Console::Console(FrontEnd* frontEnd, Clock* clock) : frontEnd_(frontEnd), clock_(clock) {
    if (!clock_) {
        ownedClock_ = new VirtualClock;
        clock_ = ownedClock_;
    }
    palette_ = kStandardPalette;
    glyphs_ = pcGlyphs();
}

Console::~Console() { delete ownedClock_; }

std::unique_ptr<Clock> makeRealClock() { return std::make_unique<RealClock>(); }

void Console::selectPage(int page) {
    if (page < 0 || page >= kPages) return;
    if (page != active_) touch();
    active_ = page;
}

void Console::copyPage(int source, int destination) {
    if (source < 0 || source >= kPages || destination < 0 || destination >= kPages) return;
    if (destination == active_ && pages_[destination] != pages_[source]) touch();
    pages_[destination] = pages_[source];
}

void Console::setColours(std::optional<int> foreground, std::optional<int> background) {
    if (foreground) fg_ = *foreground & 31;
    if (background) bg_ = *background & 7;
}

void Console::clearPage() {
    for (Cell& c : pages_[active_]) c = Cell{32, std::uint8_t(fg_), std::uint8_t(bg_)};
    cursor_.row = 1;
    cursor_.column = 1;
    touch();
}

void Console::moveCursor(std::optional<int> row, std::optional<int> column,
                         std::optional<int> visible) {
    Cursor before = cursor_;
    if (row) cursor_.row = std::clamp(*row, 1, kRows);
    if (column) cursor_.column = std::clamp(*column, 1, kColumns);
    if (visible) cursor_.visible = *visible != 0;
    if (!(before == cursor_)) touch();
}

// Writes one byte at the cursor. Past column 80 the text goes on at column 1
// of the next row; on row 25 it stops there, so nothing ever scrolls.
void Console::put(std::uint8_t code) {
    if (cursor_.column > kColumns) {
        if (cursor_.row == kRows) return;
        ++cursor_.row;
        cursor_.column = 1;
    }
    pages_[active_][(cursor_.row - 1) * kColumns + (cursor_.column - 1)] =
        Cell{code, std::uint8_t(fg_), std::uint8_t(bg_)};
    ++cursor_.column;
}

void Console::writeText(std::string_view text) {
    if (text.empty()) return;
    for (unsigned char c : text) put(c);
    touch();
}

void Console::writeLine(std::string_view text) {
    writeText(text);
    if (cursor_.row < kRows) ++cursor_.row;
    cursor_.column = 1;
    touch();
}

void Console::writeBlanks(int count) {
    if (count > 0) writeText(std::string(count, ' '));
}

void Console::writeNumber(double number, bool lineBreak) {
    std::string s = (number < 0 ? "-" : " ") + magnitudeDigits(number) + " ";
    if (lineBreak) {
        writeLine(s);
    } else {
        writeText(s);
    }
}

void Console::writeFormatted(std::string_view pattern, double number) {
    // "#" positions before the point and the decimals after it.
    auto point = pattern.find('.');
    int whole = int(point == std::string_view::npos ? pattern.size() : point);
    int decimals = point == std::string_view::npos ? 0 : int(pattern.size() - point - 1);
    double scale = 1.0;  // 10^decimals, exact up to 10^22
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    // Half to even on the last shown digit, as everywhere else.
    double rounded = std::rint(number * scale) / scale;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", int(pattern.size()), decimals, rounded);
    std::string s = buf;
    if (int(s.size()) > int(pattern.size()) ||
        (point != std::string_view::npos && int(s.find('.')) > whole)) {
        s = "%" + s;  // does not fit the field: the PC marks the overflow
    }
    writeText(s);
}

int Console::readCell(int row, int column) const {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) return 32;
    return pages_[active_][(row - 1) * kColumns + (column - 1)].code;
}

void Console::setPalette(int colour, int egaValue) {
    if (colour < 0 || colour > 15) return;
    palette_[colour] = std::uint8_t(egaValue & 63);
    touch();
}

void Console::uploadGlyphs(int firstCode, int count, const std::uint8_t* rows) {
    if (firstCode < 0 || firstCode > 255 || count <= 0) return;
    count = std::min(count, 256 - firstCode);
    std::memcpy(&glyphs_[std::size_t(firstCode) * kGlyphBytes], rows,
                std::size_t(count) * kGlyphBytes);
    touch();
}

void Console::pushKey(Text key) {
    // Caps Lock swaps the case of letter keys, as the keyboard would.
    if (capsLock_ && key.size() == 1) {
        char& c = key[0];
        if (c >= 'a' && c <= 'z') {
            c = char(c - 32);
        } else if (c >= 'A' && c <= 'Z') {
            c = char(c + 32);
        }
    }
    keys_.push_back(std::move(key));
}

Text Console::pollKey() {
    ++polls_;
    // With nothing waiting, the front end sleeps until input or its next frame.
    if (keys_.empty() && frontEnd_) frontEnd_->pump(*this, frontEnd_->idleWait());
    if (keys_.empty()) return {};
    Text key = std::move(keys_.front());
    keys_.pop_front();
    const bool library = place_.library;
    place_ = {};
    place_.library = library;
    return key;
}

void Console::copyText(std::string utf8) {
    copied_ = std::move(utf8);
    ++copies_;
    if (frontEnd_) frontEnd_->copyText(copied_);
}

void Console::clearNumLock() { numLockCleared_ = true; }

void Console::setCapsLock() { capsLock_ = true; }

// Lets `seconds` pass in real or virtual time, presenting the screen and
// queueing keys meanwhile; with `untilKey` a waiting key ends it early.
void Console::passTime(double seconds, bool untilKey) {
    auto keyEnds = [&] { return untilKey && !keys_.empty(); };
    if (clock_->isVirtual()) {
        if (!keyEnds()) clock_->advance(seconds);
        return;
    }
    double deadline = clock_->now() + seconds;
    while (!keyEnds()) {
        double left = deadline - clock_->now();
        if (left <= 0) break;
        if (!frontEnd_) {
            clock_->advance(left);
        } else if (keys_.empty()) {
            frontEnd_->pump(*this, left);
        } else {
            // A front end's wait ends at once while a key is waiting, so the
            // rest passes in frame-long sleeps instead of a spin.
            frontEnd_->pump(*this, 0);
            clock_->advance(std::min(left, 1.0 / 70.0));
        }
    }
}

std::vector<ToneEvent> Console::tones() const {
    std::vector<ToneEvent> inOrder(tones_.begin() + std::ptrdiff_t(toneStart_), tones_.end());
    inOrder.insert(inOrder.end(), tones_.begin(), tones_.begin() + std::ptrdiff_t(toneStart_));
    return inOrder;
}

void Console::keepToneLog(bool keep) {
    keepTones_ = keep;
    if (!keep) {
        tones_ = {};
        toneStart_ = 0;
        tonesDropped_ = 0;
    }
}

void Console::tone(double hertz, double ticks) {
    if (keepTones_) {
        if (tones_.empty()) tones_.reserve(kToneLogLimit);  // its whole room at once
        if (tones_.size() < kToneLogLimit) {
            tones_.push_back({hertz, ticks});
        } else {
            tones_[toneStart_] = {hertz, ticks};
            toneStart_ = (toneStart_ + 1) % kToneLogLimit;
            ++tonesDropped_;
        }
    }
    double seconds = ticks / 18.2;
    if (frontEnd_) frontEnd_->playTone(hertz, seconds);
    // The tone sounds in the foreground: keys typed meanwhile wait in the queue.
    passTime(seconds, false);
}

void Console::waitKeyOrSeconds(double seconds) { passTime(seconds, true); }

double Console::secondsSinceMidnight() { return clock_->secondsSinceMidnight(); }

// The sequence is the PC BASIC's 24-bit linear congruential generator; the
// seed's bits are folded into its state.
void Console::seedRandom(double seed) {
    if (seedOverride_) seed = *seedOverride_;
    float f = float(seed);
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    random_ = ((bits ^ (bits >> 8) ^ (bits >> 16)) * 0x9E37u + 0x50000u) & 0xFFFFFFu;
}

double Console::randomUnit() {
    random_ = (random_ * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return double(random_) / double(1u << 24);
}

void Console::setTypeface(int typeface) {
    if (typeface == typeface_) return;
    typeface_ = typeface;
    touch();
}

void Console::setFontNames(std::string letter, std::string digit) {
    letterFont_ = std::move(letter);
    digitFont_ = std::move(digit);
    touch();
}

}  // namespace divan
