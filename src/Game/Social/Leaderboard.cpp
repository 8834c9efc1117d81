/*
 * Wraps the callback-based games services in one component that knows whether the player is signed
 * in. SignIn() starts an attempt, and either the services' answer or the timeout ends it in
 * OnAuthenticateResult(), which announces a success on the event bus. Top scores take two
 * requests, first the scores and then the players' profiles, before the caller gets its rows.
 * Unlocks are sent once per id, while incremental steps gather in a map until the services accept
 * them.
 */
#include "Game/Social/Leaderboard.h"

#include "Engine/Base/Log.h"
#include "Game/Common/EventDefines.h"
#include "Game/Social/LeaderboardIds.h"
#include "ZFramework/Implement/ZF.h"

#include <cmath>
#include <sstream>

using Platform::GamesServices::GamesPlatform;

void Leaderboard::Awake() { ZF::GC()->Attach<Leaderboard>(this, true); }

// SignIn() must come after this: clearing _isSigning would make the answer to an earlier call be
// ignored.
void Leaderboard::Start() {
    _isAuthenticated = false;
    _isSigning = false;
}

void Leaderboard::OnDestroy() { Engine::Timers::Cancel(_signInTimer); }

void Leaderboard::SignIn() {
    if (_isSigning || _isAuthenticated) {
        Engine::Log::Warning("Repeat call SignIn()");
        return;
    }
    // Set before Authenticate(), because the callback discards an answer that arrives while no
    // sign-in is marked as running.
    _isSigning = true;
    const std::uint64_t attempt = ++_signInAttempt;
    Engine::Ref<Leaderboard> self(this);
    GamesPlatform::Activate();
    GamesPlatform::Authenticate([self, attempt](Platform::GamesServices::SignInStatus status) {
        Leaderboard* me = self.get();
        if (!me) return;
        // Suppose attempt 1 times out and the player tries again as attempt 2: a late answer to 1
        // fails the number check. If there was no second try, the number still matches and the
        // cleared _isSigning rejects it.
        if (attempt != me->_signInAttempt || !me->_isSigning) {
            Engine::Log::Info("Leaderboard: a sign-in answer came after its timeout; ignored");
            return;
        }
        me->OnAuthenticateResult(status);
    });
    // Only a sign-in that is still outstanding can time out; the answer cancels the timer.
    if (std::isfinite(signInTimeout) && signInTimeout > 0)
        _signInTimer = Engine::Timers::After(signInTimeout, [self, attempt] {
            Leaderboard* me = self.get();
            // Should the answer have come before the timer was set, there was nothing to cancel
            // yet; this check then lets the timer run out without effect.
            if (!me || attempt != me->_signInAttempt || !me->_isSigning) return;
            std::ostringstream s;
            s << "Leaderboard: the sign-in gave no answer within " << me->signInTimeout << " s; counted as failed";
            Engine::Log::Warning(s.str());
            me->OnAuthenticateResult(Platform::GamesServices::SignInStatus::InternalError);
        });
}

// Shared end of both paths, the real answer and the timeout. A failure raises no event and leaves
// SignIn() free to be called again.
void Leaderboard::OnAuthenticateResult(Platform::GamesServices::SignInStatus inStatus) {
    Engine::Timers::Cancel(_signInTimer);
    _signInTimer = 0;
    _isSigning = false;
    _isAuthenticated = inStatus == Platform::GamesServices::SignInStatus::Success;
    Engine::Log::Info(std::string("SignIn Result: ") + (_isAuthenticated ? "True" : "False"));
    if (!_isAuthenticated) return;
    // Whatever led to this sign-in (automatic or the button), the board is the current style's.
    _currentLeaderboardID = SocialIds::GetLeaderboardID();
    // Raised last, because listeners load scores and unlock achievements at once and need the
    // signed-in flag and the board id in place.
    ZF::GE()->RaiseEvent(EventDefines::DidAuthenticatedLeaderboard);
}

void Leaderboard::ShowLeaderboard() {
    if (_isAuthenticated) GamesPlatform::ShowLeaderboardUI();
}

void Leaderboard::ShowAchievements() {
    if (_isAuthenticated) GamesPlatform::ShowAchievementsUI();
}

// While signed out the callback is not called at all, so a caller must not wait for it.
void Leaderboard::PostScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool)> callback) {
    if (!_isAuthenticated) return;
    GamesPlatform::ReportScore(score, leaderboardId, std::move(callback));
}

void Leaderboard::PostScore(const std::string& leaderboardID, std::int64_t score) {
    PostScore(leaderboardID, score, [](bool) {});
}

void Leaderboard::PostScore(std::int64_t score) { PostScore(_currentLeaderboardID, score); }

// The callback runs once per row. A failed or invalid answer gives no call, which the caller
// cannot tell from an empty leaderboard.
void Leaderboard::LoadTopScore(const std::string& leaderboardId, int top, UserLoaded userLoadedCallback) {
    Engine::Ref<Leaderboard> self(this);
    GamesPlatform::LoadScores(leaderboardId, Platform::GamesServices::LeaderboardStart::TopScores, top,
                              Platform::GamesServices::LeaderboardCollection::Public,
                              Platform::GamesServices::LeaderboardTimeSpan::AllTime,
                              [self, userLoadedCallback](const Platform::GamesServices::LeaderboardScoreData& data) {
                                  if (Leaderboard* me = self.get())
                                      if (data.Valid && data.Status == Platform::GamesServices::ResponseStatus::Success)
                                          me->LoadUserAndDisplay(data.Scores, userLoadedCallback);
                              });
}

void Leaderboard::LoadUserAndDisplay(const std::vector<Platform::GamesServices::Score>& scores,
                                     UserLoaded userLoadedCallback) {
    std::vector<std::string> ids;
    // Scores carry only user ids, so the profiles are fetched for all rows in one request.
    for (const Platform::GamesServices::Score& s : scores) ids.push_back(s.userID);
    GamesPlatform::LoadUsers(ids, [scores,
                                   userLoadedCallback](const std::vector<Platform::GamesServices::UserProfile>& users) {
        if (!userLoadedCallback) return;
        // Walks the scores and not the users, so rows keep the order of the scores whatever order
        // the profiles come in. A row without a profile is still passed on.
        for (const Platform::GamesServices::Score& s : scores) {
            const Platform::GamesServices::UserProfile* p = FindUser(users, s.userID);
            userLoadedCallback(UserInfo(s, p ? std::optional<Platform::GamesServices::UserProfile>(*p) : std::nullopt));
        }
    });
}

// The result points into users, so it is valid only as long as that vector is alive and unchanged.
// It is null when no id matches.
const Platform::GamesServices::UserProfile*
Leaderboard::FindUser(const std::vector<Platform::GamesServices::UserProfile>& users, const std::string& userid) {
    for (const Platform::GamesServices::UserProfile& u : users)
        if (u.id == userid) return &u;
    return nullptr;
}

// A request made while signed out is dropped, not queued, so callers have to ask again after a
// sign-in.
void Leaderboard::UnlockAchievement(const std::string& id) {
    if (!_isAuthenticated || _unlockedAchievements.count(id)) return;
    GamesPlatform::ReportProgress(id, 100, [](bool) {});
    _unlockedAchievements[id] = true;
}

void Leaderboard::ReportProgress(const std::string& id, double percent) {
    if (!_isAuthenticated || _unlockedAchievements.count(id)) return;
    GamesPlatform::ReportProgress(id, percent, [](bool) {});
    // Only a full report closes the id; lower percentages can be followed by further ones.
    if (percent >= 100) _unlockedAchievements[id] = true;
}

// A new id starts from 0. Nothing is sent here: the steps wait, signed in or not, for
// PlushIncrementAchievements().
void Leaderboard::IncrementAchievement(const std::string& id, int steps) { _pendingIncrementAchievements[id] += steps; }

void Leaderboard::PlushIncrementAchievements() {
    if (!_isAuthenticated) return;
    Engine::Ref<Leaderboard> self(this);
    for (const auto& [id, steps] : _pendingIncrementAchievements) {
        if (steps <= 0) continue;
        // Steps the services took are no longer pending; sending them again would count them twice.
        GamesPlatform::IncrementAchievement(id, steps, [self, id = id, steps = steps](bool accepted) {
            Leaderboard* me = self.get();
            // Steps that were refused stay in the map and go out with the next call.
            if (!me || !accepted) return;
            auto it = me->_pendingIncrementAchievements.find(id);
            if (it == me->_pendingIncrementAchievements.end()) return;
            // Subtracts what was sent instead of clearing the entry, to keep steps added
            // meanwhile: with 3 sent and 1 added since, 4 - 3 leaves 1 pending.
            it->second -= steps;
            if (it->second <= 0) me->_pendingIncrementAchievements.erase(it);
        });
    }
}
