/*
 * Gives callers one entry point for playlists and sound effects. Both managers are built from the
 * same configuration, and the calls are passed on: playlist calls to _playlistManager, sound calls
 * to _soundFXManager, and source templates to MediaSourceObject. A playlist call with a name looks
 * it up and does nothing when it is not found; the overload without a name goes through all the
 * playlists present at that moment.
 */
#include "ZFramework/Implement/Media/MediaManager.h"

#include "ZFramework/Implement/Media/MediaSourceObject.h"

#include "Engine/Base/Log.h"

namespace ZFramework::Implement {

namespace {
// No usable configuration becomes an empty one, so construction goes on and playlists can still be
// added by CreatePlaylist.
MediaConfig LoadedConfig() {
    std::optional<MediaConfig> config = MediaConfig::Load();
    return config ? std::move(*config) : MediaConfig{};
}
} // namespace

// The loaded configuration is a temporary that lives until the delegated constructor has finished,
// so both managers are built while it exists.
MediaManager::MediaManager() : MediaManager(LoadedConfig()) {}

MediaManager::MediaManager(const MediaConfig& config) : _playlistManager(config), _soundFXManager(config) {}

// Reaches the playlists that exist now; one created afterwards is not touched by this call. Sound
// effects are muted separately through MuteSound.
void MediaManager::MutePlaylist(bool muted) {
    for (auto& [name, playlist] : _playlistManager.AllPlaylist()) playlist->SetMuted(muted);
}

void MediaManager::PlayPlaylist(const std::string& playlistName) {
    std::shared_ptr<Playlist> playlist;
    // The pointer starts null and is used only after GetPlaylist returns true; the other calls
    // that take a playlist name keep to the same order.
    if (_playlistManager.GetPlaylist(playlistName, playlist)) playlist->Play();
}

void MediaManager::SetPlaylistVolume(float volume) {
    for (auto& [name, playlist] : _playlistManager.AllPlaylist()) playlist->SetVolume(volume);
}

void MediaManager::MuteSound(bool muted) { _soundFXManager.Mute(muted); }

void MediaManager::Play(const std::string& soundName) { _soundFXManager.Play(soundName); }

void MediaManager::SetSoundVolume(float volume) { _soundFXManager.SetVolume(volume); }

// The template goes to MediaSourceObject itself and is not stored in this manager, so it is not
// tied to one instance.
void MediaManager::SetPlaylistSourceTemplate(Engine::AudioSource* source) {
    MediaSourceObject::SetPlaylistSourceTemplate(source);
}

void MediaManager::SetSoundSourceTemplate(Engine::AudioSource* source) {
    MediaSourceObject::SetSoundSourceTemplate(source);
}

void MediaManager::LoadSoundAudioSource(const std::string& path) { MediaSourceObject::LoadSoundSource(path); }

void MediaManager::LoadPlaylistSource(const std::string& path) { MediaSourceObject::LoadPlaylistSource(path); }

void MediaManager::CreatePlaylist(const std::string& playlist, bool overwriteIfExists) {
    _playlistManager.CreatePlaylist(playlist, overwriteIfExists);
}

// Clip and mixer group are taken by value and moved on, which saves a second reference count
// change for each.
void MediaManager::AddSongToPlaylist(const std::string& playlist, Engine::AudioClipPtr clip,
                                     Engine::AudioMixerGroupPtr mixerGroup) {
    _playlistManager.AddSong(playlist, std::move(clip), std::move(mixerGroup));
}

void MediaManager::RemovePlaylist(const std::string& playlist) { _playlistManager.Remove(playlist); }

void MediaManager::MutePlaylist(const std::string& playlistName, bool muted) {
    std::shared_ptr<Playlist> playlist;
    if (_playlistManager.GetPlaylist(playlistName, playlist)) playlist->SetMuted(muted);
}

// Starts every playlist, not just the first or those marked playOnStart, and logs each name before
// its Play call.
void MediaManager::PlayPlaylist() {
    for (auto& [name, playlist] : _playlistManager.AllPlaylist()) {
        Engine::Log::Info("Play playlist:" + name);
        playlist->Play();
    }
}

void MediaManager::StopPlaylist(const std::string& playlistName) {
    std::shared_ptr<Playlist> playlist;
    if (_playlistManager.GetPlaylist(playlistName, playlist)) playlist->Stop();
}

void MediaManager::StopPlaylist() {
    for (auto& [name, playlist] : _playlistManager.AllPlaylist()) playlist->Stop();
}

void MediaManager::PausePlaylist(const std::string& playlistName) {
    std::shared_ptr<Playlist> playlist;
    if (_playlistManager.GetPlaylist(playlistName, playlist)) playlist->Pause();
}

void MediaManager::UnPausePlaylist(const std::string& playlistName) {
    std::shared_ptr<Playlist> playlist;
    if (_playlistManager.GetPlaylist(playlistName, playlist)) playlist->UnPause();
}

void MediaManager::PausePlaylist() {
    for (auto& [name, playlist] : _playlistManager.AllPlaylist()) playlist->Pause();
}

void MediaManager::UnPausePlaylist() {
    for (auto& [name, playlist] : _playlistManager.AllPlaylist()) playlist->UnPause();
}

// False means either not paused or no such playlist. The && stops before the pointer is used when
// the lookup fails.
bool MediaManager::IsPausedPlaylist(const std::string& playlistName) const {
    std::shared_ptr<Playlist> playlist;
    return _playlistManager.GetPlaylist(playlistName, playlist) && playlist->IsPaused();
}

void MediaManager::NextSong(const std::string& playlistName) {
    std::shared_ptr<Playlist> playlist;
    if (_playlistManager.GetPlaylist(playlistName, playlist)) playlist->NextSong();
}

void MediaManager::PrevSong(const std::string& playlistName) {
    std::shared_ptr<Playlist> playlist;
    if (_playlistManager.GetPlaylist(playlistName, playlist)) playlist->PrevSong();
}

// Sound names are resolved by _soundFXManager, not looked up here as playlist names are; the
// position is passed along unchanged.
void MediaManager::Play(const std::string& soundName, Engine::Vector2 position) {
    _soundFXManager.Play(soundName, position);
}

void MediaManager::StopSoundFX(const std::string& /*soundName*/) { _soundFXManager.Stop(); }

} // namespace ZFramework::Implement
