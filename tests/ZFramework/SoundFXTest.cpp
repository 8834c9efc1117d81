/*
 * Checks sound effects: a named player borrows an audio source when it is played, keeps it while
 * the sound runs or is paused, and gives it back half a second of game time after the end.
 * Returned sources wait in a shared list and are lent again, oldest first, also to other players.
 * Clips run in real time while the wait is counted in game time, so the timing tests first step
 * frames to the silence and count from there. Later tests cover replaced players, the source
 * template and broken or absent configurations.
 */
#include "MediaTestSupport.h"

#include "Engine/Base/Log.h"

using ZFramework::Implement::AudioClipPlayer;
using ZFramework::Implement::MediaSourceObject;

namespace {

class SoundFXTest : public FrameworkTests::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // The two lengths differ so that sources played together come back in a known order, 80 ms
        // before 120 ms.
        Tone("choose.wav", 0.08);
        Tone("swap.wav", 0.12, 660);
        Config(R"({"mediaItems": [
            {"ClipName": "choose", "Clip": "choose.wav", "SoundFx": "Choose", "MixerGroup": "Sfx"},
            {"ClipName": "swap", "Clip": "swap.wav", "SoundFx": "Swap"},
            {"ClipName": "other", "Clip": "swap.wav", "SoundFx": ""}]})");
    }
    // Null when there is no such player. Players go by their SoundFx name, so the ClipName "other"
    // does not find one.
    std::shared_ptr<AudioClipPlayer> Player(const std::string& name) {
        std::shared_ptr<AudioClipPlayer> p;
        Media().SoundFX().GetPlayer(name, p);
        return p;
    }
};

} // namespace

TEST_F(SoundFXTest, ASoundRestartsOnItsOwnSourceAndItGoesBackHalfASecondAfterTheEnd) {
    auto choose = Player("Choose");
    ASSERT_TRUE(choose);
    EXPECT_FALSE(Player("other"));
    ZF::MA()->Play("Choose");
    Engine::AudioSource* source = choose->SourceObject();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject()->name(), "ZF.MediaManager.PlaySource.Choose");
    EXPECT_EQ(source->clip()->name(), "choose");
    EXPECT_EQ(source->outputAudioMixerGroup()->name(), "Sfx");
    EXPECT_TRUE(source->isPlaying());
    Frame();
    ZF::MA()->Play("Choose"); // again while it sounds: same source, from the start
    EXPECT_EQ(choose->SourceObject(), source);
    EXPECT_TRUE(MediaSourceObject::FreeSoundSources().empty());

    ASSERT_GT(FramesUntil([&] { return !source->isPlaying(); }), 0);
    // Silent now: held for 0.5 s of game time (30 frames of 1/60 s), then given back.
    int back = FramesUntil([&] { return IsFree(source); }, 60);
    EXPECT_GE(back, 30);
    EXPECT_LE(back, 33);
    // A returned source is not destroyed, only switched off, so the raw pointer can still be used
    // here.
    EXPECT_FALSE(source->gameObject()->activeSelf());
    EXPECT_EQ(choose->SourceObject(), nullptr);
}

TEST_F(SoundFXTest, TheHalfSecondBeforeASourceGoesBackIsGameTime) {
    struct Case {
        float timeScale;
        int minFrames, maxFrames; // frames of 1/60 s from the silence to the hand-back
    };
    // At scale 1 a frame adds 1/60 s, so 0.5 s are 30 frames; at scale 0.5 it adds 1/120 s, so 60.
    // The three extra frames are slack for when the silence is noticed.
    for (const Case& c : {Case{1.0f, 30, 33}, Case{0.5f, 60, 63}}) {
        Engine::Time::SetTimeScale(c.timeScale);
        ZF::MA()->Play("Choose");
        Engine::AudioSource* source = Player("Choose")->SourceObject();
        ASSERT_NE(source, nullptr);
        ASSERT_GT(FramesUntil([&] { return !source->isPlaying(); }), 0);
        const double silentAt = Engine::Time::timeAsDouble();
        const int frames = FramesUntil([&] { return IsFree(source); }, 120);
        const double waited = Engine::Time::timeAsDouble() - silentAt;
        EXPECT_GE(frames, c.minFrames) << c.timeScale;
        EXPECT_LE(frames, c.maxFrames) << c.timeScale;
        EXPECT_GE(waited, 0.5 - 1e-6) << c.timeScale;
        EXPECT_LE(waited, 0.5 + 3 * c.timeScale / 60.0 + 1e-6) << c.timeScale;
    }
}

TEST_F(SoundFXTest, TwoSoundsUseTwoSourcesThatAreReusedInTheOrderTheyCameBack) {
    ZF::MA()->Play("Choose");
    ZF::MA()->Play("Swap");
    Engine::AudioSource* chooseSource = Player("Choose")->SourceObject();
    Engine::AudioSource* swapSource = Player("Swap")->SourceObject();
    ASSERT_NE(chooseSource, swapSource);
    ASSERT_GT(FramesUntil([&] { return IsFree(chooseSource) && IsFree(swapSource); }), 0);
    // The shorter sound ended first and came back first.
    EXPECT_EQ(MediaSourceObject::FreeSoundSources(), (std::vector<Engine::AudioSource*>{chooseSource, swapSource}));
    // Played in the opposite order, so each takes the source the other had: the front of the list
    // goes out first.
    ZF::MA()->Play("Swap");
    ZF::MA()->Play("Choose");
    EXPECT_EQ(Player("Swap")->SourceObject(), chooseSource);
    EXPECT_EQ(Player("Choose")->SourceObject(), swapSource);
    EXPECT_TRUE(MediaSourceObject::FreeSoundSources().empty());
}

TEST_F(SoundFXTest, APausedSoundKeepsItsSourceUntilResumedAndFinished) {
    auto swap = Player("Swap");
    ZF::MA()->Play("Swap");
    Engine::AudioSource* source = swap->SourceObject();
    swap->Pause();
    EXPECT_TRUE(swap->IsPaused());
    for (int i = 0; i < 90; ++i) Frame(); // 1.5 s of game time, longer than the clip
    // A paused source is silent too, so silence alone must not count as the end of the sound.
    EXPECT_FALSE(IsFree(source));
    EXPECT_EQ(swap->SourceObject(), source);
    swap->UnPause();
    EXPECT_FALSE(swap->IsPaused());
    // More than the 30 frames of waiting, since the rest of the clip has to play before the wait
    // begins.
    EXPECT_GT(FramesUntil([&] { return IsFree(source); }), 30);
}

TEST_F(SoundFXTest, VolumeAndMuteAreKeptAndReachAPlayingSourceAtOnce) {
    auto choose = Player("Choose");
    // Sound volume is clamped to the range 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. A playlist,
    // in contrast, remembers the value as given.
    ZF::MA()->SetSoundVolume(1.5f);
    EXPECT_FLOAT_EQ(choose->Volume(), 1.0f);
    ZF::MA()->SetSoundVolume(-0.2f);
    EXPECT_FLOAT_EQ(choose->Volume(), 0.0f);
    ZF::MA()->SetSoundVolume(0.9f);
    ZF::MA()->MuteSound(true); // before anything played
    ZF::MA()->Play("Choose");
    Engine::AudioSource* source = choose->SourceObject();
    // Volume and mute are kept by the player and handed to the source when it gets one.
    EXPECT_TRUE(source->mute());
    EXPECT_FLOAT_EQ(source->volume(), 0.9f);
    ZF::MA()->MuteSound(false);
    EXPECT_FALSE(source->mute());
    ZF::MA()->MuteSound(true);
    EXPECT_TRUE(source->mute());
    ZF::MA()->MuteSound(false);
    ZF::MA()->Play("Choose");
    EXPECT_FALSE(choose->SourceObject()->mute());
}

TEST_F(SoundFXTest, StopAndRemoveActOnEveryPlayerOrTheNamedOne) {
    ZF::MA()->Play("Choose");
    ZF::MA()->Play("Swap");
    // The name matches no player, and yet both stop: the argument does not choose.
    Media().StopSoundFX("any name");
    EXPECT_FALSE(Player("Choose")->SourceObject()->isPlaying());
    EXPECT_FALSE(Player("Swap")->SourceObject()->isPlaying());

    Engine::Ref<Engine::AudioSource> held(Player("Swap")->SourceObject());
    Media().SoundFX().Remove("Swap");
    EXPECT_FALSE(held.alive());
    EXPECT_FALSE(Player("Swap"));
    Engine::LogCapture capture;
    ZF::MA()->Play("Swap"); // no player: nothing, silently
    ZF::MA()->Play("Nobody");
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SoundFXTest, AReplacedPlayerIsNotStopped) {
    ZF::MA()->Play("Swap");
    Engine::AudioSource* source = Player("Swap")->SourceObject();
    // The new player starts without a source; the old one's sound plays on, and its source still
    // finds its way back to the free list.
    Media().SoundFX().AddOrUpdateSound("Swap", Player("Choose")->Item());
    EXPECT_EQ(Player("Swap")->SourceObject(), nullptr);
    Frame();
    Frame();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(FramesUntil([&] { return IsFree(source); }), 30);
    ZF::MA()->Play("Swap"); // the new player, on the source that came back
    EXPECT_EQ(Player("Swap")->SourceObject(), source);
    EXPECT_EQ(source->clip()->name(), "choose");
}

// Uses no fixture and makes its own manager, so this test itself sets up neither the audio driver
// nor a host.
TEST(MediaWithoutConfiguration, NothingIsConfiguredAndNothingIsReported) {
    Support::TempFolder temp;
    Engine::Resources::SetAssetsFolder(temp.Path());
    Engine::Resources::SetGeneratedFolder(temp.File("none"));
    ZF::Reset();
    Engine::LogCapture capture;
    ZFramework::Implement::MediaManager media;
    media.Play("Choose");
    media.PlayPlaylist("bg");
    EXPECT_FALSE(media.IsPausedPlaylist("bg"));
    EXPECT_TRUE(media.Playlists().AllPlaylist().empty());
    EXPECT_TRUE(capture.lines().empty());
    Engine::Resources::SetAssetsFolder("");
    Engine::Resources::SetGeneratedFolder("");
}

TEST_F(SoundFXTest, NewSourcesCopyTheTemplateLoadedFromTheResources) {
    std::filesystem::create_directories(folder.File("assets/sources"));
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(folder.File("assets/sources/quiet.json"))
        << R"({"volume": 0.25, "loop": true, "mixerGroup": "Quiet"})";
    Media().LoadSoundAudioSource("sources/quiet.json");
    Engine::AudioSource* tmpl = MediaSourceObject::SoundSourceTemplate();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->gameObject()->name(), MediaSourceObject::SoundTemplateName);
    EXPECT_FALSE(tmpl->gameObject()->activeSelf());
    EXPECT_FALSE(tmpl->playOnAwake());

    auto swap = Player("Swap");
    // Fetched directly instead of through Play, so the loop flag and mixer group seen on it come
    // from the template.
    Engine::AudioSource* source = MediaSourceObject::GetSoundFxSource(swap);
    EXPECT_NE(source, tmpl);
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->outputAudioMixerGroup()->name(), "Quiet");
    EXPECT_EQ(source->gameObject()->parent(), tmpl->gameObject()->parent()); // both under the host
    MediaSourceObject::RecycleSoundSource(source);

    // A path with nothing behind it leaves no template; the default one is made on first need.
    Media().LoadSoundAudioSource("sources/none.json");
    Engine::AudioSource* fallback = MediaSourceObject::SoundSourceTemplate();
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fallback, tmpl);
    EXPECT_FALSE(fallback->loop());
}

TEST_F(SoundFXTest, ABadConfigurationIsLoggedAndWhatCanPlayStillPlays) {
    struct Case {
        std::string json;
        std::string logged;
        std::size_t playlists;
        bool hasChoose;
    };
    const std::vector<Case> cases = {
        {R"({"mediaItems": [ {"SoundFx": "Choose", "Clip": "choose.wav"})", "is not a JSON object", 0, false},
        {R"({"mediaItems": [{"ClipName": "gone", "Clip": "gone.wav", "SoundFx": "Gone", "Playlist": ["bg"]},
                            {"ClipName": "choose", "Clip": "choose.wav", "SoundFx": "Choose", "Playlist": ["bg"]}],
             "playlistConfigs": [{"playlist": "bg"}]})",
         "clip gone.wav could not be loaded", 1, true},
    };
    for (const Case& c : cases) {
        Config(c.json);
        // Opened before the reset, and the manager is built by the Media() call below, so the
        // messages from reading the file are caught.
        Engine::LogCapture capture;
        ZF::Reset();
        EXPECT_EQ(Media().Playlists().AllPlaylist().size(), c.playlists); // read now
        EXPECT_TRUE(capture.Contains(Engine::LogType::Error, c.logged)) << c.logged;
        ZF::MA()->Play("Gone");
        // In the first case the whole file is refused and no player exists; in the second there is
        // one without a clip, which gets a source but stays silent.
        if (auto gone = Player("Gone")) {
            EXPECT_FALSE(gone->SourceObject()->isPlaying());
        }
        ZF::MA()->Play("Choose");
        EXPECT_EQ(Player("Choose") != nullptr, c.hasChoose);
    }
    // The silent track is passed over and the next one plays.
    std::shared_ptr<ZFramework::Implement::Playlist> bg;
    // The manager built for the last case is still in use, so bg holds the missing track at index
    // 0 and choose at index 1.
    ASSERT_TRUE(Media().Playlists().GetPlaylist("bg", bg));
    ZF::MA()->PlayPlaylist("bg");
    // The limit of 20 frames is below the 30 of a half-second wait: the missing track must be
    // skipped without one.
    EXPECT_GT(FramesUntil([&] { return bg->CurrentPlayIndex() == 1 && bg->SourceObject()->isPlaying(); }, 20), 0);
    EXPECT_EQ(bg->SourceObject()->clip()->name(), "choose");
}
