#pragma once
// The framework's asset bundle: named, typed assets packed in one file.
//
// File layout (all integers little-endian):
//   8 bytes   magic "ZFBUNDLE"
//   4 bytes   N, length of the index
//   N bytes   index, UTF-8 JSON: {"assets":[{"name":"theme","type":"audio","offset":0,"size":1234}, ...]}
//   payload   the assets' bytes; offset and size of each asset are relative to the payload start
// Types: "text" (std::string), "json" (nlohmann::json), "bytes" (std::vector<unsigned char>),
// "audio" (Engine::AudioClip, WAV or OGG), "sprite" (Engine::Sprite, PNG). Names are unique.
#include "Engine/Audio/AudioClip.h"
#include "Engine/Screen/Texture.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZFramework::Implement {

struct AssetEntry {
    std::string name;
    std::string type;
    std::vector<unsigned char> bytes;
};

template <class T> struct AssetType;
template <> struct AssetType<std::string> { static constexpr const char* Name = "text"; };
template <> struct AssetType<nlohmann::json> { static constexpr const char* Name = "json"; };
template <> struct AssetType<std::vector<unsigned char>> { static constexpr const char* Name = "bytes"; };
template <> struct AssetType<Engine::AudioClip> { static constexpr const char* Name = "audio"; };
template <> struct AssetType<Engine::Sprite> { static constexpr const char* Name = "sprite"; };

class AssetBundle {
public:
    static constexpr char Magic[8] = {'Z', 'F', 'B', 'U', 'N', 'D', 'L', 'E'};

    // The bundle in data, or none with the reason in *error. Assets may not share or overlap
    // payload bytes.
    static std::shared_ptr<AssetBundle> Parse(const std::vector<unsigned char>& data, std::string* error);
    // The file image of these assets.
    static std::vector<unsigned char> Pack(const std::vector<AssetEntry>& entries);

    // False once unloaded.
    bool IsLive() const { return _live; }
    // Drops the assets' bytes and every asset loaded from them.
    void Unload();

    bool Contains(const std::string& name) const;
    std::vector<std::string> AssetNames() const;

    // The asset as a T; none when absent, of another type, or undecodable (logged).
    template <class T> std::shared_ptr<T> LoadAsset(const std::string& name) {
        return std::static_pointer_cast<T>(LoadTyped(name, AssetType<T>::Name));
    }
    // Every asset of type T, in index order (undecodable ones left out, logged).
    template <class T> std::vector<std::shared_ptr<T>> LoadAllAssets() {
        std::vector<std::shared_ptr<T>> out;
        for (const AssetEntry& e : _entries)
            if (e.type == AssetType<T>::Name)
                if (auto p = LoadTyped(e.name, e.type)) out.push_back(std::static_pointer_cast<T>(p));
        return out;
    }

private:
    static std::shared_ptr<AssetBundle> ParseChecked(const std::vector<unsigned char>& data, std::string* error);
    std::shared_ptr<void> LoadTyped(const std::string& name, const std::string& type);

    std::vector<AssetEntry> _entries;
    std::map<std::string, std::shared_ptr<void>> _loaded;
    bool _live = true;
};

} // namespace ZFramework::Implement
