/*
 * Looks up sound effect players by name and passes each command on to them. The table is static,
 * so managers share the same players and a change made through one shows in the others. A command
 * for an unknown name does nothing.
 */
#include "ZFramework/Implement/Media/SoundFXManager.h"

#include "ZFramework/Implement/Media/MediaConfig.h"

namespace ZFramework::Implement {

std::unordered_map<std::string, std::shared_ptr<AudioClipPlayer>>& SoundFXManager::SoundFXs() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClipPlayer>> table;
    return table;
}

// Adds to what the table already holds. Items without a sound name are skipped.
SoundFXManager::SoundFXManager(const MediaConfig& config) {
    for (const MediaConfigItem& item : config.mediaItems)
        if (!item.SoundFx.empty()) AddOrUpdateSound(item.SoundFx, MediaItem(item.ClipName, item.Clip, item.MixerGroup));
}

void SoundFXManager::AddOrUpdateSound(const std::string& soundName, MediaItem sound) {
    SoundFXs()[soundName] = std::make_shared<AudioClipPlayer>(soundName, std::move(sound));
}

void SoundFXManager::Remove(const std::string& soundName) {
    auto& table = SoundFXs();
    auto it = table.find(soundName);
    if (it == table.end()) return;
    // The player may have other holders, such as a source's watcher, so dropping the table's
    // reference would not be enough to end it.
    it->second->Destroy();
    table.erase(it);
}

// A miss empties the output. The caller shares ownership, so the player outlives its removal from
// the table.
bool SoundFXManager::GetPlayer(const std::string& name, std::shared_ptr<AudioClipPlayer>& mediaPlayer) const {
    auto& table = SoundFXs();
    auto it = table.find(name);
    if (it == table.end()) {
        mediaPlayer.reset();
        return false;
    }
    mediaPlayer = it->second;
    return true;
}

// Reaches the players present now; one added later does not inherit the setting.
void SoundFXManager::Mute(bool muted) {
    for (auto& [name, player] : SoundFXs()) player->SetMuted(muted);
}

void SoundFXManager::SetVolume(float volume) {
    for (auto& [name, player] : SoundFXs()) player->SetVolume(volume);
}

void SoundFXManager::Play(const std::string& soundName) {
    auto& table = SoundFXs();
    auto it = table.find(soundName);
    if (it != table.end()) it->second->Play();
}

void SoundFXManager::Play(const std::string& soundName, Engine::Vector2 position) {
    auto& table = SoundFXs();
    auto it = table.find(soundName);
    if (it != table.end()) it->second->Play(position);
}

void SoundFXManager::Stop() {
    for (auto& [name, player] : SoundFXs()) player->Stop();
}

} // namespace ZFramework::Implement
