#include "console/window/Window.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/Raster.h"
#include "console/window/Connection.h"
#include "console/window/Keys.h"
#include "console/window/Scaler.h"
#include "console/window/Speaker.h"

namespace divan {
namespace {

// Attribute blink and cursor blink both toggle every 16 frames of the PC's
// 70 Hz display: on for 16 frames, off for 16, a period of about 457 ms.
constexpr double kBlinkHalfPeriod = 16.0 / 70.0;
// Input methods answer a key press over D-Bus, not over the display
// connection, so for a while after each key SDL's event loop runs this often
// to collect their text.
constexpr double kKeyFollowUp = 0.5;
constexpr double kFollowUpInterval = 0.05;

bool blinkVisibleAt(double t) { return std::fmod(std::floor(t / kBlinkHalfPeriod), 2.0) == 0; }
double nextBlinkFlip(double t) { return (std::floor(t / kBlinkHalfPeriod) + 1) * kBlinkHalfPeriod; }

// Video drivers that put a window on a real display. Others (offscreen,
// dummy, a bare frame buffer) are taken only when SDL_VIDEODRIVER asks.
bool showsRealWindow(const char* driver) {
    for (const char* name : {"x11", "wayland", "windows", "cocoa"})
        if (driver && std::strcmp(driver, name) == 0) return true;
    return false;
}

class WindowFrontEnd final : public FrontEnd {
public:
    explicit WindowFrontEnd(SDL_Window* window)
        : window_(window),
          connection_(displayConnection(window)),
          start_(std::chrono::steady_clock::now()) {
        for (auto& frame : frames_) frame.resize(std::size_t(kPictureWidth) * kPictureHeight);
        scratch_.resize(frames_[0].size());
    }

    ~WindowFrontEnd() override {
        speaker_.reset();  // the audio closes before SDL goes
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    void pump(Console& console, double seconds) override;
    // pump redraws the blink phases itself and returns at the first key, so
    // an idle poll may sleep long.
    double idleWait() const override { return 0.5; }
    void playTone(double hertz, double seconds) override { speaker_->play(hertz, seconds, now()); }

private:
    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    // Whether the picture depends on the blink phase.
    bool blinkMatters(const Console& console) const {
        if (phaseDiffKnown_ && revision_ == console.revision()) return !phaseDiff_.empty();
        return console.cursor().visible || pageBlinks(console.page(console.shownPage()));
    }
    void present(const Console& console, double t);
    void handle(Console& console, const SDL_Event& event);
    // Hands every queued event to handle(), running SDL's event loop first if
    // the connection had news or SDL itself talked to the server.
    void takeEvents(Console& console);
    // Sleeps at most `seconds` or until there is input.
    void waitForEvents(Console& console, double seconds);

    SDL_Window* window_;
    int connection_;          // the display server's descriptor, or -1
    bool pumpDue_ = true;     // SDL's event loop must run before sleeping
    double lastPump_ = 0;
    double followUpUntil_ = 0;  // see kKeyFollowUp
    std::chrono::steady_clock::time_point start_;
    std::unique_ptr<Speaker> speaker_ = std::make_unique<Speaker>();
    PictureScaler scaler_;
    // The shown page of console revision revision_ in each blink phase (0 off,
    // 1 on), each rendered when first needed; the window shows phase blink_.
    std::array<std::vector<std::uint32_t>, 2> frames_;
    std::array<bool, 2> frameValid_{};
    bool phaseDiffKnown_ = false;
    std::vector<PixelRect> phaseDiff_;    // where the two phases differ
    std::vector<std::uint32_t> scratch_;  // a new revision, before it is shown
    std::vector<std::uint32_t> staging_;  // for surfaces not in XRGB order
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    std::uint64_t revision_ = 0;  // of the console shown; 0 = nothing shown yet
    bool blink_ = true;
    bool fullRedraw_ = true;
};

void WindowFrontEnd::present(const Console& console, double t) {
    const bool blink = blinkVisibleAt(t);
    const bool changedRevision = revision_ != console.revision();
    if (!fullRedraw_ && !changedRevision && (blink == blink_ || !blinkMatters(console))) return;

    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w <= 0 || surface->h <= 0) return;  // try again later
    if (surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        scaler_.setPicture(fitPicture(surfaceWidth_, surfaceHeight_));
        fullRedraw_ = true;
    }

    const std::vector<PixelRect> everything{{0, 0, kPictureWidth, kPictureHeight}};
    std::vector<PixelRect> changed;
    if (changedRevision) {
        renderPageInto(console, console.shownPage(), blink, blink, scratch_.data());
        changed = frameValid_[blink_] ? changedRegions(scratch_.data(), frames_[blink_].data())
                                      : everything;
        std::swap(scratch_, frames_[blink]);
        frameValid_ = {};
        frameValid_[blink] = true;
        phaseDiffKnown_ = false;
        revision_ = console.revision();
    } else if (blink != blink_) {
        if (!frameValid_[blink]) {
            renderPageInto(console, console.shownPage(), blink, blink, frames_[blink].data());
            frameValid_[blink] = true;
        }
        if (!phaseDiffKnown_ && frameValid_[0] && frameValid_[1]) {
            phaseDiff_ = changedRegions(frames_[0].data(), frames_[1].data());
            phaseDiffKnown_ = true;
        }
        changed = phaseDiffKnown_ ? phaseDiff_ : everything;
    }
    blink_ = blink;
    if (fullRedraw_) changed = everything;
    if (changed.empty()) return;
    const std::uint32_t* shown = frames_[blink].data();

    std::uint32_t format = surface->format->format;
    bool direct = format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888;
    if (fullRedraw_) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    std::vector<SDL_Rect> updated;
    for (const PixelRect& part : changed) {
        PixelRect drawn;
        if (direct) {
            drawn = scaler_.draw(shown, part, static_cast<std::uint32_t*>(surface->pixels),
                                 surface->pitch / 4);
        } else {
            staging_.resize(std::size_t(surfaceWidth_) * surfaceHeight_);
            drawn = scaler_.draw(shown, part, staging_.data(), surfaceWidth_);
            if (drawn.width > 0) {
                const std::uint32_t* from =
                    &staging_[std::size_t(drawn.y) * surfaceWidth_ + drawn.x];
                auto* to = static_cast<std::uint8_t*>(surface->pixels) +
                           std::size_t(drawn.y) * surface->pitch +
                           std::size_t(drawn.x) * surface->format->BytesPerPixel;
                SDL_ConvertPixels(drawn.width, drawn.height, SDL_PIXELFORMAT_XRGB8888, from,
                                  surfaceWidth_ * 4, format, to, surface->pitch);
            }
        }
        if (drawn.width > 0) updated.push_back({drawn.x, drawn.y, drawn.width, drawn.height});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

    if (fullRedraw_) {
        SDL_UpdateWindowSurface(window_);
    } else if (!updated.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), int(updated.size()));
    }
    fullRedraw_ = false;
    pumpDue_ = true;  // the update's round trip may have brought events along
}

void WindowFrontEnd::handle(Console& console, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            throw SystemEnd{0};
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    throw SystemEnd{0};
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                    fullRedraw_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            // A press's text input, if it has one, is queued right behind it.
            SDL_Event next;
            bool typed = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT,
                                        SDL_LASTEVENT) == 1 &&
                         next.type == SDL_TEXTINPUT;
            auto dropTypedText = [&] {
                if (typed) SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            };
            followUpUntil_ = now() + kKeyFollowUp;
            if (isFullScreenToggle(key.scancode, key.mod)) {
                bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                fullRedraw_ = true;
                dropTypedText();
                break;
            }
            KeyTranslation translation = translateKey(key.scancode, key.mod);
            if (translation.keypad && typed && !console.numLockCleared()) break;  // a digit
            if (translation.dropText || translation.keypad) dropTypedText();
            if (!translation.text.empty()) console.pushKey(translation.text);
            break;
        }
        case SDL_TEXTINPUT:
            for (char c : printableAscii(event.text.text)) console.pushKey(Text(1, c));
            break;
        default:
            break;
    }
}

void WindowFrontEnd::takeEvents(Console& console) {
    SDL_Event event;
    if (connection_ < 0) {
        while (SDL_PollEvent(&event)) handle(console, event);
        return;
    }
    double t = now();
    if (pumpDue_ || (t < followUpUntil_ && t - lastPump_ >= kFollowUpInterval)) {
        SDL_PumpEvents();
        pumpDue_ = false;
        lastPump_ = t;
    }
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        pumpDue_ = true;  // handling may talk to the server (full screen)
        handle(console, event);
    }
}

void WindowFrontEnd::waitForEvents(Console& console, double seconds) {
    int timeout = int(std::ceil(std::max(seconds, 0.0) * 1000.0));
    if (connection_ < 0) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeout)) {
            handle(console, event);
            while (SDL_PollEvent(&event)) handle(console, event);
        }
        return;
    }
    double t = now();
    if (t < followUpUntil_) {
        double nextPump = lastPump_ + kFollowUpInterval - t;
        timeout = std::min(timeout, std::max(0, int(std::ceil(nextPump * 1000.0))));
    }
    pollfd connection{connection_, POLLIN, 0};
    // Data, a hang-up or a signal (SDL turns SIGINT into a quit event): let SDL look.
    if (poll(&connection, 1, timeout) != 0) pumpDue_ = true;
}

void WindowFrontEnd::pump(Console& console, double seconds) {
    const double deadline = now() + std::max(seconds, 0.0);
    while (true) {
        double t = now();
        present(console, t);
        takeEvents(console);
        t = now();
        if (console.keyWaiting() || t >= deadline) break;
        double wake = std::min(deadline, speaker_->tidy(t));
        if (blinkMatters(console)) wake = std::min(wake, nextBlinkFlip(t));
        waitForEvents(console, wake - t);
        if (console.keyWaiting()) break;
    }
}

}  // namespace

std::unique_ptr<FrontEnd> makeWindowFrontEnd(std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
#if defined(__unix__) && !defined(__APPLE__)
    // Without a display server SDL would only probe (and its Wayland library
    // complain on standard error) before settling for an invisible driver.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
    // An idle reader should let the screen saver start.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!showsRealWindow(driver) && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_Quit();
        return fail(std::string("no display (SDL offers only its ") + (driver ? driver : "?") +
                    " video driver)");
    }
    // On X11 the window surface goes straight to the server, and only the
    // changed rectangles travel; the default would redraw the whole window
    // through OpenGL on every change.
    if (driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // The largest whole scale whose window fits the desktop with its frame.
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        constexpr int kFrame = 48;
        scale = std::max(1, std::min(usable.w / kPictureWidth,
                                     (usable.h - kFrame) / (kPictureWidth * 3 / 4)));
    }
    SDL_Window* window = SDL_CreateWindow(
        "divan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth * scale,
        kPictureWidth * 3 / 4 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::string why = SDL_GetError();
        SDL_Quit();
        return fail(why);
    }
    SDL_SetWindowMinimumSize(window, kPictureWidth / 4, kPictureWidth * 3 / 16);
    if (!SDL_GetWindowSurface(window)) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return fail(why);
    }
    SDL_StartTextInput();
    return std::make_unique<WindowFrontEnd>(window);
}

}  // namespace divan
