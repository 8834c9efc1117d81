// The sound cues of play, over the media configuration the game ships with.
#include "Game/Grid/Components/GridSound.h"
#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Services/Resources.h"
#include "GridFlowTestSupport.h"
#include "ZFramework/Implement/Media/MediaManager.h"

using namespace GridFlowTests;

namespace {

class GridSoundTest : public GridFlowTest {
protected:
    // SDL picks its audio driver from this variable when audio starts, so it is set before
    // AudioDevice::Init; the dummy driver needs no sound hardware.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The media manager reads its configuration when the framework is first used.
        Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
        // Both this skip and a failed ASSERT below return before the base SetUp has run.
        // googletest then leaves out the test body, so no test touches a half-built fixture.
        if (!std::filesystem::exists(Engine::Resources::generatedFolder() + "/sounds/Choose.wav"))
            GTEST_SKIP() << "the synthesised sounds are made by building the velk target";
        ASSERT_TRUE(Engine::AudioDevice::Init());
        GridFlowTest::SetUp();
        UseLevels(Levels());
        Board<GridSound>();
        Frames(1);
    }
    // Null means that the sound has no player, which the tests read as "not played so far". The
    // result has to be fetched again after a cue, because the player appears with the first
    // request for its sound.
    static Engine::AudioSource* Source(const std::string& sound) {
        auto* media = dynamic_cast<ZFramework::Implement::MediaManager*>(ZF::MA().get());
        std::shared_ptr<ZFramework::Implement::AudioClipPlayer> player;
        if (!media || !media->SoundFX().GetPlayer(sound, player) || !player) return nullptr;
        return player->SourceObject();
    }
    // What the play scene does with the player's setting.
    void ApplySoundSetting() { ZF::MA()->MuteSound(!setting->SoundState().Value()); }

    struct Cue {
        const char* event;
        const char* sound;
    };
    const std::vector<Cue> cues{{EventDefines::OnCellClicked, "Choose"},
                                {EventDefines::DidFoundLine, "SuccessCouple"},
                                {EventDefines::DidNotFoundLine, "FailCouple"},
                                {EventDefines::DidShuffleGrid, "Swap"}};
};

TEST_F(GridSoundTest, EachCuePlaysItsEffectAndOnlyThat) {
    ApplySoundSetting();
    for (std::size_t i = 0; i < cues.size(); ++i) {
        SCOPED_TRACE(cues[i].event);
        Raise(cues[i].event);
        Engine::AudioSource* source = Source(cues[i].sound);
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FALSE(source->mute());
        EXPECT_EQ(source->clip()->name(), cues[i].sound);
        // Sounds of earlier cues already have a player, so only those further down the list can be
        // checked for having none: three after the first cue, none after the last.
        for (std::size_t later = i + 1; later < cues.size(); ++later)
            EXPECT_EQ(Source(cues[later].sound), nullptr) << cues[later].sound << " is still silent";
    }
}

TEST_F(GridSoundTest, NothingIsHeardWithSoundOff) {
    setting->SoundState().SetValue(false);
    ApplySoundSetting();
    for (const Cue& cue : cues) {
        SCOPED_TRACE(cue.event);
        Raise(cue.event);
        Engine::AudioSource* source = Source(cue.sound);
        // A muted cue still gets its player and source. Silence therefore shows in the mute flag
        // here, not in a null source.
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->mute());
    }
    setting->SoundState().SetValue(true);
    ApplySoundSetting();
    EXPECT_FALSE(Source("Swap")->mute()) << "switching sound on reaches a playing effect";
}

TEST_F(GridSoundTest, OtherBoardEventsAreSilent) {
    ApplySoundSetting();
    for (const char* e : {EventDefines::DidSelected2Cell, EventDefines::DidRemovedCells, EventDefines::DidCleanGrid,
                          EventDefines::ShuffleGridSprite, EventDefines::DidSwapGrid, EventDefines::GameOverVictory})
        Raise(e);
    // No player at all is a stronger result than a muted one: none of these events even asked for
    // a cue sound.
    for (const Cue& cue : cues) EXPECT_EQ(Source(cue.sound), nullptr) << cue.sound;
}

} // namespace
