// Leaderboard: sign-in states with every answer of the services (and none), score reports and
// top-score loading while signed in only, achievements.
#include "Engine/Services/Database.h"
#include "SocialFixture.h"

#include "Engine/Runtime/Application.h"

using Platform::GamesServices::SignInAnswer;
using SocialTest::SocialFixture;

namespace {

// No GameSocial takes part here, so nothing signs in by itself and each test calls SignIn when it
// wants to. Most tests step the host once first, to run Start.
class LeaderboardTest : public SocialFixture {};

// Counts lines whose whole text equals the given one; a longer line that merely contains it does
// not count.
int CountLines(const Engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.text == text;
    return n;
}

TEST_F(LeaderboardTest, ASuccessfulSignInRaisesTheEventAndPicksTheCurrentStylesBoard) {
    host->Step(); // Start
    // Changed after Start but before SignIn, so the quest board expected below can only have been
    // picked by the sign-in.
    setting->ChangeCurrentData(GameStyle::Quest, GameMode::Hard);
    Engine::LogCapture log;
    leaderboard->SignIn();
    EXPECT_TRUE(leaderboard->IsSigning());
    EXPECT_FALSE(leaderboard->IsAuthenticated());
    EXPECT_TRUE(Platform::GamesServices::GamesPlatform::isActivated());
    StepUntil([&] { return !leaderboard->IsSigning(); });
    EXPECT_TRUE(leaderboard->IsAuthenticated());
    EXPECT_EQ(CountLines(log, "SignIn Result: True"), 1);
    EXPECT_EQ(authenticatedEvents, 1);
    EXPECT_EQ(leaderboard->CurrentLeaderboardID(), LeaderboardIds::leaderboard_quest);
}

TEST_F(LeaderboardTest, ACancelledOrFailedSignInLeavesThePlayerSignedOutAndCanBeTriedAgain) {
    host->Step();
    for (SignInAnswer answer : {SignInAnswer::Cancelled, SignInAnswer::Error}) {
        SetSignIn(answer);
        // A new capture each round, so the count of one applies to this answer alone, while
        // authenticatedEvents runs on over both rounds.
        Engine::LogCapture log;
        leaderboard->SignIn();
        StepUntil([&] { return !leaderboard->IsSigning(); });
        EXPECT_FALSE(leaderboard->IsAuthenticated());
        EXPECT_EQ(CountLines(log, "SignIn Result: False"), 1);
        EXPECT_EQ(authenticatedEvents, 0);
        // Twice the 30 s timeout, so a late retry would be noticed as well.
        Seconds(60); // nothing is retried by itself
        EXPECT_FALSE(leaderboard->IsSigning());
    }
    SetSignIn(SignInAnswer::Success);
    SignInNow();
    EXPECT_EQ(authenticatedEvents, 1);
}

TEST_F(LeaderboardTest, ASignInThatNeverAnswersCountsAsFailedAfterTheTimeout) {
    host->Step();
    SetSignIn(SignInAnswer::Never);
    Engine::LogCapture log;
    leaderboard->SignIn();
    // One second short of the timeout; the 1.1 s further down brings the wait to 30.1 s.
    Seconds(29);
    EXPECT_TRUE(leaderboard->IsSigning());
    // Does not restart the timeout either: counted from here it would run until 59 s, yet the
    // sign-in ends just after 30 s.
    leaderboard->SignIn(); // still outstanding
    EXPECT_EQ(CountLines(log, "Repeat call SignIn()"), 1);
    Seconds(1.1);
    EXPECT_FALSE(leaderboard->IsSigning());
    EXPECT_FALSE(leaderboard->IsAuthenticated());
    EXPECT_EQ(CountLines(log, "SignIn Result: False"), 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no answer within 30 s"));

    // Not stuck: the login button signs in once the services answer again.
    SetSignIn(SignInAnswer::Success);
    SignInNow();
    EXPECT_EQ(authenticatedEvents, 1);
}

TEST_F(LeaderboardTest, AnAnswerAfterTheTimeoutIsIgnored) {
    host->Step();
    // The sign-in is given up at 30 s and its answer comes at 45 s. The test looks at 31 s,
    // between the two, and at 51 s, after both.
    Configure(SignInAnswer::Success, 45); // slower than the timeout
    Engine::LogCapture log;
    leaderboard->SignIn();
    Seconds(31);
    EXPECT_FALSE(leaderboard->IsSigning());
    Seconds(20);
    EXPECT_FALSE(leaderboard->IsAuthenticated());
    EXPECT_EQ(authenticatedEvents, 0);
    // Still one result line: the late answer neither signs the player in nor logs a second
    // outcome.
    EXPECT_EQ(CountLines(log, "SignIn Result: False"), 1);
    EXPECT_EQ(CountLines(log, "SignIn Result: True"), 0);
}

TEST_F(LeaderboardTest, TheTimeoutDoesNotRunWhileTheGameIsInTheBackground) {
    host->Step();
    SetSignIn(SignInAnswer::Never);
    leaderboard->SignIn();
    Engine::Application::SetInBackground(true); // as while the services' sign-in screen covers the game
    // Twice the timeout, none of which counts in the background. The 31 s after the return are
    // enough by themselves to end the sign-in.
    Seconds(60);
    EXPECT_TRUE(leaderboard->IsSigning());
    Engine::Application::SetInBackground(false);
    Seconds(31);
    EXPECT_FALSE(leaderboard->IsSigning());
}

TEST_F(LeaderboardTest, SigningInAgainOnlyLogs) {
    host->Step();
    SignInNow();
    Engine::LogCapture log;
    leaderboard->SignIn();
    // Gives a second sign-in, had one been started, time to answer and raise its event.
    Settle();
    EXPECT_EQ(CountLines(log, "Repeat call SignIn()"), 1);
    EXPECT_EQ(authenticatedEvents, 1);
}

TEST_F(LeaderboardTest, ScoresAndScreensNeedASignedInPlayer) {
    host->Step();
    // Counts calls of the callback whatever their result, so a call with false while signed out
    // would show up too.
    int answers = 0;
    leaderboard->PostScore(LeaderboardIds::leaderboard_classic, 900, [&](bool) { ++answers; });
    leaderboard->ShowLeaderboard();
    leaderboard->ShowAchievements();
    Settle();
    EXPECT_EQ(answers, 0); // not even called
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_classic), -1);
    EXPECT_FALSE(Platform::GamesServices::GamesPlatform::isScreenShown());

    SignInNow();
    bool accepted = false;
    leaderboard->PostScore(LeaderboardIds::leaderboard_classic, 900, [&](bool ok) {
        ++answers;
        accepted = ok;
    });
    Settle();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_classic), 900);

    // Moves the current board away from classic, so the score posted without a board id shows
    // where it lands.
    leaderboard->SetCurrentLeaderboardID(LeaderboardIds::leaderboard_timing);
    leaderboard->PostScore(300); // to the current board
    Settle();
    EXPECT_EQ(StoredBest(LeaderboardIds::leaderboard_timing), 300);
    leaderboard->ShowAchievements();
    EXPECT_TRUE(Platform::GamesServices::GamesPlatform::isScreenShown());
}

TEST_F(LeaderboardTest, TopScoresComeInRankOrderWithTheirProfiles) {
    host->Step();
    OtherPlayerScores("bob", LeaderboardIds::leaderboard_classic, 700);
    OtherPlayerScores("cy", LeaderboardIds::leaderboard_classic, 500);
    OtherPlayerScores("dee", LeaderboardIds::leaderboard_classic, 900);
    // cy's profile is gone: the entry comes without one.
    {
        Platform::GamesServices::ServicesTables tables;
        // Only the profile goes; the score of 500 stays on the board and keeps rank 3.
        tables.Database()->Exec("DELETE FROM gs_players WHERE login='cy'");
    }
    std::vector<std::string> got;
    // Called once for each entry. An answer that is not valid brings no call at all, so the list
    // stays empty while signed out.
    leaderboard->LoadTopScore(LeaderboardIds::leaderboard_classic, 5, [&](const Leaderboard::UserInfo& u) {
        got.push_back(std::to_string(u.Score().rank) + ":" + (u.Profile() ? u.Profile()->userName : "-") + ":" +
                      std::to_string(u.Score().value));
    });
    Settle();
    EXPECT_TRUE(got.empty()); // signed out: the answer is not valid

    SignInNow();
    leaderboard->LoadTopScore(LeaderboardIds::leaderboard_classic, 5, [&](const Leaderboard::UserInfo& u) {
        got.push_back(std::to_string(u.Score().rank) + ":" + (u.Profile() ? u.Profile()->userName : "-") + ":" +
                      std::to_string(u.Score().value));
    });
    Settle();
    EXPECT_EQ(got, (std::vector<std::string>{"1:dee:900", "2:bob:700", "3:-:500"}));

    // Two users share the id "a": the first match wins, and an unknown id gives null.
    std::vector<Platform::GamesServices::UserProfile> users{{"a", "first"}, {"b", "bee"}, {"a", "second"}};
    ASSERT_TRUE(Leaderboard::FindUser(users, "a"));
    EXPECT_EQ(Leaderboard::FindUser(users, "a")->userName, "first");
    EXPECT_EQ(Leaderboard::FindUser(users, "zzz"), nullptr);
}

TEST_F(LeaderboardTest, AchievementsAreReportedOnceAndStepsWaitForAFlush) {
    host->Step();
    leaderboard->UnlockAchievement(LeaderboardIds::achievement_champion); // signed out: nothing
    leaderboard->IncrementAchievement(LeaderboardIds::achievement_to_begin_legend, 2);
    leaderboard->IncrementAchievement(LeaderboardIds::achievement_to_begin_legend, 1);
    leaderboard->IncrementAchievement(LeaderboardIds::achievement_good_job, 1); // not incremental: refused later
    EXPECT_TRUE(leaderboard->UnlockedAchievements().empty());
    // Steps add up per achievement even while signed out: 2 + 1 = 3.
    EXPECT_EQ(leaderboard->PendingIncrementAchievements().at(LeaderboardIds::achievement_to_begin_legend), 3);
    leaderboard->PlushIncrementAchievements(); // signed out: nothing sent
    Settle();
    // The flush while signed out keeps both achievements waiting instead of dropping their steps.
    EXPECT_EQ(leaderboard->PendingIncrementAchievements().size(), 2u);

    SignInNow();
    Platform::GamesServices::ServicesTables tables;
    auto state = [&](const char* id) {
        // An achievement with nothing stored reads as a default record, so the checks need no
        // separate case for it.
        return tables.Achievement("local:ada", id).value_or(Platform::GamesServices::AchievementRecord{});
    };
    leaderboard->UnlockAchievement(LeaderboardIds::achievement_champion);
    EXPECT_TRUE(leaderboard->UnlockedAchievements().count(LeaderboardIds::achievement_champion)); // at once
    leaderboard->ReportProgress(LeaderboardIds::achievement_signs_to_become_a_legend, 50);
    Settle();
    EXPECT_TRUE(state(LeaderboardIds::achievement_champion).unlocked);
    EXPECT_DOUBLE_EQ(state(LeaderboardIds::achievement_signs_to_become_a_legend).percent, 50);
    EXPECT_FALSE(leaderboard->UnlockedAchievements().count(LeaderboardIds::achievement_signs_to_become_a_legend));
    leaderboard->ReportProgress(LeaderboardIds::achievement_signs_to_become_a_legend, 100);
    // Progress of 100 counts as an unlock at once, before the services answer; the 50 above did
    // not.
    EXPECT_TRUE(leaderboard->UnlockedAchievements().count(LeaderboardIds::achievement_signs_to_become_a_legend));

    leaderboard->PlushIncrementAchievements();
    Settle();
    EXPECT_EQ(state(LeaderboardIds::achievement_to_begin_legend).steps, 3);
    // Taken steps are not sent twice; refused ones stay for the next flush.
    EXPECT_FALSE(leaderboard->PendingIncrementAchievements().count(LeaderboardIds::achievement_to_begin_legend));
    EXPECT_EQ(leaderboard->PendingIncrementAchievements().at(LeaderboardIds::achievement_good_job), 1);
    // A second flush has only the refused step left to send. If the three taken steps went out
    // again, the stored count would be 6.
    leaderboard->PlushIncrementAchievements();
    Settle();
    EXPECT_EQ(state(LeaderboardIds::achievement_to_begin_legend).steps, 3);
}

TEST_F(LeaderboardTest, AStyleOutsideTheThreeMapsToTheTotalBoard) {
    EXPECT_EQ(SocialIds::GetLeaderboardID(GameStyle::PCClassic), LeaderboardIds::leaderboard_classic);
    EXPECT_EQ(SocialIds::GetLeaderboardID(GameStyle::Timing), LeaderboardIds::leaderboard_timing);
    EXPECT_EQ(SocialIds::GetLeaderboardID(GameStyle::Quest), LeaderboardIds::leaderboard_quest);
    // 3 and -1 lie just outside the known styles on either side, and both fall back to the total
    // board.
    EXPECT_EQ(SocialIds::GetLeaderboardID(static_cast<GameStyle>(3)), LeaderboardIds::leaderboard_total);
    EXPECT_EQ(SocialIds::GetLeaderboardID(static_cast<GameStyle>(-1)), LeaderboardIds::leaderboard_total);
    setting->ChangeCurrentData(GameStyle::Timing, GameMode::Easy);
    // Without an argument the current style decides.
    EXPECT_EQ(SocialIds::GetLeaderboardID(), LeaderboardIds::leaderboard_timing);
}

TEST_F(LeaderboardTest, IsRegisteredAndKeptAcrossSceneLoads) {
    EXPECT_EQ(ZF::GC()->Find<Leaderboard>(), leaderboard);
    // The sign-in state lives in this component, so its object has to outlast a change of scene;
    // the object that carries GameSocial does not.
    EXPECT_TRUE(servicesObject->survivesSceneLoad());
}

} // namespace
