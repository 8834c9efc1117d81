/*
 * Plays lists of tracks through one pooled source each, and keeps the lists by name in the order
 * entered. Play builds a pass in _currentList, activates the source and starts PlayPlayList, which
 * hands the source to one track after another and polls until each falls silent. The routine and
 * the controls share _currentList and _currentPlayIndex, so Stop, NextSong and PrevSong end the
 * routine before they change either. The watcher on the source may take it back during silence,
 * and the routine then fetches another.
 */
#include "ZFramework/Implement/Media/Playlist.h"

#include "ZFramework/Implement/Media/MediaSourceObject.h"
#include "ZFramework/Implement/ZFrameUtils.h"
#include "ZFramework/Implement/ZFramework6.h"

#include <stdexcept>

namespace ZFramework::Implement {

Playlist::Playlist(std::string playlist) : _playlistName(std::move(playlist)) {}

// A running pass has its own list, so a track added now is heard only once SetupPlaylist has built
// another pass.
void Playlist::AddAudioClip(const std::string& clipName, Engine::AudioClipPtr clip,
                            Engine::AudioMixerGroupPtr mixerGroup) {
    _audioClipPlayers.push_back(
        std::make_shared<AudioClipPlayer>(clipName, MediaItem(clipName, std::move(clip), std::move(mixerGroup))));
}

bool Playlist::IsSourceActived() const {
    Engine::AudioSource* source = _sourceObject.get();
    return source && source->gameObject()->activeSelf();
}

float Playlist::Volume() const { return IsSourceActived() ? _sourceObject->volume() : _volume; }

void Playlist::SetVolume(float volume) {
    _volume = volume;
    if (IsSourceActived()) _sourceObject->SetVolume(volume);
}

bool Playlist::Muted() const { return IsSourceActived() ? _sourceObject->mute() : _muted; }

void Playlist::SetMuted(bool muted) {
    _muted = muted;
    if (IsSourceActived()) _sourceObject->SetMute(muted);
}

void Playlist::ReleaseSource(Engine::AudioSource* source) {
    if (_sourceObject.key() == source) _sourceObject.reset();
    for (auto& track : _audioClipPlayers)
        if (track->SourceObject() == source) track->SetSourceObject(nullptr);
    // The pass is searched too, as it can still hold tracks that Destroy has removed from
    // _audioClipPlayers.
    for (auto& track : _currentList)
        if (track->SourceObject() == source) track->SetSourceObject(nullptr);
}

void Playlist::StopPlayRoutine() {
    if (!_playListLoop) return;
    // A routine lives on the host that ran it; with no host there is nothing to stop.
    if (ZFramework6* host = ZFramework6::Existing()) host->StopRoutine(_playListLoop);
    _playListLoop = {};
}

void Playlist::StartPlayRoutine() {
    ZFramework6* host = ZFramework6::Instance();
    _playListLoop = host->StartRoutine(PlayPlayList(shared_from_this()));
}

// The source is silenced but stays held and active. Its watcher returns it after about half a
// second, and a Play before then uses the same source again.
void Playlist::Stop() {
    StopPlayRoutine();
    _isPaused = false;
    _currentPlayIndex = -1;
    _currentList.clear();
    if (IsSourceActived()) _sourceObject->Stop();
}

bool Playlist::SetupPlaylist() {
    _currentList.clear();
    if (!_audioClipPlayers.empty()) {
        // Shuffling works on a copy, so _audioClipPlayers keeps the order in which tracks were
        // added.
        std::vector<std::shared_ptr<AudioClipPlayer>> pass = _audioClipPlayers;
        if (_isShuffle) ZFrameUtils::Shuffle(pass);
        _currentList.insert(_currentList.end(), pass.begin(), pass.end());
    }
    return !_currentList.empty();
}

void Playlist::TakeSource() {
    // shared_from_this requires the playlist to be owned by a shared_ptr; StartPlayRoutine has the
    // same need.
    if (!_sourceObject) _sourceObject = MediaSourceObject::GetPlaylistSource(shared_from_this());
}

void Playlist::Play() {
    Stop();
    if (!SetupPlaylist()) return;
    _isPaused = false;
    _currentPlayIndex = 0;
    TakeSource();
    Engine::AudioSource* source = _sourceObject.get();
    if (!source) return;
    source->SetMute(_muted);
    source->SetVolume(_volume);
    // Activation also starts the watcher, a little before the first track sounds; its half-second
    // wait covers that gap.
    source->gameObject()->SetActive(true);
    StartPlayRoutine();
}

// The self argument keeps the playlist alive for as long as the routine exists, even if the
// manager has dropped it.
Engine::Routine Playlist::PlayPlayList(std::shared_ptr<Playlist> self) {
    co_await Engine::NextFrame{};
    for (;;) {
        // With three tracks and no looping the index runs 0, 1, 2 and ends the routine here at 3.
        // An empty pass ends here as well.
        if (self->_currentPlayIndex < 0 || self->_currentPlayIndex >= static_cast<int>(self->_currentList.size()))
            co_return;
        std::shared_ptr<AudioClipPlayer> track = self->_currentList[static_cast<std::size_t>(self->_currentPlayIndex)];
        // Should the pool have taken the source back meanwhile, music takes another playlist source.
        self->TakeSource();
        track->SetSourceObject(self->_sourceObject.get());
        track->SetVolume(self->_volume);
        track->SetMuted(self->_muted);
        track->Play();
        co_await Engine::NextFrame{};
        // A source taken back by the pool counts as the end of the track. While paused the routine
        // waits, whatever isPlaying reports.
        while ((track->SourceObject() && track->SourceObject()->isPlaying()) || self->_isPaused)
            co_await Engine::NextFrame{};
        co_await Engine::NextFrame{};
        ++self->_currentPlayIndex;
        if (self->_currentPlayIndex >= static_cast<int>(self->_audioClipPlayers.size()) && self->_isLoop) {
            co_await Engine::NextFrame{};
            if (self->SetupPlaylist()) self->_currentPlayIndex = 0;
        }
    }
}

void Playlist::NextSong() {
    if (!IsSourceActived()) return;
    StopPlayRoutine();
    ++_currentPlayIndex;
    // Past the end a new pass starts whether or not looping is on: from index 2 of three tracks, 3
    // becomes 0.
    if (_currentPlayIndex >= static_cast<int>(_currentList.size())) {
        if (!SetupPlaylist()) return;
        _currentPlayIndex = 0;
    }
    StartPlayRoutine();
}

void Playlist::PrevSong() {
    if (!IsSourceActived()) return;
    StopPlayRoutine();
    _sourceObject->Stop();
    --_currentPlayIndex;
    // Stepping back from index 0 builds a new pass and takes its last track, index 2 of three.
    // With shuffle on, that is the last of a fresh order.
    if (_currentPlayIndex < 0) {
        if (!SetupPlaylist()) return;
        _currentPlayIndex = static_cast<int>(_currentList.size()) - 1;
    }
    StartPlayRoutine();
}

void Playlist::Pause() {
    if (!IsSourceActived()) return;
    _sourceObject->Pause();
    _isPaused = true;
}

void Playlist::UnPause() {
    if (!IsSourceActived()) return;
    _sourceObject->UnPause();
    _isPaused = false;
}

void Playlist::Destroy() {
    // Otherwise the routine would go on to the next track on a fresh source.
    StopPlayRoutine();
    for (auto& track : _audioClipPlayers) track->Destroy();
    _audioClipPlayers.clear();
}

PlaylistManager::PlaylistManager(const MediaConfig& config) {
    for (const PlaylistMediaConfig& entry : config.playlistConfigs) {
        auto playlist = std::make_shared<Playlist>(entry.playlist);
        for (const MediaConfigItem& item : config.mediaItems)
            for (const std::string& name : item.Playlist)
                if (name == entry.playlist) {
                    playlist->AddAudioClip(item.ClipName, item.Clip, item.MixerGroup);
                    // An item that names the playlist twice still adds one track.
                    break;
                }
        playlist->SetIsLoop(entry.isLoop);
        playlist->SetIsPlayOnStart(entry.playOnStart);
        playlist->SetIsShuffle(entry.shuffle);
        std::shared_ptr<Playlist> existing;
        if (GetPlaylist(entry.playlist, existing))
            throw std::runtime_error("An item with the same key has already been added. Key: " + entry.playlist);
        _listPlaylist.emplace_back(entry.playlist, std::move(playlist));
    }
}

void PlaylistManager::CreatePlaylist(const std::string& playlist, bool overwriteIfExists) {
    for (auto& [name, list] : _listPlaylist) {
        if (name != playlist) continue;
        // Swapped in place, so the name keeps its position in AllPlaylist.
        if (overwriteIfExists) list = std::make_shared<Playlist>(playlist);
        return;
    }
    _listPlaylist.emplace_back(playlist, std::make_shared<Playlist>(playlist));
}

void PlaylistManager::AddSong(const std::string& playlist, Engine::AudioClipPtr clip,
                              Engine::AudioMixerGroupPtr mixerGroup) {
    std::shared_ptr<Playlist> list;
    if (GetPlaylist(playlist, list)) list->AddAudioClip(playlist, std::move(clip), std::move(mixerGroup));
}

void PlaylistManager::Remove(const std::string& playlist) {
    for (auto it = _listPlaylist.begin(); it != _listPlaylist.end(); ++it) {
        if (it->first != playlist) continue;
        // Erasing alone would not end the music, since a running routine holds its own reference
        // to the playlist.
        it->second->Destroy();
        _listPlaylist.erase(it);
        return;
    }
}

bool PlaylistManager::GetPlaylist(const std::string& playlistName, std::shared_ptr<Playlist>& playlist) const {
    for (const auto& [name, list] : _listPlaylist)
        if (name == playlistName) {
            playlist = list;
            return true;
        }
    // A miss also clears the caller's pointer, so no earlier result is left in it.
    playlist.reset();
    return false;
}

} // namespace ZFramework::Implement
