#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Timers.h"
#include "Platform/GamesServices/GamesPlatform.h"

// The game's side of the games services: sign-in state, score reports, top-score loading and
// the services' screens. Registered in the component registry and kept across scene loads.
// Reports, screens and achievements are skipped while the player is not signed in.
class Leaderboard : public Engine::Behaviour {
public:
    // One loaded leaderboard entry with the player's profile (none when no profile matched).
    class UserInfo {
    public:
        UserInfo(Platform::GamesServices::Score score, std::optional<Platform::GamesServices::UserProfile> profile)
            : _score(std::move(score)), _profile(std::move(profile)) {}
        const Platform::GamesServices::Score& Score() const { return _score; }
        const Platform::GamesServices::UserProfile* Profile() const { return _profile ? &*_profile : nullptr; }

    private:
        Platform::GamesServices::Score _score;
        std::optional<Platform::GamesServices::UserProfile> _profile;
    };
    using UserLoaded = std::function<void(const UserInfo&)>;

    // A sign-in that has not answered after this many seconds (game time) counts as failed, so
    // a lost answer never blocks signing in for the rest of the run. Scene setting.
    float signInTimeout = 30;

    bool IsSigning() const { return _isSigning; }
    bool IsAuthenticated() const { return _isAuthenticated; }
    const std::string& CurrentLeaderboardID() const { return _currentLeaderboardID; }
    void SetCurrentLeaderboardID(std::string id) { _currentLeaderboardID = std::move(id); }

    void SignIn();
    void OnAuthenticateResult(Platform::GamesServices::SignInStatus inStatus);
    void SignOut() {}

    void ShowLeaderboard();
    void ShowAchievements();

    void PostScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool)> callback);
    void PostScore(const std::string& leaderboardID, std::int64_t score);
    void PostScore(std::int64_t score);

    void LoadTopScore(const std::string& leaderboardId, int top, UserLoaded userLoadedCallback);
    void LoadUserAndDisplay(const std::vector<Platform::GamesServices::Score>& scores, UserLoaded userLoadedCallback);
    static const Platform::GamesServices::UserProfile*
    FindUser(const std::vector<Platform::GamesServices::UserProfile>& users, const std::string& userid);

    void UnlockAchievement(const std::string& id);
    void ReportProgress(const std::string& id, double percent);
    void IncrementAchievement(const std::string& id, int steps);
    void PlushIncrementAchievements();

    const std::map<std::string, bool>& UnlockedAchievements() const { return _unlockedAchievements; }
    const std::map<std::string, int>& PendingIncrementAchievements() const { return _pendingIncrementAchievements; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _isSigning = false;
    bool _isAuthenticated = false;
    std::string _currentLeaderboardID;
    std::map<std::string, bool> _unlockedAchievements;
    std::map<std::string, int> _pendingIncrementAchievements;
    // Each sign-in has its own number, so an answer that comes after its timeout is told apart.
    std::uint64_t _signInAttempt = 0;
    Engine::TimerId _signInTimer = 0;
};
