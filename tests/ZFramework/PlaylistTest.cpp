/*
 * Plays short generated tones through playlists and checks the order of tracks, looping,
 * shuffling, skipping, pausing, volume and the return of audio sources to their pool. SetUp writes
 * the tones and the configuration before a test first asks for the media manager, which reads the
 * file when it is built; a test that changes the file calls ZF::Reset() afterwards to have it read
 * again. Starts() steps frames and records which tracks a playlist puts on its source, while
 * List() gives the playlist itself for a look at its index and source.
 */
#include "MediaTestSupport.h"

#include "Engine/Base/Log.h"

#include <algorithm>
#include <set>
#include <stdexcept>

using ZFramework::Implement::AudioClipPlayer;
using ZFramework::Implement::MediaConfig;
using ZFramework::Implement::MediaSourceObject;
using ZFramework::Implement::Playlist;
using ZFramework::Implement::PlaylistManager;

namespace {

class PlaylistTest : public FrameworkTests::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // A frame waits at least 4 ms, so a 60 ms track lasts about 15 frames at most: short
        // enough to run through several passes, long enough to be seen by a check made once a
        // frame.
        Tone("t1.wav", 0.06, 300);
        Tone("t2.wav", 0.06, 400);
        Tone("t3.wav", 0.06, 500);
        Config(Json(""));
    }
    // The extra text lands inside the playlistConfigs array right after its last entry, so it has
    // to begin with a comma. The shuffled list gets its tracks from the last three items, hence in
    // the order t3, t1, t2.
    static std::string Json(const std::string& extraPlaylist) {
        return std::string(R"({"mediaItems": [
              {"ClipName": "t1", "Clip": "t1.wav", "Playlist": ["loop", "once"]},
              {"ClipName": "t2", "Clip": "t2.wav", "Playlist": ["loop", "once"], "SoundFx": "Two"},
              {"ClipName": "t3", "Clip": "t3.wav", "Playlist": ["loop", "once", "shuffled"]},
              {"ClipName": "t1", "Clip": "t1.wav", "Playlist": ["shuffled"]},
              {"ClipName": "t2", "Clip": "t2.wav", "Playlist": ["shuffled"]}],
            "playlistConfigs": [
              {"playlist": "loop", "isLoop": true},
              {"playlist": "once", "playOnStart": true},
              {"playlist": "shuffled", "isLoop": true, "shuffle": true})") +
               extraPlaylist + "]}";
    }
    // Null when no playlist has that name. The shared pointer keeps a removed playlist alive, so a
    // test can still look at it afterwards.
    std::shared_ptr<Playlist> List(const std::string& name) {
        std::shared_ptr<Playlist> p;
        Media().Playlists().GetPlaylist(name, p);
        return p;
    }
    // The track now sounding on the playlist's source ("" when none).
    static std::string Sounding(const Playlist& p) {
        Engine::AudioSource* s = p.SourceObject();
        return s && s->isPlaying() && s->clip() ? s->clip()->name() : std::string();
    }
    // The names of the next n tracks the playlist starts, each checked to be on its source.
    std::vector<std::string> Starts(const Playlist& p, std::size_t n) {
        std::vector<std::string> seen;
        const AudioClipPlayer* previous = nullptr;
        // No real index is -2, so the first track seen is counted, even one that was already
        // sounding before the call.
        int previousIndex = -2;
        FramesUntil([&] {
            int index = p.CurrentPlayIndex();
            const auto& order = p.CurrentListAudioPlayer();
            // A stopped playlist has index -1 and a finished one an index equal to its track
            // count; neither points at a track.
            if (index < 0 || index >= static_cast<int>(order.size())) return false;
            const AudioClipPlayer* track = order[static_cast<std::size_t>(index)].get();
            // Both are compared because a reshuffle can put the last track of one pass first in
            // the next: the same track, but index 2 and then 0.
            if (track == previous && index == previousIndex) return false;
            Engine::AudioSource* source = p.SourceObject();
            // Not recorded until the source carries the clip, and looked at again next frame. This
            // relies on sound name and clip name being the same, as they are for the configured
            // tracks.
            if (!source || !source->clip() || source->clip()->name() != track->SoundName()) return false;
            previous = track;
            previousIndex = index;
            seen.push_back(track->SoundName());
            return seen.size() >= n;
        });
        // Shorter than n when the frame limit ran out; the callers' comparisons catch that.
        return seen;
    }
};

} // namespace

TEST_F(PlaylistTest, TheConfigurationMakesPlaylistsInOrderWithTheirTracksAndOptions) {
    Config(Json(R"(, {"playlist": "once", "isLoop": true})"));
    Engine::LogCapture capture;
    ZF::Reset();
    auto& media = Media(); // built again, reading the file
    const auto& all = media.Playlists().AllPlaylist();
    ASSERT_EQ(all.size(), 3u); // the repeated "once" was refused
    EXPECT_TRUE(capture.Contains(Engine::LogType::Error, "\"once\" is defined twice"));
    EXPECT_EQ(all[0].first, "loop");
    EXPECT_EQ(all[2].first, "shuffled");
    auto once = List("once");
    EXPECT_TRUE(once->IsPlayOnStart());
    // The first definition holds: the repeated one asked for isLoop.
    EXPECT_FALSE(once->IsLoop());
    EXPECT_TRUE(List("shuffled")->IsShuffle());
    std::vector<std::string> names;
    for (auto& t : List("shuffled")->AudioClipPlayers()) names.push_back(t->SoundName());
    // The stored list keeps the configuration's order even with shuffle on; the play order is in
    // CurrentListAudioPlayer().
    EXPECT_EQ(names, (std::vector<std::string>{"t3", "t1", "t2"}));

    // Built in code, a repeated playlist name is an error.
    MediaConfig twice;
    twice.playlistConfigs = {ZFramework::Implement::PlaylistMediaConfig("a"),
                             ZFramework::Implement::PlaylistMediaConfig("a")};
    EXPECT_THROW(PlaylistManager{twice}, std::runtime_error);
}

TEST_F(PlaylistTest, ALoopingPlaylistRepeatsItsTracksInOrder) {
    ZF::MA()->PlayPlaylist("loop");
    auto loop = List("loop");
    EXPECT_EQ(Starts(*loop, 5), (std::vector<std::string>{"t1", "t2", "t3", "t1", "t2"}));
    EXPECT_FALSE(IsFree(loop->SourceObject()));
    // Playing again while it plays starts a new pass from its first track.
    ZF::MA()->PlayPlaylist("loop");
    EXPECT_EQ(loop->CurrentPlayIndex(), 0);
    EXPECT_EQ(Starts(*loop, 4), (std::vector<std::string>{"t1", "t2", "t3", "t1"}));
}

TEST_F(PlaylistTest, RemovingAPlayingPlaylistSilencesItForGood) {
    auto once = List("once");
    ZF::MA()->PlayPlaylist("once");
    ASSERT_EQ(Starts(*once, 1), (std::vector<std::string>{"t1"}));
    // Removal destroys the source, so it is watched through a Ref, which can be asked whether its
    // object still lives.
    Engine::Ref<Engine::AudioSource> held(once->SourceObject());
    Media().RemovePlaylist("once");
    EXPECT_FALSE(held.alive());
    EXPECT_FALSE(List("once"));
    for (int i = 0; i < 30; ++i) Frame(); // the rest of its pass would have started by now
    EXPECT_EQ(once->SourceObject(), nullptr);
    EXPECT_TRUE(MediaSourceObject::FreePlaylistSources().empty());
}

TEST_F(PlaylistTest, AShuffledLoopPlaysEveryTrackOncePerPass) {
    auto shuffled = List("shuffled");
    std::set<std::vector<std::string>> passes;
    ZF::MA()->PlayPlaylist("shuffled");
    for (int round = 0; round < 4; ++round) {
        std::vector<std::string> starts = Starts(*shuffled, 9);
        ASSERT_EQ(starts.size(), 9u);
        for (std::size_t pass = 0; pass < 3; ++pass) {
            std::vector<std::string> one(starts.begin() + static_cast<long>(pass * 3),
                                         starts.begin() + static_cast<long>(pass * 3 + 3));
            // Stored before the sort, which is only for checking that each track came once.
            passes.insert(one);
            std::sort(one.begin(), one.end());
            EXPECT_EQ(one, (std::vector<std::string>{"t1", "t2", "t3"}));
        }
        // Without the restart, the next Starts() would count the ninth track a second time, and
        // the groups of three would no longer match the passes.
        ZF::MA()->PlayPlaylist("shuffled"); // a new pass from the start
    }
    EXPECT_GT(passes.size(), 1u); // twelve passes of three tracks all alike would be 1 in 6^11
}

TEST_F(PlaylistTest, ANonLoopingPlaylistStopsAndItsSourceGoesBack) {
    auto once = List("once");
    ZF::MA()->PlayPlaylist("once");
    Engine::AudioSource* source = once->SourceObject();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Starts(*once, 3), (std::vector<std::string>{"t1", "t2", "t3"}));
    ASSERT_GT(FramesUntil([&] { return Sounding(*once).empty(); }), 0);
    // Given back within half a second of game time (counted from the last silence it saw).
    int back = FramesUntil([&] { return IsFree(source); }, 120);
    EXPECT_GT(back, 0);
    EXPECT_LE(back, 33);
    // One past the last track (0 to 2) marks a pass played to its end.
    EXPECT_EQ(once->CurrentPlayIndex(), 3);
    EXPECT_EQ(once->SourceObject(), nullptr);
    EXPECT_EQ(MediaSourceObject::FreePlaylistSources(), (std::vector<Engine::AudioSource*>{source}));
    EXPECT_TRUE(MediaSourceObject::FreeSoundSources().empty());
    // The next play takes it from the pool again.
    once->Play();
    EXPECT_EQ(once->SourceObject(), source);
}

TEST_F(PlaylistTest, SkippingWrapsIntoANewPass) {
    auto once = List("once");
    once->Play();
    ASSERT_EQ(Starts(*once, 1), (std::vector<std::string>{"t1"}));
    once->PrevSong(); // from the first track: the last of a new pass
    EXPECT_EQ(once->CurrentPlayIndex(), 2);
    EXPECT_EQ(Starts(*once, 1), (std::vector<std::string>{"t3"}));
    once->NextSong(); // from the last track of a non-looping list: the first of a new pass
    EXPECT_EQ(once->CurrentPlayIndex(), 0);
    EXPECT_EQ(Starts(*once, 2), (std::vector<std::string>{"t1", "t2"}));
    // Without an active source skipping does nothing.
    auto idle = List("loop");
    idle->NextSong();
    // A playlist that was never played has index 0 as well, so the index alone does not tell that
    // it plays.
    EXPECT_EQ(idle->CurrentPlayIndex(), 0);
}

TEST_F(PlaylistTest, PausingHoldsTheTrackAndResumingContinuesIt) {
    auto loop = List("loop");
    ZF::MA()->PlayPlaylist("loop");
    ASSERT_EQ(Starts(*loop, 1), (std::vector<std::string>{"t1"}));
    Media().PausePlaylist("loop");
    EXPECT_TRUE(Media().IsPausedPlaylist("loop"));
    // 60 frames take at least 240 ms, four times the length of a track, so a list that was not
    // held would have moved on.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(loop->CurrentPlayIndex(), 0);
    EXPECT_TRUE(loop->SourceObject()->isPaused());
    EXPECT_FALSE(IsFree(loop->SourceObject()));
    Media().UnPausePlaylist("loop");
    EXPECT_EQ(Sounding(*loop), "t1");
    EXPECT_EQ(Starts(*loop, 2), (std::vector<std::string>{"t1", "t2"}));

    // Pausing without an active source is refused.
    auto once = List("once");
    Media().PausePlaylist("once");
    EXPECT_FALSE(Media().IsPausedPlaylist("once"));
}

TEST_F(PlaylistTest, VolumeIsKeptUnclampedAndMuteReachesTheSource) {
    auto loop = List("loop");
    loop->SetVolume(2.0f);
    EXPECT_FLOAT_EQ(loop->Volume(), 2.0f);
    ZF::MA()->MutePlaylist(true);
    ZF::MA()->PlayPlaylist("loop");
    // The playlist remembers 2.0, the source gets no more than 1.0.
    EXPECT_FLOAT_EQ(loop->SourceObject()->volume(), 1.0f);
    EXPECT_TRUE(loop->SourceObject()->mute());
    // Called for the frames it takes: the mute has to outlast the playlist's own updates.
    Starts(*loop, 1);
    EXPECT_TRUE(loop->SourceObject()->mute());
    ZF::MA()->MutePlaylist(false);
    EXPECT_FALSE(loop->SourceObject()->mute());
    ZF::MA()->SetPlaylistVolume(0.3f);
    EXPECT_FLOAT_EQ(loop->SourceObject()->volume(), 0.3f);
}

TEST_F(PlaylistTest, PlayingEveryPlaylistAnnouncesEachAndGivesEachItsSource) {
    Media().RemovePlaylist("shuffled");
    Engine::LogCapture capture;
    Media().PlayPlaylist();
    std::vector<std::string> lines;
    for (const auto& l : capture.lines())
        if (l.type == Engine::LogType::Info) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Play playlist:loop", "Play playlist:once"}));
    ASSERT_NE(List("loop")->SourceObject(), nullptr);
    EXPECT_NE(List("loop")->SourceObject(), List("once")->SourceObject());
    Media().StopPlaylist();
    // A stopped playlist goes to -1, not to one past its end, and its source is still attached
    // right after the stop.
    EXPECT_EQ(List("loop")->CurrentPlayIndex(), -1);
    EXPECT_FALSE(List("once")->SourceObject()->isPlaying());
}

TEST_F(PlaylistTest, PlaylistsMadeInCodeNameTheirSongsAfterThemselves) {
    Media().CreatePlaylist("Music", false);
    auto clip = List("loop")->AudioClipPlayers()[0]->Item().Clip();
    Media().AddSongToPlaylist("Music", clip, nullptr);
    Media().AddSongToPlaylist("Nowhere", clip, nullptr);
    auto music = List("Music");
    ASSERT_EQ(music->AudioClipPlayers().size(), 1u);
    EXPECT_EQ(music->AudioClipPlayers()[0]->SoundName(), "Music");
    // The flag says whether to replace: false leaves the existing playlist, true puts a new empty
    // one in its place.
    Media().CreatePlaylist("Music", false);
    EXPECT_EQ(List("Music"), music);
    Media().CreatePlaylist("Music", true);
    EXPECT_NE(List("Music"), music);
    EXPECT_TRUE(List("Music")->AudioClipPlayers().empty());
    // An empty playlist does not start.
    Media().PlayPlaylist("Music");
    EXPECT_EQ(List("Music")->SourceObject(), nullptr);
}
