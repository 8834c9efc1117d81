// One tile's looks and touches, and what a match leaves behind.
#include "Game/Grid/BoardFixture.h"

#include "Game/Grid/Entities/RemoveEffect.h"

namespace {

// Boards are dealt from stored values and driven frame by frame through the host. The counters
// walk the scene itself and ask no pool, so a test can tell a reused object from a new one.
class TilesTest : public BoardFixture {
protected:
    // The list runs from the top row down, so its last row is y = 0: Coord(0, 0) and Coord(0, 1)
    // both hold picture 8. The levels and the board have to be in place before StartGame, which
    // deals from them.
    void SmallBoard() {
        UseLevels({PlainLevel(4, 4)});
        StoreBoard(4, {{0, 1, 2, 3}, {4, 5, 0, 6}, {8, 2, 4, 1}, {8, 5, 6, 3}});
        StartGame();
        host->Step();
    }

    // Counts o itself as 1 and then everything below it, without looking at the active flag.
    static int CountObjects(Engine::SceneObject* o) {
        int n = 1;
        for (int i = 0; i < o->childCount(); ++i) n += CountObjects(o->GetChild(i));
        return n;
    }
    static int SceneObjects() {
        int n = 0;
        for (Engine::SceneObject* root : Engine::GetRootObjects()) n += CountObjects(root);
        return n;
    }
    // Looks at root objects only and skips inactive ones, so an effect resting in its pool is not
    // counted.
    int ActiveRoots(const char* name) {
        int n = 0;
        for (Engine::SceneObject* root : Engine::GetRootObjects()) n += root->name() == name && root->activeSelf();
        return n;
    }
};

TEST_F(TilesTest, HiddenOrLockedTilesRaiseNothing) {
    SmallBoard();
    Cell(Coord(2, 2))->Hide(false, 0);
    Touch(Coord(2, 2));
    Cell(Coord(1, 1))->SetIsLocked(true);
    Touch(Coord(1, 1));
    EXPECT_EQ(Count(EventDefines::OnCellClicked), 0);
    // A plain tile is touched last to show that touches do arrive, so the zero above comes from
    // hiding and locking.
    Touch(Coord(3, 3));
    EXPECT_EQ(Count(EventDefines::OnCellClicked), 1);
}

TEST_F(TilesTest, AHiddenTileShrinksAwayThenComesBackFullSize) {
    SmallBoard();
    CellObject* cell = Cell(Coord(0, 0));
    cell->Hide(true, 0.19f);
    host->Run(6);
    // IsHidden turns true only when the shrinking has ended, not when Hide is called.
    EXPECT_FALSE(cell->IsHidden);
    const float mid = cell->gameObject()->rectTransform().localScale().x;
    EXPECT_LT(mid, 0.8f);
    EXPECT_GT(mid, 0.1f);
    host->Run(8);
    EXPECT_TRUE(cell->IsHidden);
    EXPECT_FALSE(cell->bg->enabled());
    EXPECT_FALSE(cell->icon->enabled());
    // The scale is already back at one while both pictures are off, so Show has only to switch
    // them on.
    EXPECT_EQ(cell->gameObject()->rectTransform().localScale(), Engine::Vector2::one());
    cell->Show();
    EXPECT_TRUE(cell->bg->enabled());
    EXPECT_FALSE(cell->IsHidden);
}

TEST_F(TilesTest, SelectionShowsTheThemesSelectedLookAndAHintPulses) {
    SmallBoard();
    CellObject* cell = Cell(Coord(0, 0));
    const CellTheme& theme = cell->Theme();
    cell->MarkSelected(true);
    EXPECT_EQ(cell->bg->sprite(), theme.buttonSpriteState.disabledSprite);
    // Selecting also locks the tile, and a locked tile raises no click when touched again.
    EXPECT_TRUE(cell->IsLocked());
    cell->MarkSelected(false);
    EXPECT_EQ(cell->bg->sprite(), theme.bg);
    EXPECT_FALSE(cell->IsLocked());
    // The hint's pulse grows the tile a little and stops back at full size.
    cell->MakeRemind(true);
    EXPECT_TRUE(cell->IsReminding());
    // Starting at 1 means a tile that never grows fails the lower bound below.
    float largest = 1;
    for (int i = 0; i < 40; ++i) {
        host->Step();
        largest = std::max(largest, cell->gameObject()->rectTransform().localScale().x);
    }
    EXPECT_GT(largest, 1.04f);
    EXPECT_LE(largest, 1.081f);
    cell->MakeRemind(false);
    EXPECT_FALSE(cell->IsReminding());
    EXPECT_EQ(cell->gameObject()->rectTransform().localScale(), Engine::Vector2::one());
}

TEST_F(TilesTest, AMatchWithWarmPoolsMakesNoSceneObject) {
    UseLevels({PlainLevel(8, 6)});
    StartGame();
    host->Step();
    // A failed ASSERT leaves only this lambda, not the test, so the loops below go on to their
    // next match.
    auto match = [&] {
        const auto pair = grid().FindPathInMatrix();
        ASSERT_TRUE(pair.has_value());
        // Taken before the touches, so the wait ends on the event of this match and not on an
        // earlier one.
        const int swaps = Count(EventDefines::DidSwapGrid);
        Touch((*pair)[0]);
        Touch((*pair)[1]);
        ASSERT_TRUE(
            host->RunUntil([&] { return Count(EventDefines::DidSwapGrid) > swaps && !grid().IsLocked(); }, 120));
    };
    // The first matches may fill the pools, so counting starts after them. All eleven matches take
    // 22 of the 48 tiles, which leaves the board uncleaned.
    for (int warm = 0; warm < 3; ++warm) match();
    const int before = SceneObjects();
    for (int i = 0; i < 8; ++i) match();
    EXPECT_EQ(SceneObjects(), before);
    // The effects go back to their pool by themselves once they have played.
    host->Run(30);
    EXPECT_EQ(ActiveRoots("RemoveEffect"), 0);
}

TEST_F(TilesTest, TheLastPairTakesItsRouteNodesAlong) {
    UseLevels({PlainLevel(2, 2)});
    // The top row is empty and the only pair lies side by side at y = 0, so one match ends the
    // board.
    StoreBoard(2, {{-1, -1}, {4, 4}});
    StartGame();
    host->Step();
    Touch(Coord(0, 0));
    Touch(Coord(1, 0));
    EXPECT_EQ(Count(EventDefines::OnCellClicked), 2);
    EXPECT_EQ(Count(EventDefines::DidSelected2Cell), 1);
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidFoundLine) > 0; }, 5));
    // A straight route has one line and a node at each end.
    EXPECT_EQ(ActiveRoots("RouteNode"), 2);
    EXPECT_EQ(ActiveRoots("RouteLine"), 1);
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidCleanGrid) > 0; }, 30));
    // The last pair raises DidCleanGrid and no DidRemovedCells, so the route has to be cleared on
    // this path too.
    EXPECT_EQ(Count(EventDefines::DidRemovedCells), 0);
    EXPECT_EQ(ActiveRoots("RouteNode"), 0);
    EXPECT_EQ(ActiveRoots("RouteLine"), 0);
    EXPECT_TRUE(grid().IsCleanGrid());
}

TEST_F(TilesTest, ATilePickedBeforeAQuitDoesNotPairOnTheNextBoard) {
    SmallBoard();
    Touch(Coord(0, 0));
    EXPECT_TRUE(Cell(Coord(0, 0))->IsLocked());
    ZF::GE()->RaiseEvent(EventDefines::QuitGame);
    host->Run(3);
    // The same board again puts picture 8 back at (0, 0), where a selection left over from the
    // first game would find its match.
    StoreBoard(4, {{0, 1, 2, 3}, {4, 5, 0, 6}, {8, 2, 4, 1}, {8, 5, 6, 3}});
    // Drops the events of the first game so that the counts below belong to the second.
    raised.clear();
    StartGame();
    host->Step();
    // The same picture as the tile picked before the quit: a fresh selection of one.
    Touch(Coord(0, 0));
    EXPECT_EQ(Count(EventDefines::DidSelected2Cell), 0);
    EXPECT_TRUE(Cell(Coord(0, 0))->IsLocked());
    Touch(Coord(0, 1));
    EXPECT_EQ(Count(EventDefines::DidSelected2Cell), 1);
    // A leftover pick would give the same coordinate twice; a real pair has two different ones.
    EXPECT_NE(grid().SelectedCoords[0], grid().SelectedCoords[1]);
}

} // namespace
