#include "Game/Grid/Components/GridAd.h"

#include "Game/Common/EventDefines.h"
#include "Game/Grid/Components/GridAdReward.h"
#include "ZFramework/Implement/ZF.h"

void GridAd::Awake() {
    const auto& events = ZF::GE();
    events->AttachEvent(EventDefines::PauseGame, this, &GridAd::OnGamePaused);
    events->AttachEvent(EventDefines::StartGame, 99, this, &GridAd::OnStartGame);
    events->AttachEvent(EventDefines::QuitGame, -99, this, &GridAd::OnQuitGame);
    events->AttachEvent(EventDefines::ResumeGame, this, &GridAd::OnResumeGame);
    events->AttachEvent(EventDefines::GameOverVictory, this, &GridAd::OnGameVictory);
    events->AttachEvent(EventDefines::DidTouchNewGame, -99, this, &GridAd::OnNewGame);
}

void GridAd::Start() { RestartRoutine(_bannerRoutine, ShowBannerLater()); }

Engine::Routine GridAd::ShowBannerLater() {
    co_await Engine::WaitSeconds{BannerDelay};
    ZF::LG()->I("Show Banner");
    ZF::GE()->RaiseEvent(EventDefines::ShowBannerAd);
    ShowBanner();
}

void GridAd::ShowBanner() {
    _bannerWanted = true;
    ZF::AD()->ShowBanner();
}

void GridAd::HideBanner() {
    _bannerWanted = false;
    ZF::AD()->HideBanner();
}

void GridAd::Update() {
    // A banner that loads later than the game asked for it (the ad layer started late) is shown
    // only where banners belong; one loaded during play waits hidden.
    const bool loaded = ZF::AD()->IsBannerLoaded();
    if (loaded && !_bannerLoaded && _bannerWanted) ZF::AD()->ShowBanner();
    _bannerLoaded = loaded;
}

void GridAd::OnQuitGame() {
    HideBanner();
    RestartRoutine(_bannerRoutine, ShowBannerLater());
    ZF::AD()->LoadInstitial();
}

void GridAd::OnGamePaused() {
    // The clock also stops for a reward offer; the banner stays away from the offer.
    if (auto* reward = GetComponent<GridAdReward>(); reward && reward->IsOfferOpen()) return;
    ShowBanner();
}

void GridAd::OnResumeGame() { HideBanner(); }

void GridAd::OnStartGame() {
    // A banner still on its way from a quit moments ago must not appear over the new game.
    StopRoutine(_bannerRoutine);
    HideBanner();
    if (ZF::AD()->IsInstitialLoaded())
        ZF::AD()->ShowIntestitial();
    else
        ZF::AD()->LoadInstitial();
}

void GridAd::OnGameVictory() { ZF::AD()->ShowIntestitial(); }

void GridAd::OnNewGame() { ZF::AD()->ShowIntestitial(); }
