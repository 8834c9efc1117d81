/*
 * Turns the source's settings and its play, pause and stop calls into mixer operations, on a
 * channel of its own or on the shared stream. Play picks the route from the clip, and both routes
 * end in Started, which resets the clock that time() reads. _channel and _streaming tell what is
 * held, and at most one of them is set. Sounds end through ReleaseChannel, except when the channel
 * or stream was already taken away, which OnChannelLost handles.
 */
#include "Engine/Audio/AudioSource.h"

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Maps 0..1 to the mixer's whole steps of 0..128, to the nearest: 0.5 gives 64 and 0.3 gives 38
// (from 38.4).
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

double Seconds(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

AudioSource::~AudioSource() { ReleaseChannel(); }

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again leaves its sound playing.
    if (clip == _clip) return;
    ReleaseChannel();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN would pass through the clamp unchanged, so it becomes silence, and so does infinity.
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    RefreshVolume();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    RefreshVolume();
}

void AudioSource::SetLoop(bool loop) { _loop = loop; }

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroupPtr group) {
    _group = std::move(group);
    RefreshVolume();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio: cannot play the disabled audio source on " + name());
        return;
    }
    if (_clip && _clip->isStreamed()) {
        PlayStreamed();
        return;
    }
    Mix_Chunk* chunk = _clip ? _clip->chunk() : nullptr;
    if (chunk == nullptr) {
        ReleaseChannel();
        return;
    }
    // A channel already held is kept and restarted below, but the stream goes back first so that
    // the source never holds both.
    if (_streaming) ReleaseChannel();
    AudioChannels::EnsureFrameHook();
    if (_channel < 0) _channel = AudioChannels::Acquire(this);
    if (_channel < 0) return;
    // The volume goes on before the sound so that the first samples are not too loud.
    RefreshVolume();
    if (Mix_PlayChannel(_channel, chunk, _loop ? -1 : 0) < 0) {
        Log::Warning("Audio: cannot play " + _clip->name() + ": " + Mix_GetError());
        ReleaseChannel();
        return;
    }
    Started();
}

void AudioSource::PlayStreamed() {
    // Released even when this source is the one streaming, so that the clip starts again from its
    // beginning.
    ReleaseChannel();
    if (!_clip->OpenOutput()) return;
    AudioChannels::EnsureFrameHook();
    _streaming = AudioChannels::PlayStream(this, _clip->streamPath(), _loop);
    if (_streaming) Started();
}

void AudioSource::Started() {
    _paused = false;
    _clipLength = _clip->length();
    _startedAt = SDL_GetPerformanceCounter();
    _pausedFor = 0;
}

void AudioSource::Pause() {
    // A second Pause must not move _pausedAt, or the time between the two calls would count as
    // played.
    if (!holdsSound() || _paused) return;
    if (_streaming) {
        AudioChannels::PauseStream(this, true);
    } else {
        Mix_Pause(_channel);
    }
    _paused = true;
    _pausedAt = SDL_GetPerformanceCounter();
}

void AudioSource::UnPause() {
    if (!holdsSound() || !_paused) return;
    if (_streaming) {
        AudioChannels::PauseStream(this, false);
    } else {
        Mix_Resume(_channel);
    }
    _paused = false;
    _pausedFor += SDL_GetPerformanceCounter() - _pausedAt;
}

void AudioSource::Stop() { ReleaseChannel(); }

bool AudioSource::isPlaying() const {
    if (_streaming) return !_paused && AudioChannels::StreamSounding(this);
    // The mixer still reports a paused channel as playing, hence the separate check of _paused.
    return _channel >= 0 && !_paused && Mix_Playing(_channel) != 0;
}

float AudioSource::time() const {
    if (!holdsSound() || _clipLength <= 0.0) return 0.0f;
    std::uint64_t now = _paused ? _pausedAt : SDL_GetPerformanceCounter();
    // Started at 10 s, paused from 12 to 15 and asked at 16, this gives 16 - 10 - 3 = 3 s. A
    // looping clip of 2 s then reads 1, one that does not loop reads 2. During the pause _pausedAt
    // stands in for now, so the time holds still.
    double played = Seconds(now - _startedAt - _pausedFor);
    if (_loop) return static_cast<float>(std::fmod(played, _clipLength));
    return static_cast<float>(std::min(played, _clipLength));
}

void AudioSource::CopySettingsFrom(const AudioSource& other) {
    if (&other == this) return;
    SetClip(other._clip);
    _volume = other._volume;
    _mute = other._mute;
    _loop = other._loop;
    _playOnAwake = other._playOnAwake;
    _group = other._group;
    // With an unchanged clip the sound goes on, so the copied volume, mute and group must reach it
    // here.
    RefreshVolume();
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { ReleaseChannel(); }

void AudioSource::OnDestroy() { ReleaseChannel(); }

void AudioSource::OnChannelFinished(int channel) {
    // Compared with what is held now, so a notice about a channel given back in the meantime is
    // ignored.
    if (channel == AudioChannels::kStream ? _streaming : channel == _channel) ReleaseChannel();
}

// Only forgets the channel or stream. It is no longer this source's, so there is nothing to
// release.
void AudioSource::OnChannelLost(int channel) {
    if (channel == AudioChannels::kStream) {
        if (!_streaming) return;
        _streaming = false;
    } else {
        if (channel != _channel) return;
        _channel = -1;
    }
    _paused = false;
}

void AudioSource::RefreshVolume() {
    AudioChannels::SetStreamVolume(this, MixVolume(effectiveVolume())); // only if it holds the stream
    if (_channel >= 0) Mix_Volume(_channel, MixVolume(effectiveVolume()));
}

// Stop, disabling and destruction can follow one another; the checks make every call after the
// first harmless.
void AudioSource::ReleaseChannel() {
    if (_streaming) AudioChannels::StopStream(this);
    if (_channel >= 0) AudioChannels::Release(this, _channel);
    _streaming = false;
    _channel = -1;
    _paused = false;
}

float AudioSource::effectiveVolume() const {
    if (_mute) return 0.0f;
    return _volume * (_group ? _group->effectiveVolume() : 1.0f);
}

} // namespace Engine
