#pragma once
// The ad formats of our ad SDK stand-in: app open, interstitial and rewarded (full-screen), and
// the banner view. They behave as a phone's ad SDK does - load, can-show, show, destroy, response
// info, and the events of AdTypes.h - and serve our own house ads, drawn over everything.
//
// Loads answer after the settings' latency with an ad, "no fill" or a network error (AdsSettings);
// before the SDK's start-up has finished every load fails. A full-screen ad can be shown once;
// it refuses to show over another full-screen ad. While one is on screen the game's clock stands
// still (time scale 0), as the game is paused behind an ad on a phone.
#include "Platform/Ads/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Ads {

namespace detail {
struct FullScreenState;
struct BannerState;
} // namespace detail

enum class AdFormat { AppOpen, Interstitial, Rewarded, Banner };

class FullScreenAd : public FullScreenEvents {
public:
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Loaded, not yet shown, not destroyed.
    bool CanShowAd() const;
    // Releases the ad; on screen, its overlay is taken down at once and no further event comes.
    void Destroy();
    ResponseInfo GetResponseInfo() const;
    AdFormat format() const;
    bool isShowing() const;

protected:
    FullScreenAd(AdFormat format, std::string adUnitId, int houseAd);
    void ShowWithReward(std::function<void(Reward)> onReward);

private:
    friend struct detail::FullScreenState;
    std::shared_ptr<detail::FullScreenState> _state;
};

template <class T> using LoadCallback = std::function<void(std::shared_ptr<T> ad, std::optional<AdError> error)>;

class AppOpenAd : public FullScreenAd {
public:
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<AppOpenAd> callback);
    void Show();
    AppOpenAd(std::string adUnitId, int houseAd) : FullScreenAd(AdFormat::AppOpen, std::move(adUnitId), houseAd) {}
};

class InterstitialAd : public FullScreenAd {
public:
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<InterstitialAd> callback);
    void Show();
    InterstitialAd(std::string adUnitId, int houseAd)
        : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId), houseAd) {}
};

class RewardedAd : public FullScreenAd {
public:
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<RewardedAd> callback);
    // onReward(amount, type) once the player has watched to the end (see RewardTiming).
    void Show(std::function<void(Reward)> onReward);
    RewardedAd(std::string adUnitId, int houseAd) : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId), houseAd) {}
};

// A banner strip at the top of the screen (the position and the size's shape are taken; a smart
// banner is the screen's width). Visible from creation until Hide(); drawn once loaded.
class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    ResponseInfo GetResponseInfo() const;
    bool isLoaded() const;
    // The strip's size in screen pixels (density applied), 0x0 once destroyed.
    AdSize pixelSize() const;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<AdError> OnBannerAdLoadFailed;
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;

private:
    std::shared_ptr<detail::BannerState> _state;
};

// What is on screen, and the player's hands on it (the overlay's buttons call the same; tests and
// automated play use them directly).
class HouseAdScreen {
public:
    static bool isFullScreenAdShowing();
    // While a full-screen ad is up the back key is the ad's, as on a phone: it closes the ad once
    // the close button is up and does nothing before. True also in the frame the ad used it, so a
    // behaviour that reads the key after the ad has closed leaves it alone.
    static bool hasBackKey();
    // The back key on the overlay: false when no full-screen ad is up or it cannot close yet.
    static bool PressBack();
    static std::optional<AdFormat> showingFormat();
    // Seconds until the close button appears (rewarded: until the reward), 0 when it is up.
    static double secondsLeft();
    static bool canClose();
    // The close button: false when it is not up yet.
    static bool PressClose();
    // The rewarded ad's skip button: closes at once, without the reward.
    static bool PressSkip();
    // The ad's button: reports the click and, on an interstitial or app-open ad, closes the ad
    // and hands its action to the game (a rewarded ad keeps playing for its reward).
    static bool PressCallToAction();
    // Who takes a house ad's action when its button or its banner is pressed ("play",
    // "style:Timing", ...). One at a time; an empty function removes it.
    static void SetActionHandler(std::function<void(const std::string& action)> handler);
    // The banner strip showing now, if any (visible and loaded).
    static bool isBannerShowing();
    // Screen pixels the banner strip takes at the top of the screen; 0 when none shows.
    static float bannerHeight();
    static bool PressBanner();
    // Screen pixels per layout unit of the ads (a phone's density): the shorter screen side / 360.
    static float density();
    // Name of the house ad on screen ("more-levels", ...), empty when none.
    static std::string showingHouseAd();
    // Forgets everything on screen (tests; a new Host).
    static void ResetForTesting();
};

} // namespace Platform::Ads
