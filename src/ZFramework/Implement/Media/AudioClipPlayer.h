#pragma once
// One sound player. It owns no audio source: it takes one from the sound pool when it plays (or
// is handed the playlist's source when it is a playlist track), and the source's watcher gives it
// back once it has been silent for half a second.
#include "ZFramework/Core/IMediaPlayer.h"
#include "ZFramework/Implement/Media/MediaConfig.h"

#include "Engine/Audio/AudioSource.h"

#include <memory>
#include <string>

namespace ZFramework::Implement {

class AudioClipPlayer : public IMediaPlayer, public std::enable_shared_from_this<AudioClipPlayer> {
public:
    AudioClipPlayer(std::string soundName, MediaItem mediaItem);

    void Play() override;
    void Play(Engine::Vector2 position) override;
    void SetVolume(float volume) override;
    void SetMuted(bool muted) override;
    void Stop() override;
    // Stops the held source and destroys its object at once.
    void Destroy() override;

    bool IsPaused() const { return _isPaused; }
    float Volume() const;
    bool Muted() const;
    void Pause();
    void UnPause();

    // The held source, or none.
    Engine::AudioSource* SourceObject() const { return _sourceObject.get(); }
    void SetSourceObject(Engine::AudioSource* source) { _sourceObject = source; }
    // Holds a source whose object is active.
    bool IsSourceActived() const;

    const MediaItem& Item() const { return _mediaItem; }
    const std::string& SoundName() const { return _soundName; }

private:
    MediaItem _mediaItem;
    bool _isPaused = false;
    Engine::Ref<Engine::AudioSource> _sourceObject;
    std::string _soundName;
    float _volume = 1.0f;
    bool _muted = false;
};

} // namespace ZFramework::Implement
