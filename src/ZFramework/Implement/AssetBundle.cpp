/*
 * Reads and writes the bundle format: a magic, an index length, a JSON index, then the payload
 * bytes. Parsing checks the whole index against the real size of the data and copies each asset's
 * raw bytes into the bundle, so the source buffer may go away afterwards. Decoding waits until an
 * asset is first asked for; the result is then kept by name and shared by later requests.
 * Unloading empties both stores, after which lookups find nothing.
 */
#include "ZFramework/Implement/AssetBundle.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/JsonText.h"

#include <cstring>
#include <iterator>
#include <map>
#include <new>
#include <set>

namespace ZFramework::Implement {

namespace {

std::uint32_t ReadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::shared_ptr<AssetBundle> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}

} // namespace

std::shared_ptr<AssetBundle> AssetBundle::Parse(const std::vector<unsigned char>& data, std::string* error) {
    try {
        return ParseChecked(data, error);
    } catch (const std::bad_alloc&) {
        return Fail(error, "not enough memory to read the bundle");
    } catch (const std::exception& e) {
        return Fail(error, std::string("unreadable bundle: ") + e.what());
    }
}

std::shared_ptr<AssetBundle> AssetBundle::ParseChecked(const std::vector<unsigned char>& data, std::string* error) {
    constexpr std::size_t head = sizeof(Magic) + 4;
    if (data.size() < head || std::memcmp(data.data(), Magic, sizeof(Magic)) != 0)
        return Fail(error, "not an asset bundle (bad magic)");
    const std::size_t indexSize = ReadU32(data.data() + sizeof(Magic));
    // data.size() is at least head here, so the subtraction cannot wrap. With 100 bytes of data
    // and a 12-byte head, an index of 88 passes and leaves an empty payload, while 89 is refused.
    if (indexSize > data.size() - head) return Fail(error, "index runs past the end of the bundle");
    const std::size_t payloadStart = head + indexSize;
    const std::size_t payloadSize = data.size() - payloadStart;
    std::string why;
    nlohmann::json index = Engine::ParseJson(reinterpret_cast<const char*>(data.data() + head), indexSize, why);
    if (index.is_discarded() || !index.is_object() || !index.contains("assets") || !index["assets"].is_array())
        return Fail(error,
                    "index is not a JSON object with an \"assets\" list" + (why.empty() ? "" : " (" + why + ")"));
    auto bundle = std::make_shared<AssetBundle>();
    std::set<std::string> names;
    // Payload ranges by offset: entries may not overlap, so the assets together never hold more
    // bytes than the file.
    std::map<std::uint64_t, std::uint64_t> ranges;
    for (const auto& a : index["assets"]) {
        // Presence is tested before each lookup because operator[] on a const JSON object needs
        // the key to exist. The unsigned test also turns away negative and fractional numbers.
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("type") ||
            !a["type"].is_string() || !a.contains("offset") || !a["offset"].is_number_unsigned() ||
            !a.contains("size") || !a["size"].is_number_unsigned())
            return Fail(error, "an index entry lacks name, type, offset or size");
        AssetEntry entry;
        entry.name = a["name"].get<std::string>();
        entry.type = a["type"].get<std::string>();
        const std::uint64_t offset = a["offset"].get<std::uint64_t>();
        const std::uint64_t size = a["size"].get<std::uint64_t>();
        if (entry.name.empty() || !names.insert(entry.name).second)
            return Fail(error, "asset name empty or repeated: \"" + entry.name + "\"");
        // Written as a subtraction so that a huge size cannot wrap the sum past the check; offset
        // is already known to fit when the second half runs.
        if (offset > payloadSize || size > payloadSize - offset)
            return Fail(error, "asset \"" + entry.name + "\" runs past the end of the bundle");
        // Empty assets take no bytes, so they may share an offset with another asset, as Pack
        // produces when an empty entry precedes a full one.
        if (size > 0) {
            // Stored ranges never overlap one another, so only the two neighbours need checking.
            // With 0..10 and 20..25 stored, offset 8 size 4 fails because the previous range ends
            // at 10, while offset 10 size 10 fits exactly between them.
            const auto next = ranges.lower_bound(offset);
            const bool overlapsNext = next != ranges.end() && next->first < offset + size;
            const bool overlapsPrevious =
                next != ranges.begin() && std::prev(next)->first + std::prev(next)->second > offset;
            if (overlapsNext || overlapsPrevious)
                return Fail(error, "asset \"" + entry.name + "\" overlaps another asset's bytes");
            ranges.emplace(offset, size);
        }
        auto first = data.begin() + static_cast<std::ptrdiff_t>(payloadStart + offset);
        entry.bytes.assign(first, first + static_cast<std::ptrdiff_t>(size));
        bundle->_entries.push_back(std::move(entry));
    }
    return bundle;
}

// Lays payloads end to end in entry order: sizes 3, 0 and 5 get offsets 0, 3 and 3. Names are not
// checked here, but Parse refuses empty or repeated ones.
std::vector<unsigned char> AssetBundle::Pack(const std::vector<AssetEntry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    std::uint64_t offset = 0;
    for (const AssetEntry& e : entries) {
        list.push_back({{"name", e.name}, {"type", e.type}, {"offset", offset}, {"size", e.bytes.size()}});
        offset += e.bytes.size();
    }
    const std::string index = nlohmann::json{{"assets", list}}.dump();
    std::vector<unsigned char> out(Magic, Magic + sizeof(Magic));
    const auto n = static_cast<std::uint32_t>(index.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((n >> (8 * i)) & 0xFF));
    out.insert(out.end(), index.begin(), index.end());
    for (const AssetEntry& e : entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    return out;
}

// Assets already handed out stay valid for whoever holds them, since only the bundle's own
// references are dropped.
void AssetBundle::Unload() {
    _live = false;
    _entries.clear();
    _loaded.clear();
}

bool AssetBundle::Contains(const std::string& name) const {
    for (const AssetEntry& e : _entries)
        if (e.name == name) return true;
    return false;
}

std::vector<std::string> AssetBundle::AssetNames() const {
    std::vector<std::string> out;
    for (const AssetEntry& e : _entries) out.push_back(e.name);
    return out;
}

// Checks the stored type before anything is returned, which makes the cast from void in LoadAsset
// valid. An absent name or another type gives null without a log line; only a failed decode is
// logged.
std::shared_ptr<void> AssetBundle::LoadTyped(const std::string& name, const std::string& type) {
    const AssetEntry* entry = nullptr;
    for (const AssetEntry& e : _entries)
        if (e.name == name) entry = &e;
    if (!entry || entry->type != type) return nullptr;
    if (auto it = _loaded.find(name); it != _loaded.end()) return it->second;
    std::shared_ptr<void> asset;
    const auto& b = entry->bytes;
    if (type == "text") {
        asset = std::make_shared<std::string>(b.begin(), b.end());
    } else if (type == "bytes") {
        asset = std::make_shared<std::vector<unsigned char>>(b);
    } else if (type == "json") {
        std::string why;
        nlohmann::json doc = Engine::ParseJson(reinterpret_cast<const char*>(b.data()), b.size(), why);
        if (!doc.is_discarded()) asset = std::make_shared<nlohmann::json>(std::move(doc));
    } else if (type == "audio") {
        asset = Engine::AudioClip::LoadFromMemory(name, b.data(), b.size());
    } else if (type == "sprite") {
        asset = Engine::Sprite::FromMemory(b.data(), b.size(), name);
    }
    // A failure is not remembered: the next request for this asset decodes and logs again.
    if (!asset) {
        Engine::Log::Error("Asset bundle: asset \"" + name + "\" of type " + type + " could not be decoded");
        return nullptr;
    }
    _loaded.emplace(name, asset);
    return asset;
}

} // namespace ZFramework::Implement
