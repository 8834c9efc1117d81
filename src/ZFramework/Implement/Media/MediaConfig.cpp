/*
 * Turns the JSON media configuration into MediaConfig values. Load reads the resource and hands
 * its text to FromJson, which fills the clips first and the playlists second through small readers
 * that replace a missing or wrongly typed field with its default. Only an unusable document as a
 * whole gives no configuration; a bad entry costs at most that entry.
 */
#include "ZFramework/Implement/Media/MediaConfig.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/JsonText.h"
#include "Engine/Services/Resources.h"

#include <nlohmann/json.hpp>

#include <set>

namespace ZFramework::Implement {

namespace {

std::string Text(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Requires a JSON boolean: true gives true, while 1 or "true" in quotes gives false.
bool Flag(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_boolean() && it->get<bool>();
}

// Elements that are not strings are dropped and the rest keep their order: ["a", 3, "b"] gives a,
// b.
std::vector<std::string> Names(const nlohmann::json& obj, const char* key) {
    std::vector<std::string> out;
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array()) return out;
    for (const auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

} // namespace

// An absent or unreadable resource gives none without an error line from here; the caller cannot
// tell it from malformed text by the result.
std::optional<MediaConfig> MediaConfig::Load(const std::string& resourceName) {
    if (!Engine::Resources::Exists(resourceName)) return std::nullopt;
    std::optional<std::string> text = Engine::Resources::ReadText(resourceName);
    if (!text) return std::nullopt;
    return FromJson(*text, resourceName);
}

std::optional<MediaConfig> MediaConfig::FromJson(const std::string& text, const std::string& origin) {
    std::string why;
    nlohmann::json doc = Engine::ParseJson(text, why);
    // Valid JSON of another kind, such as an array, is refused too. The parser's reason is added
    // to the message when there is one.
    if (doc.is_discarded() || !doc.is_object()) {
        Engine::Log::Error("Media configuration " + origin + " is not a JSON object" +
                           (why.empty() ? "" : " (" + why + ")") + "; no sounds or playlists");
        return std::nullopt;
    }
    MediaConfig config;
    // A mediaItems value that is not an array is treated as if it were left out.
    if (auto items = doc.find("mediaItems"); items != doc.end() && items->is_array()) {
        for (const auto& entry : *items) {
            if (!entry.is_object()) {
                Engine::Log::Warning("Media configuration " + origin + ": an entry of mediaItems is not an object");
                continue;
            }
            MediaConfigItem item;
            item.ClipName = Text(entry, "ClipName");
            item.Path = Text(entry, "Path");
            item.SoundFx = Text(entry, "SoundFx");
            item.Playlist = Names(entry, "Playlist");
            item.newPlaylist = Text(entry, "newPlaylist");
            std::string group = Text(entry, "MixerGroup");
            // Without a group name the pointer stays null, and no group is looked up.
            if (!group.empty()) item.MixerGroup = Engine::AudioMixerGroup::Named(group);
            std::string clip = Text(entry, "Clip");
            if (clip.empty()) {
                Engine::Log::Warning("Media configuration " + origin + ": \"" + item.ClipName + "\" names no clip");
            } else {
                std::string path = Engine::Resources::FullPath(clip);
                // An empty path skips the load and leaves Clip null, so an unresolved name and a
                // failed load end in the same error below.
                if (!path.empty()) item.Clip = Engine::AudioClip::Load(path);
                if (!item.Clip)
                    Engine::Log::Error("Media configuration " + origin + ": clip " + clip + " could not be loaded");
            }
            // The item is kept even without a clip, so its names and playlist memberships survive.
            config.mediaItems.push_back(std::move(item));
        }
    }
    if (auto lists = doc.find("playlistConfigs"); lists != doc.end() && lists->is_array()) {
        std::set<std::string> seen;
        for (const auto& entry : *lists) {
            if (!entry.is_object()) continue;
            PlaylistMediaConfig pl(Text(entry, "playlist"));
            // The name is claimed before the other fields are read. With two entries named "bg",
            // the second insert fails and its flags and listMedia are ignored, not merged.
            if (!seen.insert(pl.playlist).second) {
                Engine::Log::Error("Media configuration " + origin + ": playlist \"" + pl.playlist +
                                   "\" is defined twice; the first definition is used");
                continue;
            }
            pl.playOnStart = Flag(entry, "playOnStart");
            pl.isLoop = Flag(entry, "isLoop");
            pl.shuffle = Flag(entry, "shuffle");
            pl.listMedia = Names(entry, "listMedia");
            config.playlistConfigs.push_back(std::move(pl));
        }
    }
    return config;
}

} // namespace ZFramework::Implement
