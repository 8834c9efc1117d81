#pragma once

#include <cstdint>

#include "Engine/Runtime/Behaviour.h"
#include "Game/Social/Leaderboard.h"
#include "ZFramework/Core/IEventArg.h"

// Connects the games services to the game: signs in one second after start, reports the best
// score of the current stored game on victory and quit, fills the dialog's high-score list with
// the top scores of the current style, opens the services' screens from the buttons, and unlocks
// the achievements at the moments they are named after.
// Registered in the component registry (not kept across loads).
class GameSocial : public Engine::Behaviour {
public:
    // How many top scores to load. Scene setting.
    int topScore = 5;
    // Sign in by itself one second (game time) after start. Scene setting.
    bool _isAutoLogin = true;

    // The play screen calls this after the player picked another style.
    void UpdateLeaderboardChanged();
    void UnlockAchievement() {}
    // Levels to clear for the incremental achievement (the steps it has in the services' catalog).
    static constexpr int LegendLevels = 100;
    // A level cleared with less than this share of its time left is a hurried one.
    static constexpr float HurryShare = 0.1f;

    // The last best score the services took during this run.
    int SubmitScore() const { return _submitScore; }
    Leaderboard* CurrentLeaderboard() const { return _leaderboard.get(); }

    void OnTouchLogin(const EventArgPtr& arg);
    void OnTouchLogout(const EventArgPtr& arg);
    void OnTouchShowAchivements(const EventArgPtr& arg);
    void OnTouchShowLeaderboard(const EventArgPtr& arg);
    void OnAuthenticatedLeaderboard(const EventArgPtr& arg);
    void ReportScore(const EventArgPtr& arg);
    void OnVictory(const EventArgPtr& arg);
    void OnStartGame(const EventArgPtr& arg);

protected:
    void Awake() override;
    void Start() override;
    // When the services' own screen closes, the list is loaded again: the player may have
    // changed their name there.
    void Update() override;

private:
    void AutoLogin();
    void LoadTopScores();
    void OnUserLoaded(const Leaderboard::UserInfo& user);
    void OnScorePosted(bool success);
    static int BestScore();
    void CheckChampion(const std::string& leaderboardId);
    void CheckTurn();

    Engine::Ref<Leaderboard> _leaderboard;
    int _submitScore = 0;
    // Each load has its own number: rows of a load that was overtaken (another style picked
    // meanwhile) never reach the list.
    std::uint64_t _topScoresLoad = 0;
    bool _screenWasShown = false;
};
