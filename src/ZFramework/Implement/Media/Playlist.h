#pragma once
// A named list of tracks played one after another through one source from the playlist pool,
// optionally shuffled on every pass and looping. Its play routine runs on the framework host.
#include "ZFramework/Implement/Media/AudioClipPlayer.h"

#include "Engine/Runtime/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace ZFramework::Implement {

class Playlist : public std::enable_shared_from_this<Playlist> {
public:
    explicit Playlist(std::string playlist);

    void AddAudioClip(const std::string& clipName, Engine::AudioClipPtr clip, Engine::AudioMixerGroupPtr mixerGroup);

    // From the first track of a new pass.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void NextSong();
    void PrevSong();
    // Ends the play routine, destroys every track (and so a source one of them holds) and
    // empties the track list.
    void Destroy();

    float Volume() const;
    void SetVolume(float volume);
    bool Muted() const;
    void SetMuted(bool muted);
    bool IsSourceActived() const;

    Engine::AudioSource* SourceObject() const { return _sourceObject.get(); }
    void SetSourceObject(Engine::AudioSource* source) { _sourceObject = source; }

    bool IsShuffle() const { return _isShuffle; }
    void SetIsShuffle(bool on) { _isShuffle = on; }
    bool IsLoop() const { return _isLoop; }
    void SetIsLoop(bool on) { _isLoop = on; }
    bool IsPlayOnStart() const { return _isPlayOnStart; }
    void SetIsPlayOnStart(bool on) { _isPlayOnStart = on; }
    bool IsPaused() const { return _isPaused; }
    int CurrentPlayIndex() const { return _currentPlayIndex; }
    const std::vector<std::shared_ptr<AudioClipPlayer>>& AudioClipPlayers() const { return _audioClipPlayers; }
    const std::vector<std::shared_ptr<AudioClipPlayer>>& CurrentListAudioPlayer() const { return _currentList; }
    const std::string& Name() const { return _playlistName; }

    // The pool took the source back: neither the playlist nor its tracks hold it any more.
    void ReleaseSource(Engine::AudioSource* source);

private:
    bool SetupPlaylist();
    void StartPlayRoutine();
    void StopPlayRoutine();
    static Engine::Routine PlayPlayList(std::shared_ptr<Playlist> self);
    void TakeSource();

    Engine::Ref<Engine::AudioSource> _sourceObject;
    std::string _playlistName;
    std::vector<std::shared_ptr<AudioClipPlayer>> _audioClipPlayers;
    int _currentPlayIndex = 0;
    std::vector<std::shared_ptr<AudioClipPlayer>> _currentList;
    bool _isShuffle = false;
    bool _isLoop = false;
    bool _isPlayOnStart = false;
    bool _isPaused = false;
    float _volume = 1.0f;
    bool _muted = false;
    Engine::RoutineHandle _playListLoop;
};

class PlaylistManager {
public:
    PlaylistManager() = default;
    // One playlist per configured entry, tracks from the items naming it; a repeated name throws.
    explicit PlaylistManager(const MediaConfig& config);

    void CreatePlaylist(const std::string& playlist, bool overwriteIfExists);
    // The new track is named after the playlist.
    void AddSong(const std::string& playlist, Engine::AudioClipPtr clip, Engine::AudioMixerGroupPtr mixerGroup);
    void Remove(const std::string& playlist);
    bool GetPlaylist(const std::string& playlistName, std::shared_ptr<Playlist>& playlist) const;
    // In the order the names were entered.
    const std::vector<std::pair<std::string, std::shared_ptr<Playlist>>>& AllPlaylist() const { return _listPlaylist; }

private:
    std::vector<std::pair<std::string, std::shared_ptr<Playlist>>> _listPlaylist;
};

} // namespace ZFramework::Implement
