// Whole boards played through the input path, and the frame timings of one match.
#include "Game/Grid/BoardFixture.h"

#include "Game/Grid/Components/GridMoving.h"

namespace {

class BoardPlayTest : public BoardFixture {
protected:
    // Plays pairs the path finder says connect, touching them, until the board is clean, the
    // game is over, or maxMatches were played. Returns the matches played.
    int PlayOut(int maxMatches) {
        int matches = 0;
        while (matches < maxMatches && Count(EventDefines::DidCleanGrid) == 0 &&
               Count(EventDefines::PreGameOverOutOfSwap) == 0) {
            const int before = Count(EventDefines::DidSwapGrid) + Count(EventDefines::DidCleanGrid) +
                               Count(EventDefines::PreGameOverOutOfSwap);
            const auto pair = grid().FindPathInMatrix();
            EXPECT_TRUE(pair.has_value()) << "an unlocked board always has a move";
            if (!pair) return matches;
            EXPECT_FALSE(grid().IsLocked());
            Touch((*pair)[0]);
            Touch((*pair)[1]);
            ++matches;
            const bool settled = host->RunUntil(
                [&] {
                    return Count(EventDefines::DidSwapGrid) + Count(EventDefines::DidCleanGrid) +
                                   Count(EventDefines::PreGameOverOutOfSwap) >
                               before &&
                           (!grid().IsLocked() || Count(EventDefines::DidCleanGrid) > 0 ||
                            Count(EventDefines::PreGameOverOutOfSwap) > 0);
                },
                600);
            EXPECT_TRUE(settled) << "the match " << matches << " never came to an end";
            if (!settled) return matches;
            host->Step();
        }
        return matches;
    }
};

TEST_F(BoardPlayTest, WholeSlidingBoardIsClearedByTouches) {
    UseLevels({SlidingLevel(8, 5, MovingDirection::Bottom)});
    setting->LevelData()->Swap().SetValue(50);
    StartGame();
    const int matches = PlayOut(40);
    EXPECT_EQ(matches, 20);
    EXPECT_EQ(Count(EventDefines::DidCleanGrid), 1);
    EXPECT_TRUE(grid().IsCleanGrid());
    EXPECT_EQ(Count(EventDefines::DidSelected2Cell), matches);
    EXPECT_EQ(Count(EventDefines::DidNotFoundLine), 0);
    // Every match but the last ended in a slide and a check.
    EXPECT_EQ(Count(EventDefines::DidMovedCells), matches - 1);
}

TEST_F(BoardPlayTest, BoardOutOfMovesSpendsTheShufflesThenReportsTheEnd) {
    // The two 1s of the top row are the only pair that connects (over the top); once they are
    // gone no pair does.
    const std::vector<std::vector<int>> stuckAfterOneMove = {{1, 5, 3, 1}, {4, 2, 7, 0}, {6, 0, 3, 6}, {2, 4, 5, 7}};
    UseLevels({PlainLevel(4, 4)});
    StoreBoard(4, stuckAfterOneMove);
    setting->LevelData()->Swap().SetValue(0);
    StartGame();
    host->Step();
    const auto only = grid().FindPathInMatrix();
    ASSERT_TRUE(only.has_value());
    EXPECT_EQ((*only)[0], Coord(0, 3));
    EXPECT_EQ((*only)[1], Coord(3, 3));

    // The last shuffle is spent: the counter shown as 0 still pays for one.
    EXPECT_EQ(PlayOut(1), 1);
    EXPECT_EQ(Count(EventDefines::ShuffleGridSprite), 1);
    EXPECT_EQ(Count(EventDefines::DidShuffleGrid), 1);
    EXPECT_EQ(Count(EventDefines::DidSwapGrid), 1);
    EXPECT_EQ(Count(EventDefines::PreGameOverOutOfSwap), 0);
    EXPECT_EQ(setting->LevelData()->Swap().Value(), -1);
    EXPECT_TRUE(grid().FindPathInMatrix().has_value());
    EXPECT_FALSE(grid().IsLocked());

    // The same position again with no shuffle left: the end is reported and the board stays locked.
    // (With no rewarded ad the loss follows and rolls back to the level's start, taken here.)
    StoreBoard(4, stuckAfterOneMove);
    setting->BackupLevelData();
    raised.clear();
    StartGame();
    host->Step();
    EXPECT_EQ(PlayOut(1), 1);
    EXPECT_EQ(Count(EventDefines::PreGameOverOutOfSwap), 1);
    EXPECT_EQ(Count(EventDefines::ShuffleGridSprite), 0);
    EXPECT_EQ(Count(EventDefines::DidSwapGrid), 0);
    EXPECT_EQ(setting->LevelData()->Swap().Value(), -1);
    host->Run(30);
    EXPECT_TRUE(grid().IsLocked());
    EXPECT_EQ(Count(EventDefines::PreGameOverOutOfSwap), 1);
}

TEST_F(BoardPlayTest, OneMatchFollowsTheFrameTable) {
    // Two neighbours with the same picture, and another pair for the check after the match.
    UseLevels({PlainLevel(4, 4)});
    StoreBoard(4, {{0, 1, 2, 3}, {4, 5, 0, 6}, {8, 2, 4, 1}, {8, 5, 6, 3}});
    StartGame();
    host->Step();
    Touch(Coord(0, 0));
    EXPECT_FALSE(grid().IsLocked());
    Engine::Input::InjectClick(ScreenPosition(Coord(0, 1)));
    host->Step();
    const int touch = Engine::Time::frameCount();
    EXPECT_EQ(FrameOf(EventDefines::DidSelected2Cell), touch);
    EXPECT_TRUE(grid().IsLocked());
    EXPECT_TRUE(Cell(Coord(0, 0))->IsLocked());
    host->Run(6);
    EXPECT_EQ(FrameOf(EventDefines::DidFoundLine), touch + 2);
    EXPECT_EQ(grid().GetIndex(Coord(0, 0)), -1);
    EXPECT_TRUE(grid().SelectedCoords.empty());
    host->RunUntil([&] { return Count(EventDefines::DidSwapGrid) > 0; }, 60);
    const double frame = 1.0 / 60.0;
    // Vanishing starts 4 frames after the touch; "DidRemovedCells" follows the delay after that.
    const int removed = FrameOf(EventDefines::DidRemovedCells);
    EXPECT_NEAR((removed - (touch + 4)) * frame, 0.19, frame + 1e-9);
    EXPECT_TRUE(Cell(Coord(0, 0))->IsHidden);
    EXPECT_TRUE(Cell(Coord(0, 1))->IsHidden);
    EXPECT_EQ(FrameOf(EventDefines::DidMovedCells), removed + 1);
    EXPECT_EQ(FrameOf(EventDefines::DidSwapGrid), removed + 3);
}

TEST_F(BoardPlayTest, PairWithoutRouteUnlocksOneFrameLater) {
    UseLevels({PlainLevel(4, 4)});
    // The two 7s sit diagonally in the middle, walled in; the 0s on top keep the board playable,
    // so the check of a shown stored board leaves it as it is.
    StoreBoard(4, {{0, 0, 2, 3}, {4, 7, 3, 2}, {8, 9, 7, 10}, {9, 4, 10, 8}});
    StartGame();
    host->Step();
    Touch(Coord(1, 2));
    Engine::Input::InjectClick(ScreenPosition(Coord(2, 1)));
    host->Step();
    const int touch = Engine::Time::frameCount();
    EXPECT_TRUE(grid().IsLocked());
    host->Step();
    EXPECT_EQ(FrameOf(EventDefines::DidNotFoundLine), touch + 1);
    EXPECT_FALSE(grid().IsLocked());
    EXPECT_FALSE(Cell(Coord(1, 2))->IsLocked());
    EXPECT_FALSE(Cell(Coord(2, 1))->IsLocked());
    EXPECT_EQ(grid().GetIndex(Coord(1, 2)), 7);
    host->Run(30);
    EXPECT_EQ(Count(EventDefines::DidFoundLine), 0);
}

TEST_F(BoardPlayTest, TouchesBetweenTheSecondTouchAndTheCheckAreIgnored) {
    UseLevels({PlainLevel(4, 4)});
    StoreBoard(4, {{0, 1, 2, 3}, {4, 5, 0, 6}, {8, 2, 4, 1}, {8, 5, 6, 3}});
    StartGame();
    host->Step();
    Touch(Coord(0, 0));
    Touch(Coord(0, 1));
    int touchesIgnored = 0;
    // Keep touching the 3s while the match runs: nothing may be selected until "DidSwapGrid".
    while (Count(EventDefines::DidSwapGrid) == 0 && touchesIgnored < 60) {
        EXPECT_TRUE(grid().IsLocked());
        Touch(Coord(3, 0));
        ++touchesIgnored;
        Touch(Coord(3, 3));
    }
    EXPECT_EQ(Count(EventDefines::DidSelected2Cell), 1);
    EXPECT_FALSE(grid().IsLocked());
    Touch(Coord(3, 0));
    Touch(Coord(3, 3));
    EXPECT_EQ(Count(EventDefines::DidSelected2Cell), 2);
}

TEST_F(BoardPlayTest, ADifferentPictureRestartsTheSelection) {
    UseLevels({PlainLevel(4, 4)});
    StoreBoard(4, {{0, 1, 2, 3}, {4, 5, 0, 6}, {8, 2, 4, 1}, {8, 5, 6, 3}});
    StartGame();
    host->Step();
    Touch(Coord(0, 0));
    EXPECT_TRUE(Cell(Coord(0, 0))->IsLocked());
    Touch(Coord(1, 0));
    EXPECT_FALSE(Cell(Coord(0, 0))->IsLocked());
    EXPECT_TRUE(Cell(Coord(1, 0))->IsLocked());
    EXPECT_EQ(Count(EventDefines::DidSelected2Cell), 0);
    // The selected tile takes no second touch.
    Touch(Coord(1, 0));
    EXPECT_EQ(Count(EventDefines::OnCellClicked), 2);
}

} // namespace
