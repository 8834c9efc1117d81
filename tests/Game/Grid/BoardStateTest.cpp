// Dealing, loading, storing and shuffling the board, and the demonstration board.
#include "Game/Grid/BoardFixture.h"

#include "Engine/Base/Log.h"
#include "Game/Grid/Components/GridSprite.h"

namespace {

// Stored returns the board text held in the level data, which can differ from the matrix in
// GridData until the game saves it. Comparing the two shows whether a change has been written.
class BoardStateTest : public BoardFixture {
protected:
    std::string Stored() { return setting->LevelData()->MatrixSavedData().Value(); }
};

TEST_F(BoardStateTest, AStoredBoardIsLoadedAtOnce) {
    UseLevels({PlainLevel(4, 2)});
    StoreBoard(4, {{0, 1, 2, 3}, {3, 2, 1, 0}});
    const std::string stored = Stored();
    // The event is raised directly and no frame is stepped, so the load has to finish inside this
    // call; FrameOf would otherwise report a later frame than the current one.
    ZF::GE()->RaiseEvent(EventDefines::StartGame);
    EXPECT_EQ(FrameOf(EventDefines::DidInitedIndex), Engine::Time::frameCount());
    EXPECT_EQ(grid().MatrixData()->EncodedData(), stored);
}

TEST_F(BoardStateTest, AFreshDealUsesTheBaseSetAndTheExtension) {
    UseLevels({PlainLevel(8, 6)});
    // The deal may draw on the 8 base pictures plus the 3 of the extension, 11 in all, although 20
    // are listed. The indices therefore run from 0 to 10.
    assets->listSprites = Pictures(20);
    assets->baseNumberSprites = 8;
    setting->LevelData()->Extends().SetValue(3);
    ZF::SetIsDebug(true);
    Engine::LogCapture log;
    StartGame();
    EXPECT_TRUE(log.Contains("Index Length: 11"));
    int highest = -1;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y) highest = std::max(highest, grid().GetIndex(Coord(x, y)));
    EXPECT_LE(highest, 10);
    EXPECT_TRUE(grid().FindPathInMatrix().has_value());
}

// A stored board that cannot be used is replaced by a fresh deal; the rest of the game stays.
class UnusableBoardTest : public BoardStateTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnusableBoardTest, DealsAFreshBoardAndKeepsTheGame) {
    // Level index 1 selects the 6 x 4 level. With its ring that makes a matrix of 8 x 6, so a
    // stored text needs 48 values; a 4 x 2 board with its ring has only 24.
    UseLevels({PlainLevel(4, 2), PlainLevel(6, 4)}, 1);
    auto& data = *setting->LevelData();
    data.MatrixSavedData().SetValue(GetParam());
    data.Score().SetValue(140);
    data.Swap().SetValue(3);
    data.Remind().SetValue(2);
    data.Turn().SetValue(1);
    data.TimePlayed().SetValue(33.5f);
    Engine::LogCapture log;
    StartGame();
    int lines = 0;
    for (const auto& line : log.lines())
        lines += line.text.find("GridIndex: the stored board cannot be used") != std::string::npos;
    EXPECT_EQ(lines, 1);
    const auto& dealt = grid().MatrixData()->Data();
    ASSERT_EQ(dealt.Width(), 8);
    ASSERT_EQ(dealt.Height(), 6);
    EXPECT_TRUE(grid().FindPathInMatrix().has_value());
    // GetIndex takes board coordinates, which start at 0 inside the ring, so all 24 cells of a
    // fresh deal must hold a picture. The ring check below reads the matrix itself, where board
    // cell 0,0 is at 1,1.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_GE(grid().GetIndex(Coord(x, y)), 0);
    // Nothing of the refused text is left on the ring, where routes run round the board.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y)
            if (x == 0 || y == 0 || x == 7 || y == 5) {
                EXPECT_EQ(dealt(x, y), -1) << "ring cell " << x << "," << y;
            }
    EXPECT_EQ(data.Score().Value(), 140);
    EXPECT_EQ(data.Swap().Value(), 3);
    EXPECT_EQ(data.Remind().Value(), 2);
    EXPECT_EQ(data.Turn().Value(), 1);
    EXPECT_EQ(data.LevelIndex().Value(), 1);
    EXPECT_FLOAT_EQ(data.TimePlayed().Value(), 33.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, UnusableBoardTest,
    ::testing::Values(
        // A board of the 4 x 2 level stored for the 6 x 4 one.
        "-1,-1,-1,-1,-1,-1,-1,0,1,2,3,-1,-1,3,2,1,0,-1,-1,-1,-1,-1,-1,-1",
        // Not numbers.
        "-1,-1,x,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,"
        "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1",
        // The right size with a tile on the border ring.
        "5,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,"
        "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1",
        // Two tiles of a picture beyond the picture list: hidden, untouchable, never cleared.
        "-1,-1,-1,-1,-1,-1,-1,-1,-1,0,0,1,1,2,2,-1,-1,3,3,4,4,5,5,-1,"
        "-1,6,6,7,7,8,8,-1,-1,9,9,10,10,99,99,-1,-1,-1,-1,-1,-1,-1,-1,-1",
        // A picture on one tile only, twice: two tiles that never pair.
        "-1,-1,-1,-1,-1,-1,-1,-1,-1,0,0,1,1,2,2,-1,-1,3,3,4,4,5,5,-1,"
        "-1,6,6,7,7,8,8,-1,-1,9,9,10,10,11,12,-1,-1,-1,-1,-1,-1,-1,-1,-1"));

TEST_F(BoardStateTest, TheBoardIsStoredAfterEveryMoveAndComesBackAfterAKill) {
    UseLevels({SlidingLevel(6, 4, MovingDirection::Bottom)});
    setting->LevelData()->Swap().SetValue(5);
    StartGame();
    host->Step();
    for (int move = 0; move < 3; ++move) {
        const auto pair = grid().FindPathInMatrix();
        ASSERT_TRUE(pair.has_value());
        const int moved = Count(EventDefines::DidMovedCells);
        Touch((*pair)[0]);
        Touch((*pair)[1]);
        ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidMovedCells) > moved; }, 60));
        // Stored in the frame the slide ended, before the check.
        EXPECT_EQ(Stored(), grid().MatrixData()->EncodedData());
        host->RunUntil([&] { return !grid().IsLocked(); }, 10);
    }
    // Three matches have taken 6 of the 24 tiles, so the text to compare after the restart has
    // holes as well as pictures.
    const std::string kept = grid().MatrixData()->EncodedData();

    // Killed between two moves: everything goes, the store is opened again from its file.
    window.reset();
    host.reset();
    Engine::KeyValueStore::SetDefault(nullptr);
    ZF::Reset();
    // GridData is a single instance that outlives the host. Left filled, its matrix could satisfy
    // the comparison at the end without anything being read from the store.
    GridData::Instance().Clear();
    raised.clear();
    UseDataFolder(folder.Path());
    OpenWindow(1280, 720);
    settings = Engine::SceneObject::Create("Settings");
    setting = settings->AddComponent<GameSetting>();
    // The level has to be the same 6 x 4 one, since a stored board whose size does not fit the
    // level is replaced by a fresh deal.
    levelConfig = settings->AddComponent<LevelConfig>(
        std::vector<std::shared_ptr<const Level>>{SlidingLevel(6, 4, MovingDirection::Bottom)});
    assets = settings->AddComponent<SpriteAssets>();
    // The list has to cover every stored picture index; a board naming a picture beyond it would
    // be refused.
    assets->listSprites = Pictures(40);
    assets->cellThemes = {CellThemeStyle::BuiltIn().Draw()};
    canvasObject = Engine::SceneObject::Create("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    board = GridBoard::Build(canvasObject);
    for (const char* name : Watched()) {
        const std::string eventName = name;
        ZF::GE()->AttachEvent(name, 1000, EventHandler([this, eventName](const EventArgPtr&) {
                                  raised.push_back({eventName, Engine::Time::frameCount()});
                              }));
    }
    StartGame();
    EXPECT_EQ(grid().MatrixData()->EncodedData(), kept);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(Cell(Coord(x, y))->IsHidden, grid().GetIndex(Coord(x, y)) < 0) << x << "," << y;
}

TEST_F(BoardStateTest, AShuffleLocksTheBoardUntilThePicturesAreShown) {
    UseLevels({PlainLevel(6, 4)});
    setting->LevelData()->Swap().SetValue(2);
    StartGame();
    host->Step();
    const std::string before = grid().MatrixData()->EncodedData();
    // Raising the event does the first half of the shuffle before it returns: the lock is set, one
    // swap is paid and the matrix is already rearranged. The next frame announces it, and by the
    // end of that frame the board is stored and unlocked.
    ZF::GE()->RaiseEvent(EventDefines::DidTouchSwapMatrix);
    const int touch = Engine::Time::frameCount();
    EXPECT_TRUE(grid().IsLocked());
    EXPECT_EQ(setting->LevelData()->Swap().Value(), 1);
    EXPECT_NE(grid().MatrixData()->EncodedData(), before);
    host->Step();
    EXPECT_EQ(FrameOf(EventDefines::DidShuffleGrid), touch + 1);
    EXPECT_FALSE(grid().IsLocked());
    EXPECT_EQ(Stored(), grid().MatrixData()->EncodedData());
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_FALSE(Cell(Coord(x, y))->IsLocked());
}

TEST_F(BoardStateTest, TheShuffleButtonWaitsWhileAMatchRuns) {
    UseLevels({PlainLevel(4, 4)});
    // Rows are given top first, so the pair touched is the 8s at the left of the two bottom rows,
    // while the 3s hold the two corners on the right, away from the match.
    StoreBoard(4, {{0, 1, 2, 3}, {0, 1, 2, 4}, {8, 5, 5, 4}, {8, 6, 6, 3}});
    setting->LevelData()->Swap().SetValue(2);
    StartGame();
    host->Step();
    Touch(Coord(0, 0));
    Touch(Coord(0, 1));
    // The second tile has been touched but the pair is not yet gone. The request is dropped and
    // not queued: no swap is paid, and ShuffleGridSprite is still uncounted when the match ends.
    ZF::GE()->RaiseEvent(EventDefines::DidTouchSwapMatrix);
    EXPECT_EQ(setting->LevelData()->Swap().Value(), 2);
    host->RunUntil([&] { return Count(EventDefines::DidSwapGrid) > 0; }, 60);
    // The pair went and nothing else: the 3s are still both there.
    EXPECT_EQ(grid().GetIndex(Coord(3, 0)), 3);
    EXPECT_EQ(grid().GetIndex(Coord(3, 3)), 3);
    EXPECT_EQ(Count(EventDefines::ShuffleGridSprite), 0);
}

TEST_F(BoardStateTest, ARewardedShuffleCostsNothing) {
    UseLevels({PlainLevel(6, 4)});
    // A count of -1 would show a deduction as -2, so the unchanged value proves that the rewarded
    // path skips the payment the button makes.
    setting->LevelData()->Swap().SetValue(-1);
    StartGame();
    ZF::GE()->RaiseEvent(EventDefines::OnRewardedOutOfSwap);
    host->Step();
    EXPECT_EQ(Count(EventDefines::DidShuffleGrid), 1);
    EXPECT_EQ(setting->LevelData()->Swap().Value(), -1);
}

TEST_F(BoardStateTest, TheDemonstrationBoardFliesInAndIsNeverTouchable) {
    UseLevels({PlainLevel(6, 4)});
    ZF::GE()->RaiseEvent(EventDefines::StartRandomGame);
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidInitedCellObject) > 0; }, 10));
    const int built = Engine::Time::frameCount();
    auto shown = [&] {
        int n = 0;
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 4; ++y) n += Cell(Coord(x, y))->IsHidden ? 0 : 1;
        return n;
    };
    host->Run(2);
    EXPECT_EQ(shown(), 1);
    // Touching the flown-in tiles does nothing.
    host->Run(60);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y)
            if (!Cell(Coord(x, y))->IsHidden) Touch(Coord(x, y));
    EXPECT_EQ(Count(EventDefines::OnCellClicked), 0);
    // 24 tiles at 0.25 s each, one after the other.
    ASSERT_TRUE(host->RunUntil([&] { return shown() == 24; }, 24 * 16));
    // The first tile shows at once and each further one 0.25 s later, so the 24th appears after 23
    // intervals, at 5.75 s and not at 6.
    const double flyIn = (Engine::Time::frameCount() - built) / 60.0;
    EXPECT_NEAR(flyIn, 24 * 0.25 - 0.25, 0.3);
    // Twenty frames outlast the 15 of the last flight, so the top right tile is read at rest.
    host->Run(20);
    const Engine::Vector2 placed = Cell(Coord(5, 3))->gameObject()->rectTransform().anchoredPosition();
    EXPECT_GT(placed.x, 0);
    EXPECT_GT(placed.y, 0);
    // A second after the last one lands they all vanish in one frame.
    ASSERT_TRUE(host->RunUntil([&] { return shown() == 0; }, 90));
    // The last flight ends at 6 s and the pause adds 1 s, so the tiles go at about 7 s.
    EXPECT_NEAR((Engine::Time::frameCount() - built) / 60.0, 6.0 + 1.0, 0.2);
    // The demonstration has not raised DidShowSprite, which is why the wait below can take that
    // event as the sign of the real board.
    EXPECT_EQ(Count(EventDefines::DidShowSprite), 0);
    EXPECT_TRUE(board->GetComponent<GridSprite>()->IsRandomGame());
    // A real game stops it and shows the board at once.
    ZF::GE()->RaiseEvent(EventDefines::StartGame);
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidShowSprite) > 0; }, 10));
    EXPECT_EQ(shown(), 24);
}

} // namespace
