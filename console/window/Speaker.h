// The PC speaker through SDL audio: square-wave tones played one after the
// other. Without an audio device the tones are silent; nothing fails.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace divan {

// Frequencies the speaker plays as a pause: 25000 Hz is the system's
// inaudible tone, and nothing above half the sample rate can be played.
bool isSilentTone(double hertz, int sampleRate);

// `seconds` of a square wave at `hertz`, starting at the top of its period,
// as 16-bit mono samples; all zero when the tone is silent.
std::vector<std::int16_t> squareWave(double hertz, double seconds, int sampleRate,
                                     std::int16_t amplitude);

class Speaker {
public:
    Speaker() = default;
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Queues a tone after those still playing. `now` is the caller's clock in
    // seconds. The device opens on the first tone.
    void play(double hertz, double seconds, double now);
    // Closes the device when it has had nothing to play for a while, so that
    // an idle reader keeps no audio thread busy. Returns when it wants to be
    // called again (infinity when the device is closed).
    double tidy(double now);

private:
    bool open();
    void close();

    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 0;
    bool unavailable_ = false;
    bool ownsSubsystem_ = false;
    double queueEnds_ = 0;
};

}  // namespace divan
