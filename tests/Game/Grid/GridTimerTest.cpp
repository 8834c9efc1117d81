/*
 * Drives the game clock by raising board events and running whole frames, then reads the result
 * from the timer, the stored level data and the play screen. The clock counts time used upwards,
 * so a bonus or a reward lowers it and a time-out comes when it reaches the limit. The running
 * value and the stored TimePlayed are separate: StartGame loads the stored one, and pausing,
 * quitting or running out of time writes it back. Tests that need a certain clock reading
 * therefore pause, set the stored value and raise StartGame again.
 */
#include "Game/Grid/Components/GridTimer.h"

#include <cmath>

#include "Game/Grid/Components/GridLevel.h"
#include "GridFlowTestSupport.h"

using namespace GridFlowTests;

namespace {

// A Move here is only the event that closes a move, so no tiles are needed and several moves can
// fall in the same frame.
class GridTimerTest : public GridFlowTest {
protected:
    void SetUp() override {
        GridFlowTest::SetUp();
        log.Watch({EventDefines::PreGameOverTimeOut});
    }
    // The screen is built before the board because the clock looks for it in its first frame.
    // Style and new level data must be in place before StartGame, which sets the clock going. The
    // Timing style is limited by playInTimingMode, the other styles used here by timeToPlay. The
    // returned timer belongs to its scene object and is gone once that is destroyed.
    GridTimer* Start(GameStyle style, int timeToPlay = 600, int playInTimingMode = 480) {
        UseLevels({TimedLevel(timeToPlay, playInTimingMode)});
        screen = PlayScreen::Build();
        GridTimer* timer = Board<GridTimer>()->GetComponent<GridTimer>();
        Frames(1); // first frame: the clock finds the screen and stays off
        setting->ChangeCurrentData(style, GameMode::Normal);
        levelConfig->CreateNew();
        Raise(EventDefines::StartGame);
        return timer;
    }
    // One completed move: the check after it found a playable board.
    static void Move() { Raise(EventDefines::DidSwapGrid); }

    PlayScreen screen;
};

// The clock starts at 200 s used so that it never reaches zero: the bonuses add up to 85 s.
// Starting from 0 they would soon pass a full clock and turn into points, and the final score
// check would fail.
TEST_F(GridTimerTest, QuickMovesInTheTimedStyleGiveTimeBackWithAShrinkingWindow) {
    GridTimer* timer = Start(GameStyle::Timing);
    Raise(EventDefines::PauseGame);
    Data().TimePlayed().SetValue(200.0f);
    Raise(EventDefines::StartGame);
    // The bonus is in seconds taken off the time used, and the window is the time allowed for the
    // next move to keep the combo.
    struct Expect {
        float bonus, window;
        const char* label;
    };
    // Move 1 only starts counting; moves 2 to 4 give 1 s in a 9 s window, 5 and 6 give 2 s in 7 s,
    // 7 and 8 give 4 s in 5 s, then 7 s and 10 s in 4 s windows, and 12 s from then on.
    const std::vector<Expect> moves{{0, 0, ""},
                                    {1, 9, "+1 seconds."},
                                    {1, 9, "+1 seconds."},
                                    {1, 9, "+1 seconds."},
                                    {2, 7, "+2 seconds."},
                                    {2, 7, "+2 seconds."},
                                    {4, 5, "+4 seconds."},
                                    {4, 5, "+4 seconds."},
                                    {7, 4, "+7 seconds."},
                                    {7, 4, "+7 seconds."},
                                    {10, 4, "+10 seconds."},
                                    {10, 4, "+10 seconds."},
                                    {12, 4, "+12 seconds."},
                                    {12, 4, "+12 seconds."},
                                    {12, 4, "+12 seconds."}};
    Data().Score().SetValue(0);
    float expected = timer->TimePlayed();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i + 1);
        Move();
        expected -= moves[i].bonus;
        EXPECT_NEAR(timer->TimePlayed(), expected, 0.01); // float sums of frame steps
        EXPECT_EQ(timer->CurrentComboIndex(), static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_FLOAT_EQ(timer->CurrentWaitCombo(), moves[i].window);
            EXPECT_FLOAT_EQ(timer->MaxWaitCombo(), moves[i].window);
            EXPECT_EQ(screen.comboLabel->text(), moves[i].label);
            EXPECT_TRUE(screen.comboPanel->activeSelf());
            EXPECT_TRUE(screen.comboAnimation->isPlaying());
        } else {
            EXPECT_FLOAT_EQ(timer->CurrentWaitCombo(), 0.0f) << "the first move opens no window";
            EXPECT_FALSE(screen.comboPanel->activeSelf());
        }
        // One second is shorter than the narrowest window of 4 s, so the combo lasts through the
        // whole table.
        Frames(60); // 1 s to the next move
        expected += Step() * 60;
    }
    EXPECT_EQ(Data().Score().Value(), 0) << "only bonuses beyond a full clock score";
}

TEST_F(GridTimerTest, TheComboWindowRunsOutAndAMissedPairEndsTheCombo) {
    GridTimer* timer = Start(GameStyle::Timing);
    Move();
    Move();
    ASSERT_FLOAT_EQ(timer->CurrentWaitCombo(), 9.0f);
    // The bar shows the window left over its full length: one second into 9 s leaves 8 / 9, about
    // 0.89.
    Frames(60);
    EXPECT_NEAR(screen.ui->timingImage->fillAmount(), 8.0f / 9.0f, 1e-3);
    // With the 60 frames above this makes 541, one more than the 540 frames of 9 s, which leaves
    // room for rounding in the float sum.
    Frames(8 * 60 + 1);
    EXPECT_EQ(timer->CurrentComboIndex(), 0) << "the window ran out";
    EXPECT_FALSE(screen.comboPanel->activeSelf());
    EXPECT_FALSE(screen.comboAnimation->isPlaying());
    EXPECT_FLOAT_EQ(timer->MaxWaitCombo(), 1.0f);

    Move();
    Move();
    Move();
    ASSERT_EQ(timer->CurrentComboIndex(), 3);
    // Three moves are in the combo and its window is still open, so only the missed pair can be
    // what resets it.
    Raise(EventDefines::DidNotFoundLine);
    EXPECT_EQ(timer->CurrentComboIndex(), 0);
    EXPECT_FLOAT_EQ(timer->CurrentWaitCombo(), 0.0f);
    const float before = timer->TimePlayed();
    Move(); // counting starts again: no bonus
    EXPECT_FLOAT_EQ(timer->TimePlayed(), before);
}

TEST_F(GridTimerTest, MovesOutsideTheTimedStyleNeverGiveTime) {
    for (GameStyle style : {GameStyle::PCClassic, GameStyle::Quest}) {
        SCOPED_TRACE(ToString(style));
        GridTimer* timer = Start(style);
        Frames(60);
        const float before = timer->TimePlayed();
        for (int i = 0; i < 6; ++i) Move();
        EXPECT_FLOAT_EQ(timer->TimePlayed(), before);
        EXPECT_FLOAT_EQ(timer->CurrentWaitCombo(), 0.0f);
        EXPECT_FALSE(screen.comboPanel->activeSelf());
        // Each pass builds a new board and screen, so those of this pass are removed and a frame
        // is run before the next Start.
        Engine::Destroy(timer->gameObject());
        Engine::Destroy(screen.ui->gameObject());
        Frames(1);
    }
}

TEST_F(GridTimerTest, ABonusBeyondAFullClockBecomesPoints) {
    // A single entry serves for the bonus of the second move, the only one this test reaches.
    setting->bonusTime = {2};
    GridTimer* timer = Start(GameStyle::Timing);
    Raise(EventDefines::PauseGame);
    Data().TimePlayed().SetValue(0.5f);
    // No frame runs after this, so the clock holds exactly 0.5 s when the moves come and the
    // points can be compared exactly.
    Raise(EventDefines::StartGame);
    Data().Score().SetValue(100);
    Move();
    Move(); // 0.5 s used, 2 s back: -1.5 s x 2.5 = -3.75, rounded down -4, so 4 points
    EXPECT_EQ(Data().Score().Value(), 104);
    EXPECT_FLOAT_EQ(timer->TimePlayed(), 0.0f);
    EXPECT_EQ(Data().BestScore().Value(), 0) << "the best score follows with the next pair";
}

TEST_F(GridTimerTest, ResumeShowsTheComboPanelOnlyFromTwoMovesAndTheWindowGoesOn) {
    GridTimer* timer = Start(GameStyle::Timing);
    Move();
    // With one move counted there is no window to show, so resuming must not bring up an empty
    // panel.
    Raise(EventDefines::PauseGame);
    Raise(EventDefines::ResumeGame);
    EXPECT_FALSE(screen.comboPanel->activeSelf());

    Move();
    Frames(120);
    // About 7 s: the second move opened 9 s and 120 frames used 2 of them. The 300 paused frames
    // would take 5 s more if the window did not stand still.
    const float window = timer->CurrentWaitCombo();
    Raise(EventDefines::PauseGame);
    EXPECT_FALSE(screen.comboPanel->activeSelf());
    EXPECT_FALSE(screen.comboAnimation->isPlaying());
    Frames(300);
    EXPECT_FLOAT_EQ(timer->CurrentWaitCombo(), window);
    Raise(EventDefines::ResumeGame);
    EXPECT_TRUE(screen.comboPanel->activeSelf());
    EXPECT_TRUE(screen.comboAnimation->isPlaying());
    Frames(60);
    EXPECT_NEAR(timer->CurrentWaitCombo(), window - 1.0f, 1e-3);
}

TEST_F(GridTimerTest, TheTimeUsedIsStoredAtPauseAtTheEndAndWhenTheTimeRunsOut) {
    GridTimer* timer = Start(GameStyle::PCClassic, 5);
    Frames(120);
    EXPECT_FLOAT_EQ(Data().TimePlayed().Value(), 0.0f) << "not while the clock runs";
    // Two of five seconds are used, so the bar is at 3 / 5. It follows the running clock, while
    // the stored time above is still 0.
    EXPECT_NEAR(screen.ui->timeImage->fillAmount(), 3.0f / 5.0f, 1e-3);
    Raise(EventDefines::PauseGame);
    EXPECT_NEAR(Data().TimePlayed().Value(), 2.0f, 1e-4);
    Frames(600);
    EXPECT_NEAR(timer->TimePlayed(), 2.0f, 1e-4) << "no time runs while paused";
    Raise(EventDefines::ResumeGame);
    // 120 frames before the pause and 179 here make 299, one short of the 300 frames in 5 s. The
    // 600 paused frames do not count, so the next frame has to be the one that ends the game.
    Frames(3 * 60 - 1);
    EXPECT_EQ(log.Count(EventDefines::PreGameOverTimeOut), 0);
    Frames(1);
    EXPECT_EQ(log.Count(EventDefines::PreGameOverTimeOut), 1);
    EXPECT_FALSE(timer->enabled());
    EXPECT_FLOAT_EQ(screen.ui->timeImage->fillAmount(), 0.0f);
    // The timer has switched itself off, so the event is not raised again on later frames.
    Frames(60);
    EXPECT_EQ(log.Count(EventDefines::PreGameOverTimeOut), 1);
    Raise(EventDefines::GameOverTimeOut);
    EXPECT_FLOAT_EQ(Data().TimePlayed().Value(), 5.0f);

    // Quitting a running game keeps its clock for a later continue.
    Raise(EventDefines::StartGame);
    Data().TimePlayed().SetValue(1.0f);
    // This second StartGame loads the stored 1 s; with 60 frames played, quitting has to store 2
    // s.
    Raise(EventDefines::StartGame);
    Frames(60);
    Raise(EventDefines::QuitGame);
    EXPECT_NEAR(Data().TimePlayed().Value(), 2.0f, 1e-4);
    EXPECT_FALSE(timer->enabled());
}

// A limit of zero or less leaves no time to divide by, yet the bar has to read exactly 0 and the
// time-out has to come once, in the first frame played.
TEST_F(GridTimerTest, NoTimeToPlayEndsInTheFirstFrame) {
    for (int timeToPlay : {0, -30}) {
        SCOPED_TRACE(timeToPlay);
        GridTimer* timer = Start(GameStyle::PCClassic, timeToPlay);
        // The log carries over from pass to pass, so it is emptied to make the count below belong
        // to this limit alone.
        log.Clear();
        Frames(1);
        EXPECT_EQ(log.Count(EventDefines::PreGameOverTimeOut), 1);
        EXPECT_FLOAT_EQ(screen.ui->timeImage->fillAmount(), 0.0f);
        Engine::Destroy(timer->gameObject());
        Engine::Destroy(screen.ui->gameObject());
        Frames(1);
    }
}

// A match, a shuffle or an out-of-shuffles offer under way when the time runs out ends first,
// so nothing of it lands after the loss.
TEST_F(GridTimerTest, ATimeOutWaitsForTheMoveInFlight) {
    // The begin events leave something unfinished on the board and the end events settle it. In
    // "shuffle in a move" the finished shuffle is part of begin, because the pair is still open
    // and must go on holding the time-out back. In "offer" no event closes the pair itself, so the
    // rewarded offer has to release it too.
    struct Case {
        const char* name;
        std::vector<const char*> begin, end;
    };
    for (const Case& c :
         {Case{"matched pair", {EventDefines::DidSelected2Cell}, {EventDefines::DidSwapGrid}},
          Case{"missed pair", {EventDefines::DidSelected2Cell}, {EventDefines::DidNotFoundLine}},
          Case{"shuffle", {EventDefines::ShuffleGridSprite}, {EventDefines::DidShuffleGrid}},
          Case{"shuffle in a move",
               {EventDefines::DidSelected2Cell, EventDefines::ShuffleGridSprite, EventDefines::DidShuffleGrid},
               {EventDefines::DidSwapGrid}},
          Case{"offer",
               {EventDefines::DidSelected2Cell, EventDefines::PreGameOverOutOfSwap},
               {EventDefines::OnRewardedOutOfSwap, EventDefines::ShuffleGridSprite, EventDefines::DidShuffleGrid}}}) {
        SCOPED_TRACE(c.name);
        GridTimer* timer = Start(GameStyle::PCClassic, 2);
        log.Clear();
        Frames(60);
        for (const char* e : c.begin) Raise(e);
        // One of the two seconds was used before, so the limit is passed halfway through these 120
        // frames while the move is still open.
        Frames(120);
        EXPECT_EQ(log.Count(EventDefines::PreGameOverTimeOut), 0);
        const float stood = timer->TimePlayed();
        EXPECT_GE(stood, 2.0f);
        Frames(30);
        EXPECT_FLOAT_EQ(timer->TimePlayed(), stood) << "the clock stands while it waits";
        for (const char* e : c.end) Raise(e);
        Frames(1);
        EXPECT_EQ(log.Count(EventDefines::PreGameOverTimeOut), 1);
        Engine::Destroy(timer->gameObject());
        Engine::Destroy(screen.ui->gameObject());
        Frames(1);
    }
}

TEST_F(GridTimerTest, AMoveThatEndsTheWaitMayGiveTheTimeBack) {
    // The limit is 2 s. The first move comes at 0 s and the pair is selected at 1 s, so the clock
    // reaches the limit during the 90 frames and waits there. One second back puts it near 1 s,
    // and the 61 frames that follow bring the time-out after all.
    GridTimer* timer = Start(GameStyle::Timing, 600, 2);
    Move();
    Frames(60);
    Raise(EventDefines::DidSelected2Cell);
    Frames(90);
    ASSERT_EQ(log.Count(EventDefines::PreGameOverTimeOut), 0);
    Move(); // the second move of the combo: 1 s back
    Frames(1);
    EXPECT_EQ(log.Count(EventDefines::PreGameOverTimeOut), 0);
    EXPECT_TRUE(timer->enabled());
    Frames(60);
    EXPECT_EQ(log.Count(EventDefines::PreGameOverTimeOut), 1);
}

TEST_F(GridTimerTest, ARewardedExtensionGivesSixtySecondsAndTheBonusFollowsFromTheStoredTime) {
    UseLevels({TimedLevel(10, 10)});
    screen = PlayScreen::Build();
    GridTimer* timer = Board<GridLevel, GridTimer>()->GetComponent<GridTimer>();
    Frames(1);
    setting->ChangeCurrentData(GameStyle::Quest, GameMode::Easy);
    levelConfig->CreateNew();
    Raise(EventDefines::StartGame);
    Move();
    Move(); // a combo in progress, lost with the extension
    ASSERT_TRUE(
        Engine::Host::current()->RunUntil([&] { return log.Count(EventDefines::PreGameOverTimeOut) == 1; }, 2000));
    // The clock stops on the first frame at or past the limit, so it can be over by less than one
    // frame step.
    const float overshoot = Data().TimePlayed().Value() - 10.0f;
    EXPECT_GE(overshoot, 0.0f);
    EXPECT_LT(overshoot, Step() + 1e-4f);
    Raise(EventDefines::OnRewardedTimeOut);
    // The reward takes 60 s off the time used, which may go below zero: about -50 s against a
    // limit of 10 s leaves 60 s to play. It is not cut off at 0 as a combo bonus is.
    EXPECT_NEAR(Data().TimePlayed().Value(), 10.0f + overshoot - 60.0f, 1e-4);
    EXPECT_NEAR(timer->TimePlayed(), 10.0f + overshoot - 60.0f, 1e-4);
    EXPECT_FALSE(screen.comboPanel->activeSelf());
    Frames(60);
    EXPECT_EQ(log.Count(EventDefines::PreGameOverTimeOut), 1);
    EXPECT_TRUE(timer->enabled());
    Data().Score().SetValue(0);
    // The stored time still dates from the reward, so the second played since then does not count.
    // With a small overshoot d the floor gives 59, and 59 x 2.5 = 147.5 becomes 147; from the
    // running clock it would be 58 x 2.5 = 145.
    Raise(EventDefines::DidCleanGrid); // floor(60 - d) x 2.5 truncated
    EXPECT_EQ(Data().Score().Value(), 147);
}

} // namespace
