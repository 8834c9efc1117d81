#pragma once
// The framework's entry point for sound: effects by name and playlists, both from the media
// configuration read once when the manager is made. Names that match nothing are ignored.
#include "ZFramework/Core/IMediaManager.h"
#include "ZFramework/Implement/Media/MediaConfig.h"
#include "ZFramework/Implement/Media/Playlist.h"
#include "ZFramework/Implement/Media/SoundFXManager.h"

namespace ZFramework::Implement {

class MediaManager : public IMediaManager {
public:
    // Reads the resource "ZFMediaConfig.json"; without one nothing is configured.
    MediaManager();
    explicit MediaManager(const MediaConfig& config);

    void MutePlaylist(bool muted) override;
    void PlayPlaylist(const std::string& playlistName) override;
    void SetPlaylistVolume(float volume) override;
    void MuteSound(bool muted) override;
    void Play(const std::string& soundName) override;
    void SetSoundVolume(float volume) override;

    void SetPlaylistSourceTemplate(Engine::AudioSource* source);
    void SetSoundSourceTemplate(Engine::AudioSource* source);
    void LoadSoundAudioSource(const std::string& path);
    void LoadPlaylistSource(const std::string& path);
    void CreatePlaylist(const std::string& playlist, bool overwriteIfExists);
    void AddSongToPlaylist(const std::string& playlist, Engine::AudioClipPtr clip,
                           Engine::AudioMixerGroupPtr mixerGroup);
    void RemovePlaylist(const std::string& playlist);
    void MutePlaylist(const std::string& playlistName, bool muted);
    // Every playlist, in the order entered, each announced with "Play playlist:<name>".
    void PlayPlaylist();
    void StopPlaylist(const std::string& playlistName);
    void StopPlaylist();
    void PausePlaylist(const std::string& playlistName);
    void UnPausePlaylist(const std::string& playlistName);
    void PausePlaylist();
    void UnPausePlaylist();
    bool IsPausedPlaylist(const std::string& playlistName) const;
    void NextSong(const std::string& playlistName);
    void PrevSong(const std::string& playlistName);
    void Play(const std::string& soundName, Engine::Vector2 position);
    // Stops every sound player; the name is not consulted.
    void StopSoundFX(const std::string& soundName);

    PlaylistManager& Playlists() { return _playlistManager; }
    SoundFXManager& SoundFX() { return _soundFXManager; }

private:
    PlaylistManager _playlistManager;
    SoundFXManager _soundFXManager;
};

} // namespace ZFramework::Implement
