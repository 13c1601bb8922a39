#include "console/window/Speaker.h"

#include <gtest/gtest.h>

namespace divan {
namespace {

TEST(Speaker, SquareWaveHasTheToneLengthAndPeriod) {
    struct Case {
        double hertz;
        double seconds;
        int rate;
        std::size_t samples;
        int period;  // in samples; 0 = silent
    };
    const Case cases[] = {
        {1000, 0.01, 8000, 80, 8},    {441, 0.5, 44100, 22050, 100}, {2000, 0.1, 48000, 4800, 24},
        {25000, 0.2, 44100, 8820, 0}, {0, 0.05, 44100, 2205, 0},     {30000, 0.01, 96000, 960, 0},
        {12000, 0.02, 22050, 441, 0},  // above half the rate
        {800, 0, 44100, 0, 0},        {800, -1, 44100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hertz << " Hz, " << c.seconds << " s at " << c.rate);
        auto wave = squareWave(c.hertz, c.seconds, c.rate, 1000);
        ASSERT_EQ(wave.size(), c.samples);
        for (std::size_t i = 0; i < wave.size(); ++i) {
            int want = c.period == 0 ? 0 : int(i % c.period) < c.period / 2 ? 1000 : -1000;
            ASSERT_EQ(wave[i], want) << "sample " << i;
        }
    }
}

}  // namespace
}  // namespace divan
