// GameSocial through the games services and the headless engine: automatic sign-in, the login
// button after a cancelled, failed or unanswered sign-in, the best score reported on the style's
// board, and the dialog's high-score list filled with the current style's top five.
#include "Engine/Services/Database.h"
#include "SocialFixture.h"

#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Graphic.h"
#include "Game/Social/GameSocial.h"
#include "Game/UI/DialogUI.h"

using Platform::GamesServices::SignInAnswer;
using SocialTest::SocialFixture;

namespace {

// Puts the dialog on a canvas and prepares an empty "Social" object, but leaves GameSocial out
// until AddSocial, so that a test can first choose the sign-in answer, the style and the stored
// scores.
class GameSocialTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        Engine::SceneObject* canvas = Engine::SceneObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        dialog = DialogUI::Build(canvas);
        socialObject = Engine::SceneObject::Create("Social");
    }
    // GameSocial as the play scene makes it; its first frame follows.
    GameSocial* AddSocial(bool autoLogin = true) {
        auto* s = socialObject->AddComponent<GameSocial>();
        // Set before the next host step, so the first frame already sees the choice.
        s->_isAutoLogin = autoLogin;
        social = s;
        return s;
    }
    // Changes the current style and mode as a side effect, because LevelData() is that of the
    // current pair. A test that needs another style afterwards has to switch again.
    void SetBest(GameStyle style, GameMode mode, int best) {
        setting->ChangeCurrentData(style, mode);
        setting->LevelData()->BestScore().SetValue(best);
    }
    void Raise(const char* event) { ZF::GE()->RaiseEvent(event); }

    // The dialog's rows as "name score", "" for a hidden row.
    std::vector<std::string> Rows() const {
        // A hidden row keeps its place as "", so a gap in the middle of the list shows up in the
        // comparison.
        std::vector<std::string> out;
        for (const auto& ref : dialog->views.listHighScore) {
            Engine::SceneObject* row = ref.get();
            if (!row || !row->activeSelf()) {
                out.push_back("");
                continue;
            }
            // A row without the child or its Text reads as "?", which fails the comparison with a
            // readable value instead of a null access.
            auto text = [&](const char* child) {
                Engine::SceneObject* o = row->FindChild(child);
                Engine::Text* t = o ? o->GetComponent<Engine::Text>() : nullptr;
                return t ? t->text() : std::string("?");
            };
            out.push_back(text("Name") + " " + text("Score"));
        }
        return out;
    }
    // Pads with empty strings to the number of rows: Expect({"bob 300"}) is "bob 300" followed by
    // four "". A list longer than rows would be cut by the resize.
    static std::vector<std::string> Expect(std::vector<std::string> shown, size_t rows = 5) {
        shown.resize(rows);
        return shown;
    }

    DialogUI* dialog = nullptr;
    Engine::SceneObject* socialObject = nullptr;
    // Null until AddSocial; the test with two failed sign-ins uses this to tell its first round
    // from its second.
    GameSocial* social = nullptr;
};

TEST_F(GameSocialTest, SignsInByItselfOneSecondAfterStartOnTheCurrentStylesBoard) {
    setting->ChangeCurrentData(GameStyle::Timing, GameMode::Normal);
    AddSocial();
    host->Step(); // first frame
    // 0.95 s is just short of the one-second delay and the 0.1 s below brings it to 1.05 s, so the
    // two checks enclose the moment the sign-in starts.
    Seconds(0.95);
    EXPECT_FALSE(leaderboard->IsSigning());
    EXPECT_FALSE(Platform::GamesServices::GamesPlatform::isActivated());
    Seconds(0.1);
    EXPECT_TRUE(leaderboard->IsSigning());
    EXPECT_EQ(leaderboard->CurrentLeaderboardID(), LeaderboardIds::leaderboard_timing);
    Settle();
    EXPECT_TRUE(leaderboard->IsAuthenticated());
    EXPECT_EQ(social->CurrentLeaderboard(), leaderboard);
}

TEST_F(GameSocialTest, WithoutAutoLoginOnlyTheButtonSignsIn) {
    AddSocial(false);
    host->Step();
    // Far beyond the one-second delay, so a sign-in that merely came late would be noticed too.
    Seconds(5);
    EXPECT_FALSE(leaderboard->IsSigning());
    EXPECT_FALSE(leaderboard->IsAuthenticated());
    Raise(EventDefines::DidTouchLoginLeaderboard);
    // No frame runs between the event and this check: the sign-in starts inside the raise.
    EXPECT_TRUE(leaderboard->IsSigning());
    Settle();
    EXPECT_TRUE(leaderboard->IsAuthenticated());
}

TEST_F(GameSocialTest, AfterACancelledOrFailedSignInTheLoginButtonSignsIn) {
    for (SignInAnswer answer : {SignInAnswer::Cancelled, SignInAnswer::Error}) {
        SCOPED_TRACE(answer == SignInAnswer::Cancelled ? "cancelled" : "error");
        SetSignIn(answer);
        // The classic board has an entry in both rounds, so the empty rows below come from being
        // signed out and not from an empty board.
        OtherPlayerScores("bob", LeaderboardIds::leaderboard_classic, 300);
        if (!social)
            AddSocial();
        else
            leaderboard->SignIn(); // the second round signs in by hand
        host->Step();
        // Takes the first round past the automatic sign-in's delay; in the second round, already
        // signing in, it only gives the answer more time.
        Seconds(1.1);
        Settle();
        EXPECT_FALSE(leaderboard->IsAuthenticated());
        EXPECT_FALSE(leaderboard->IsSigning());
        EXPECT_EQ(Rows(), Expect({}));
    }
    // Signed out: the dialog offers the login button instead of the leaderboard ones.
    EXPECT_TRUE(dialog->buttons.loginLeaderboard->gameObject()->activeSelf());
    EXPECT_FALSE(dialog->buttons.showLeaderboard->gameObject()->activeSelf());
    EXPECT_FALSE(dialog->buttons.showAchievements->gameObject()->activeSelf());
    SetSignIn(SignInAnswer::Success);
    Raise(EventDefines::DidTouchLoginLeaderboard);
    Settle();
    EXPECT_TRUE(leaderboard->IsAuthenticated());
    // The first Settle brings the sign-in's answer, this one the top scores that are loaded after
    // it.
    Settle();
    EXPECT_EQ(Rows(), Expect({"bob 300"}));
    EXPECT_FALSE(dialog->buttons.loginLeaderboard->gameObject()->activeSelf());
    EXPECT_TRUE(dialog->buttons.showLeaderboard->gameObject()->activeSelf());
    EXPECT_TRUE(dialog->buttons.showAchievements->gameObject()->activeSelf());
}

TEST_F(GameSocialTest, ASignInThatNeverAnswersGivesWayToTheLoginButton) {
    SetSignIn(SignInAnswer::Never);
    AddSocial();
    host->Step();
    Seconds(1.1);
    EXPECT_TRUE(leaderboard->IsSigning());
    Engine::LogCapture log;
    Raise(EventDefines::DidTouchLoginLeaderboard); // outstanding: only logged
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Repeat call SignIn()"));
    // The sign-in began about 1 s after the start and 1.1 s have passed, so this reaches about
    // 30.1 s of waiting, just over the 30 s timeout. The repeated press above does not extend it.
    Seconds(30);
    EXPECT_FALSE(leaderboard->IsSigning());
    EXPECT_FALSE(leaderboard->IsAuthenticated());
    SetSignIn(SignInAnswer::Success);
    Raise(EventDefines::DidTouchLoginLeaderboard);
    Settle();
    EXPECT_TRUE(leaderboard->IsAuthenticated());
}

TEST_F(GameSocialTest, TheLoginButtonWhileSignedInDoesNothing) {
    AddSocial();
    host->Step();
    Seconds(1.1);
    Settle();
    ASSERT_TRUE(leaderboard->IsAuthenticated());
    // Captures only what the press causes. Leaderboard::SignIn would log a repeat call when
    // already signed in, so an empty log shows that the press never gets that far.
    Engine::LogCapture log;
    int before = authenticatedEvents;
    Raise(EventDefines::DidTouchLoginLeaderboard);
    Settle();
    EXPECT_EQ(authenticatedEvents, before);
    EXPECT_TRUE(log.lines().empty());
}

// A later manual sign-in takes the board of the style picked meanwhile, not the one of start.
TEST_F(GameSocialTest, EverySignInTakesTheCurrentStylesBoard) {
    SetSignIn(SignInAnswer::Cancelled);
    AddSocial();
    host->Step();
    Seconds(1.1);
    Settle();
    EXPECT_EQ(leaderboard->CurrentLeaderboardID(), LeaderboardIds::leaderboard_classic);
    setting->ChangeCurrentData(GameStyle::Quest, GameMode::Easy);
    social->UpdateLeaderboardChanged(); // signed out: nothing changes
    EXPECT_EQ(leaderboard->CurrentLeaderboardID(), LeaderboardIds::leaderboard_classic);

    // From here on a sign-in succeeds, and it has to read the style again: classic was current at
    // the first attempt, Quest is now.
    SetSignIn(SignInAnswer::Success);
    Raise(EventDefines::DidTouchLoginLeaderboard);
    Settle();
    EXPECT_EQ(leaderboard->CurrentLeaderboardID(), LeaderboardIds::leaderboard_quest);
    // Names no board, so the score goes to the current one. The stored 640 on quest and the -1 (no
    // score) on classic show which board that was.
    leaderboard->PostScore(640);
    Settle();
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_quest), 640);
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_classic), -1);
}

// Signing in is a separate call and not part of SetUp, because the tests first store the scores
// and bests that the sign-in should find.
class SignedInGameSocialTest : public GameSocialTest {
protected:
    // Returns void because ASSERT_TRUE needs that; a failed assertion leaves this function only,
    // not the calling test.
    void SignInThrough(GameStyle style, GameMode mode) {
        // Has to come before the sign-in, which takes the board of the style current at that time.
        setting->ChangeCurrentData(style, mode);
        AddSocial();
        host->Step();
        Seconds(1.1);
        Settle();
        ASSERT_TRUE(leaderboard->IsAuthenticated());
        Settle(); // the top scores that the sign-in loads
    }
};

TEST_F(SignedInGameSocialTest, TheBestScoreGoesToTheStylesBoardOnceAndOnlyWhenBetter) {
    SignInThrough(GameStyle::Timing, GameMode::Hard);

    Raise(EventDefines::GameOverVictory); // a best score of 0: nothing new (0 >= 0)
    // Checked before any frame runs, while a report that had been sent would still be waiting for
    // its answer; 0 therefore means that nothing was sent.
    EXPECT_EQ(Platform::GamesServices::GamesPlatform::pendingAnswers(), 0);

    SetBest(GameStyle::Timing, GameMode::Hard, 1200);
    Raise(EventDefines::GameOverVictory);
    Settle();
    // The achievements the victory earned have their own answers.
    StepUntil([] { return Platform::GamesServices::GamesPlatform::pendingAnswers() == 0; });
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_timing), 1200);
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_classic), -1);
    // SubmitScore() holds the last score the board took. Later bests are compared with it, so 1200
    // again is not sent, while 1900 is.
    EXPECT_EQ(social->SubmitScore(), 1200);

    Raise(EventDefines::QuitGame); // still 1200: nothing sent
    EXPECT_EQ(Platform::GamesServices::GamesPlatform::pendingAnswers(), 0);

    SetBest(GameStyle::Timing, GameMode::Hard, 1900);
    Raise(EventDefines::QuitGame);
    Settle();
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_timing), 1900);
    EXPECT_EQ(social->SubmitScore(), 1900);
}

TEST_F(SignedInGameSocialTest, AScoreBelowTheBoardsBestIsNotTakenAndIsTriedAgain) {
    {
        Platform::GamesServices::ServicesTables tables; // an earlier run already set 1500 on the board
        // "local:ada" is the id of the player who signs in below, so the 1500 counts as that
        // player's own earlier best.
        tables.ReportScore(LeaderboardIds::leaderboard_classic, "local:ada", 1500, 0);
    }
    SignInThrough(GameStyle::PCClassic, GameMode::Normal);
    SetBest(GameStyle::PCClassic, GameMode::Normal, 1200);
    Raise(EventDefines::GameOverVictory);
    Settle();
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_classic), 1500);
    // The 1200 was sent because it beats 0, but the board kept its 1500. SubmitScore() moves only
    // when a score is taken, so it stays 0 and the same 1200 is sent again at the next event.
    EXPECT_EQ(social->SubmitScore(), 0);
    Raise(EventDefines::QuitGame); // not taken, so the next event reports again
    EXPECT_EQ(Platform::GamesServices::GamesPlatform::pendingAnswers(), 1);
    Settle();
    SetBest(GameStyle::PCClassic, GameMode::Normal, 1600);
    Raise(EventDefines::QuitGame);
    Settle();
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_classic), 1600);
    EXPECT_EQ(social->SubmitScore(), 1600);
}

TEST_F(SignedInGameSocialTest, AfterAStyleChangeTheNextEventReportsThatStylesBestEvenIfLower) {
    // Stored before the sign-in, which switches to PCClassic. The 300 waits in the data for Quest
    // and Easy until the test returns to that same pair.
    SetBest(GameStyle::Quest, GameMode::Easy, 300);
    SignInThrough(GameStyle::PCClassic, GameMode::Easy);
    SetBest(GameStyle::PCClassic, GameMode::Easy, 1200);
    Raise(EventDefines::GameOverVictory);
    Settle();
    EXPECT_EQ(social->SubmitScore(), 1200);

    setting->ChangeCurrentData(GameStyle::Quest, GameMode::Easy);
    // Needed after ChangeCurrentData: it moves a signed-in player to the new style's board and
    // sets the submitted score back to 0. Without that reset, Quest's 300 would be held back as
    // lower than the 1200 of classic.
    social->UpdateLeaderboardChanged();
    EXPECT_EQ(leaderboard->CurrentLeaderboardID(), LeaderboardIds::leaderboard_quest);
    EXPECT_EQ(social->SubmitScore(), 0);
    Raise(EventDefines::QuitGame);
    Settle();
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_quest), 300);
    EXPECT_EQ(social->SubmitScore(), 300);
}

TEST_F(GameSocialTest, NothingIsReportedWhileSignedOut) {
    SetSignIn(SignInAnswer::Cancelled);
    AddSocial();
    host->Step();
    Seconds(1.1);
    Settle();
    // 800 is above the submitted 0, so being signed out is the only thing that holds the report
    // back.
    SetBest(GameStyle::PCClassic, GameMode::Easy, 800);
    Raise(EventDefines::GameOverVictory);
    EXPECT_EQ(Platform::GamesServices::GamesPlatform::pendingAnswers(), 0);
    Settle();
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_classic), -1);
    EXPECT_EQ(social->SubmitScore(), 0);
}

TEST_F(SignedInGameSocialTest, TheDialogListsTheTopFiveOfTheStyleAndRefillsOnAStyleChange) {
    OtherPlayerScores("bob", LeaderboardIds::leaderboard_classic, 700);
    OtherPlayerScores("cy", LeaderboardIds::leaderboard_classic, 1500);
    OtherPlayerScores("dee", LeaderboardIds::leaderboard_classic, 900);
    OtherPlayerScores("eve", LeaderboardIds::leaderboard_classic, 100);
    OtherPlayerScores("fay", LeaderboardIds::leaderboard_classic, 1200);
    // The sixth and lowest score on classic, so gus must fall off the five rows. The signed-in
    // player has no score on any of these boards and does not appear.
    OtherPlayerScores("gus", LeaderboardIds::leaderboard_classic, 50);
    OtherPlayerScores("bob", LeaderboardIds::leaderboard_timing, 4000);
    OtherPlayerScores("eve", LeaderboardIds::leaderboard_timing, 2500);
    SignInThrough(GameStyle::PCClassic, GameMode::Hard);
    ASSERT_EQ(dialog->views.listHighScore.size(), 5u);
    EXPECT_EQ(Rows(), Expect({"cy 1,500", "fay 1,200", "dee 900", "bob 700", "eve 100"}));

    // Only two players have a score on this board, so the last three rows must end up hidden
    // rather than keep classic names.
    setting->ChangeCurrentData(GameStyle::Timing, GameMode::Hard);
    social->UpdateLeaderboardChanged();
    EXPECT_EQ(Rows(), Expect({})); // cleared as the load starts
    Settle();
    EXPECT_EQ(Rows(), Expect({"bob 4,000", "eve 2,500"}));

    // Nobody has a score on the quest board: the timing rows must go although no new ones replace
    // them.
    setting->ChangeCurrentData(GameStyle::Quest, GameMode::Hard);
    social->UpdateLeaderboardChanged();
    Settle();
    EXPECT_EQ(Rows(), Expect({}));
}

TEST_F(SignedInGameSocialTest, ALoadOvertakenByAnotherStyleChangeLeavesNoRows) {
    OtherPlayerScores("bob", LeaderboardIds::leaderboard_classic, 700);
    OtherPlayerScores("cy", LeaderboardIds::leaderboard_quest, 10);
    // Nobody has a score on the timing board, so the list starts out empty.
    SignInThrough(GameStyle::Timing, GameMode::Easy);
    setting->ChangeCurrentData(GameStyle::PCClassic, GameMode::Easy);
    social->UpdateLeaderboardChanged();
    // One frame only, so the classic load has started but is not given time to settle before the
    // style changes again. If its answer were still used, "bob 700" would show up in the rows.
    host->Step();
    setting->ChangeCurrentData(GameStyle::Quest, GameMode::Easy);
    social->UpdateLeaderboardChanged();
    Settle();
    EXPECT_EQ(Rows(), Expect({"cy 10"}));
}

TEST_F(SignedInGameSocialTest, AnEntryWithoutAProfileIsSkipped) {
    OtherPlayerScores("bob", LeaderboardIds::leaderboard_classic, 700);
    OtherPlayerScores("cy", LeaderboardIds::leaderboard_classic, 500);
    OtherPlayerScores("dee", LeaderboardIds::leaderboard_classic, 900);
    {
        Platform::GamesServices::ServicesTables tables;
        // Removes the profile but leaves the score, so bob still holds second place on the board.
        tables.Database()->Exec("DELETE FROM gs_players WHERE login='bob'");
    }
    SignInThrough(GameStyle::PCClassic, GameMode::Easy);
    // Rows follow the rank: bob's stays hidden in place and cy is not moved up into it.
    EXPECT_EQ(Rows(), Expect({"dee 900", "", "cy 500"}));
}

TEST_F(SignedInGameSocialTest, TheButtonsOpenTheServicesScreens) {
    SignInThrough(GameStyle::PCClassic, GameMode::Easy);
    Raise(EventDefines::DidTouchShowLeaderboard);
    EXPECT_TRUE(Platform::GamesServices::GamesPlatform::isScreenShown());
    // Closed in between, so the next check can only be met by the achievements screen and not by
    // one left open.
    Platform::GamesServices::GamesPlatform::CloseScreen();
    Raise(EventDefines::DidTouchShowAchievements);
    EXPECT_TRUE(Platform::GamesServices::GamesPlatform::isScreenShown());
    Platform::GamesServices::GamesPlatform::CloseScreen();
    Raise(EventDefines::DidTouchLogoutLeaderboard); // received, no effect
    EXPECT_TRUE(leaderboard->IsAuthenticated());
}

TEST_F(SignedInGameSocialTest, ANameChangedOnTheServicesScreenReachesTheList) {
    OtherPlayerScores("bob", LeaderboardIds::leaderboard_classic, 100);
    Platform::GamesServices::ServicesTables().ReportScore(LeaderboardIds::leaderboard_classic, "local:ada", 300, 0);
    SignInThrough(GameStyle::PCClassic, GameMode::Easy);
    EXPECT_EQ(Rows(), Expect({"ada 300", "bob 100"}));
    Raise(EventDefines::DidTouchShowLeaderboard);
    host->Step();
    Platform::GamesServices::GamesPlatform::SetDisplayName("Ada L.");
    Platform::GamesServices::GamesPlatform::CloseScreen();
    // No style change and no new sign-in follow, so the new name has to reach the rows through the
    // return from the services' screen.
    host->Step();
    Settle();
    EXPECT_EQ(Rows(), Expect({"Ada L. 300", "bob 100"}));
}

TEST_F(GameSocialTest, TheButtonsDoNothingWhileSignedOut) {
    SetSignIn(SignInAnswer::Error);
    AddSocial();
    host->Step();
    Seconds(1.1);
    // Lets the failed answer arrive, so the presses meet a signed-out player and not a sign-in
    // still under way.
    Settle();
    Raise(EventDefines::DidTouchShowLeaderboard);
    Raise(EventDefines::DidTouchShowAchievements);
    EXPECT_FALSE(Platform::GamesServices::GamesPlatform::isScreenShown());
}

TEST_F(GameSocialTest, IsRegisteredButNotKeptAcrossSceneLoads) {
    AddSocial();
    // No frame has run yet: the component can be found as soon as it is added.
    EXPECT_EQ(ZF::GC()->Find<GameSocial>(), social);
    EXPECT_FALSE(socialObject->survivesSceneLoad());
}

} // namespace
