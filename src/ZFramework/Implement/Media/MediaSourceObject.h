#pragma once
// The two pools of audio sources (sound effects, playlists) and the watchers that give a source
// back. A source is held by one owner or sits on its pool's free list (inactive), never both.
// Sources and templates live under the framework host; the pools never destroy a source.
#include "Engine/Audio/AudioSource.h"
#include "Engine/Runtime/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace ZFramework::Implement {

class AudioClipPlayer;
class Playlist;

// Watches the source it sits on: once the owner has no active source, or the sound has been
// silent (and not paused) for half a second of game time, the source goes back to its pool.
class SoundSourcePoolObject : public Engine::Behaviour {
public:
    // Held, not watched: a player dropped from its table still plays its sound to the end.
    std::shared_ptr<AudioClipPlayer> clipPlayer;

protected:
    void Start() override;
    void OnEnable() override;

private:
    Engine::Routine Watch();
    Engine::AudioSource* Source();

    Engine::AudioSource* _audioSource = nullptr;
    Engine::RoutineHandle _waitDeactive;
};

class PlaylistSourcePoolObject : public Engine::Behaviour {
public:
    std::weak_ptr<Playlist> playlist;

protected:
    void Start() override;
    void OnEnable() override;

private:
    Engine::Routine Watch();
    Engine::AudioSource* Source();

    Engine::AudioSource* _audioSource = nullptr;
    Engine::RoutineHandle _waitDeactive;
};

class MediaSourceObject {
public:
    static constexpr const char* SoundTemplateName = "ZF.MediaManager.SoundAudioSource.Template";
    static constexpr const char* PlaylistTemplateName = "ZF.MediaManager.PlaylistAudioSource.Template";

    // The template new sources copy their settings from; the default one is made when none is set.
    static Engine::AudioSource* SoundSourceTemplate();
    static void SetSoundSourceTemplate(Engine::AudioSource* source);
    static Engine::AudioSource* PlaylistSourceTemplate();
    static void SetPlaylistSourceTemplate(Engine::AudioSource* source);

    // The template becomes the source described by the resource at path (JSON: "clip", "volume",
    // "mute", "loop", "mixerGroup"), or none when nothing is there.
    static void LoadSoundSource(const std::string& path);
    static void LoadPlaylistSource(const std::string& path);

    // A source for the owner, inactive; the owner activates it when it plays.
    static Engine::AudioSource* GetSoundFxSource(const std::shared_ptr<AudioClipPlayer>& playerClip);
    static Engine::AudioSource* GetPlaylistSource(const std::shared_ptr<Playlist>& playlist);
    // Back to the pool: deactivated, released by its owner, appended to the free list.
    static void RecycleSoundSource(Engine::AudioSource* soundSource);
    static void RecyclePlaylistSource(Engine::AudioSource* playlistSource);

    // Free sources, in the order they came back (dead ones are left out).
    static std::vector<Engine::AudioSource*> FreeSoundSources();
    static std::vector<Engine::AudioSource*> FreePlaylistSources();

    // Forgets templates and free lists (test isolation); the objects stay with the host.
    static void Reset();
};

} // namespace ZFramework::Implement
