// The media configuration the game ships with, over the sounds the build synthesises.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Services/Resources.h"
#include "Support/World.h"
#include "ZFramework/Implement/Media/MediaConfig.h"

using ZFramework::Implement::MediaConfig;

namespace {

// Points the engine at the asset folder first, then looks for Choose.wav among the generated
// sounds. When it is absent the test is skipped in SetUp, so the body does not run without clips
// to load.
class MediaConfigDataTest : public Support::CleanTest {
protected:
    void SetUp() override {
        Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
        if (!std::filesystem::exists(Engine::Resources::generatedFolder() + "/sounds/Choose.wav"))
            GTEST_SKIP() << "the synthesised sounds are made by building the velk target";
    }
};

TEST_F(MediaConfigDataTest, NamesTheFourSoundsAndALoopingShuffledPlaylist) {
    const auto config = MediaConfig::Load();
    ASSERT_TRUE(config.has_value());

    // Being a set, it lets several clips share one effect name, yet the comparison below still
    // fails on a missing or an extra name.
    std::set<std::string> effects;
    int tracks = 0;
    for (const auto& item : config->mediaItems) {
        SCOPED_TRACE(item.ClipName);
        // Fatal, because the length checks below dereference Clip.
        ASSERT_NE(item.Clip, nullptr);
        ASSERT_NE(item.MixerGroup, nullptr);
        if (!item.SoundFx.empty()) {
            effects.insert(item.SoundFx);
            EXPECT_LT(item.Clip->length(), 2.0) << "a sound effect stays short";
        }
        for (const auto& list : item.Playlist)
            if (list == "bg") {
                // Counted per playlist entry and apart from the effect check, so one item may
                // serve as both effect and track.
                ++tracks;
                EXPECT_GE(item.Clip->length(), 20.0);
            }
    }
    EXPECT_EQ(effects, (std::set<std::string>{"SuccessCouple", "FailCouple", "Choose", "Swap"}));
    EXPECT_GE(tracks, 3);

    // Fatal on any other count, because the checks below index element 0.
    ASSERT_EQ(config->playlistConfigs.size(), 1u);
    EXPECT_EQ(config->playlistConfigs[0].playlist, "bg");
    EXPECT_TRUE(config->playlistConfigs[0].isLoop);
    EXPECT_TRUE(config->playlistConfigs[0].shuffle);
}

} // namespace
