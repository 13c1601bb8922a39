// The blink of the PC's display, and the loop every drawing front end's pump
// runs: present what changed, take the input, then sleep until a key, the
// deadline or the next blink phase of a picture that blinks.
#pragma once

#include <limits>

#include "console/Console.h"

namespace divan {

// Attribute blink and cursor blink both toggle every 16 frames of the PC's
// 70 Hz display: on for 16 frames, off for 16, a period of about 457 ms. The
// phases are counted from 0 on the front end's own monotonic clock.
constexpr double kBlinkHalfPeriod = 16.0 / 70.0;

// Whether blinking text and the cursor show at `t` seconds.
bool blinkVisibleAt(double t);
// The first time after `t` at which the phase changes.
double nextBlinkFlip(double t);

// The front end's side of runPump.
class PumpSteps {
public:
    virtual ~PumpSteps() = default;
    // Seconds on the front end's monotonic clock (the blink's too).
    virtual double now() const = 0;
    // Shows the console's shown page as it looks at `t` (only what changed).
    virtual void present(const Console& console, double t) = 0;
    // Hands the input that came to the console. May throw SystemEnd.
    virtual void takeEvents(Console& console) = 0;
    // Whether what present() shows changes with the blink phase.
    virtual bool dependsOnBlink() const = 0;
    // When something else of the front end's wants it awake, after `t`.
    virtual double dueAfter(double /*t*/) { return std::numeric_limits<double>::infinity(); }
    // Sleeps at most `seconds`, or less when input comes. May throw SystemEnd.
    virtual void sleep(Console& console, double seconds) = 0;
};

// Presents and takes input until a key waits or `seconds` have passed; a
// deadline less than `slack` away counts as reached.
void runPump(Console& console, PumpSteps& steps, double seconds, double slack = 0);

}  // namespace divan
