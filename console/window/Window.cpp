#include "console/window/Window.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/EndSignals.h"
#include "console/Pump.h"
#include "console/Raster.h"
#include "console/window/Connection.h"
#include "console/window/Keys.h"
#include "console/window/Picture.h"
#include "console/window/Quiet.h"
#include "console/window/Speaker.h"

namespace divan {
namespace {

// Input methods answer a key press over D-Bus, not over the display
// connection, so for a while after each key SDL's event loop runs this often
// to collect their text.
constexpr double kKeyFollowUp = 0.5;
constexpr double kFollowUpInterval = 0.05;

// Video drivers that put a window on a real display. Others (offscreen,
// dummy, a bare frame buffer) are taken only when SDL_VIDEODRIVER asks.
bool showsRealWindow(const char* driver) {
    for (const char* name : {"x11", "wayland", "windows", "cocoa"})
        if (driver && std::strcmp(driver, name) == 0) return true;
    return false;
}

// The signals that ask the reader to end (console/EndSignals.h) end it
// through its normal path, as in the terminal: noted here (SDL's own handlers
// are off), acted on by pump, which throws SystemEnd{128 + signal}. A
// self-pipe wakes the wait.
volatile std::sig_atomic_t gEndSignal = 0;
int gSignalPipe[2] = {-1, -1};
struct sigaction gOldActions[NSIG];

void onEndSignal(int sig) {
    if (gEndSignal != 0) _exit(128 + sig);  // the first one was not acted on
    gEndSignal = sig;
    int saved = errno;
    if (gSignalPipe[1] >= 0) {
        ssize_t ignored = write(gSignalPipe[1], "E", 1);
        (void)ignored;
    }
    errno = saved;
}

void watchEndSignals() {
    gEndSignal = 0;
    if (gSignalPipe[0] < 0 && pipe2(gSignalPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        gSignalPipe[0] = gSignalPipe[1] = -1;
    for (int s : endRequestSignals()) {
        struct sigaction sa {};
        sa.sa_handler = onEndSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(s, &sa, &gOldActions[s]);
    }
}

void unwatchEndSignals() {
    for (int s : endRequestSignals()) sigaction(s, &gOldActions[s], nullptr);
    for (int& fd : gSignalPipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    gEndSignal = 0;
}

class WindowFrontEnd final : public FrontEnd, private PumpSteps {
public:
    WindowFrontEnd(SDL_Window* window, const WindowOptions& options,
                   std::unique_ptr<TypeLayer> type)
        : window_(window),
          connection_(displayConnection(window)),
          options_(options),
          start_(std::chrono::steady_clock::now()),
          type_(std::move(type)) {
        picture_.setTypeLayer(type_.get());
        watchEndSignals();
        endOnLostDisplay(window);
    }

    ~WindowFrontEnd() override {
        speaker_.reset();  // the audio closes before SDL goes
        SDL_DestroyWindow(window_);
        SDL_Quit();
        unwatchEndSignals();
    }

    void pump(Console& console, double seconds) override;
    // pump redraws the blink phases itself and returns at the first key, so
    // an idle poll may sleep long.
    double idleWait() const override { return 0.5; }
    void playTone(double hertz, double seconds) override { speaker_->play(hertz, seconds, now()); }
    void copyText(const std::string& utf8) override { SDL_SetClipboardText(utf8.c_str()); }

private:
    // The pump's steps (console/Pump.h).
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void present(const Console& console, double t) override;
    // Hands every queued event to handle(), running SDL's event loop first if
    // the connection had news or SDL itself talked to the server.
    void takeEvents(Console& console) override;
    bool dependsOnBlink() const override { return picture_.dependsOnBlink(); }
    double dueAfter(double t) override { return speaker_->tidy(t); }
    void sleep(Console& console, double seconds) override {
        waitForEvents(console, seconds);
        endOnSignal();
    }

    void handle(Console& console, const SDL_Event& event);
    // Sleeps at most `seconds` or until there is input.
    void waitForEvents(Console& console, double seconds);
    void endOnSignal() const {
        if (gEndSignal) throw SystemEnd{128 + gEndSignal};
    }

    SDL_Window* window_;
    int connection_;  // the display server's descriptor, or -1
    WindowOptions options_;
    bool pumpDue_ = true;  // SDL's event loop must run before sleeping
    double lastPump_ = 0;
    double followUpUntil_ = 0;  // see kKeyFollowUp
    std::chrono::steady_clock::time_point start_;
    std::unique_ptr<Speaker> speaker_ = std::make_unique<Speaker>();
    std::unique_ptr<TypeLayer> type_;
    WindowPicture picture_;
    std::vector<std::uint32_t> staging_;  // for surfaces not in XRGB order
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    std::uint64_t revision_ = 0;  // of the console shown; 0 = nothing shown yet
    bool blink_ = true;
    bool fullRedraw_ = true;
};

void WindowFrontEnd::present(const Console& console, double t) {
    endOnSignal();
    const bool blink = blinkVisibleAt(t);
    const bool changedRevision = revision_ != console.revision();
    if (!fullRedraw_ && !changedRevision && (blink == blink_ || !picture_.dependsOnBlink())) return;

    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w <= 0 || surface->h <= 0) return;  // try again later
    if (surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        bool whole = options_.scale == WindowOptions::Scale::whole;
        picture_.setOutput(surfaceWidth_, surfaceHeight_,
                           whole ? Sampling::nearest : Sampling::area, whole);
    }
    if (fullRedraw_) picture_.invalidate();

    std::uint32_t format = surface->format->format;
    bool direct = format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    std::uint32_t* target = static_cast<std::uint32_t*>(surface->pixels);
    int pitch = surface->pitch / 4;
    if (!direct) {
        staging_.resize(std::size_t(surfaceWidth_) * surfaceHeight_);
        target = staging_.data();
        pitch = surfaceWidth_;
    }
    std::vector<PixelRect> drawn = picture_.update(console, blink, target, pitch);
    std::vector<SDL_Rect> updated;
    for (const PixelRect& part : drawn) {
        if (!direct) {
            const std::uint32_t* from = &staging_[std::size_t(part.y) * surfaceWidth_ + part.x];
            auto* to = static_cast<std::uint8_t*>(surface->pixels) +
                       std::size_t(part.y) * surface->pitch +
                       std::size_t(part.x) * surface->format->BytesPerPixel;
            SDL_ConvertPixels(part.width, part.height, SDL_PIXELFORMAT_XRGB8888, from,
                              surfaceWidth_ * 4, format, to, surface->pitch);
        }
        updated.push_back({part.x, part.y, part.width, part.height});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    revision_ = console.revision();
    blink_ = blink;

    bool whole = !updated.empty() && updated.front().w == surfaceWidth_ &&
                 updated.front().h == surfaceHeight_;
    if (fullRedraw_ || whole) {
        SDL_UpdateWindowSurface(window_);
    } else if (!updated.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), int(updated.size()));
    }
    fullRedraw_ = false;
    if (!updated.empty()) pumpDue_ = true;  // the update's round trip may have brought events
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
            bool typed =
                SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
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
            for (Text& key : typedKeys(event.text.text)) console.pushKey(std::move(key));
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
    pollfd fds[2] = {{connection_, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
    // Data, a hang-up or a signal: let SDL look (pump acts on a signal).
    if (poll(fds, gSignalPipe[0] >= 0 ? 2 : 1, timeout) != 0) pumpDue_ = true;
}

void WindowFrontEnd::pump(Console& console, double seconds) { runPump(console, *this, seconds); }

}  // namespace

std::unique_ptr<FrontEnd> makeWindowFrontEnd(const WindowOptions& options, std::string* error,
                                             std::unique_ptr<TypeLayer> type) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
#if defined(__unix__) && !defined(__APPLE__)
    // Without a display server SDL would only probe (and its Wayland library
    // complain on standard error) before settling for an invisible driver.
    if (!driverChosen && !(display && *display) && !(wayland && *wayland))
        return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
    // The display the window goes to, for the message when it cannot be opened.
    std::string target = wayland && *wayland   ? std::string("Wayland display ") + wayland
                         : display && *display ? std::string("display ") + display
                                               : std::string("display");
    // With only DISPLAY set, X11 alone: probing Wayland just complains.
    if (!driverChosen && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // An idle reader should let the screen saver start.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Signals end the reader as in the terminal (see watchEndSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    {
        QuietStandardError quiet;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::string why = SDL_GetError();
            SDL_Quit();  // what the attempt started (its D-Bus connection) goes too
            return fail(driverChosen ? why : "cannot open " + target);
        }
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!showsRealWindow(driver) && !driverChosen) {
        SDL_Quit();
        return fail("cannot open " + target + " (SDL offers only its " + (driver ? driver : "?") +
                    " video driver)");
    }
    // On X11 the window surface goes straight to the server, and only the
    // changed rectangles travel; the default would redraw the whole window
    // through OpenGL on every change.
    if (driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // The largest picture whose window fits the desktop with its frame: any
    // 4:3 size, or (--scale whole) the largest whole multiple of 640 x 480.
    PixelRect size{0, 0, kPictureWidth, kPictureWidth * 3 / 4};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        constexpr int kFrame = 48;
        int width = std::max(usable.w, kPictureWidth);
        int height = std::max(usable.h - kFrame, kPictureWidth * 3 / 4);
        size = options.scale == WindowOptions::Scale::whole ? fitPicture(width, height)
                                                            : fillPicture(width, height);
    }
    SDL_Window* window =
        SDL_CreateWindow("divan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
    return std::make_unique<WindowFrontEnd>(window, options, std::move(type));
}

}  // namespace divan
