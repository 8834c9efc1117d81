/*
 * Plays in-memory tones through AudioSource on the dummy driver and checks which mixer channel a
 * source holds, how loud it is and when the channel comes back. The fixture opens the device, then
 * makes the Host in which the sources live. A sound that runs out gives its channel back only when
 * a frame runs, so tests that wait for an end must keep stepping the Host, while Stop, SetClip and
 * disabling are expected to free it at once. Tones of 2 seconds stand for sounds that must not end
 * by themselves during a test.
 */
#include "AudioTestSupport.h"

#include "Engine/Audio/AudioMixerGroup.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/SceneObject.h"

#include <SDL_mixer.h>

#include <memory>
#include <set>

using namespace Engine;

namespace {

class AudioSourceTest : public AudioTest::DummyDevice {
protected:
    // The base class names the driver first, because Init() needs it in the environment. If Init()
    // fails, the ASSERT leaves _host null and the test body is skipped; TearDown still runs, and
    // resetting a null pointer does nothing.
    void SetUp() override {
        DummyDevice::SetUp();
        ASSERT_TRUE(AudioDevice::Init());
        _host = std::make_unique<Host>();
    }
    void TearDown() override {
        // The Host and its sources go before the base class cleans up, the reverse of the order in
        // SetUp.
        _host.reset();
        DummyDevice::TearDown();
    }
    // The clip is set after AddComponent, so the component wakes without one and stays quiet until
    // Play() or a new activation. Tests never delete the returned pointer: the source ends through
    // Destroy, DestroyImmediate or the end of the Host.
    AudioSource* MakeSource(const AudioClipPtr& clip, const std::string& name = "source") {
        auto* source = SceneObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }
    // A volume of -1 makes Mix_Volume report the value without changing it. The source must hold a
    // channel: with channel -1 SDL_mixer would answer with the average over all channels.
    int HeardVolume(const AudioSource* source) const { return Mix_Volume(source->channel(), -1); }

    // Held by pointer so that a test can end the Host early or replace it halfway through.
    std::unique_ptr<Host> _host;
};

} // namespace

TEST_F(AudioSourceTest, AShortClipPlaysThenEndsAndItsChannelGoesBack) {
    AudioClipPtr clip = AudioTest::Tone(0.25);
    // Twice, the second time in a new Host: the per-frame check must come with it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) {
            // Reset first: assigning alone would build the new Host while the old one still
            // exists.
            _host.reset();
            _host = std::make_unique<Host>();
        }
        AudioSource* source = MakeSource(clip);
        EXPECT_FALSE(source->isPlaying());
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_GE(source->channel(), 0);
        EXPECT_EQ(AudioDevice::channelsInUse(), 1);
        float t = source->time();
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 0.25f);

        // Two waits, because isPlaying() may turn false as soon as the mixer is done, while
        // channel() keeps its number until a frame has seen the end.
        EXPECT_TRUE(AudioTest::StepUntil(*_host, [&] { return !source->isPlaying(); }));
        // The end is noticed in the next frame, which hands the channel back.
        EXPECT_TRUE(AudioTest::StepUntil(*_host, [&] { return source->channel() < 0; }));
        EXPECT_EQ(AudioDevice::channelsInUse(), 0);
        EXPECT_FLOAT_EQ(source->time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, PauseHoldsTheSoundAndUnPauseCarriesOn) {
    AudioSource* source = MakeSource(AudioTest::Tone(0.3));
    source->Play();
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    int channel = source->channel();
    // Must be a real channel, or the comparison after the delay would hold trivially with -1 on
    // both sides.
    ASSERT_GE(channel, 0);

    // Longer than the clip: a paused clip does not run out, nor lose its channel.
    SDL_Delay(450);
    // These frames give the end-of-sound check its chance to take the channel away by mistake.
    _host->Run(3);
    EXPECT_EQ(source->channel(), channel);
    EXPECT_TRUE(source->isPaused());

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    EXPECT_TRUE(AudioTest::StepUntil(*_host, [&] { return source->channel() < 0; }));

    // UnPause and Pause without a sound do nothing.
    source->UnPause();
    source->Pause();
    EXPECT_FALSE(source->isPaused());
    EXPECT_EQ(source->channel(), -1);
}

// The mixer's own pause state, right after the device opened (a fresh process, as each test runs).
TEST_F(AudioSourceTest, APauseTheMomentTheDeviceOpensHolds) {
    AudioSource* source = MakeSource(AudioTest::Tone(0.3));
    source->Play();
    source->Pause();
    ASSERT_GE(source->channel(), 0);
    // Asks SDL_mixer itself, since isPaused() would not prove that the channel is really held.
    EXPECT_NE(Mix_Paused(source->channel()), 0);
}

TEST_F(AudioSourceTest, PlayRestartsOnTheSameChannelFromPlayingOrPaused) {
    AudioSource* source = MakeSource(AudioTest::Tone(2.0));
    source->Play();
    int channel = source->channel();
    _host->Run(2);
    source->Play();
    EXPECT_EQ(source->channel(), channel);
    source->Pause();
    // Play() on a paused source also clears the pause; otherwise the restarted sound would stay
    // held.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    // Restarting raises the mixer's "finished" for the old sound; that must not stop the new one.
    _host->Run(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->channel(), channel);
}

TEST_F(AudioSourceTest, StopGivesTheChannelBackForAnotherSource) {
    AudioClipPtr clip = AudioTest::Tone(2.0);
    AudioSource* first = MakeSource(clip, "first");
    first->Play();
    int channel = first->channel();
    first->Stop();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(first->channel(), -1);
    EXPECT_EQ(AudioDevice::channelsInUse(), 0);
    AudioSource* second = MakeSource(clip, "second");
    second->Play();
    // Getting the same channel number is what gives the next Stop() its meaning: if the first
    // source still remembered its old channel, it would cut off the second one.
    EXPECT_EQ(second->channel(), channel);
    first->Stop(); // stopping a source that holds nothing leaves the other alone
    EXPECT_TRUE(second->isPlaying());
}

// The heard volume is source x group x parent x 128, and a mute anywhere in the chain makes it 0.
// With the source at 1.0 and both groups at 0.5, that is 0.25 x 128 = 32. The source's values are
// set before Play() and the groups' after it, so both the starting volume and later changes are
// covered.
TEST_F(AudioSourceTest, VolumeAndMuteMultiplyThroughTheMixerGroups) {
    struct Case {
        float sourceVolume;
        bool sourceMute;
        float groupVolume;
        bool groupMute;
        float parentVolume;
        bool parentMute;
        int heard; // of MIX_MAX_VOLUME (128)
    } cases[] = {
        {1.0f, false, 1.0f, false, 1.0f, false, 128}, {0.5f, false, 1.0f, false, 1.0f, false, 64},
        {0.5f, false, 0.5f, false, 1.0f, false, 32},  {1.0f, false, 0.5f, false, 0.5f, false, 32},
        {1.0f, true, 1.0f, false, 1.0f, false, 0},    {1.0f, false, 1.0f, true, 1.0f, false, 0},
        {1.0f, false, 1.0f, false, 1.0f, true, 0},    {1.7f, false, 2.0f, false, 1.0f, false, 128}, // clamped to 1
        {-0.2f, false, 1.0f, false, 1.0f, false, 0},                                                // clamped to 0
    };
    AudioClipPtr clip = AudioTest::Tone(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sourceVolume << c.sourceMute << ' ' << c.groupVolume << c.groupMute
                                          << ' ' << c.parentVolume << c.parentMute);
        auto parent = std::make_shared<AudioMixerGroup>("Master");
        auto group = std::make_shared<AudioMixerGroup>("Effects");
        ASSERT_TRUE(group->SetParent(parent));
        AudioSource* source = MakeSource(clip);
        source->SetOutputAudioMixerGroup(group);
        source->SetVolume(c.sourceVolume);
        source->SetMute(c.sourceMute);
        source->Play();
        // HeardVolume() needs a held channel.
        ASSERT_GE(source->channel(), 0);
        // Group changes reach a sound that is already playing.
        group->SetVolume(c.groupVolume);
        group->SetMute(c.groupMute);
        parent->SetVolume(c.parentVolume);
        parent->SetMute(c.parentMute);
        EXPECT_EQ(HeardVolume(source), c.heard);
        // Undoing every mute and volume brings the sound back to full.
        source->SetMute(false);
        source->SetVolume(1.0f);
        group->SetMute(false);
        group->SetVolume(1.0f);
        parent->SetMute(false);
        parent->SetVolume(1.0f);
        EXPECT_EQ(HeardVolume(source), 128);
        // Sources of earlier cases stay in the Host until TearDown, so each one has to give up its
        // channel here.
        source->Stop();
    }
}

// Named() returns the same group for the same name, while Find() only looks and gives null for an
// unknown one. Once music sits under master, putting master under music would close a circle, so
// SetParent() returns false and leaves the parent as it was; a group as its own parent is refused
// too.
TEST_F(AudioSourceTest, MixerGroupsAreNamedBusesWithoutLoops) {
    auto music = AudioMixerGroup::Named("Music");
    EXPECT_EQ(AudioMixerGroup::Named("Music"), music);
    EXPECT_EQ(AudioMixerGroup::Find("Music"), music);
    EXPECT_EQ(AudioMixerGroup::Find("No such group"), nullptr);
    auto master = std::make_shared<AudioMixerGroup>("Master");
    ASSERT_TRUE(music->SetParent(master));
    LogCapture log;
    EXPECT_FALSE(master->SetParent(music));
    EXPECT_FALSE(music->SetParent(music));
    EXPECT_EQ(master->parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "loop"));
    // Named() would hand out this same group again, so it is detached from the local master.
    music->SetParent(nullptr);
}

TEST_F(AudioSourceTest, ManySourcesPlayAtOnceBeyondTheFirstChannels) {
    AudioClipPtr clip = AudioTest::Tone(2.0);
    // More than three times the channels the device opens with, so the pool has to grow while
    // sounds are playing.
    const int count = AudioDevice::InitialMixChannels * 3 + 5;
    std::vector<AudioSource*> sources;
    std::set<int> channels;
    for (int i = 0; i < count; ++i) {
        sources.push_back(MakeSource(clip));
        sources.back()->Play();
        channels.insert(sources.back()->channel());
    }
    EXPECT_EQ(static_cast<int>(channels.size()), count);
    // The set could reach the right size with a single -1 in it, so a source without a channel is
    // ruled out separately.
    EXPECT_EQ(channels.count(-1), 0u);
    EXPECT_GE(AudioDevice::channelCount(), count);
    EXPECT_EQ(AudioDevice::channelsInUse(), count);
    _host->Run(2);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, PastTheLastChannelASoundIsDroppedWithOneWarning) {
    AudioClipPtr clip = AudioTest::Tone(2.0);
    for (int i = 0; i < AudioDevice::MaxMixChannels; ++i) MakeSource(clip)->Play();
    ASSERT_EQ(AudioDevice::channelsInUse(), AudioDevice::MaxMixChannels);
    // Capturing starts once the channels are full, so only the extra source's two attempts are
    // counted.
    LogCapture log;
    AudioSource* extra = MakeSource(clip);
    extra->Play();
    extra->Play();
    EXPECT_FALSE(extra->isPlaying());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AudioSourceTest, DestroyingOrDisablingAPlayingSourceIsSafeAndFreesItsChannel) {
    AudioClipPtr clip = AudioTest::Tone(2.0);
    auto playing = [&](const std::string& name) {
        AudioSource* s = MakeSource(clip, name);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        return s;
    };

    AudioSource* deferred = playing("deferred");
    Destroy(deferred->gameObject());
    // Destroy() takes effect during the frame, so the channel is checked only after a step;
    // DestroyImmediate() below needs none.
    _host->Step();
    EXPECT_EQ(AudioDevice::channelsInUse(), 0);

    AudioSource* immediate = playing("immediate");
    DestroyImmediate(immediate);
    EXPECT_EQ(AudioDevice::channelsInUse(), 0);

    AudioSource* deactivated = playing("deactivated");
    deactivated->gameObject()->SetActive(false);
    EXPECT_EQ(deactivated->channel(), -1);
    LogCapture log;
    deactivated->Play(); // refused while inactive
    EXPECT_FALSE(deactivated->isPlaying());
    // The warning carries the object's name, which tells which source was refused.
    EXPECT_TRUE(log.Contains(LogType::Warning, "deactivated"));

    AudioSource* disabled = playing("disabled");
    disabled->SetEnabled(false);
    EXPECT_FALSE(disabled->isPlaying());
    EXPECT_EQ(AudioDevice::channelsInUse(), 0);

    // Closing the device under playing sources, then ending the Host with them.
    playing("left playing");
    AudioDevice::Shutdown();
    EXPECT_EQ(AudioDevice::channelsInUse(), 0);
    // The per-frame check, and then the end of the source, both run with the device already
    // closed.
    _host->Step();
    _host.reset();
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWheneverTheObjectIsActivated) {
    AudioClipPtr clip = AudioTest::Tone(2.0);
    AudioSource* source = MakeSource(clip);
    EXPECT_FALSE(source->isPlaying()); // the clip came after the component woke
    // Activation is the trigger: switching the object off and on starts the clip that was missing
    // when the component woke.
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    AudioSource* quiet = MakeSource(clip);
    quiet->SetPlayOnAwake(false);
    quiet->gameObject()->SetActive(false);
    quiet->gameObject()->SetActive(true);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneAndCopiedSettingsCarryOver) {
    AudioSource* source = MakeSource(AudioTest::Tone(2.0, "old"));
    source->Play();
    source->SetClip(AudioTest::Tone(2.0, "new"));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->channel(), -1);

    auto group = std::make_shared<AudioMixerGroup>("Sfx");
    source->SetVolume(0.25f);
    source->SetMute(true);
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    source->SetOutputAudioMixerGroup(group);
    // Made without a clip, so the equal clip below can only come from the copying. Settings are
    // copied, but no playback is started.
    AudioSource* copy = MakeSource(nullptr, "copy");
    copy->CopySettingsFrom(*source);
    EXPECT_EQ(copy->clip(), source->clip());
    EXPECT_FLOAT_EQ(copy->volume(), 0.25f);
    EXPECT_TRUE(copy->mute());
    EXPECT_TRUE(copy->loop());
    EXPECT_FALSE(copy->playOnAwake());
    EXPECT_EQ(copy->outputAudioMixerGroup(), group);
    EXPECT_FALSE(copy->isPlaying());
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingPastItsEnd) {
    AudioSource* source = MakeSource(AudioTest::Tone(0.05));
    source->SetLoop(true);
    source->Play();
    // About four lengths of the 0.05 s tone, so the sound must have wrapped several times.
    SDL_Delay(200);
    _host->Run(2);
    EXPECT_TRUE(source->isPlaying());
    // time() is the position within the current pass, not the total time played; the small margin
    // allows for float rounding.
    EXPECT_LT(source->time(), 0.05f + 1e-4f);
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    AudioSource* source = MakeSource(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // Play() without a clip must not take a channel either.
    EXPECT_EQ(AudioDevice::channelsInUse(), 0);
}
