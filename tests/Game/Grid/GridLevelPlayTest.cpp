// Whole levels on the real board through the input path: cleared boards in every style, the
// time-out and out-of-shuffles ends with their roll-back, the turn after the last level, and a
// game continued on a new engine host over the same data folder.
#include "Game/Grid/BoardFixture.h"

#include <cmath>
#include <sstream>

namespace {

class GridLevelPlayTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        WatchEvents({EventDefines::GameOverVictory, EventDefines::GameOverTimeOut, EventDefines::GameOverOutOfSwap,
                     EventDefines::PreGameOverTimeOut});
    }

    // Touches a pair that the path finder says connects and runs until the move has ended.
    bool Match() {
        const auto pair = grid().FindPathInMatrix();
        EXPECT_TRUE(pair.has_value()) << "an unlocked board always has a move";
        if (!pair) return false;
        const int before = Ends();
        Touch((*pair)[0]);
        Touch((*pair)[1]);
        const bool ended = host->RunUntil([&] { return Ends() > before && (!grid().IsLocked() || Over()); }, 600);
        EXPECT_TRUE(ended) << "the move never ended";
        host->Step();
        return ended;
    }
    int Ends() const {
        return Count(EventDefines::DidSwapGrid) + Count(EventDefines::DidCleanGrid) +
               Count(EventDefines::PreGameOverOutOfSwap);
    }
    bool Over() const {
        return Count(EventDefines::GameOverVictory) + Count(EventDefines::GameOverTimeOut) +
                   Count(EventDefines::GameOverOutOfSwap) >
               0;
    }
    // Plays until the game is over; the pairs played.
    int PlayOut() {
        int pairs = 0;
        while (!Over() && pairs < 200 && Match()) ++pairs;
        return pairs;
    }

    // A new engine host, framework and scene over the data folder of this one, as when the app
    // is closed and opened again; the last played game is made current as at start-up.
    void Reopen(std::vector<std::shared_ptr<const Level>> levels) {
        window.reset();
        host.reset(); // the running clock is stored as the behaviours go
        ZF::Reset();
        GridData::Instance().Clear();
        Engine::Input::Reset();
        raised.clear();
        UseDataFolder(folder.Path()); // the store opened again from its file
        Build(1280, 720);
        levelConfig->levels = std::move(levels);
        setting->ChangeCurrentDataToLastChange();
        WatchEvents({EventDefines::GameOverVictory, EventDefines::GameOverTimeOut, EventDefines::GameOverOutOfSwap,
                     EventDefines::PreGameOverTimeOut});
        host->Run(3); // the board's first frames: the demonstration board
    }

    static std::shared_ptr<const Level> TimedLevel(std::shared_ptr<const Level> level, int timeToPlay,
                                                   int playInTimingMode) {
        auto copy = std::make_shared<Level>(*level);
        copy->timeToPlay = timeToPlay;
        copy->playInTimingMode = playInTimingMode;
        return copy;
    }
};

// Clears both levels of a two-level list in each style: pair points, pair bonus and time bonus,
// the next level stored a frame after the victory with the refills of Normal, then the next turn
// with its shorter time after the last level.
TEST_F(GridLevelPlayTest, ClearedBoardsInEveryStyleScoreAdvanceAndRefill) {
    struct Case {
        GameStyle style;
        float timeUsedAtStart; // a continued game's stored time
        bool pauseOnce;
    };
    for (const Case& c : {Case{GameStyle::PCClassic, 0.0f, false}, Case{GameStyle::Timing, 100.0f, false},
                          Case{GameStyle::Quest, 0.0f, true}}) {
        SCOPED_TRACE(ToString(c.style));
        UseLevels({PlainLevel(4, 2), SlidingLevel(4, 4, MovingDirection::Bottom)});
        setting->ChangeCurrentData(c.style, GameMode::Normal);
        levelConfig->CreateNew();
        Data().Swap().SetValue(3);
        Data().Remind().SetValue(2);
        Data().TimePlayed().SetValue(c.timeUsedAtStart);
        setting->BackupLevelData();
        const float base = c.style == GameStyle::Timing ? 480.0f : 600.0f;
        int expected = 0;
        int shuffles = 0; // spent by the board when a slide left no pair
        for (int turnLevel = 0; turnLevel < 2; ++turnLevel) {
            SCOPED_TRACE(turnLevel);
            // Continued with time used, so no combo takes the clock below 0 (that would score).
            if (c.timeUsedAtStart > 0.0f) Data().TimePlayed().SetValue(c.timeUsedAtStart);
            Play();
            const int pairs = Data().LevelIndex().Value() == 0 ? 4 : 8;
            const int scoreBefore = Data().Score().Value();
            if (c.pauseOnce) {
                host->Run(120);
                ZF::GE()->RaiseEvent(EventDefines::PauseGame);
                ZF::GE()->RaiseEvent(EventDefines::ResumeGame);
                EXPECT_NEAR(Data().TimePlayed().Value(), 2.0f, 0.1f);
            }
            const float stored = Data().TimePlayed().Value();
            const float timeToPlay = base - 45.0f * static_cast<float>(Data().Turn().Value());
            EXPECT_EQ(PlayOut(), pairs);
            shuffles += Count(EventDefines::ShuffleGridSprite);
            ASSERT_EQ(Count(EventDefines::GameOverVictory), 1);
            EXPECT_TRUE(grid().IsCleanGrid());
            // Points for every pair but the last, 5 a pair for those, the time left rounded down at 2.5 a second.
            expected = scoreBefore + (pairs - 1) * 20 + (pairs - 1) * 5 +
                       static_cast<int>(std::floor(timeToPlay - stored) * 2.5f);
            EXPECT_EQ(Data().Score().Value(), expected);
            EXPECT_EQ(Data().BestScore().Value(), expected);
            host->Step();
        }
        // Both levels done: the next turn starts at the first level, with refills twice.
        EXPECT_EQ(Data().LevelIndex().Value(), 0);
        EXPECT_EQ(Data().Turn().Value(), 1);
        EXPECT_EQ(Data().MatrixSavedData().Value(), "");
        EXPECT_FLOAT_EQ(Data().TimePlayed().Value(), 0.0f);
        EXPECT_EQ(Data().Swap().Value(), 5 - shuffles);
        EXPECT_EQ(Data().Remind().Value(), 4);
        const auto backup = setting->GetBackupLevelData(c.style, GameMode::Normal);
        EXPECT_EQ(backup->Turn().Value(), 1);
        EXPECT_EQ(backup->Score().Value(), expected);
        EXPECT_EQ(backup->Swap().Value(), 4 - shuffles) << "the backup is taken before the refills";
        EXPECT_LT(levelConfig->TimeToPlay(), base);
        ZF::GE()->RaiseEvent(EventDefines::QuitGame);
        host->Run(3);
    }
}

// Time runs out with a pair played: the stored game goes back to the level's start, time used
// included, and the lost board is not stored over it.
TEST_F(GridLevelPlayTest, ATimeOutRollsTheStoredGameBackToTheLevelStart) {
    for (GameMode mode : {GameMode::Normal, GameMode::Hardcore}) {
        SCOPED_TRACE(ToString(mode));
        UseLevels({TimedLevel(PlainLevel(6, 4), 3, 3), PlainLevel(6, 4)});
        setting->ChangeCurrentData(GameStyle::PCClassic, mode);
        levelConfig->CreateNew();
        Data().Score().SetValue(400);
        Data().Swap().SetValue(6);
        setting->BackupLevelData();
        Play();
        ASSERT_TRUE(Match());
        EXPECT_EQ(Data().Score().Value(), 420);
        EXPECT_NE(Data().MatrixSavedData().Value(), "");
        ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::GameOverTimeOut) > 0; }, 4 * 60));
        EXPECT_EQ(Count(EventDefines::PreGameOverTimeOut), 1);
        host->Run(30);
        if (mode == GameMode::Hardcore) {
            EXPECT_EQ(Data().Score().Value(), 0);
            EXPECT_EQ(Data().Swap().Value(), setting->maxSwap);
        } else {
            EXPECT_EQ(Data().Score().Value(), 400);
            EXPECT_EQ(Data().Swap().Value(), 6);
        }
        EXPECT_EQ(Data().LevelIndex().Value(), 0);
        EXPECT_EQ(Data().MatrixSavedData().Value(), "");
        EXPECT_FLOAT_EQ(Data().TimePlayed().Value(), 0.0f) << "a continue gets the whole time";
        EXPECT_EQ(Data().BestScore().Value(), 420);
        ZF::GE()->RaiseEvent(EventDefines::QuitGame);
        host->Run(3);
        EXPECT_EQ(Data().MatrixSavedData().Value(), "") << "the demonstration board is not stored";
    }
}

// The last pair of a level with no connectable pair left and no shuffle: the game is lost and
// rolled back. A stored board without a pair (closed during an offer) ends the same way once shown.
TEST_F(GridLevelPlayTest, OutOfShufflesEndsTheGameAndRollsBack) {
    const std::vector<std::vector<int>> stuckAfterOneMove = {{1, 5, 3, 1}, {4, 2, 7, 0}, {6, 0, 3, 6}, {2, 4, 5, 7}};
    const std::vector<std::vector<int>> stuck = {{0, 1, 2, 3}, {3, 4, 5, 6}, {7, 1, 0, 2}, {4, 5, 6, 7}};
    for (int storedStuck = 0; storedStuck < 2; ++storedStuck) {
        SCOPED_TRACE(storedStuck ? "stored board without a pair" : "stuck after a move");
        UseLevels({PlainLevel(4, 4)});
        setting->ChangeCurrentData(GameStyle::Timing, GameMode::Hard);
        levelConfig->CreateNew();
        Data().Score().SetValue(100);
        setting->BackupLevelData();
        StoreBoard(4, storedStuck ? stuck : stuckAfterOneMove);
        Data().Swap().SetValue(-1);
        Play();
        if (!storedStuck) {
            ASSERT_TRUE(Match());
        }
        ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::GameOverOutOfSwap) > 0; }, 10));
        EXPECT_EQ(Count(EventDefines::PreGameOverOutOfSwap), 1);
        EXPECT_EQ(Data().Score().Value(), 100);
        EXPECT_EQ(Data().Swap().Value(), setting->maxSwap);
        EXPECT_EQ(Data().MatrixSavedData().Value(), "");
        EXPECT_FLOAT_EQ(Data().TimePlayed().Value(), 0.0f);
        ZF::GE()->RaiseEvent(EventDefines::QuitGame);
        host->Run(3);
    }
    // With a shuffle left the stored board is shuffled instead and play goes on.
    setting->ChangeCurrentData(GameStyle::Quest, GameMode::Easy);
    levelConfig->CreateNew();
    StoreBoard(4, stuck);
    Data().Swap().SetValue(0);
    Play();
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidSwapGrid) > 0; }, 10));
    EXPECT_EQ(Count(EventDefines::DidShuffleGrid), 1);
    EXPECT_EQ(Data().Swap().Value(), -1);
    EXPECT_EQ(Count(EventDefines::GameOverOutOfSwap), 0);
    host->Step();
    EXPECT_TRUE(grid().FindPathInMatrix().has_value());
    EXPECT_FALSE(grid().IsLocked());
}

// Quitting while a pair is being removed or while the tiles slide after it: nothing of that move
// lands on the stored game, and the slide is not finished on the demonstration board that
// follows (its end would store that board as the player's game).
// Tiles on a stored board (its text form).
int Tiles(const std::string& board) {
    int tiles = 0;
    std::stringstream in(board);
    for (std::string cell; std::getline(in, cell, ',');) tiles += cell != "-1";
    return tiles;
}

TEST_F(GridLevelPlayTest, AQuitDuringAMoveStopsTheMove) {
    struct Case {
        const char* moment;
        const char* after; // the quit comes after this event's raise for the second move
    };
    for (const Case& c : {Case{"removal", EventDefines::DidFoundLine}, Case{"slide", EventDefines::DidRemovedCells}}) {
        SCOPED_TRACE(c.moment);
        UseLevels({SlidingLevel(6, 4, MovingDirection::Bottom)});
        setting->ChangeCurrentData(GameStyle::PCClassic, GameMode::Normal);
        levelConfig->CreateNew();
        Play();
        ASSERT_TRUE(Match());
        const std::string stored = Data().MatrixSavedData().Value();
        const int score = Data().Score().Value();
        const auto pair = grid().FindPathInMatrix();
        ASSERT_TRUE(pair.has_value());
        Touch((*pair)[0]);
        Touch((*pair)[1]);
        ASSERT_TRUE(host->RunUntil([&] { return Count(c.after) > 1; }, 30));
        if (std::string(c.after) == EventDefines::DidFoundLine)
            host->Step(); // the matrix cells are cleared; the tiles are vanishing
        const int removed = Count(EventDefines::DidRemovedCells);
        const int moved = Count(EventDefines::DidMovedCells);
        ASSERT_EQ(moved, 1) << "the move has ended before the quit";
        ZF::GE()->RaiseEvent(EventDefines::QuitGame);
        host->Run(60);
        EXPECT_EQ(Count(EventDefines::DidRemovedCells), removed);
        EXPECT_EQ(Count(EventDefines::DidMovedCells), moved);
        EXPECT_EQ(Count(EventDefines::DidSwapGrid), 1);
        const std::string afterQuit = Data().MatrixSavedData().Value();
        if (std::string(c.after) == EventDefines::DidFoundLine) {
            // Nothing of the move was stored yet: the game stands before the pair.
            EXPECT_EQ(afterQuit, stored) << "a board of after the quit was stored";
            EXPECT_EQ(Data().Score().Value(), score);
        } else {
            // The pair's points were written: the slide is finished at once and stored with
            // them, so the stored game is the one the move ends in.
            EXPECT_EQ(Tiles(afterQuit), Tiles(stored) - 2) << afterQuit;
            EXPECT_EQ(Data().Score().Value(), score + 20);
        }
        // The shuffle button does nothing on the demonstration board, and nothing of that board
        // is stored as the player's game.
        const int swap = Data().Swap().Value();
        grid().UnLockGrid();
        ZF::GE()->RaiseEvent(EventDefines::DidTouchSwapMatrix);
        host->Run(2);
        EXPECT_EQ(Data().Swap().Value(), swap);
        EXPECT_EQ(Data().MatrixSavedData().Value(), afterQuit);
    }
}

// A game played, paused and closed is continued on a new host over the same data folder.
TEST_F(GridLevelPlayTest, AGameContinuesOnANewHostOverTheSameDataFolder) {
    const std::vector<std::shared_ptr<const Level>> levels{PlainLevel(4, 2), SlidingLevel(6, 4, MovingDirection::Left)};
    UseLevels(levels);
    setting->ChangeCurrentData(GameStyle::Timing, GameMode::Hard);
    levelConfig->CreateNew();
    Play();
    ASSERT_EQ(PlayOut(), 4);
    host->Step();
    ASSERT_EQ(Data().LevelIndex().Value(), 1);
    Play(); // the next level
    ASSERT_TRUE(Match());
    ASSERT_TRUE(Match());
    ZF::GE()->RaiseEvent(EventDefines::DidTouchSwapMatrix);
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidShuffleGrid) > 0; }, 10));
    host->Run(90);
    const std::string played = grid().MatrixData()->EncodedData();
    EXPECT_EQ(Data().MatrixSavedData().Value(), played);
    const int score = Data().Score().Value();
    const int swap = Data().Swap().Value();
    const int remind = Data().Remind().Value();
    ZF::GE()->RaiseEvent(EventDefines::PauseGame);
    const float paused = Data().TimePlayed().Value();
    EXPECT_GT(paused, 1.5f);

    Reopen(levels);
    EXPECT_EQ(Data().Style(), GameStyle::Timing);
    EXPECT_EQ(Data().Mode(), GameMode::Hard);
    EXPECT_EQ(Data().LevelIndex().Value(), 1);
    EXPECT_EQ(Data().Turn().Value(), 0);
    EXPECT_EQ(Data().Score().Value(), score);
    EXPECT_EQ(Data().Swap().Value(), swap);
    EXPECT_EQ(Data().Remind().Value(), remind);
    EXPECT_FLOAT_EQ(Data().TimePlayed().Value(), paused);
    Play();
    EXPECT_EQ(grid().MatrixData()->EncodedData(), played);
    host->Run(60);
    ZF::GE()->RaiseEvent(EventDefines::PauseGame);
    EXPECT_NEAR(Data().TimePlayed().Value(), paused + 1.0f, 0.05f) << "the clock goes on from the stored time";
    ZF::GE()->RaiseEvent(EventDefines::ResumeGame);
    EXPECT_TRUE(Match());
    EXPECT_EQ(Data().Score().Value(), score + 20);
}

// The markers outside the board follow every build, also one for a level of another size made
// while resizing is off (the exit from the won dialog builds the next level's board at once).
TEST_F(GridLevelPlayTest, TheRingMarkersFollowEveryBoardBuild) {
    UseLevels({PlainLevel(4, 2), PlainLevel(8, 5)});
    setting->ChangeCurrentData(GameStyle::PCClassic, GameMode::Easy);
    levelConfig->CreateNew();
    Play();
    ASSERT_EQ(PlayOut(), 4);
    host->Step();
    ASSERT_EQ(Data().LevelIndex().Value(), 1);
    const int built = Count(EventDefines::DidInitedCellObject);
    ZF::GE()->RaiseEvent(EventDefines::QuitGame);
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidInitedCellObject) > built; }, 5));
    ASSERT_EQ(grid().Cells.Width(), 8);
    const Engine::Vector2 s = grid().cellSize;
    const float p = layout->spacePadding / 1.8f;
    const Engine::Vector2 low = grid().minimumClamp->rectTransform().anchoredPosition();
    const Engine::Vector2 high = grid().maximumClamp->rectTransform().anchoredPosition();
    const Engine::Vector2 first = Cell(Coord(0, 0))->gameObject()->rectTransform().anchoredPosition();
    const Engine::Vector2 last = Cell(Coord(7, 4))->gameObject()->rectTransform().anchoredPosition();
    EXPECT_NEAR(first.x - low.x, s.x / 2 + p, 1e-3);
    EXPECT_NEAR(first.y - low.y, s.y / 2 + p, 1e-3);
    EXPECT_NEAR(high.x - last.x, s.x / 2 + p, 1e-3);
    EXPECT_NEAR(high.y - last.y, s.y / 2 + p, 1e-3);
}

// Two taps on the shuffle button with one shuffle left: the first shuffles, the second finds
// the button showing 0 and spends nothing, so the move check keeps its reserve shuffle.
TEST_F(GridLevelPlayTest, ADoubleTapOnTheLastShuffleSpendsOne) {
    UseLevels({PlainLevel(6, 4)});
    setting->ChangeCurrentData(GameStyle::PCClassic, GameMode::Normal);
    levelConfig->CreateNew();
    Data().Swap().SetValue(1);
    Play();
    host->Step();
    ZF::GE()->RaiseEvent(EventDefines::DidTouchSwapMatrix);
    ZF::GE()->RaiseEvent(EventDefines::DidTouchSwapMatrix); // the same frame: the board is locked
    host->Run(3);
    ASSERT_FALSE(grid().IsLocked());
    ZF::GE()->RaiseEvent(EventDefines::DidTouchSwapMatrix); // a few frames later, unlocked
    host->Run(3);
    EXPECT_EQ(Count(EventDefines::ShuffleGridSprite), 1);
    EXPECT_EQ(Data().Swap().Value(), 0);
}

} // namespace
