#pragma once
// Values and events shared by the ad formats of our ad SDK stand-in (the SDK a phone build would
// link). Every event and callback is delivered on the main thread, on a later frame than the
// call that caused it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Platform::Ads {

// An error of a load or a show. ToString() is the text the SDK gives for logs.
struct AdError {
    int code = 0;
    std::string message;
    std::string domain = "com.velk.ads";
    std::string ToString() const;
};
// The error codes our SDK sends.
enum class AdErrorCode : int {
    InternalError = 0,
    InvalidRequest = 1,
    NetworkError = 2,
    NoFill = 3,
    NotInitialized = 4,
    AlreadyShowing = 5,
    AdReused = 6,
};

// What an impression earned (in micros of the currency).
struct AdValue {
    std::int64_t Value = 0;
    std::string CurrencyCode = "USD";
};

struct Reward {
    double Amount = 0;
    std::string Type;
};

// Where the ad came from; ToString() is the text the SDK gives for logs.
struct ResponseInfo {
    std::string ResponseId;
    std::string AdapterName;
    std::string ToString() const;
};

// A plain request: no targeting, no keywords.
struct AdRequest {};

struct AdSize {
    int Width = 320;
    int Height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    static AdSize IABBanner() { return {468, 60}; }
    static AdSize Leaderboard() { return {728, 90}; }
    // The full width of the screen; Height 0 means "as high as the width calls for".
    static AdSize SmartBanner() { return {-1, 0}; }
    bool isFullWidth() const { return Width < 0; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AppState { Foreground, Background };
// "Foreground" or "Background".
const char* ToString(AppState state);

// A multicast event: handlers run in the order they were added. Our SDK raises them only from
// its own frame callbacks.
template <class... Args> class AdEvent {
public:
    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;
    ~AdEvent() { *_alive = false; }

    int Add(std::function<void(Args...)> fn) {
        int id = _next++;
        _handlers[id] = std::move(fn);
        return id;
    }
    void Remove(int id) { _handlers.erase(id); }
    void Clear() { _handlers.clear(); }
    bool Empty() const { return _handlers.empty(); }
    void Raise(Args... args) {
        // A handler may add or remove handlers, or release the ad that owns this event.
        std::shared_ptr<const bool> alive = _alive;
        auto copy = _handlers;
        for (auto& [id, fn] : copy) {
            if (!*alive) return;
            if (fn && _handlers.count(id)) fn(args...);
        }
    }

private:
    std::map<int, std::function<void(Args...)>> _handlers;
    int _next = 1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The events of every full-screen format (app open, interstitial, rewarded).
struct FullScreenEvents {
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<AdError> OnAdFullScreenContentFailed;
    void Clear();
};

} // namespace Platform::Ads
