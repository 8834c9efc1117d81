#pragma once
// Plays one clip at a time on a scene object, through a mixing channel it holds only while it
// sounds: the channel goes back when the clip ends (noticed once per frame), on Stop, and when
// the source is disabled, its object deactivated or destroyed. A long clip (music) plays on the
// mixer's one stream instead, read from its file as it plays: a source starting another long
// clip takes the stream over, and the first one stops. The sound is heard at
// volume x (mute ? 0 : 1) x the mixer group's effective volume. Main thread only.
#include "Engine/Audio/AudioChannels.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixerGroup.h"
#include "Engine/Runtime/Behaviour.h"

#include <cstdint>

namespace Engine {

class AudioSource final : public Behaviour, private AudioChannels::Holder {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return _clip; }
    // A different clip stops what is playing; the next Play() starts the new one.
    void SetClip(AudioClipPtr clip);

    float volume() const { return _volume; }
    void SetVolume(float volume); // clamped to 0..1
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    // Taken when playback starts: a change while playing applies from the next Play().
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    // Plays the clip whenever the source becomes enabled on an active object.
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool on) { _playOnAwake = on; }
    const AudioMixerGroupPtr& outputAudioMixerGroup() const { return _group; }
    void SetOutputAudioMixerGroup(AudioMixerGroupPtr group);

    // From the start of the clip (also when it is playing or paused). Refused (logged) on a
    // disabled source or an inactive object; without a clip, or when the game runs silent,
    // nothing sounds.
    void Play();
    void Pause();
    void UnPause();
    void Stop();

    // Sounding now; false while paused and once the clip has ended.
    bool isPlaying() const;
    bool isPaused() const { return _paused; }
    // Seconds into the clip (wall clock since playback started, less pauses; wraps when looping).
    float time() const;
    // The mixing channel held, or -1 (also while a long clip plays on the stream).
    int channel() const { return _channel; }

    // The settings a template passes on to its copies: clip, volume, mute, loop, play on awake
    // and mixer group. Playback state is not copied.
    void CopySettingsFrom(const AudioSource& other);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnChannelFinished(int channel) override;
    void OnChannelLost(int channel) override;
    void RefreshVolume() override;
    void ReleaseChannel();
    void PlayStreamed();
    void Started();
    bool holdsSound() const { return _channel >= 0 || _streaming; }
    float effectiveVolume() const;

    AudioClipPtr _clip;
    AudioMixerGroupPtr _group;
    float _volume = 1.0f;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = true;

    int _channel = -1;
    bool _streaming = false;
    bool _paused = false;
    double _clipLength = 0.0;
    std::uint64_t _startedAt = 0;
    std::uint64_t _pausedAt = 0;
    std::uint64_t _pausedFor = 0;
};

} // namespace Engine
