#pragma once
// The media configuration: clips, which are sound effects under which name, and which belong to
// which playlists. Loaded from the resource "ZFMediaConfig.json":
//
//   { "mediaItems": [ { "ClipName": "theme", "Path": "", "Clip": "sounds/theme.ogg",
//                       "MixerGroup": "Music", "SoundFx": "", "Playlist": ["bg"], "newPlaylist": "" } ],
//     "playlistConfigs": [ { "playlist": "bg", "playOnStart": false, "isLoop": true,
//                            "shuffle": true, "listMedia": [] } ] }
//
// "Clip" is the resource name of a WAV or OGG file; "MixerGroup" names a process-wide mixer group.
// Every field may be left out (its default is taken).
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixerGroup.h"

#include <optional>
#include <string>
#include <vector>

namespace ZFramework::Implement {

struct MediaConfigItem {
    MediaConfigItem() = default;
    MediaConfigItem(std::string path, std::string clipName, Engine::AudioClipPtr clip)
        : ClipName(std::move(clipName)), Path(std::move(path)), Clip(std::move(clip)) {}

    std::string ClipName;
    std::string Path;
    Engine::AudioClipPtr Clip;
    Engine::AudioMixerGroupPtr MixerGroup;
    std::string SoundFx;
    std::vector<std::string> Playlist;
    std::string newPlaylist;
};

struct PlaylistMediaConfig {
    PlaylistMediaConfig() = default;
    explicit PlaylistMediaConfig(std::string name) : playlist(std::move(name)) {}

    std::string playlist;
    bool playOnStart = false;
    bool isLoop = false;
    bool shuffle = false;
    std::vector<std::string> listMedia;
};

struct MediaConfig {
    std::vector<MediaConfigItem> mediaItems;
    std::vector<PlaylistMediaConfig> playlistConfigs;

    static constexpr const char* ResourceName = "ZFMediaConfig.json";

    // The configuration among the app's resources; none when there is no such resource, or (with
    // an error line) when it is not a readable configuration.
    static std::optional<MediaConfig> Load(const std::string& resourceName = ResourceName);
    // From JSON text. Malformed text gives none and an error line. A clip that cannot be loaded
    // stays without sound (logged); a repeated playlist name is logged and only its first entry kept.
    static std::optional<MediaConfig> FromJson(const std::string& text, const std::string& origin);
};

// What one player plays.
class MediaItem {
public:
    MediaItem(std::string clipName, Engine::AudioClipPtr clip, Engine::AudioMixerGroupPtr mixerGroup)
        : _clipName(std::move(clipName)), _clip(std::move(clip)), _mixerGroup(std::move(mixerGroup)) {}

    const std::string& ClipName() const { return _clipName; }
    const Engine::AudioClipPtr& Clip() const { return _clip; }
    const Engine::AudioMixerGroupPtr& MixerGroup() const { return _mixerGroup; }

private:
    std::string _clipName;
    Engine::AudioClipPtr _clip;
    Engine::AudioMixerGroupPtr _mixerGroup;
};

} // namespace ZFramework::Implement
