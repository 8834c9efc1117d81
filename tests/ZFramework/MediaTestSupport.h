#pragma once
// Media tests: the dummy audio driver, short WAV tones written into the temp assets folder, a
// media configuration beside them, and frame stepping that lets real time pass (the dummy driver
// plays at the speed of a real card).
#include "FrameworkTestSupport.h"

#include "ZFramework/Implement/Media/MediaManager.h"
#include "ZFramework/Implement/Media/MediaSourceObject.h"

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Runtime/Time.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>

namespace FrameworkTests {

inline void WriteTone(const std::string& path, double seconds, double frequency) {
    const int rate = 44100;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * frequency * i / rate))));
}

class MediaTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(Engine::AudioDevice::Init());
        StartHost();
    }
    void Tone(const std::string& name, double seconds, double frequency = 440) {
        WriteTone(folder.File("assets/" + name), seconds, frequency);
    }
    void Config(const std::string& json) { std::ofstream(folder.File("assets/ZFMediaConfig.json")) << json; }
    ZFramework::Implement::MediaManager& Media() {
        return *dynamic_cast<ZFramework::Implement::MediaManager*>(ZF::MA().get());
    }
    // One frame, after letting a few milliseconds of real time pass.
    void Frame() {
        SDL_Delay(4);
        _host->Step();
        Engine::AudioDevice::Update();
    }
    // Frames until pred() holds (at most maxFrames); the number of frames it took, or -1.
    int FramesUntil(const std::function<bool()>& pred, int maxFrames = 1500) {
        for (int i = 1; i <= maxFrames; ++i) {
            Frame();
            if (pred()) return i;
        }
        return -1;
    }
    static bool IsFree(Engine::AudioSource* s) {
        for (auto* f : ZFramework::Implement::MediaSourceObject::FreeSoundSources())
            if (f == s) return true;
        for (auto* f : ZFramework::Implement::MediaSourceObject::FreePlaylistSources())
            if (f == s) return true;
        return false;
    }
};

} // namespace FrameworkTests
