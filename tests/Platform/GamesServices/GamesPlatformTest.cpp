// The games services' operations: answers a latency later on the main thread, sign-in as set,
// best scores kept per leaderboard, top scores with profiles, achievements, configuration.
#include "GamesServicesFixture.h"

#include <cmath>
#include <map>
#include <optional>

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/Resources.h"
#include "Platform/GamesServices/ServicesTables.h"

using namespace Platform::GamesServices;
using GamesServicesTest::GamesServicesFixture;

namespace {

// Drives the static GamesPlatform through its public calls and steps the test host until the
// answers come back. SetUp only configures the platform, with the login "ada" and half a second of
// latency, so a test must call Activate itself or go through SignInAs, which resets, configures
// and activates before it signs in. Outcomes are read from the callbacks and, for scores and
// achievements, from ServicesTables, which shows what was really stored. The plain tests at the
// end need no host: they check how configuration text is parsed and how the shipped file and the
// data folder's file are combined.
class GamesPlatformTest : public GamesServicesFixture {};

TEST_F(GamesPlatformTest, AnswersComeOnALaterFrameAfterTheLatency) {
    GamesPlatform::Activate();
    int answers = 0;
    double answeredAt = -1;
    GamesPlatform::Authenticate([&](SignInStatus) {
        ++answers;
        // Taken inside the callback, so it is the time of the frame that delivered the answer and
        // not of the moment the waiting loop noticed it.
        answeredAt = Engine::Time::realtimeSinceStartupAsDouble();
    });
    EXPECT_EQ(answers, 0); // never inside the call
    EXPECT_EQ(GamesPlatform::pendingAnswers(), 1);
    double asked = Engine::Time::realtimeSinceStartupAsDouble();
    StepUntil([&] { return answers > 0; });
    ASSERT_EQ(answers, 1);
    // The tiny allowance takes up rounding in the doubles; apart from that, an answer must not
    // come early.
    EXPECT_GE(answeredAt - asked, kLatency - 1e-9);
    // It may be up to two frames late at 60 frames a second: with a latency of 0.5 the answer
    // falls between 0.5 and about 0.533 seconds.
    EXPECT_LE(answeredAt - asked, kLatency + 2.0 / 60);
    // Two more seconds of frames, four times the latency, so that a second delivery of the same
    // answer would show.
    host->Run(120);
    EXPECT_EQ(answers, 1); // once
    EXPECT_EQ(GamesPlatform::pendingAnswers(), 0);
}

TEST_F(GamesPlatformTest, ZeroLatencyStillAnswersOnTheNextFrame) {
    // This is a copy; the change counts only once SetSettings hands it back.
    auto s = GamesPlatform::settings();
    s.latencySeconds = 0;
    GamesPlatform::SetSettings(s);
    GamesPlatform::Activate();
    bool answered = false;
    GamesPlatform::Authenticate([&](SignInStatus) { answered = true; });
    // Even without latency the callback waits for a frame, so a caller's code after the call runs
    // before its answer does.
    EXPECT_FALSE(answered);
    host->Step();
    EXPECT_TRUE(answered);
}

TEST_F(GamesPlatformTest, SignInAnswersAsSet) {
    struct Case {
        const char* name;
        SignInAnswer setting;
        bool activate;
        // Empty means that the callback must not be called at all, which is different from being
        // called with an error.
        std::optional<SignInStatus> expected;
    } cases[] = {
        {"success", SignInAnswer::Success, true, SignInStatus::Success},
        {"cancelled", SignInAnswer::Cancelled, true, SignInStatus::Canceled},
        {"error", SignInAnswer::Error, true, SignInStatus::InternalError},
        {"never answers", SignInAnswer::Never, true, std::nullopt},
        {"not activated", SignInAnswer::Success, false, SignInStatus::InternalError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one static platform, so each starts with a reset. The last one depends
        // on it: it expects InternalError for want of Activate, after four cases that did
        // activate.
        GamesPlatform::Reset();
        Configuration config;
        config.settings.signIn = c.setting;
        config.settings.latencySeconds = kLatency;
        config.settings.loginName = "ada";
        config.catalog = GamesServicesTest::GameCatalog();
        GamesPlatform::Configure(config);
        if (c.activate) GamesPlatform::Activate();
        std::vector<SignInStatus> got;
        GamesPlatform::Authenticate([&](SignInStatus s) { got.push_back(s); });
        // Ten seconds at 60 frames a second against a latency of half a second, so silence up to
        // here counts as no answer.
        host->Run(600);
        if (c.expected) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0], *c.expected);
        } else {
            EXPECT_TRUE(got.empty());
            // A sign-in that never answers is not left waiting in the queue either.
            EXPECT_EQ(GamesPlatform::pendingAnswers(), 0);
        }
        // An empty optional is unequal to every status, so the case without an answer expects a
        // signed-out player here and an empty name below.
        EXPECT_EQ(GamesPlatform::isAuthenticated(), c.expected == SignInStatus::Success);
        EXPECT_EQ(GamesPlatform::localUser().userName, c.expected == SignInStatus::Success ? "ada" : "");
    }
}

TEST_F(GamesPlatformTest, TheProfileTakesTheLoginNameAndKeepsAChangedName) {
    SignInAs("ada");
    UserProfile me = GamesPlatform::localUser();
    EXPECT_EQ(me.userName, "ada");
    EXPECT_FALSE(me.id.empty());
    // A name of blanks only is refused and leaves the old one; otherwise the blanks at both ends
    // are cut off and the rest is kept.
    EXPECT_FALSE(GamesPlatform::SetDisplayName("   "));
    EXPECT_TRUE(GamesPlatform::SetDisplayName("  Ada L.  "));
    EXPECT_EQ(GamesPlatform::localUser().userName, "Ada L.");

    // SignInAs resets the platform, so the changed name can only come back from the store. The
    // profile is found by its login: "ada" still leads to "Ada L." under the same id, while "bob"
    // gets a profile of his own.
    SignInAs("ada"); // a later launch
    EXPECT_EQ(GamesPlatform::localUser().userName, "Ada L.");
    EXPECT_EQ(GamesPlatform::localUser().id, me.id);
    SignInAs("bob");
    EXPECT_EQ(GamesPlatform::localUser().userName, "bob");
    EXPECT_NE(GamesPlatform::localUser().id, me.id);
}

TEST_F(GamesPlatformTest, AScoreIsAcceptedOnlyWhenItBeatsTheBest) {
    // A report made while signed out is still answered, with false; Report would otherwise wait
    // out its limit of frames.
    EXPECT_FALSE(Report(100, "leaderboard_classic")); // signed out
    SignInAs("ada");
    // The order of the cases matters, since each is judged against the bests left by those before
    // it. On the classic board 1200 is taken, 1200 again is refused because a tie is no
    // improvement, and 1201 is taken. The 800 refused there is accepted on the timing board, as
    // the boards are kept apart. The last score does not fit in 32 bits.
    struct Case {
        std::int64_t score;
        const char* board;
        bool accepted;
    } cases[] = {
        {1200, "leaderboard_classic", true},          {1200, "leaderboard_classic", false},
        {800, "leaderboard_classic", false},          {800, "leaderboard_timing", true},
        {1201, "leaderboard_classic", true},          {5, "no_such_board", false},
        {9'000'000'000LL, "leaderboard_quest", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Report(c.score, c.board), c.accepted) << c.score << " on " << c.board;

    // Kept in the game's database: another launch sees it.
    Engine::KeyValueStore::UseFolderForDefault(folder.Path());
    ServicesTables tables;
    // Scores are stored under the profile's id, not under the login or the shown name.
    std::string me = GamesPlatform::localUser().id;
    EXPECT_EQ(tables.PlayerScore("leaderboard_classic", me)->value, 1201);
    EXPECT_EQ(tables.PlayerScore("leaderboard_timing", me)->value, 800);
    EXPECT_EQ(tables.PlayerScore("leaderboard_quest", me)->value, 9'000'000'000LL);
}

TEST_F(GamesPlatformTest, TopScoresComeFromEveryProfileOnTheMachine) {
    std::map<std::string, std::string> ids;
    // Scores climb by 100 with each login, from 100 for ada to 700 for gus, so the expected
    // ranking is the reverse of the order of signing in.
    std::int64_t score = 100;
    for (const char* login : {"ada", "bob", "cy", "dee", "eve", "fay", "gus"}) {
        SignInAs(login);
        ids[login] = GamesPlatform::localUser().id;
        Report(score, "leaderboard_timing");
        score += 100;
    }
    // A score on another board, by the player still signed in (gus), which must not turn up among
    // the timing scores.
    Report(50, "leaderboard_classic");

    LeaderboardScoreData data;
    bool answered = false;
    GamesPlatform::LoadScores("leaderboard_timing", LeaderboardStart::TopScores, 5, LeaderboardCollection::Public,
                              LeaderboardTimeSpan::AllTime, [&](const LeaderboardScoreData& d) {
                                  data = d;
                                  answered = true;
                              });
    StepUntil([&] { return answered; });
    ASSERT_TRUE(answered);
    EXPECT_TRUE(data.Valid);
    EXPECT_EQ(data.Status, ResponseStatus::Success);
    EXPECT_EQ(data.Id, "leaderboard_timing");
    // Seven players have a score, but only the five asked for come back, which leaves out ada and
    // bob.
    ASSERT_EQ(data.Scores.size(), 5u);
    const char* order[] = {"gus", "fay", "eve", "dee", "cy"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(data.Scores[i].rank, i + 1);
        EXPECT_EQ(data.Scores[i].userID, ids[order[i]]);
        // Counted down from the best: 700 for gus at index 0, 300 for cy at index 4.
        EXPECT_EQ(data.Scores[i].value, 700 - 100 * i);
    }

    std::vector<UserProfile> users;
    // The flag is used again, and without clearing it the next wait would end before the profiles
    // have come.
    answered = false;
    // Four ids are asked for and two profiles come back: the unknown id is left out, the repeated
    // one is given once, and the order of first asking is kept, so cy stands before gus.
    GamesPlatform::LoadUsers({ids["cy"], "local:nobody", ids["gus"], ids["cy"]},
                             [&](const std::vector<UserProfile>& u) {
                                 users = u;
                                 answered = true;
                             });
    StepUntil([&] { return answered; });
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].id, ids["cy"]);
    EXPECT_EQ(users[0].userName, "cy");
    EXPECT_EQ(users[1].userName, "gus");
}

TEST_F(GamesPlatformTest, LoadingScoresSignedOutOrFromAnUnknownBoardIsNotValid) {
    auto load = [&](const std::string& id) {
        LeaderboardScoreData data;
        // Set to true beforehand, so that a false seen later must have come with the answer and
        // not from the default value.
        data.Valid = true;
        bool answered = false;
        GamesPlatform::LoadScores(id, LeaderboardStart::TopScores, 5, LeaderboardCollection::Public,
                                  LeaderboardTimeSpan::AllTime, [&](const LeaderboardScoreData& d) {
                                      data = d;
                                      answered = true;
                                  });
        StepUntil([&] { return answered; });
        EXPECT_TRUE(answered);
        return data;
    };
    LeaderboardScoreData out = load("leaderboard_classic");
    EXPECT_FALSE(out.Valid);
    EXPECT_EQ(out.Status, ResponseStatus::NotAuthorized);
    // Signed out, the profiles are answered too, with an empty list, so a caller waiting for them
    // is not left hanging.
    bool usersAnswered = false;
    GamesPlatform::LoadUsers({"local:ada"}, [&](const std::vector<UserProfile>& u) {
        EXPECT_TRUE(u.empty());
        usersAnswered = true;
    });
    Settle();
    EXPECT_TRUE(usersAnswered);

    SignInAs("ada");
    LeaderboardScoreData unknown = load("leaderboard_nope");
    EXPECT_FALSE(unknown.Valid);
    EXPECT_EQ(unknown.Status, ResponseStatus::InternalError);
    // A known board without scores is a valid answer with an empty list; only Valid tells it apart
    // from a failure.
    LeaderboardScoreData none = load("leaderboard_quest");
    EXPECT_TRUE(none.Valid);
    EXPECT_TRUE(none.Scores.empty());
}

TEST_F(GamesPlatformTest, AchievementProgressNeverGoesBackAndUnlocksAtTheTop) {
    auto progress = [&](const std::string& id, double percent) {
        // Three states in one number: -1 while waiting, 0 for refused, 1 for accepted. The wait
        // therefore ends on a refusal as well.
        int answer = -1;
        GamesPlatform::ReportProgress(id, percent, [&](bool ok) { answer = ok; });
        StepUntil([&] { return answer >= 0; });
        return answer == 1;
    };
    auto increment = [&](const std::string& id, int steps) {
        int answer = -1;
        GamesPlatform::IncrementAchievement(id, steps, [&](bool ok) { answer = ok; });
        StepUntil([&] { return answer >= 0; });
        return answer == 1;
    };
    EXPECT_FALSE(progress("achievement_champion", 100)); // signed out
    SignInAs("ada");
    ServicesTables tables;
    std::string me = GamesPlatform::localUser().id;
    // Read from the tables at each call, so it shows the present state. An achievement without a
    // record reads as a default one.
    auto state = [&](const std::string& id) { return tables.Achievement(me, id).value_or(AchievementRecord{}); };

    EXPECT_TRUE(progress("achievement_champion", 40));
    // A lower value is answered with success although it changes nothing: after 40 and then 20 the
    // record still says 40.
    EXPECT_TRUE(progress("achievement_champion", 20));
    EXPECT_DOUBLE_EQ(state("achievement_champion").percent, 40);
    EXPECT_FALSE(state("achievement_champion").unlocked);
    EXPECT_TRUE(progress("achievement_champion", 100));
    EXPECT_TRUE(state("achievement_champion").unlocked);
    // The same holds after the unlocking: a report of 0 is accepted but does not lock the
    // achievement again.
    EXPECT_TRUE(progress("achievement_champion", 0));
    EXPECT_TRUE(state("achievement_champion").unlocked);

    // Incremental (10 steps).
    EXPECT_TRUE(increment("achievement_to_begin_legend", 3));
    EXPECT_EQ(state("achievement_to_begin_legend").steps, 3);
    EXPECT_DOUBLE_EQ(state("achievement_to_begin_legend").percent, 30);
    // A percentage given for an incremental achievement is turned into steps: 50 percent of 10
    // steps is 5, which replaces the 3 counted so far.
    EXPECT_TRUE(progress("achievement_to_begin_legend", 50));
    EXPECT_EQ(state("achievement_to_begin_legend").steps, 5);
    EXPECT_TRUE(increment("achievement_to_begin_legend", 2'000'000'000)); // capped, no overflow
    EXPECT_EQ(state("achievement_to_begin_legend").steps, 10);
    EXPECT_TRUE(state("achievement_to_begin_legend").unlocked);

    // The catalog gives this one 0 total steps, so there is nothing to count and the increment is
    // refused. So are a step count of zero, an unknown id and a percentage that is not a number,
    // which would slip past plain range comparisons because they all come out false.
    EXPECT_FALSE(increment("achievement_good_job", 1)); // not incremental
    EXPECT_FALSE(increment("achievement_to_begin_legend", 0));
    EXPECT_FALSE(progress("achievement_nope", 10));
    EXPECT_FALSE(progress("achievement_good_job", std::nan("")));
    EXPECT_FALSE(state("achievement_good_job").unlocked);
}

TEST_F(GamesPlatformTest, ResetDropsTheAnswersStillToCome) {
    GamesPlatform::Activate();
    bool answered = false;
    GamesPlatform::Authenticate([&](SignInStatus) { answered = true; });
    // The callback refers to a local variable of this test, so an answer that outlived the reset
    // could be written to a variable that is gone.
    GamesPlatform::Reset();
    host->Run(120);
    EXPECT_FALSE(answered);
}

// A report is kept when it is made: a game that closes before the answer comes (the answers
// still to come are dropped) keeps its last score.
TEST_F(GamesPlatformTest, AReportIsKeptAtOnceThoughItsAnswerComesLater) {
    SignInAs("ada");
    // Copied before the reset below, which ends the sign-in it is read from.
    const std::string me = GamesPlatform::localUser().id;
    std::optional<bool> answer;
    GamesPlatform::ReportScore(3825, "leaderboard_classic", [&](bool accepted) { answer = accepted; });
    // No frame has been stepped since the report, so the score is written inside the call and only
    // the answer waits for the latency.
    EXPECT_EQ(ServicesTables().PlayerScore("leaderboard_classic", me)->value, 3825);
    GamesPlatform::Reset();
    host->Run(120);
    // This checks that the optional is empty: an answer of false would fail here just as an answer
    // of true would.
    EXPECT_FALSE(answer);
    Engine::KeyValueStore::UseFolderForDefault(folder.Path());
    EXPECT_EQ(ServicesTables().PlayerScore("leaderboard_classic", me)->value, 3825);
}

TEST(GamesServicesConfiguration, ReadsTheJsonForm) {
    auto c = ParseConfiguration(R"({"signIn": "cancelled", "latencySeconds": 1.5, "loginName": "zed",
        "leaderboards": [{"id": "a", "title": "Alpha"}, {"id": "b"}],
        "achievements": [{"id": "x", "name": "Ex", "steps": 4}]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->settings.signIn, SignInAnswer::Cancelled);
    EXPECT_DOUBLE_EQ(c->settings.latencySeconds, 1.5);
    EXPECT_EQ(c->settings.loginName, "zed");
    ASSERT_EQ(c->catalog.leaderboards.size(), 2u);
    // The second leaderboard has no title in the text, so its id stands in for it.
    EXPECT_EQ(c->catalog.leaderboards[1].title, "b");
    ASSERT_TRUE(c->catalog.FindAchievement("x"));
    EXPECT_EQ(c->catalog.FindAchievement("x")->totalSteps, 4);
    // Every entry may be left out; an empty object is valid and leaves sign-in succeeding.
    auto defaults = ParseConfiguration("{}");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->settings.signIn, SignInAnswer::Success);

    // One fault is enough to refuse the whole text: nothing at all, an array at the top, an
    // unknown sign-in word, a latency that is negative or no number, a leaderboard with a missing
    // or empty id, a negative step count. Each refusal must also give its reason.
    const char* bad[] = {"",
                         "[]",
                         R"({"signIn": "maybe"})",
                         R"({"latencySeconds": -1})",
                         R"({"latencySeconds": "x"})",
                         R"({"leaderboards": [{"title": "no id"}]})",
                         R"({"leaderboards": [{"id": ""}]})",
                         R"({"achievements": [{"id": "x", "steps": -2}]})"};
    for (const char* text : bad) {
        std::string why;
        EXPECT_FALSE(ParseConfiguration(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(GamesServicesConfiguration, TheShippedFileNamesEveryLeaderboardAndAchievement) {
    // The data folder has no file of its own here, so everything loaded comes from the shipped
    // assets.
    Support::TempFolder data;
    Engine::DataFolder::SetPath(data.Path());
    Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
    Engine::LogCapture log;
    Configuration c = LoadConfiguration();
    // The two paths are shared by the whole test program and are set back so that later tests do
    // not read from here.
    Engine::Resources::SetAssetsFolder("");
    Engine::DataFolder::SetPath("");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(c.catalog.leaderboards.size(), 4u);
    EXPECT_EQ(c.catalog.achievements.size(), 5u);
    // With equal counts and every id found, the fixture's catalog and the shipped file name the
    // same entries; a change to one needs the same change in the other.
    for (const auto& l : GamesServicesTest::GameCatalog().leaderboards)
        EXPECT_TRUE(c.catalog.FindLeaderboard(l.id)) << l.id;
    for (const auto& a : GamesServicesTest::GameCatalog().achievements)
        EXPECT_TRUE(c.catalog.FindAchievement(a.id)) << a.id;
}

// A file in the data folder changes what it names; the shipped catalog stays.
TEST(GamesServicesConfiguration, TheDataFoldersFileDrivesTheSignIn) {
    Support::TempFolder data;
    Engine::DataFolder::SetPath(data.Path());
    Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
    // This file names two settings and no lists, so the four leaderboards checked below must come
    // from the shipped catalog.
    Support::WriteWholeFile(data.File("games-services.json"), R"({"signIn": "cancelled", "latencySeconds": 2})");
    Configuration c = LoadConfiguration();
    EXPECT_EQ(c.settings.signIn, SignInAnswer::Cancelled);
    EXPECT_DOUBLE_EQ(c.settings.latencySeconds, 2);
    EXPECT_EQ(c.catalog.leaderboards.size(), 4u);

    // An unknown sign-in word makes the file invalid. It is then ignored with an error in the log,
    // and loading falls back to the shipped values: the sign-in is Success again, not the
    // Cancelled of the load before.
    Support::WriteWholeFile(data.File("games-services.json"), R"({"signIn": "sometimes"})");
    Engine::LogCapture log;
    c = LoadConfiguration();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "it is ignored"));
    EXPECT_EQ(c.settings.signIn, SignInAnswer::Success);
    EXPECT_EQ(c.catalog.achievements.size(), 5u);
    Engine::Resources::SetAssetsFolder("");
    Engine::DataFolder::SetPath("");
}

} // namespace
