#include "AudioTestSupport.h"
#include <SDL.h>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/SceneObject.h"

#include <algorithm>

using namespace Engine;

using AudioDeviceTest = AudioTest::DummyDevice;

TEST_F(AudioDeviceTest, FallsBackToTheDummyDriverWhenTheConfiguredOneFails) {
    struct Case {
        const char* what;
        const char* driver;
    } cases[] = {
        // The driver cannot even start (as on a machine without the sound system).
        {"unknown driver", "no-such-sound-driver"},
        // The driver starts but its device will not open (as ALSA without a sound card): the
        // disk driver cannot create its output file in a folder that does not exist.
        {"device that does not open", "disk"},
    };
    ::setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder-for-velk/audio.raw", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        LogCapture log;
        EXPECT_TRUE(AudioDevice::Init());
        EXPECT_TRUE(AudioDevice::isOpen());
        EXPECT_EQ(AudioDevice::driverName(), "dummy");
        // One line says what happened; nothing is reported as an error.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].type, LogType::Warning);
        EXPECT_NE(log.lines()[0].text.find("dummy"), std::string::npos);
        // And sound goes on: a clip plays on the fallback.
        AudioClipPtr clip = AudioTest::Tone(0.05);
        ASSERT_TRUE(clip);
        EXPECT_NE(clip->chunk(), nullptr);
        AudioDevice::Shutdown();
    }
    ::unsetenv("SDL_DISKAUDIOFILE");

    // The fallback does not stick: after a shutdown the configured driver is asked again.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    EXPECT_TRUE(AudioDevice::Init());
    EXPECT_FALSE(log.Contains(LogType::Warning, "dummy"));
}

TEST_F(AudioDeviceTest, InitIsIdempotentAndShutdownClosesTheDevice) {
    EXPECT_EQ(AudioDevice::state(), AudioDeviceState::Closed);
    ASSERT_TRUE(AudioDevice::Init());
    unsigned generation = AudioDevice::generation();
    EXPECT_TRUE(AudioDevice::Init());
    EXPECT_EQ(AudioDevice::generation(), generation);
    EXPECT_GT(AudioDevice::actualFrequency(), 0);
    EXPECT_GE(AudioDevice::channelCount(), AudioDevice::InitialMixChannels);
    AudioDevice::Shutdown();
    EXPECT_EQ(AudioDevice::state(), AudioDeviceState::Closed);
    EXPECT_EQ(AudioDevice::channelCount(), 0);
    AudioDevice::Update(); // harmless when closed
}

TEST_F(AudioDeviceTest, AClipOutlivesItsDeviceButDoesNotPlayOnTheNextOne) {
    AudioClipPtr clip = AudioTest::Tone(0.1);
    ASSERT_TRUE(clip);
    EXPECT_NE(clip->chunk(), nullptr);
    AudioDevice::Shutdown();
    EXPECT_EQ(clip->chunk(), nullptr);
    ASSERT_TRUE(AudioDevice::Init());
    EXPECT_EQ(clip->chunk(), nullptr);
    EXPECT_DOUBLE_EQ(clip->length(), 0.1); // the facts about it stay
}

TEST_F(AudioDeviceTest, WhenNoDriverOpensTheGameRunsSilentAndEveryCallIsHarmless) {
    ::setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
    AudioDevice::SetFallbackDriver("no-such-fallback-driver");
    LogCapture log;
    EXPECT_FALSE(AudioDevice::Init());
    EXPECT_TRUE(AudioDevice::isSilent());
    EXPECT_FALSE(AudioDevice::Init()); // known silent: not tried again, not logged again
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Error);
    EXPECT_NE(log.lines()[0].text.find("silent"), std::string::npos);

    // Clips still come back (named, soundless), so everything built on them carries on.
    AudioClipPtr clip = AudioTest::Tone(0.1, "quiet");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "quiet");
    EXPECT_EQ(clip->chunk(), nullptr);
    {
        Host host;
        auto* source = SceneObject::Create("s")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->Play();
        source->Pause();
        source->UnPause();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->channel(), -1);
        host.Run(2);
        source->Stop();
    }
    AudioDevice::Update();
    EXPECT_EQ(AudioDevice::channelCount(), 0);

    // A shutdown forgets the silence; with a working driver sound comes back.
    AudioDevice::Shutdown();
    AudioDevice::SetFallbackDriver("");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(AudioDevice::Init());
}
