#pragma once
// The AdMob ad-unit ids and switches (scene data), shared by the AdMob network and its units, and
// the second network's game ids.
#include "Game/AdsConfigs/AdNetworks.h"

#include "Engine/Runtime/Behaviour.h"
#include "Platform/Ads/AdTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace ZAdService {

enum class AdsSize : int { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4 };
enum class AdsPosition : int {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
enum class AdsGender : int { Unspecified = 0, Male = 1, Female = 2 };

struct AdmobUnitID {
    bool testMode = false;
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedInterstitialID;
    std::string RewardedID;
    std::string NativeID;
    std::string AppOpenID;
    float requestTimeOut = 10;
    AdsPosition position = AdsPosition::Top;
    AdsSize bannerSize = AdsSize::Banner;
    AdsGender gender = AdsGender::Unspecified;
    std::vector<std::string> keywords{"game", "free games", "mobile game", "puzzle game"};
    std::string birthDay;

    // The SDK's size for bannerSize; the smart banner for SmartBanner and any undefined value.
    Platform::Ads::AdSize RealBannerSize() const;

    // AdMob's published test ad-unit ids, one per format.
    static constexpr const char* TestAppOpenID = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* TestBannerID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* TestInterstitialID = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* TestRewardedID = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* TestRewardedInterstitialID = "ca-app-pub-3940256099942544/5354046379";
    static constexpr const char* TestNativeID = "ca-app-pub-3940256099942544/2247696110";
};

class AdmobConfig : public Engine::Behaviour {
public:
    // The one record every AdMob component shares.
    const std::shared_ptr<AdmobUnitID>& Configs() const { return _androidAdmobUnit; }
    void SetConfigs(const AdmobUnitID& ids) { *_androidAdmobUnit = ids; }

private:
    std::shared_ptr<AdmobUnitID> _androidAdmobUnit = std::make_shared<AdmobUnitID>();
};

class ZelvoAdConfigs : public Engine::Behaviour {
public:
    std::string _androidGameId;
    std::string _iOSGameId;
    bool testMode = true;
    // The iOS id on iOS devices, the Android id everywhere else.
    std::string GameID() const;
};

// Nothing reads it; kept as the scene's record of the network.
class AdsRemotedConfigs : public Engine::Behaviour {
public:
    AdNetworks AdNetwork() const { return _adNetworks; }
    AdNetworks _adNetworks = AdNetworks::Admob;
};

} // namespace ZAdService
