/*
 * Translates game events into calls on the Leaderboard component and brings the loaded scores back
 * to the dialog. Awake() subscribes to the event bus, and Start() finds the Leaderboard that the
 * other methods share; without one they do nothing. Signing in leads to
 * DidAuthenticatedLeaderboard, which loads the list and catches up on achievements. Answers from
 * the services come later through callbacks, so these hold a Ref and check it before touching the
 * component.
 */
#include "Game/Social/GameSocial.h"

#include "Game/Grid/Components/GridTimer.h"
#include "Game/UI/PlaySceneUIObject.h"

#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Social/LeaderboardIds.h"
#include "Game/UI/DialogUI.h"
#include "Platform/GamesServices/ServicesScreens.h"
#include "ZFramework/Implement/ZF.h"

void GameSocial::Awake() {
    ZF::GC()->Attach<GameSocial>(this, false);
    const auto& bus = ZF::GE();
    bus->AttachEvent(EventDefines::DidTouchLoginLeaderboard, this, &GameSocial::OnTouchLogin);
    bus->AttachEvent(EventDefines::DidTouchLogoutLeaderboard, this, &GameSocial::OnTouchLogout);
    bus->AttachEvent(EventDefines::DidTouchShowAchievements, this, &GameSocial::OnTouchShowAchivements);
    bus->AttachEvent(EventDefines::DidTouchShowLeaderboard, this, &GameSocial::OnTouchShowLeaderboard);
    bus->AttachEvent(EventDefines::DidAuthenticatedLeaderboard, this, &GameSocial::OnAuthenticatedLeaderboard);
    bus->AttachEvent(EventDefines::GameOverVictory, this, &GameSocial::OnVictory);
    bus->AttachEvent(EventDefines::StartGame, this, &GameSocial::OnStartGame);
    bus->AttachEvent(EventDefines::QuitGame, this, &GameSocial::ReportScore);
}

void GameSocial::Start() {
    _leaderboard = Engine::Ref<Leaderboard>(ZF::GC()->Find<Leaderboard>());
    if (DialogUI* dialog = ZF::GC()->Find<DialogUI>())
        dialog->ShowLeaderboard(_leaderboard && _leaderboard->IsAuthenticated());
    if (_isAutoLogin) Invoke([this] { AutoLogin(); }, 1.0f);
}

void GameSocial::Update() {
    const bool shown = Platform::GamesServices::GamesPlatform::isScreenShown();
    // True only in the frame where the services' screen has gone from shown to hidden, so one
    // closing causes one reload.
    if (_screenWasShown && !shown && _leaderboard && _leaderboard->IsAuthenticated()) LoadTopScores();
    _screenWasShown = shown;
}

void GameSocial::AutoLogin() {
    Leaderboard* leaderboard = _leaderboard.get();
    if (!leaderboard) return;
    // Set even when the player is already signed in, because the Leaderboard outlives a scene load
    // and may still hold the id of an earlier style.
    leaderboard->SetCurrentLeaderboardID(SocialIds::GetLeaderboardID());
    if (!leaderboard->IsAuthenticated()) leaderboard->SignIn();
}

void GameSocial::OnTouchLogin(const EventArgPtr&) {
    // Looked up again, so the button also works when no Leaderboard was registered yet at Start().
    _leaderboard = Engine::Ref<Leaderboard>(ZF::GC()->Find<Leaderboard>());
    Leaderboard* leaderboard = _leaderboard.get();
    if (leaderboard && !leaderboard->IsAuthenticated()) leaderboard->SignIn();
}

void GameSocial::OnTouchLogout(const EventArgPtr&) {}

void GameSocial::OnTouchShowAchivements(const EventArgPtr&) {
    if (Leaderboard* leaderboard = _leaderboard.get()) leaderboard->ShowAchievements();
}

void GameSocial::OnTouchShowLeaderboard(const EventArgPtr&) {
    if (Leaderboard* leaderboard = _leaderboard.get()) leaderboard->ShowLeaderboard();
}

void GameSocial::OnAuthenticatedLeaderboard(const EventArgPtr&) {
    if (DialogUI* dialog = ZF::GC()->Find<DialogUI>()) dialog->ShowLeaderboard(true);
    LoadTopScores();
    // Levels cleared while signed out count now.
    if (Leaderboard* leaderboard = _leaderboard.get()) leaderboard->PlushIncrementAchievements();
    // UnlockAchievement() drops requests made while signed out, so a turn reached before this
    // sign-in is checked again here.
    CheckTurn();
}

void GameSocial::OnStartGame(const EventArgPtr&) { CheckTurn(); }

// Can be called freely: the Leaderboard skips an id it has already unlocked. It needs a stored
// game whose turn value is at least 1.
void GameSocial::CheckTurn() {
    Leaderboard* leaderboard = _leaderboard.get();
    ::GameSetting* setting = GameData::GameSetting();
    if (leaderboard && setting && setting->LevelData() && setting->LevelData()->Turn().Value() >= 1)
        leaderboard->UnlockAchievement(LeaderboardIds::achievement_to_begin_legend);
}

void GameSocial::OnVictory(const EventArgPtr& arg) {
    // The clock has just stopped; in the timed style combos may have given time back.
    PlaySceneUIObject* ui = ZF::GC()->Find<PlaySceneUIObject>();
    const GridTimer* timer = ui ? ui->GetComponent<GridTimer>() : nullptr;
    // Worked out now and captured, since the delayed call runs when the game has moved on. With
    // 300 seconds to play the limit is 30: 275 played leaves 25 and counts as hurried, 260 played
    // leaves 40 and does not. A time of 0 or less never counts.
    const bool hurried = timer && timer->TimeToPlay() > 0 &&
                         timer->TimeToPlay() - timer->TimePlayed() < HurryShare * timer->TimeToPlay();
    // Reported once the stored game has moved on to the next level (and perhaps the next turn),
    // a frame after the victory, behind the score report.
    Invoke(
        [this, hurried] {
            Leaderboard* leaderboard = _leaderboard.get();
            if (!leaderboard) return;
            leaderboard->UnlockAchievement(LeaderboardIds::achievement_good_job);
            if (hurried) leaderboard->UnlockAchievement(LeaderboardIds::achievement_hurry_up_time_is_running_out);
            // Steps are counted even while signed out and stay pending in the Leaderboard, whereas
            // the unlocks above are dropped in that case.
            leaderboard->IncrementAchievement(LeaderboardIds::achievement_signs_to_become_a_legend, 1);
            leaderboard->PlushIncrementAchievements();
            CheckTurn();
        },
        0.05f);
    ReportScore(arg);
}

// Gives 0 when there is no stored game, which makes ReportScore() send nothing, as _submitScore
// starts at 0.
int GameSocial::BestScore() {
    ::GameSetting* setting = GameData::GameSetting();
    if (!setting || !setting->LevelData()) return 0;
    return setting->LevelData()->BestScore().Value();
}

void GameSocial::ReportScore(const EventArgPtr&) {
    Leaderboard* leaderboard = _leaderboard.get();
    if (!leaderboard) return;
    const int best = BestScore();
    // Only a better score goes out: after 500 was taken, a best of 500 stops here and 620 is
    // posted.
    if (_submitScore >= best) return;
    Engine::Ref<GameSocial> self(this);
    const std::string id = SocialIds::GetLeaderboardID();
    // While signed out PostScore() returns without calling back, so _submitScore stays as it is
    // and the next report tries again. The id is captured so that the champion check asks about
    // the board that got the score, even if the style has changed meanwhile.
    leaderboard->PostScore(id, best, [self, id](bool success) {
        if (GameSocial* me = self.get()) {
            me->OnScorePosted(success);
            if (success) me->CheckChampion(id);
        }
    });
}

// A new best that heads its leaderboard.
void GameSocial::CheckChampion(const std::string& leaderboardId) {
    Leaderboard* leaderboard = _leaderboard.get();
    if (!leaderboard) return;
    Engine::Ref<Leaderboard> board(leaderboard);
    // Copied before the request, so the top row is compared with the player who was signed in when
    // it was sent.
    const std::string me = Platform::GamesServices::GamesPlatform::localUser().id;
    leaderboard->LoadTopScore(leaderboardId, 1, [board, me](const Leaderboard::UserInfo& user) {
        const Platform::GamesServices::Score& top = user.Score();
        if (Leaderboard* b = board.get())
            if (top.rank == 1 && !me.empty() && top.userID == me)
                b->UnlockAchievement(LeaderboardIds::achievement_champion);
    });
}

void GameSocial::OnScorePosted(bool success) {
    if (success) _submitScore = BestScore();
}

// Does nothing while signed out, because a successful sign-in sets the current style's id and
// loads its list anyway.
void GameSocial::UpdateLeaderboardChanged() {
    Leaderboard* leaderboard = _leaderboard.get();
    if (!leaderboard || !leaderboard->IsAuthenticated()) return;
    std::string id = SocialIds::GetLeaderboardID();
    if (id == leaderboard->CurrentLeaderboardID()) return;
    leaderboard->SetCurrentLeaderboardID(id);
    // The old value belonged to another leaderboard. Starting from 0 lets a positive best score of
    // the new style be posted, even a lower one.
    _submitScore = 0;
    LoadTopScores();
}

void GameSocial::LoadTopScores() {
    Leaderboard* leaderboard = _leaderboard.get();
    if (!leaderboard) return;
    // The rows of another style must not linger under this one's.
    if (DialogUI* dialog = ZF::GC()->Find<DialogUI>()) dialog->ClearHighScore();
    // If load 1 is still under way when load 2 starts, the counter is 2 and the late rows carrying
    // 1 are dropped.
    const std::uint64_t load = ++_topScoresLoad;
    Engine::Ref<GameSocial> self(this);
    leaderboard->LoadTopScore(SocialIds::GetLeaderboardID(), topScore, [self, load](const Leaderboard::UserInfo& user) {
        GameSocial* me = self.get();
        if (me && load == me->_topScoresLoad) me->OnUserLoaded(user);
    });
}

void GameSocial::OnUserLoaded(const Leaderboard::UserInfo& user) {
    const Platform::GamesServices::UserProfile* profile = user.Profile();
    // A score whose player has no matching profile has no name to show, so its row is left out.
    if (!profile) return;
    if (DialogUI* dialog = ZF::GC()->Find<DialogUI>())
        dialog->UpdateHighScore(user.Score().rank, Platform::GamesServices::DisplayText(profile->userName),
                                user.Score().value);
}
