#pragma once
// Downloads asset bundles by URL and version, through a per-URL, per-version cache on disk in the
// data folder ("bundles/"), keeps the loaded bundles by key (URL followed by the version) and
// loads typed assets out of them. Work that spans frames runs on the framework host; results
// arrive in the callbacks. A failed download or a damaged bundle delivers none (logged).
#include "ZFramework/Core/IAssetManager.h"
#include "ZFramework/Implement/AssetBundle.h"
#include "ZFramework/Implement/ZFramework6.h"

#include "Engine/Services/WebRequests.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZFramework::Implement {

using AssetBundlePtr = std::shared_ptr<AssetBundle>;

class AssetManager : public IAssetManager {
public:
    using Progress = std::function<void(float)>;
    using Completed = std::function<void(AssetBundlePtr)>;

    // A second request for a key under download is dropped (its callbacks never run); a loaded
    // key answers at once, progress 1 first.
    void LoadAssetbundle(const std::string& url, int version, bool useCache, Progress process, Completed callback);

    // Every asset of type T in the bundle (empty when the bundle could not be had).
    template <class T>
    void LoadAssetBundle(const std::string& url, int version, bool useCache,
                         std::function<void(std::vector<std::shared_ptr<T>>)> completed) {
        LoadAssetbundle(url, version, useCache, nullptr, [completed](AssetBundlePtr bundle) {
            if (bundle && bundle->IsLive()) {
                ZFramework6::Instance()->StartRoutine(Load<T>(bundle, completed));
            } else if (completed) {
                completed({});
            }
        });
    }
    // The asset of that name as a T (none when absent, of another type, or no bundle).
    template <class T>
    void LoadAssetBundle(const std::string& name, const std::string& url, int version, bool useCache,
                         std::function<void(std::shared_ptr<T>)> completed) {
        LoadAssetbundle(url, version, useCache, nullptr, [name, completed](AssetBundlePtr bundle) {
            if (bundle && bundle->IsLive()) {
                ZFramework6::Instance()->StartRoutine(Load<T>(name, bundle, completed));
            } else if (completed) {
                completed(nullptr);
            }
        });
    }

    void Unload(const std::string& url, int version);
    void UnloadAssets();

    // The bundle key: the URL followed directly by the version.
    static std::string Key(const std::string& url, int version) { return url + std::to_string(version); }
    static bool IsDownloading(const std::string& url, int version);
    static bool IsLoaded(const std::string& url, int version);
    // The cache file of that URL and version.
    static std::string CachePath(const std::string& url, int version);
    // Percent-escapes what may not stand in a URL as given (spaces, non-ASCII bytes as UTF-8),
    // leaving its reserved characters and existing escapes alone.
    static std::string EscapeUrl(const std::string& url);

    // Adjusts every bundle request before it is sent (trust anchors, timeouts).
    static void SetRequestSetup(std::function<void(Engine::WebRequest&)> setup);

    // Forgets bundles, downloads under way and the request setup (test isolation).
    static void ResetState();

private:
    template <class T>
    static Engine::Routine Load(AssetBundlePtr asset, std::function<void(std::vector<std::shared_ptr<T>>)> completed) {
        co_await Engine::NextFrame{};
        auto assets = asset->IsLive() ? asset->LoadAllAssets<T>() : std::vector<std::shared_ptr<T>>{};
        if (completed) completed(std::move(assets));
    }
    template <class T>
    static Engine::Routine Load(std::string name, AssetBundlePtr asset,
                                std::function<void(std::shared_ptr<T>)> completed) {
        if (!asset->Contains(name)) {
            if (completed) completed(nullptr);
            co_return;
        }
        co_await Engine::NextFrame{};
        std::shared_ptr<T> loaded = asset->IsLive() ? asset->LoadAsset<T>(name) : nullptr;
        if (completed) completed(std::move(loaded));
    }

    static Engine::Routine DownloadAssetBundle(std::string url, int version, bool useCached, std::string key,
                                               Progress progress, Completed completed);
};

} // namespace ZFramework::Implement
