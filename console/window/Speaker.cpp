#include "console/window/Speaker.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "console/window/Quiet.h"

namespace divan {
namespace {

constexpr int kWantedRate = 44100;
constexpr std::int16_t kAmplitude = 6000;  // about a fifth of full scale
// How long an emptied device stays open for a following tone.
constexpr double kLinger = 1.0;
// The longest tone one call queues: longer ones would only hold memory.
constexpr double kLongestTone = 60.0;

}  // namespace

bool isSilentTone(double hertz, int sampleRate) {
    return !(hertz > 0) || hertz >= 20000 || 2 * hertz >= sampleRate;
}

std::vector<std::int16_t> squareWave(double hertz, double seconds, int sampleRate,
                                     std::int16_t amplitude) {
    double count = std::round(std::max(seconds, 0.0) * sampleRate);
    std::vector<std::int16_t> samples(std::size_t(std::min(count, kLongestTone * sampleRate)), 0);
    if (isSilentTone(hertz, sampleRate)) return samples;
    // The phase in units of 1/sampleRate cycles; exact for whole frequencies.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double phase = std::fmod(double(i) * hertz, double(sampleRate));
        samples[i] = 2 * phase < sampleRate ? amplitude : std::int16_t(-amplitude);
    }
    return samples;
}

Speaker::~Speaker() {
    close();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Speaker::open() {
    if (device_) return true;
    if (unavailable_) return false;
    QuietStandardError quiet;  // audio back ends report missing devices there
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            unavailable_ = true;
            return false;
        }
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        unavailable_ = true;
        return false;
    }
    sampleRate_ = have.freq;
    return true;
}

void Speaker::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void Speaker::play(double hertz, double seconds, double now) {
    if (!(seconds > 0) || !open()) return;
    auto samples = squareWave(hertz, seconds, sampleRate_, kAmplitude);
    if (samples.empty()) return;
    SDL_QueueAudio(device_, samples.data(), Uint32(samples.size() * sizeof samples[0]));
    SDL_PauseAudioDevice(device_, 0);
    queueEnds_ = std::max(queueEnds_, now) + double(samples.size()) / sampleRate_;
}

double Speaker::tidy(double now) {
    if (!device_) return std::numeric_limits<double>::infinity();
    if (now >= queueEnds_ + kLinger && SDL_GetQueuedAudioSize(device_) == 0) {
        close();
        return std::numeric_limits<double>::infinity();
    }
    return std::max(queueEnds_ + kLinger, now + 0.05);
}

}  // namespace divan
