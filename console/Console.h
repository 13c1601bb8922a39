// The PC colour text console: eight pages of 25 x 80 cells, colours, cursor,
// EGA palette, a loadable 8 x 16 glyph table, a polled keyboard, a speaker,
// a clock and a random sequence. The model does no I/O of its own: a FrontEnd
// presents the shown page and delivers keys, a Clock tells and passes time.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Text.h"

namespace divan {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kPages = 8;
inline constexpr int kGlyphBytes = 16;

struct Cell {
    std::uint8_t code = 32;
    std::uint8_t fg = 7;  // 0-31; 16-31 blink
    std::uint8_t bg = 0;  // 0-7
    bool operator==(const Cell&) const = default;
};

using Page = std::array<Cell, kRows * kColumns>;
using GlyphTable = std::array<std::uint8_t, 256 * kGlyphBytes>;
using Palette = std::array<std::uint8_t, 16>;

struct Cursor {
    int row = 1;
    int column = 1;
    bool visible = true;
    bool operator==(const Cursor&) const = default;
};

struct ToneEvent {
    double hertz;
    double ticks;  // 18.2 per second
    bool operator==(const ToneEvent&) const = default;
};

// Thrown to end the process cleanly from any depth: the exit screen, a closed
// window, an interrupted terminal, an exhausted script. main() catches it,
// restores the front end and exits with `exitCode`.
struct SystemEnd {
    int exitCode = 0;
};

class Console;

// Where the reader is, for a front end that shows it beside the screen as
// well (the web page's address, title, text and copy): a poem page, or
// elsewhere (`poem` false). Names and text in UTF-8.
struct ReaderPlace {
    bool poem = false;
    // The library of collections is shown (or a screen it opened), not one
    // collection; it stays set until the library is left.
    bool library = false;
    // A number or text entry waits for typing.
    bool entry = false;
    int form = 0;
    int number = 0;
    std::string collection;  // the collection's folder
    std::string formName, collectionTitle;
    std::string text;  // the poem as Ctrl+C copies it
    bool operator==(const ReaderPlace&) const = default;
};

// What a front end does for the console. Pre: called on the console's thread.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Present the shown page if the console changed since the last call, then
    // wait at most `seconds` for input, handing each key to Console::pushKey.
    // Returns early when a key arrives. May throw SystemEnd (window closed).
    virtual void pump(Console& console, double seconds) = 0;
    // Start a tone; tones queue one after the other. 25000 Hz is silence.
    virtual void playTone(double /*hertz*/, double /*seconds*/) {}
    // How long pollKey lets pump wait when no key is waiting: one frame of
    // 70 Hz. A front end that has nothing to animate may wait longer, since
    // a key ends the wait at once.
    virtual double idleWait() const { return 1.0 / 70.0; }
    // Put `utf8` on the host's clipboard, where the front end has one.
    virtual void copyText(const std::string& /*utf8*/) {}
    // A front end that keeps collections itself (the web page, in the
    // browser's storage) may forget one the user names (the library's Del),
    // once it has asked the user. Every other front end leaves all folders
    // as they are.
    virtual bool forgetsCollections() const { return false; }
    virtual void forgetCollection(const std::string& /*directory*/) {}
};

// Real or virtual time. A virtual clock never sleeps: advance() moves it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() = 0;
    // Seconds on a monotonic scale, for deadlines.
    virtual double now() = 0;
    virtual bool isVirtual() const = 0;
    virtual void advance(double seconds) = 0;
};

std::unique_ptr<Clock> makeRealClock();

class Console {
public:
    // Pre: frontEnd and clock outlive the console. A null front end never
    // delivers keys; a null clock means a virtual clock owned by the console.
    explicit Console(FrontEnd* frontEnd = nullptr, Clock* clock = nullptr);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // --- the operations the screens use -------------------------------------
    void selectPage(int page);
    void copyPage(int source, int destination);
    void setColours(std::optional<int> foreground, std::optional<int> background = std::nullopt);
    void clearPage();
    void moveCursor(std::optional<int> row, std::optional<int> column = std::nullopt,
                    std::optional<int> visible = std::nullopt);
    void writeText(std::string_view text);
    void writeLine(std::string_view text);
    void writeBlanks(int count);
    void writeNumber(double number, bool lineBreak);
    void writeFormatted(std::string_view pattern, double number);
    int readCell(int row, int column) const;
    void setPalette(int colour, int egaValue);
    // Pre: rows holds count * 16 bytes.
    void uploadGlyphs(int firstCode, int count, const std::uint8_t* rows);
    Text pollKey();
    void clearNumLock();
    void setCapsLock();
    void tone(double hertz, double ticks);
    void waitKeyOrSeconds(double seconds);
    double secondsSinceMidnight();
    void seedRandom(double seed);
    double randomUnit();

    // --- for front ends, main() and tests -----------------------------------
    const Page& page(int p) const { return pages_[p]; }
    int shownPage() const { return active_; }
    const Cursor& cursor() const { return cursor_; }
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    const Palette& palette() const { return palette_; }
    const GlyphTable& glyphs() const { return glyphs_; }
    bool numLockCleared() const { return numLockCleared_; }
    bool capsLock() const { return capsLock_; }
    // Bumped on every change a viewer could see (cells of the shown page,
    // page switch, cursor, palette, glyphs), so front ends redraw only then.
    std::uint64_t revision() const { return revision_; }
    // Queue a key text delivered by the front end.
    void pushKey(Text key);
    bool keyWaiting() const { return !keys_.empty(); }
    // The tone log, for dumps: the last kToneLogLimit tones sounded, in
    // order, and how many older ones were dropped. Kept unless switched off
    // (main() does so where no dump will be written).
    static constexpr std::size_t kToneLogLimit = 4096;
    std::vector<ToneEvent> tones() const;
    std::uint64_t tonesDropped() const { return tonesDropped_; }
    void keepToneLog(bool keep);
    // The font files last loaded, for dumps ("" = none yet).
    void setFontNames(std::string letter, std::string digit);
    const std::string& letterFontName() const { return letterFont_; }
    const std::string& digitFontName() const { return digitFont_; }

    // How the front ends that set type draw the Persian text of the cells:
    // kTypefaceDefault leaves it to the front end, kGlyphCells draws the
    // glyph cells, 1.. names a typeface of the list in console/Typefaces.h.
    static constexpr int kTypefaceDefault = -1;
    static constexpr int kGlyphCells = 0;
    void setTypeface(int typeface);
    int typeface() const { return typeface_; }
    // --seed: every seedRandom takes this value instead of its argument.
    void overrideSeed(double seed) { seedOverride_ = seed; }
    // Number of pollKey calls so far (script mode counts idle polls with it).
    std::uint64_t pollCount() const { return polls_; }
    // A screen's copy of what it shows (Ctrl+C on a poem page) for the
    // host's clipboard; the last text copied and how many copies were made.
    void copyText(std::string utf8);
    const std::string& copiedText() const { return copied_; }
    std::uint64_t copyCount() const { return copies_; }
    // Where the reader is, for front ends that ask (wantPlaces): a screen
    // sets it before it waits for a key; taking a key clears it (all but
    // `library`).
    void wantPlaces() { placesWanted_ = true; }
    bool placesWanted() const { return placesWanted_; }
    void setPlace(ReaderPlace place) { place_ = std::move(place); }
    // The front end's forgetting of a collection it keeps (FrontEnd).
    bool forgetsCollections() const { return frontEnd_ && frontEnd_->forgetsCollections(); }
    void forgetCollection(const std::string& directory) {
        if (frontEnd_) frontEnd_->forgetCollection(directory);
    }
    const ReaderPlace& place() const { return place_; }

private:
    void put(std::uint8_t code);
    void touch() { ++revision_; }
    void passTime(double seconds, bool untilKey);

    FrontEnd* frontEnd_;
    Clock* clock_;
    Clock* ownedClock_ = nullptr;
    std::array<Page, kPages> pages_{};
    int active_ = 0;
    int fg_ = 7;
    int bg_ = 0;
    Cursor cursor_{};
    Palette palette_{};
    GlyphTable glyphs_{};
    std::deque<Text> keys_;
    std::vector<ToneEvent> tones_;  // a ring once full: the oldest at toneStart_
    std::size_t toneStart_ = 0;
    std::uint64_t tonesDropped_ = 0;
    bool keepTones_ = true;
    bool numLockCleared_ = false;
    bool capsLock_ = false;
    std::uint64_t revision_ = 1;
    std::uint64_t polls_ = 0;
    std::string copied_;
    std::uint64_t copies_ = 0;
    bool placesWanted_ = false;
    ReaderPlace place_;
    std::string letterFont_;
    std::string digitFont_;
    int typeface_ = kTypefaceDefault;
    std::optional<double> seedOverride_;
    std::uint32_t random_ = 0x50000;  // 24-bit state
};

}  // namespace divan
