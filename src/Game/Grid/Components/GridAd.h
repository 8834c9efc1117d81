#pragma once

#include "Engine/Runtime/Behaviour.h"

// The banner and the interstitials at fixed points of play: the banner shows on the main and
// pause dialogs and hides in play; an interstitial is asked for at a new game, at the start of a
// game and on a win.
class GridAd : public Engine::Behaviour
{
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

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine ShowBannerLater();

    Engine::RoutineHandle _bannerRoutine;
};
