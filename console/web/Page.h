// The browser front end: the shown page drawn into the web page's canvas,
// the keys of its keydown and text input, the speaker through Web Audio, and
// the page's own requests (another collection, start again). Built with
// Emscripten's asyncify: the waits yield to the browser.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/CellChanges.h"
#include "console/Console.h"
#include "console/Pump.h"

namespace divan {

class WebFrontEnd final : public FrontEnd, private PumpSteps {
public:
    // Presents the shown page (the page draws its cells in both blink
    // phases and blinks them) and waits, yielding to the browser, until a
    // key or the deadline. Throws SystemEnd when the page has loaded another
    // collection, which takeCollection() then names.
    void pump(Console& console, double seconds) override;
    void playTone(double hertz, double seconds) override;
    // Puts the text on the browser's clipboard.
    void copyText(const std::string& utf8) override;
    // Asks the page to forget a collection it keeps (it asks the user first).
    bool forgetsCollections() const override { return true; }
    void forgetCollection(const std::string& directory) override;
    // A key ends the wait at once, and nothing needs the reader meanwhile.
    double idleWait() const override { return 5.0; }

    // Display bytes as Unicode text, for the page's text of the screen
    // (decodeText of the encoding library, which lies above the console).
    using Decoder = std::string (*)(std::string_view);
    void setDecoder(Decoder decode) { decode_ = decode; }
    // The Persian runs of the shown page that the page sets in type with the
    // browser's shaping (type/PageRuns.h, above the console): the JSON of
    // the rows whose runs changed since the last call, "" when none did.
    using TypeRuns = std::string (*)(const Console&);
    void setTypeRuns(TypeRuns runs) { typeRuns_ = runs; }
    // What to write when the page is hidden (it may be closed then): the
    // place read last.
    void setKeep(std::function<void()> keep) { keep_ = std::move(keep); }

    // The folder of the collection the page loaded last, once.
    std::optional<std::string> takeCollection();
    // Shows the page's notice instead of the screen: the reader has ended
    // (`failure` empty) or could not start (the message). Waits until the
    // reader asks to start again; returns the folder of a collection loaded
    // meanwhile, if any.
    std::optional<std::string> awaitStart(const std::string& failure);

private:
    // The pump's steps (console/Pump.h).
    double now() const override;
    void present(const Console& console, double t) override;
    // Hands the keys the page queued to the console. Throws SystemEnd when
    // the page loaded another collection.
    void takeEvents(Console& console) override;
    // The page blinks the picture itself.
    bool dependsOnBlink() const override { return false; }
    void sleep(Console& console, double seconds) override;

    void showPicture(const Console& console);
    // Tells the page where the reader is and what the screen says, when
    // that changed.
    void describe(const Console& console);
    // One event from the page, or "".
    std::string nextEvent();

    CellChanges changes_;  // what the page was told to show
    CellChanges::Marks dirty_{};
    GlyphTable glyphsTold_{};
    Palette paletteTold_{};
    std::uint64_t revision_ = 0;  // the console revision last presented
    int numLockCleared_ = -1;     // as last told to the page
    std::uint64_t pollOfLastKey_ = 0;
    std::optional<std::string> collection_;
    Decoder decode_ = nullptr;
    TypeRuns typeRuns_ = nullptr;
    std::function<void()> keep_;
    ReaderPlace placeTold_;
    // Display codes and the texts they decode to, blanks trimmed: the last
    // few asked for (a highlight moved back and forth shows the same few).
    class DecodedTexts {
    public:
        const std::string& of(const std::string& codes, Decoder decode);

    private:
        static constexpr std::size_t kCapacity = 16;
        std::vector<std::pair<std::string, std::string>> known_;  // codes, text
        std::size_t replaced_ = 0;  // the entry a new text replaces next
    };
    DecodedTexts barTexts_;
    std::array<std::string, kRows> rowTexts_;  // of the codes in described_
    Page described_{};
    bool rowsDescribed_ = false;
    std::string screenTold_;  // the screen's text and its bar's, as told
    std::string barTold_;
    std::uint64_t describedRevision_ = 0;
};

// Wall-clock time whose sleeps yield to the browser.
std::unique_ptr<Clock> makeWebClock();

}  // namespace divan
