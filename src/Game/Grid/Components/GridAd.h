#pragma once

#include "Engine/Runtime/Behaviour.h"

// The banner and the interstitials at fixed points of play: the banner shows on the main and
// pause dialogs and hides in play; an interstitial is asked for at a new game, at the start of a
// game and on a win.
class GridAd : public Engine::Behaviour {
public:
    // Game seconds between reaching the main dialog and showing the banner.
    static constexpr float BannerDelay = 0.3f;

    void OnGamePaused();
    void OnStartGame();
    void OnQuitGame();
    void OnResumeGame();
    void OnGameVictory();
    void OnNewGame();

    bool IsBannerPending() const { return IsRunning(_bannerRoutine); }
    // The banner belongs on screen now (the main or pause dialog).
    bool IsBannerWanted() const { return _bannerWanted; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Routine ShowBannerLater();
    void ShowBanner();
    void HideBanner();

    Engine::RoutineHandle _bannerRoutine;
    bool _bannerWanted = false;
    bool _bannerLoaded = false; // as the ad layer said last frame
};
