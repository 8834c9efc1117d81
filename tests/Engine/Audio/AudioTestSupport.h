#pragma once
// Shared pieces of the audio tests: the dummy driver, tones made in memory, and a bounded wait
// in real time (the dummy driver consumes sound at the speed of a real card).
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Runtime/Host.h"
#include "Support/World.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace AudioTest {

inline Engine::AudioClipPtr Tone(double seconds, const std::string& name = "tone", int channels = 1) {
    const int rate = 44100;
    std::size_t frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        float v = static_cast<float>(0.3 * std::sin(2.0 * 3.14159265358979 * 440.0 * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c)
            samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
    }
    return Engine::AudioClip::Create(name, samples, channels, rate);
}

// Steps frames until pred() holds, sleeping a little between them; gives up after maxMs of
// wall time. Returns whether pred() held.
inline bool StepUntil(Engine::Host& host, const std::function<bool()>& pred, int maxMs = 4000) {
    Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(maxMs);
    while (SDL_GetTicks64() < end) {
        host.Step();
        if (pred()) return true;
        SDL_Delay(5);
    }
    return pred();
}

// Every test starts on the dummy driver with the device closed (as the test world leaves it
// before and after each test).
class DummyDevice : public Support::CleanTest {
protected:
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

} // namespace AudioTest
