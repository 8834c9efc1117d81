/*
 * Fetches bundles from the disk cache or the network and keeps the loaded ones in a process-wide
 * table. A request first passes the duplicate and already-loaded checks, then runs as a routine
 * that tries the cache file, falls back to a web request polled once a frame, and ends by calling
 * the completion callback. The callback runs after the bundle is in the table but before its key
 * stops counting as under way. Nothing here locks the shared state, so calls must come from one
 * thread.
 */
#include "ZFramework/Implement/AssetManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/DataFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace ZFramework::Implement {

namespace {

struct State {
    std::map<std::string, AssetBundlePtr> assetBundles;
    std::vector<std::string> downloadingKey;
    std::function<void(Engine::WebRequest&)> setup;
    std::unique_ptr<Engine::WebRequests> client;
};

State& Shared() {
    static State state;
    return state;
}

Engine::WebRequests& Client() {
    State& s = Shared();
    if (!s.client) s.client = std::make_unique<Engine::WebRequests>();
    return *s.client;
}

// A key that is not listed is no error: ResetState may have emptied the list while a routine still
// held its guard.
void ForgetDownload(const std::string& key) {
    auto& keys = Shared().downloadingKey;
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it != keys.end()) keys.erase(it);
}

// The download's key stays "under way" until the completion callback has returned, however the
// routine ends.
struct DownloadGuard {
    std::string key;
    ~DownloadGuard() { ForgetDownload(key); }
};

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Written aside, then renamed over, so a half-written file never looks like a cached bundle.
bool WriteFile(const std::string& path, const std::vector<unsigned char>& data) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

std::string Describe(const std::string& url, int version) {
    return "Asset bundle " + url + " (version " + std::to_string(version) + ")";
}

} // namespace

// The hash gives a fixed-length folder name free of URL characters, and the version becomes the
// file name: for version 3 the path ends in 16 hex digits, then "/3.bundle".
std::string AssetManager::CachePath(const std::string& url, int version) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a(url)));
    return Engine::DataFolder::FilePath(std::string("bundles/") + name + "/" + std::to_string(version) + ".bundle");
}

std::string AssetManager::EscapeUrl(const std::string& url) {
    static const std::string keep = "-._~:/?#[]@!$&'()*+,;=%";
    std::string out;
    // The unsigned type keeps bytes above 127 valid for isalnum and two digits wide in hex. A
    // space becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
    for (unsigned char c : url) {
        if (std::isalnum(c) || keep.find(static_cast<char>(c)) != std::string::npos) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

void AssetManager::SetRequestSetup(std::function<void(Engine::WebRequest&)> setup) {
    Shared().setup = std::move(setup);
}

bool AssetManager::IsDownloading(const std::string& url, int version) {
    auto& keys = Shared().downloadingKey;
    return std::find(keys.begin(), keys.end(), Key(url, version)) != keys.end();
}

bool AssetManager::IsLoaded(const std::string& url, int version) {
    auto& bundles = Shared().assetBundles;
    auto it = bundles.find(Key(url, version));
    return it != bundles.end() && it->second && it->second->IsLive();
}

// Drops the table's references without calling Unload, so a bundle someone still holds stays live.
// The client object is kept for later requests.
void AssetManager::ResetState() {
    State& s = Shared();
    if (s.client) s.client->CancelAll();
    s.assetBundles.clear();
    s.downloadingKey.clear();
    s.setup = nullptr;
}

// The duplicate check comes first, so a request for the same key made inside a download's
// completion callback is dropped too, although the bundle is already in the table.
void AssetManager::LoadAssetbundle(const std::string& url, int version, bool useCache, Progress process,
                                   Completed callback) {
    State& s = Shared();
    const std::string key = Key(url, version);
    if (std::find(s.downloadingKey.begin(), s.downloadingKey.end(), key) != s.downloadingKey.end()) return;
    if (auto it = s.assetBundles.find(key); it != s.assetBundles.end() && it->second && it->second->IsLive()) {
        // A copy is taken because process or callback may unload this key, which would invalidate
        // the iterator and could destroy the bundle.
        AssetBundlePtr bundle = it->second;
        if (process) process(1.0f);
        if (callback) callback(bundle);
        return;
    }
    s.downloadingKey.push_back(key);
    ZFramework6::Instance()->StartRoutine(
        DownloadAssetBundle(url, version, useCache, key, std::move(process), std::move(callback)));
}

// Parameters are taken by value: the routine outlives the call that started it, and references
// would dangle after the first suspension.
Engine::Routine AssetManager::DownloadAssetBundle(std::string url, int version, bool useCached, std::string key,
                                                  Progress progress, Completed completed) {
    DownloadGuard guard{key};
    const std::string requestUrl = EscapeUrl(url);
    if (!progress) progress = [](float) {};
    if (!completed) completed = [](AssetBundlePtr) {};

    AssetBundlePtr bundle;
    std::string error;
    const std::string cacheFile = useCached ? CachePath(url, version) : std::string();
    if (useCached) {
        // The cache answers like any request, never in the frame it was asked: requests for one
        // key made in one frame then meet one download under way.
        progress(0.0f);
        co_await Engine::NextFrame{};
        std::vector<unsigned char> stored;
        std::error_code ec;
        if (std::filesystem::exists(cacheFile, ec) && ReadFile(cacheFile, stored)) {
            bundle = AssetBundle::Parse(stored, &error);
            if (!bundle) {
                Engine::Log::Warning(Describe(url, version) + ": cached copy is damaged (" + error +
                                     "); downloading it again");
                std::filesystem::remove(cacheFile, ec);
            }
        }
    }
    if (!bundle) {
        Engine::WebRequest request;
        request.url = requestUrl;
        if (Shared().setup) Shared().setup(request);
        Engine::WebRequests& client = Client();
        Engine::WebRequestHandle handle = client.Send(std::move(request));
        // Polls before testing, so a request that is already finished ends the loop without
        // waiting a frame. Progress is reported only while unfinished; completed marks the end.
        for (;;) {
            client.Poll();
            if (handle.isDone()) break;
            progress(handle.progress());
            co_await Engine::NextFrame{};
        }
        const Engine::WebResponse& response = handle.response();
        if (response.isError() || response.cancelled) {
            Engine::Log::Error(Describe(url, version) + ": download failed: " +
                               (response.cancelled ? std::string("cancelled") : response.errorText()));
        } else {
            // Only a body that parsed is written to the cache. A failed write costs a warning and
            // nothing else, since the bundle in memory is still delivered.
            bundle = AssetBundle::Parse(response.body, &error);
            if (!bundle) {
                Engine::Log::Error(Describe(url, version) + ": downloaded data is not a valid bundle: " + error);
            } else if (useCached && !WriteFile(cacheFile, response.body)) {
                Engine::Log::Warning(Describe(url, version) + ": could not be stored in the cache at " + cacheFile);
            }
        }
    }
    if (bundle) {
        // Stored before the callback so that IsLoaded is true inside it. This also replaces an
        // entry whose bundle a holder unloaded directly.
        Shared().assetBundles[key] = bundle;
        completed(bundle);
    } else {
        completed(nullptr);
    }
}

// Empties the bundle for every holder, not just the table. A download under way for this key is
// not stopped and will store its bundle when it finishes.
void AssetManager::Unload(const std::string& url, int version) {
    auto& bundles = Shared().assetBundles;
    auto it = bundles.find(Key(url, version));
    if (it == bundles.end()) return;
    if (it->second) it->second->Unload();
    bundles.erase(it);
}

void AssetManager::UnloadAssets() {
    auto& bundles = Shared().assetBundles;
    for (auto& [key, bundle] : bundles)
        if (bundle) bundle->Unload();
    bundles.clear();
}

} // namespace ZFramework::Implement
