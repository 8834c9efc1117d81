#include "AudioTestSupport.h"

#include "Engine/Base/Log.h"

#include <algorithm>

using namespace Engine;

using AudioDeviceTest = AudioTest::DummyDevice;

TEST_F(AudioDeviceTest, FallsBackToTheDummyDriverWhenTheConfiguredOneFails) {
    ::setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
    LogCapture log;
    EXPECT_TRUE(AudioDevice::Init());
    EXPECT_TRUE(AudioDevice::IsOpen());
    EXPECT_EQ(AudioDevice::DriverName(), "dummy");
    // One line says what happened; nothing is reported as an error.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].type, LogType::Warning);
    EXPECT_NE(log.Lines()[0].text.find("dummy"), std::string::npos);

    // The fallback does not stick: after a shutdown the configured driver is asked again.
    AudioDevice::Shutdown();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    log.Clear();
    EXPECT_TRUE(AudioDevice::Init());
    EXPECT_FALSE(log.Contains(LogType::Warning, "dummy"));
}

TEST_F(AudioDeviceTest, InitIsIdempotentAndShutdownClosesTheDevice) {
    EXPECT_EQ(AudioDevice::State(), AudioDeviceState::Closed);
    ASSERT_TRUE(AudioDevice::Init());
    unsigned generation = AudioDevice::Generation();
    EXPECT_TRUE(AudioDevice::Init());
    EXPECT_EQ(AudioDevice::Generation(), generation);
    EXPECT_GT(AudioDevice::ActualFrequency(), 0);
    EXPECT_GE(AudioDevice::ChannelCount(), AudioDevice::InitialMixChannels);
    AudioDevice::Shutdown();
    EXPECT_EQ(AudioDevice::State(), AudioDeviceState::Closed);
    EXPECT_EQ(AudioDevice::ChannelCount(), 0);
    AudioDevice::Update(); // harmless when closed
}

TEST_F(AudioDeviceTest, AClipOutlivesItsDeviceButDoesNotPlayOnTheNextOne) {
    AudioClipPtr clip = AudioTest::Tone(0.1);
    ASSERT_TRUE(clip);
    EXPECT_NE(clip->Chunk(), nullptr);
    AudioDevice::Shutdown();
    EXPECT_EQ(clip->Chunk(), nullptr);
    ASSERT_TRUE(AudioDevice::Init());
    EXPECT_EQ(clip->Chunk(), nullptr);
    EXPECT_DOUBLE_EQ(clip->length(), 0.1); // the facts about it stay
}
