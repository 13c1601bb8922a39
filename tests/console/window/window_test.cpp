// The window front end on SDL's dummy video driver: no display needed.
#include "console/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace divan {
namespace {

class WindowFrontEndTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        frontEnd = makeWindowFrontEnd({}, &error);
        if (!frontEnd) GTEST_SKIP() << "no dummy video driver: " << error;
    }

    static void press(SDL_Scancode scancode, Uint16 mod, const char* text = nullptr) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
        if (text) {
            SDL_Event typed{};
            typed.type = SDL_TEXTINPUT;
            SDL_strlcpy(typed.text.text, text, sizeof typed.text.text);
            SDL_PushEvent(&typed);
        }
    }

    std::vector<Text> drain(Console& console) {
        frontEnd->pump(console, 0);
        std::vector<Text> got;
        while (console.keyWaiting()) got.push_back(console.pollKey());
        return got;
    }

    std::unique_ptr<FrontEnd> frontEnd;
};

TEST_F(WindowFrontEndTest, DeliversKeysAndText) {
    Console console(frontEnd.get());
    press(SDL_SCANCODE_UP, 0);
    press(SDL_SCANCODE_A, KMOD_SHIFT, "A");
    press(SDL_SCANCODE_KP_8, KMOD_NUM, "8");  // the host's Num Lock gives the digit
    press(SDL_SCANCODE_KP_2, 0);              // ...or, off, the cursor key
    press(SDL_SCANCODE_X, KMOD_LALT, "x");    // no character for Alt+X
    press(SDL_SCANCODE_RETURN, KMOD_LALT);    // full screen, no Enter
    press(SDL_SCANCODE_RETURN, 0);
    press(SDL_SCANCODE_X, KMOD_LCTRL);  // nothing, and the next text stays
    press(SDL_SCANCODE_C, KMOD_LCTRL);  // the copy key
    press(SDL_SCANCODE_Z, 0, "z");
    press(SDL_SCANCODE_S, 0, "سا");  // a Persian layout's text, one key per letter
    EXPECT_EQ(drain(console), (std::vector<Text>{keys::up, "A", "8", keys::down, "\r", keys::ctrlC,
                                                 "z", "س", "ا"}));

    console.clearNumLock();
    press(SDL_SCANCODE_KP_8, KMOD_NUM, "8");
    press(SDL_SCANCODE_KP_0, 0, "0");  // SDL's Num Lock flag lagging behind
    press(SDL_SCANCODE_KP_3, 0);
    press(SDL_SCANCODE_1, 0, "1");
    EXPECT_EQ(drain(console), (std::vector<Text>{keys::up, keys::ins, keys::pgDn, "1"}));
}

TEST_F(WindowFrontEndTest, ClosingTheWindowEndsTheSystemCleanly) {
    Console console(frontEnd.get());
    console.writeText("text");
    frontEnd->playTone(440, 0.01);
    frontEnd->playTone(25000, 0.01);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    try {
        frontEnd->pump(console, 1.0);
        FAIL() << "pump returned";
    } catch (const SystemEnd& end) {
        EXPECT_EQ(end.exitCode, 0);
    }
}

// The signals end the window as they end the terminal: 128 + the signal,
// through the normal path, so the window and SDL close behind it.
TEST_F(WindowFrontEndTest, EndSignalsEndTheSystemWithTheirCodes) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(testing::Message() << "signal " << sig);
        if (!frontEnd) {
            std::string error;
            frontEnd = makeWindowFrontEnd({}, &error);
            ASSERT_TRUE(frontEnd) << error;
        }
        Console console(frontEnd.get());
        raise(sig);
        try {
            frontEnd->pump(console, 1.0);
            ADD_FAILURE() << "pump returned";
        } catch (const SystemEnd& end) {
            EXPECT_EQ(end.exitCode, 128 + sig);
        }
        frontEnd.reset();
    }
}

}  // namespace
}  // namespace divan
