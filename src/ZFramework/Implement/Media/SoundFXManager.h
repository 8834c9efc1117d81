#pragma once
// Sound effects by name: one player per name in one process-wide table.
#include "ZFramework/Implement/Media/AudioClipPlayer.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace ZFramework::Implement {

struct MediaConfig;

class SoundFXManager {
public:
    SoundFXManager() = default;
    // A player for every item with a sound name, in order; a repeated name replaces the earlier.
    explicit SoundFXManager(const MediaConfig& config);

    // Replaces any earlier player of the name (which is dropped without being stopped).
    void AddOrUpdateSound(const std::string& soundName, MediaItem sound);
    void Remove(const std::string& soundName);
    bool GetPlayer(const std::string& name, std::shared_ptr<AudioClipPlayer>& mediaPlayer) const;
    void Mute(bool muted);
    void SetVolume(float volume);
    void Play(const std::string& soundName);
    void Play(const std::string& soundName, Engine::Vector2 position);
    void Stop();

    // Forgets every player (test isolation).
    static void ResetPlayers() { SoundFXs().clear(); }

private:
    static std::unordered_map<std::string, std::shared_ptr<AudioClipPlayer>>& SoundFXs();
};

} // namespace ZFramework::Implement
