#pragma once
// Our own house ads: what the SDK stand-in serves ("houseads.json" among the app's resources),
// and the views that draw them over the game.
#include "Platform/Ads/Ads.h"

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Object.h"
#include "Engine/Screen/Color.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform::Ads::detail {

struct HouseAd {
    std::string id;
    std::string headline;
    std::string body;
    std::string cta;
    std::string bannerLine;
    // Where the button takes the player ("play", "style:Timing", "mode:Hardcore", ...); the game
    // reads it. Empty: the button only reports the click.
    std::string action;
    std::vector<std::string> pictures; // colour emoji, one per tile of the picture
    Engine::Color accent{1.0f, 0.624f, 0.110f, 1};
    Engine::Color tileFace{1.0f, 0.984f, 0.941f, 1};
    Engine::Color tileEdge{0.549f, 0.482f, 0.341f, 1};
};

// The catalogue, read once; a missing or damaged file logs and falls back to one built-in ad.
const std::vector<HouseAd>& HouseAds();
// The next ad to serve, in turn.
int NextHouseAd();
void ReloadHouseAdsForTesting();

struct OverlayHands {
    std::function<void()> close, skip, cta;
};

// The full-screen overlay: its own top canvas, a picture, a countdown and a close button that
// appears when the countdown ends (rewarded: a skip button from the start, and the reward line).
class HouseAdOverlay : public Engine::Behaviour {
public:
    void Setup(const HouseAd& ad, AdFormat format, double countdown, OverlayHands hands);
    double secondsLeft() const { return _left; }
    bool countdownDone() const { return _left <= 0; }
    // Called once when the countdown runs out.
    std::function<void()> onCountdownDone;

protected:
    void Update() override;

private:
    void Build();
    void Relayout();
    void ShowState();

    HouseAd _ad;
    AdFormat _format = AdFormat::Interstitial;
    double _left = 0;
    double _total = 0;
    bool _doneSent = false;
    int _w = 0, _h = 0;
    OverlayHands _hands;
    struct Parts;
    std::shared_ptr<Parts> _p;
};

// The banner strip at the top of the screen, on its own canvas below the full-screen overlay.
class HouseAdBanner : public Engine::Behaviour {
public:
    void Setup(const HouseAd& ad, AdSize size, std::function<void()> onClick);
    AdSize pixelSize() const;

protected:
    void Update() override;

private:
    void Build();
    void Relayout();

    HouseAd _ad;
    AdSize _size;
    std::function<void()> _onClick;
    int _w = 0, _h = 0;
    struct Parts;
    std::shared_ptr<Parts> _p;
};

// Drawing order of the ad canvases: above every canvas of the game.
constexpr int kBannerSortingOrder = 30000;
constexpr int kOverlaySortingOrder = 31000;

} // namespace Platform::Ads::detail
