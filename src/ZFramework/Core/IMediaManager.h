#pragma once
// Sound effects by name and background music as named playlists.
#include <string>

class IMediaManager {
public:
    virtual ~IMediaManager() = default;
    virtual void MutePlaylist(bool muted) = 0;
    virtual void PlayPlaylist(const std::string& playlistName) = 0;
    virtual void SetPlaylistVolume(float volume) = 0;
    virtual void MuteSound(bool muted) = 0;
    virtual void Play(const std::string& soundName) = 0;
    virtual void SetSoundVolume(float volume) = 0;
};
