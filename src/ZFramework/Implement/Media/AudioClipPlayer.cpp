/*
 * Plays one clip through an audio source it holds by reference. Volume and mute are remembered in
 * the player, copied to the source on Play, and forwarded at once while the source's object is
 * active. Stop, Pause and UnPause do nothing without an active source, whereas Play asks the pool
 * for one if none is held.
 */
#include "ZFramework/Implement/Media/AudioClipPlayer.h"

#include "Engine/Screen/Canvas.h"
#include "ZFramework/Implement/Media/MediaSourceObject.h"

#include <algorithm>

namespace ZFramework::Implement {

AudioClipPlayer::AudioClipPlayer(std::string soundName, MediaItem mediaItem)
    : _mediaItem(std::move(mediaItem)), _soundName(std::move(soundName)) {}

bool AudioClipPlayer::IsSourceActived() const {
    Engine::AudioSource* source = _sourceObject.get();
    return source && source->gameObject()->activeSelf();
}

float AudioClipPlayer::Volume() const { return IsSourceActived() ? _sourceObject->volume() : _volume; }

void AudioClipPlayer::SetVolume(float volume) {
    // Out-of-range values are pulled to the nearest end: 1.5 is kept as 1.0 and -0.5 as 0.0.
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (IsSourceActived()) _sourceObject->SetVolume(_volume);
}

bool AudioClipPlayer::Muted() const { return IsSourceActived() ? _sourceObject->mute() : _muted; }

void AudioClipPlayer::SetMuted(bool muted) {
    _muted = muted;
    if (IsSourceActived()) _sourceObject->SetMute(muted);
}

void AudioClipPlayer::Stop() {
    if (!IsSourceActived()) return;
    _sourceObject->Stop();
    _isPaused = false;
}

void AudioClipPlayer::Pause() {
    if (!IsSourceActived()) return;
    _sourceObject->Pause();
    _isPaused = true;
}

void AudioClipPlayer::UnPause() {
    if (!IsSourceActived()) return;
    _sourceObject->UnPause();
    _isPaused = false;
}

void AudioClipPlayer::Play() { Play(Engine::Vector2{0.0f, 0.0f}); }

void AudioClipPlayer::Play(Engine::Vector2 position) {
    _isPaused = false;
    // A source already held is reused. Otherwise shared_from_this needs a shared_ptr to own this
    // player already, or it throws std::bad_weak_ptr.
    if (!_sourceObject) _sourceObject = MediaSourceObject::GetSoundFxSource(shared_from_this());
    Engine::AudioSource* source = _sourceObject.get();
    if (!source) return;
    Engine::SceneObject* object = source->gameObject();
    object->SetName("ZF.MediaManager.PlaySource." + _soundName);
    Engine::Layout::SetWorldPosition(object, position);
    // The settings go in before the object is activated and started, so playback begins with this
    // player's clip, mute and volume.
    source->SetClip(_mediaItem.Clip());
    source->SetOutputAudioMixerGroup(_mediaItem.MixerGroup());
    source->SetMute(_muted);
    source->SetVolume(_volume);
    object->SetActive(true);
    source->Play();
}

void AudioClipPlayer::Destroy() {
    Engine::AudioSource* source = _sourceObject.get();
    if (!source) return;
    source->Stop();
    // The object is fetched while the source is still at hand; with the reference dropped, a later
    // Play asks for a new source.
    Engine::SceneObject* object = source->gameObject();
    _sourceObject.reset();
    Engine::DestroyImmediate(object);
}

} // namespace ZFramework::Implement
