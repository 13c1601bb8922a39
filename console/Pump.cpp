#include "console/Pump.h"

#include <algorithm>
#include <cmath>

namespace divan {

bool blinkVisibleAt(double t) { return std::fmod(std::floor(t / kBlinkHalfPeriod), 2.0) == 0; }

double nextBlinkFlip(double t) { return (std::floor(t / kBlinkHalfPeriod) + 1) * kBlinkHalfPeriod; }

void runPump(Console& console, PumpSteps& steps, double seconds, double slack) {
    const double deadline = steps.now() + std::max(seconds, 0.0);
    while (true) {
        steps.present(console, steps.now());
        steps.takeEvents(console);
        const double t = steps.now();
        if (console.keyWaiting() || t >= deadline - slack) return;
        double wake = std::min(deadline, steps.dueAfter(t));
        if (steps.dependsOnBlink()) wake = std::min(wake, nextBlinkFlip(t));
        steps.sleep(console, wake - t);
        if (console.keyWaiting()) return;
    }
}

}  // namespace divan
