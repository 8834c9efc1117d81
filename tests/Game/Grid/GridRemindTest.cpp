#include "Game/Grid/Components/GridRemind.h"

#include "Game/Grid/Entities/CellObject.h"
#include "GridFlowTestSupport.h"

using namespace GridFlowTests;

namespace {

class GridRemindTest : public GridFlowTest {
protected:
    void SetUp() override {
        GridFlowTest::SetUp();
        UseLevels({TimedLevel(600, 480, 4, 4)});
        remind = Board<GridRemind>()->GetComponent<GridRemind>();
        BuildCells(4, 4);
        // One pair that connects (the 0s, side by side at the bottom left); the 7s are walled in.
        Fill({0, 0, 2, 3, 4, 7, 5, 6, 8, 9, 7, 10, 11, 12, 13, 14});
        Frames(1);
    }
    // Tiles as the board builds them: a button with a looping hint animation.
    void BuildCells(int columns, int rows) {
        GridData& grid = GridData::Instance();
        grid.Cells = ZGame::Velk::Core::Array2D<Engine::Ref<CellObject>>(columns, rows);
        Engine::SceneObject* container = Engine::SceneObject::Create("Cells");
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                Engine::SceneObject* o = Engine::SceneObject::Create("Cell", container);
                o->AddComponent<Engine::Button>();
                o->AddComponent<Engine::TweenAnimation>();
                CellObject* cell = o->AddComponent<CellObject>();
                cell->Coordinate = Coord(x, y);
                grid.Cells(x, y) = cell;
            }
    }
    // Row by row from y = 0.
    static void Fill(const std::vector<int>& values) {
        GridData& grid = GridData::Instance();
        grid.MatrixData()->Init(4, 4);
        for (int i = 0; i < 16; ++i)
            grid.MatrixData()->Data()(i % 4 + 1, i / 4 + 1) = values[static_cast<std::size_t>(i)];
    }
    void NewGame(GameMode mode, int hints) {
        setting->ChangeCurrentData(GameStyle::PCClassic, mode);
        levelConfig->CreateNew();
        Data().Remind().SetValue(hints);
        Raise(EventDefines::StartGame);
    }
    static CellObject* Cell(int x, int y) { return GridData::Instance().Cells(x, y).get(); }
    int MarkedCount() const {
        int n = 0;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) n += Cell(x, y)->IsReminding() ? 1 : 0;
        return n;
    }

    GridRemind* remind = nullptr;
};

TEST_F(GridRemindTest, ARequestSpendsAHintAndMarksAConnectablePair) {
    NewGame(GameMode::Normal, 1);
    Raise(EventDefines::SearchPath);
    EXPECT_EQ(Data().Remind().Value(), 0);
    ASSERT_TRUE(remind->RemindCoords().has_value());
    EXPECT_TRUE(Cell(0, 0)->IsReminding());
    EXPECT_TRUE(Cell(1, 0)->IsReminding());
    EXPECT_EQ(MarkedCount(), 2);

    Data().Remind().SetValue(3);
    Raise(EventDefines::SearchPath); // while a hint is on display: nothing
    EXPECT_EQ(Data().Remind().Value(), 3);
    EXPECT_EQ(MarkedCount(), 2);

    Raise(EventDefines::DidShowSprite); // the next move clears it
    EXPECT_EQ(MarkedCount(), 0);
    EXPECT_FALSE(remind->IsSticking());
    Data().Remind().SetValue(0);
    Raise(EventDefines::SearchPath);
    EXPECT_EQ(MarkedCount(), 0) << "no hint left";
}

TEST_F(GridRemindTest, ARequestOnABoardWithoutAPairSpendsTheHintAndMarksNothing) {
    Fill({0, 1, 2, 3, 4, 7, 5, 6, 8, 9, 7, 10, 11, 12, 13, 14});
    NewGame(GameMode::Hard, 2);
    Raise(EventDefines::SearchPath);
    EXPECT_EQ(Data().Remind().Value(), 1);
    EXPECT_EQ(MarkedCount(), 0);
    EXPECT_FALSE(remind->IsSticking());
}

// A hint asked for while a match or a shuffle is under way, while paused, or with no game in
// play would mark tiles that are about to change, or spend a hint on a board not played.
TEST_F(GridRemindTest, RequestsOnlyCountOnABoardInPlay) {
    GridData& grid = GridData::Instance();
    NewGame(GameMode::Normal, 3);
    grid.LockGrid();
    Raise(EventDefines::SearchPath);
    grid.UnLockGrid();
    grid.Pause();
    Raise(EventDefines::SearchPath);
    grid.Resume();
    EXPECT_EQ(Data().Remind().Value(), 3);
    EXPECT_EQ(MarkedCount(), 0);
    Raise(EventDefines::QuitGame);
    Raise(EventDefines::SearchPath);
    EXPECT_EQ(Data().Remind().Value(), 3);
    EXPECT_EQ(MarkedCount(), 0);
}

TEST_F(GridRemindTest, EasyMarksAPairByItselfAfterTheWaitAndSpendsNothing) {
    NewGame(GameMode::Easy, 5);
    // 20 s of 1/60 s frames: the wait reaches 20 s at frame 1200 (within a float step), and
    // the hint shows in the frame after.
    Frames(1199);
    EXPECT_EQ(MarkedCount(), 0);
    Frames(3);
    EXPECT_EQ(MarkedCount(), 2);
    EXPECT_EQ(Data().Remind().Value(), 5);

    // A move clears it and the wait starts over.
    Raise(EventDefines::DidShowSprite);
    Frames(600);
    EXPECT_EQ(MarkedCount(), 0);
    Raise(EventDefines::PauseGame);
    Frames(1200);
    EXPECT_EQ(MarkedCount(), 0) << "the wait stands while paused";
    Raise(EventDefines::ResumeGame);
    Frames(603);
    EXPECT_EQ(MarkedCount(), 2);
}

TEST_F(GridRemindTest, OtherModesAndTheDemonstrationBoardNeverHintByThemselves) {
    Frames(1300); // before any game: the welcome board
    EXPECT_EQ(MarkedCount(), 0);
    for (GameMode mode : {GameMode::Normal, GameMode::Hard, GameMode::Hardcore}) {
        NewGame(mode, 5);
        Frames(1300);
        EXPECT_EQ(MarkedCount(), 0) << ToString(mode);
    }
}

// Automatic hints stop with every end of play, and a hint left on screen goes.
TEST_F(GridRemindTest, HintsStopAtEveryEndOfPlayAndComeBackWhenArmed) {
    for (const char* end :
         {EventDefines::PreGameOverTimeOut, EventDefines::PreGameOverOutOfSwap, EventDefines::GameOverTimeOut,
          EventDefines::GameOverOutOfSwap, EventDefines::GameOverVictory, EventDefines::QuitGame}) {
        SCOPED_TRACE(end);
        NewGame(GameMode::Easy, 5);
        Frames(1210);
        ASSERT_EQ(MarkedCount(), 2);
        Raise(end);
        EXPECT_EQ(MarkedCount(), 0);
        Frames(1300);
        EXPECT_EQ(MarkedCount(), 0) << "no hints on a lost or demonstration board";
    }
    for (const char* arm :
         {EventDefines::OnRewardedTimeOut, EventDefines::OnRewardedOutOfSwap, EventDefines::StartGame}) {
        SCOPED_TRACE(arm);
        Raise(EventDefines::PreGameOverTimeOut);
        Raise(arm);
        Frames(1210);
        EXPECT_EQ(MarkedCount(), 2);
        Raise(EventDefines::DidShowSprite);
    }
}

TEST_F(GridRemindTest, ArmingClearsTheHighlightOfAnEarlierHint) {
    NewGame(GameMode::Normal, 5);
    Raise(EventDefines::SearchPath);
    ASSERT_EQ(MarkedCount(), 2);
    Raise(EventDefines::StartGame); // e.g. next level straight from the board
    EXPECT_EQ(MarkedCount(), 0);
    EXPECT_FALSE(remind->RemindCoords().has_value());
    Raise(EventDefines::SearchPath);
    EXPECT_EQ(MarkedCount(), 2);
    EXPECT_EQ(Data().Remind().Value(), 3);
}

TEST_F(GridRemindTest, AShuffleClearsTheHintAndAClearedBoardStopsTheWait) {
    NewGame(GameMode::Easy, 5);
    Frames(1210);
    ASSERT_EQ(MarkedCount(), 2);
    Raise(EventDefines::ShuffleGridSprite);
    EXPECT_EQ(MarkedCount(), 0);
    Raise(EventDefines::DidCleanGrid);
    Frames(1300);
    EXPECT_EQ(MarkedCount(), 0);
}

} // namespace
