/*
 * Drives GridLevel and GridWelcome through the event bus, without playing a real board: a test
 * raises the events that a move, a loss or a quit would raise, then reads the stored game through
 * Data() and the raises from log. The order of set-up matters: UseLevels fills levelConfig, Board
 * adds the behaviours under test, and only then can NewGame create and start a game. Much of the
 * work under test is put off by a frame, so the expectations before and after a Frames call check
 * different moments. Most boards have no GridTimer, so there the tests write the time used by
 * hand.
 */
#include "Game/Grid/Components/GridLevel.h"

#include "Game/Grid/Components/GridTimer.h"
#include "Game/Grid/Components/GridWelcome.h"
#include "GridFlowTestSupport.h"

using namespace GridFlowTests;

namespace {

class GridLevelTest : public GridFlowTest {
protected:
    void SetUp() override {
        GridFlowTest::SetUp();
        // The log counts watched names only. A name missing here reads as 0, so an expectation of
        // no raises would pass without checking anything.
        log.Watch({EventDefines::GameOverVictory, EventDefines::StartRandomGame, EventDefines::DidMovedCells});
    }

    // A new game in style and mode, started as the play scene starts it.
    void NewGame(GameStyle style, GameMode mode) {
        // Style and mode are chosen first, because CreateNew and StartGame then work on the
        // current data. levelConfig is null until UseLevels has run.
        setting->ChangeCurrentData(style, mode);
        levelConfig->CreateNew();
        Raise(EventDefines::StartGame);
    }
    // Raises the event alone: no cell of the matrix is cleared. Each raise counts as one pair
    // worth 20 points, so 71 raises give 1420.
    void RemovePairs(int n) {
        for (int i = 0; i < n; ++i) Raise(EventDefines::DidRemovedCells);
    }
};

TEST_F(GridLevelTest, ClearedBoardScoresPairsPairBonusAndTimeBonus) {
    UseLevels(Levels());
    Board<GridLevel>();
    struct Case {
        GameStyle style;
        // Seconds used out of 480 for Timing and 600 for the other two styles. With 0.7 used in
        // Timing, 479.3 is left, rounded down to 479, and 479 x 2.5 = 1197.5 scores 1197.
        float timePlayedAtClear;
        int expected;
    };
    // 71 x 20 for the removals, 5 x 71 for the pairs, the time left (rounded down) x 2.5.
    for (const Case& c :
         {Case{GameStyle::PCClassic, 0.0f, 1420 + 355 + 1500}, Case{GameStyle::PCClassic, 100.0f, 1420 + 355 + 1250},
          Case{GameStyle::Quest, 599.5f, 1420 + 355 + 0},
          Case{GameStyle::Timing, 0.7f, 1420 + 355 + 1197},    // 479 x 2.5 truncated
          Case{GameStyle::PCClassic, 650.0f, 1420 + 355 + 0}}) // no negative bonus
    {
        SCOPED_TRACE(c.timePlayedAtClear);
        NewGame(c.style, GameMode::Normal);
        RemovePairs(71);
        EXPECT_EQ(Data().Score().Value(), 1420);
        // Written after the removals and just before the clear, which is when the time bonus is
        // worked out.
        Data().TimePlayed().SetValue(c.timePlayedAtClear);
        log.Clear();
        Raise(EventDefines::DidCleanGrid);
        EXPECT_EQ(Data().Score().Value(), c.expected);
        // Holds whenever the stored best is at least this case's score, so a best left by an
        // earlier, higher case passes too.
        EXPECT_EQ(Data().BestScore().Value(), std::max(c.expected, Data().BestScore().Value()));
        EXPECT_EQ(log.Count(EventDefines::GameOverVictory), 1);
        // Lets the delayed step to the next level finish, so that it does not land in the next
        // case's new game.
        Frames(2);
    }
}

TEST_F(GridLevelTest, NextLevelIsStoredAFrameAfterTheVictoryWithTheBackupBeforeTheRefills) {
    UseLevels(Levels(3));
    Board<GridLevel>();
    NewGame(GameStyle::Timing, GameMode::Normal);
    Data().Swap().SetValue(4);
    Data().Remind().SetValue(2);
    Data().MatrixSavedData().SetValue("1,2,3");
    Data().TimePlayed().SetValue(30.0f);
    RemovePairs(3);
    Raise(EventDefines::DidCleanGrid);
    EXPECT_EQ(Data().LevelIndex().Value(), 0) << "the dialog opens on the level just won";
    Frames(1);
    EXPECT_EQ(Data().LevelIndex().Value(), 1);
    EXPECT_EQ(Data().MatrixSavedData().Value(), "");
    EXPECT_FLOAT_EQ(Data().TimePlayed().Value(), 0.0f);
    EXPECT_EQ(Data().Swap().Value(), 5);
    EXPECT_EQ(Data().Remind().Value(), 3);
    // The backup is taken between the advance and the refills: it has the new level index and the
    // full score, but still 4 and 2 where the live game already has 5 and 3.
    const auto backup = setting->GetBackupLevelData(GameStyle::Timing, GameMode::Normal);
    EXPECT_EQ(backup->LevelIndex().Value(), 1);
    EXPECT_EQ(backup->Score().Value(), Data().Score().Value());
    EXPECT_EQ(backup->Swap().Value(), 4);
    EXPECT_EQ(backup->Remind().Value(), 2);
}

TEST_F(GridLevelTest, RefillsByModeLevelAndCap) {
    // The highest level cleared is index 2, so with four levels the next index is at most 3 and no
    // case wraps into a new turn.
    UseLevels(Levels(4));
    Board<GridLevel>();
    struct Case {
        GameMode mode;
        int levelIndex; // the level cleared
        int swap, remind;
        int expectedSwap, expectedRemind;
    };
    // Easy adds one to Swap only, Normal one to both, Hard one to both only when the level entered
    // has an odd index, and Hardcore nothing. Swap stops at 10 and Remind at 5. A Swap of -1 is
    // refilled by one like any other value, to 0.
    for (const Case& c : {Case{GameMode::Easy, 0, 3, 3, 4, 3}, Case{GameMode::Easy, 1, -1, 0, 0, 0},
                          Case{GameMode::Easy, 0, 10, 5, 10, 5}, Case{GameMode::Normal, 2, 3, 3, 4, 4},
                          Case{GameMode::Normal, 1, -1, 5, 0, 5}, Case{GameMode::Normal, 0, 10, 4, 10, 5},
                          Case{GameMode::Hard, 0, 3, 3, 4, 4},   // into index 1, odd
                          Case{GameMode::Hard, 1, 3, 3, 3, 3},   // into index 2
                          Case{GameMode::Hard, 2, 10, 5, 10, 5}, // odd, but at the caps
                          Case{GameMode::Hardcore, 0, 3, 3, 3, 3}, Case{GameMode::Hardcore, 2, -1, 0, -1, 0}}) {
        SCOPED_TRACE(::testing::Message() << ToString(c.mode) << " level " << c.levelIndex << " swap " << c.swap);
        NewGame(GameStyle::Quest, c.mode);
        // Set after NewGame, which would otherwise replace these values with those of a fresh
        // game.
        Data().LevelIndex().SetValue(c.levelIndex);
        Data().Swap().SetValue(c.swap);
        Data().Remind().SetValue(c.remind);
        Raise(EventDefines::DidCleanGrid);
        Frames(1);
        EXPECT_EQ(Data().LevelIndex().Value(), c.levelIndex + 1);
        EXPECT_EQ(Data().Swap().Value(), c.expectedSwap);
        EXPECT_EQ(Data().Remind().Value(), c.expectedRemind);
    }
}

TEST_F(GridLevelTest, AfterTheLastLevelTheNextTurnStartsAtTheFirstUpToTheLastTurn) {
    UseLevels(Levels(2));
    Board<GridLevel>();
    NewGame(GameStyle::PCClassic, GameMode::Easy);
    Data().LevelIndex().SetValue(1);
    Raise(EventDefines::DidCleanGrid);
    Frames(1);
    EXPECT_EQ(Data().LevelIndex().Value(), 0);
    EXPECT_EQ(Data().Turn().Value(), 1);

    // On the last turn the level still wraps to the first, but the turn number stays where it is.
    Data().Turn().SetValue(setting->maxTurn);
    Data().LevelIndex().SetValue(1);
    Raise(EventDefines::StartGame);
    Raise(EventDefines::DidCleanGrid);
    Frames(1);
    EXPECT_EQ(Data().LevelIndex().Value(), 0);
    EXPECT_EQ(Data().Turn().Value(), setting->maxTurn);
}

TEST_F(GridLevelTest, ALossRollsBackToTheLevelStartAndHardcoreStartsOver) {
    UseLevels(Levels(3));
    Board<GridLevel>();
    for (const char* loss : {EventDefines::GameOverTimeOut, EventDefines::GameOverOutOfSwap}) {
        SCOPED_TRACE(loss);
        NewGame(GameStyle::Timing, GameMode::Hard);
        Data().LevelIndex().SetValue(2);
        Data().Score().SetValue(500);
        Data().Swap().SetValue(7);
        Data().Remind().SetValue(4);
        // This is the state the loss must bring back: level 2, score 500, 7 and 4. Everything
        // changed below it has to disappear, except the best score of 500 + 5 x 20 = 600.
        setting->BackupLevelData();
        Raise(EventDefines::StartGame);
        RemovePairs(5);
        Data().Swap().SetValue(6);
        Data().Remind().SetValue(1);
        Data().MatrixSavedData().SetValue("0,1");
        Raise(loss);
        // Checked without running a frame: unlike the advance after a victory, the roll-back is
        // complete when the raise returns.
        EXPECT_EQ(Data().LevelIndex().Value(), 2);
        EXPECT_EQ(Data().Score().Value(), 500);
        EXPECT_EQ(Data().Swap().Value(), 7);
        EXPECT_EQ(Data().Remind().Value(), 4);
        EXPECT_EQ(Data().MatrixSavedData().Value(), "");
        EXPECT_EQ(Data().BestScore().Value(), 600) << "the best score reached before the loss stays";

        NewGame(GameStyle::Timing, GameMode::Hardcore);
        Data().LevelIndex().SetValue(2);
        Data().Turn().SetValue(1);
        // The backup holds level 2 and turn 1, so the zeros expected below show that Hardcore
        // starts over instead of returning to it.
        setting->BackupLevelData();
        RemovePairs(30);
        Data().Swap().SetValue(2);
        Raise(loss);
        EXPECT_EQ(Data().LevelIndex().Value(), 0);
        EXPECT_EQ(Data().Turn().Value(), 0);
        EXPECT_EQ(Data().Score().Value(), 0);
        EXPECT_EQ(Data().Swap().Value(), setting->maxSwap);
        EXPECT_EQ(Data().Remind().Value(), setting->maxRemind);
        EXPECT_EQ(Data().BestScore().Value(), 600);
    }
}

// The clock writes the time used on a loss; the roll-back must come after it, or a continued
// game starts with the lost level's time used up.
TEST_F(GridLevelTest, RollBackComesAfterTheClockWhicheverIsAddedFirst) {
    UseLevels({TimedLevel(5, 5)});
    // Both orders of adding the behaviours are tried, so the result cannot rest on which of them
    // attached to the event first.
    for (bool levelFirst : {true, false})
        for (const char* loss : {EventDefines::GameOverTimeOut, EventDefines::GameOverOutOfSwap}) {
            SCOPED_TRACE(::testing::Message() << loss << (levelFirst ? " level first" : " timer first"));
            Engine::SceneObject* board = levelFirst ? Board<GridLevel, GridTimer>() : Board<GridTimer, GridLevel>();
            NewGame(GameStyle::PCClassic, GameMode::Normal);
            // The clock needs some time used to write; with none, the 0 expected below would hold
            // even without a roll-back.
            Frames(90);
            Raise(loss);
            EXPECT_FLOAT_EQ(Data().TimePlayed().Value(), 0.0f);
            // The board goes before the next case, or its behaviours would answer that case's
            // events as well.
            Engine::Destroy(board);
            Frames(1);
        }
}

TEST_F(GridLevelTest, NoPointsNorVictoryFromARemovalThatEndsAfterTheGame) {
    UseLevels(Levels());
    Board<GridLevel>();
    for (const char* end : {EventDefines::GameOverTimeOut, EventDefines::GameOverOutOfSwap, EventDefines::QuitGame}) {
        SCOPED_TRACE(end);
        NewGame(GameStyle::PCClassic, GameMode::Normal);
        RemovePairs(2);
        Raise(end);
        // Read after the end, because a loss has by then rolled the score back while a quit has
        // not.
        const int score = Data().Score().Value();
        RemovePairs(1);
        log.Clear();
        Raise(EventDefines::DidCleanGrid);
        // An advance would only show a frame later, so the level index is checked after that
        // frame.
        Frames(1);
        EXPECT_EQ(Data().Score().Value(), score);
        EXPECT_EQ(log.Count(EventDefines::GameOverVictory), 0);
        EXPECT_EQ(Data().LevelIndex().Value(), 0);
    }
}

TEST_F(GridLevelTest, AContinuedGameCountsOnlyItsOwnPairsForThePairBonus) {
    UseLevels(Levels());
    Board<GridLevel>();
    NewGame(GameStyle::PCClassic, GameMode::Easy);
    RemovePairs(10);
    Raise(EventDefines::QuitGame);
    Raise(EventDefines::StartGame);
    RemovePairs(2);
    const int before = Data().Score().Value();
    Raise(EventDefines::DidCleanGrid);
    // Only the 2 pairs since the second start earn the bonus, 2 x 5 = 10; counting all 12 would
    // give 60. No time was used, so the time bonus is 600 x 2.5 = 1500. The 200 points of the
    // first ten pairs are already in before.
    EXPECT_EQ(Data().Score().Value(), before + 10 + 1500);
}

// A board stored during an offer may have no connectable pair: once shown, it gets the check
// that follows a move (a shuffle, or the end when none is left).
TEST_F(GridLevelTest, AShownBoardWithoutAPairIsCheckedOnce) {
    UseLevels({TimedLevel(600, 480, 4, 4)});
    Board<GridLevel>();
    GridData& grid = GridData::Instance();
    struct Case {
        const char* name;
        std::vector<int> board; // 4 x 4, row by row
        int checks;
    };
    // The two 7s sit diagonally in the middle, walled in; every other picture occurs once.
    const std::vector<int> stuck{0, 1, 2, 3, 4, 7, 5, 6, 8, 9, 7, 10, 11, 12, 13, 14};
    // Differs from stuck in its second cell only: two 0s now lie side by side and make a move.
    const std::vector<int> open{0, 0, 2, 3, 4, 7, 5, 6, 8, 9, 7, 10, 11, 12, 13, 14};
    for (const Case& c : {Case{"stuck", stuck, 1}, Case{"playable", open, 0}}) {
        SCOPED_TRACE(c.name);
        NewGame(GameStyle::PCClassic, GameMode::Easy);
        grid.MatrixData()->Init(4, 4);
        // Cells start at 1 on both axes, hence the + 1. For i = 5, the first 7, this gives column
        // 2, row 2; for i = 10, the second, column 3, row 3.
        for (int i = 0; i < 16; ++i)
            grid.MatrixData()->Data()(i % 4 + 1, i / 4 + 1) = c.board[static_cast<std::size_t>(i)];
        // Unlocked before the show, so a lock found afterwards can only come from the check.
        grid.UnLockGrid();
        log.Clear();
        Raise(EventDefines::DidShowSprite);
        EXPECT_EQ(log.Count(EventDefines::DidMovedCells), 0) << "not inside the show";
        Frames(1);
        EXPECT_EQ(log.Count(EventDefines::DidMovedCells), c.checks);
        // The check leaves the board locked, as it is during a move; a playable board must stay
        // open to touches.
        EXPECT_EQ(grid.IsLocked(), c.checks == 1);
        Raise(EventDefines::DidShowSprite); // later shows of the same game are the board's own business
        Frames(2);
        EXPECT_EQ(log.Count(EventDefines::DidMovedCells), c.checks);
    }
    // A demonstration board is never checked.
    grid.UnLockGrid();
    Raise(EventDefines::QuitGame);
    log.Clear();
    grid.MatrixData()->FillFromEncodedData(grid.MatrixData()->EncodedData());
    Raise(EventDefines::DidShowSprite);
    Frames(2);
    EXPECT_EQ(log.Count(EventDefines::DidMovedCells), 0);
}

TEST_F(GridLevelTest, WelcomeAsksForADemonstrationBoardAFrameAfterTheStartAndEachQuit) {
    UseLevels(Levels());
    Board<GridWelcome>();
    // The request is not made in the behaviour's first frame but in the one after it.
    Frames(1); // its first frame
    EXPECT_EQ(log.Count(EventDefines::StartRandomGame), 0);
    Frames(1);
    EXPECT_EQ(log.Count(EventDefines::StartRandomGame), 1);
    Raise(EventDefines::QuitGame);
    Raise(EventDefines::QuitGame); // a second quit in the same frame: still one board
    Frames(1);
    EXPECT_EQ(log.Count(EventDefines::StartRandomGame), 2);
    Raise(EventDefines::QuitGame);
    // The start cancels the request still waiting from the quit. Three frames are run, more than
    // the one a waiting request needs, so a late one would be counted.
    Raise(EventDefines::StartGame); // a game started in that frame gets no demonstration board
    Frames(3);
    EXPECT_EQ(log.Count(EventDefines::StartRandomGame), 2);
}

} // namespace

namespace {

// The start-up request is cancelled in the same way when the game starts before any frame has run.
// The quit at the end shows that this drops just that request: the next one still comes a frame
// later.
TEST_F(GridLevelTest, AGameStartedBeforeTheBoardsFirstFrameGetsNoDemonstrationBoard) {
    UseLevels(Levels());
    Board<GridWelcome>();
    Raise(EventDefines::StartGame);
    Frames(3);
    EXPECT_EQ(log.Count(EventDefines::StartRandomGame), 0);
    Raise(EventDefines::QuitGame);
    Frames(1);
    EXPECT_EQ(log.Count(EventDefines::StartRandomGame), 1);
}

} // namespace
