#include "console/Pump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace divan {
namespace {

constexpr double h = kBlinkHalfPeriod;

TEST(BlinkClock, PhasesAlternateEveryHalfPeriodFromZero) {
    struct Case {
        double t;
        bool visible;
        double nextFlip;
    };
    for (Case k : {Case{0, true, h},
                   {0.5 * h, true, h},
                   {0.999 * h, true, h},
                   {1.001 * h, false, 2 * h},
                   {1.5 * h, false, 2 * h},
                   {2.5 * h, true, 3 * h},
                   {7.5 * h, false, 8 * h},
                   {1000.5 * h, true, 1001 * h}}) {
        EXPECT_EQ(blinkVisibleAt(k.t), k.visible) << "t = " << k.t / h << " half periods";
        EXPECT_NEAR(nextBlinkFlip(k.t), k.nextFlip, 1e-9) << "t = " << k.t / h << " half periods";
    }
    // 16 frames of 70 Hz on, 16 off.
    EXPECT_NEAR(2 * h, 32.0 / 70.0, 1e-12);
    // Far into a long session the flip is still ahead and the phase flips there.
    for (double t : {3600.0, 86400.0 * 3 + 0.1}) {
        const double flip = nextBlinkFlip(t);
        EXPECT_GT(flip, t);
        EXPECT_LE(flip - t, h + 1e-9);
        EXPECT_NE(blinkVisibleAt(flip - 1e-6), blinkVisibleAt(flip + 1e-6)) << t;
    }
}

// A front end on a clock of its own: sleeping moves the clock, and a key
// typed meanwhile ends the sleep at its time.
class ScriptedSteps final : public PumpSteps {
public:
    double t = 0;
    bool blinking = false;
    double due = INFINITY;
    double keyAt = INFINITY;  // when a key arrives
    std::vector<double> presented, slept;

    double now() const override { return t; }
    void present(const Console&, double at) override { presented.push_back(at); }
    void takeEvents(Console& console) override {
        if (t >= keyAt) {
            console.pushKey("\r");
            keyAt = INFINITY;
        }
    }
    bool dependsOnBlink() const override { return blinking; }
    double dueAfter(double at) override { return due > at ? due : INFINITY; }
    void sleep(Console& console, double seconds) override {
        slept.push_back(seconds);
        if (keyAt <= t + seconds) {
            t = std::max(t, keyAt);
            takeEvents(console);  // a front end that takes input as it wakes
        } else {
            t += seconds;
        }
    }
};

TEST(Pump, SleepsUntilTheDeadlineAKeyTheNextBlinkFlipOrWhatIsDue) {
    struct Case {
        const char* what;
        bool blinking;
        double start, seconds, keyAt, due, slack;
        std::vector<double> slept;  // each sleep's length
        int presents;
    } cases[] = {
        {"nothing blinks", false, 0, 1.0, INFINITY, INFINITY, 0, {1.0}, 2},
        {"blinking: woken at each flip",
         true,
         0,
         1.0,
         INFINITY,
         INFINITY,
         0,
         {h, h, h, h, 1 - 4 * h},
         6},
        {"blinking, started between flips",
         true,
         0.1,
         0.3,
         INFINITY,
         INFINITY,
         0,
         {h - 0.1, 0.4 - h},
         3},
        {"a key ends the sleep", false, 0, 5.0, 0.3, INFINITY, 0, {5.0}, 1},
        {"a key already waiting", true, 0, 5.0, 0, INFINITY, 0, {}, 1},
        {"no time to wait", false, 0, 0, INFINITY, INFINITY, 0, {}, 1},
        {"a tone's end is due first", false, 0, 1.0, INFINITY, 0.25, 0, {0.25, 0.75}, 3},
        {"what is left of the slack is no wait",
         false,
         0,
         0.0005,
         INFINITY,
         INFINITY,
         0.001,
         {},
         1},
    };
    for (const Case& k : cases) {
        Console console;
        ScriptedSteps steps;
        steps.t = k.start;
        steps.blinking = k.blinking;
        steps.keyAt = k.keyAt;
        steps.due = k.due;
        runPump(console, steps, k.seconds, k.slack);
        ASSERT_EQ(steps.slept.size(), k.slept.size()) << k.what;
        for (std::size_t i = 0; i < k.slept.size(); ++i)
            EXPECT_NEAR(steps.slept[i], k.slept[i], 1e-9) << k.what << ", sleep " << i;
        EXPECT_EQ(int(steps.presented.size()), k.presents) << k.what;
        EXPECT_EQ(console.keyWaiting(), k.keyAt < INFINITY) << k.what;
    }
}

}  // namespace
}  // namespace divan
