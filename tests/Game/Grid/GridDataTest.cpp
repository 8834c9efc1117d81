/*
 * Checks the shared GridData object directly, without stepping any frames: which pair it finds,
 * which sprite a cell gets, and how a board is saved, read back and cleared. Tests write pictures
 * into the matrix, whose coordinates count the empty ring round the board, and then ask through
 * board coordinates that start at 0 inside it. The object is one instance for the whole program,
 * so SetUp clears it before each test.
 */
#include "Game/Grid/Common/GridData.h"

#include "Game/Configs/SpriteAssets.h"
#include "Game/Level/GameStateFixture.h"
#include "Game/Level/LevelUtil.h"

using ZGame::Velk::Core::Array2D;

namespace {

class GridDataTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        grid.Clear();
    }

    GridData& grid = GridData::Instance();

    // Fills the board from rows written top row first, as they are read.
    void Board(int columns, const std::vector<std::vector<int>>& rowsTopFirst) {
        const int rows = static_cast<int>(rowsTopFirst.size());
        grid.MatrixData()->Init(columns, rows);
        // The first row given is the top one and goes to the highest y: with two rows, r 0 lands
        // at y 2 and r 1 at y 1. The + 1 on x steps over the ring column.
        for (int r = 0; r < rows; ++r)
            for (int x = 0; x < columns; ++x)
                grid.MatrixData()->Data()(x + 1, rows - r) =
                    rowsTopFirst[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
    }
};

TEST_F(GridDataTest, OneSharedGraphOverOneMatrix) {
    EXPECT_EQ(&GridData::Instance(), &grid);
    grid.MatrixData()->Init(4, 4);
    grid.BoardMatrix()->FillRandomIndexToMatrix(3);
    EXPECT_FALSE(grid.IsCleanGrid());
    EXPECT_TRUE(grid.Path()->HaveAnyPath());
    const auto pair = grid.FindPathInMatrix();
    ASSERT_TRUE(pair.has_value());
    for (const Coord& c : *pair) {
        EXPECT_TRUE(c.X >= 0 && c.X < 4 && c.Y >= 0 && c.Y < 4) << c.X << "," << c.Y;
    }
    EXPECT_EQ(grid.GetIndex((*pair)[0]), grid.GetIndex((*pair)[1]));
}

TEST_F(GridDataTest, NoPairWhenTheOnlyMatchIsWalledIn) {
    // The two 7s sit diagonally in the middle; every other picture occurs once.
    Board(4, {{0, 1, 2, 3}, {3, 4, 5, 6}, {7, 1, 0, 2}, {4, 5, 6, 7}});
    EXPECT_FALSE(grid.FindPathInMatrix().has_value());
    grid.MatrixData()->Init(4, 4);
    EXPECT_TRUE(grid.IsCleanGrid());
    EXPECT_FALSE(grid.FindPathInMatrix().has_value());
}

TEST_F(GridDataTest, SpritesOnlyForIndicesInTheList) {
    SpriteAssets* assets = root->AddComponent<SpriteAssets>();
    for (int i = 0; i < 3; ++i)
        assets->listSprites.push_back(Engine::Sprite::Draw(
            4, 4, [](Engine::Pixmap&) {}, "p" + std::to_string(i)));
    // Three pictures make 0 to 2 the valid indices, so the 3 here is the first one past the end.
    Board(2, {{-1, 3}, {2, 0}});
    EXPECT_EQ(grid.GetSprite(Coord(0, 1)), nullptr); // empty
    EXPECT_EQ(grid.GetSprite(Coord(1, 1)), nullptr); // equal to the count
    EXPECT_EQ(grid.GetSprite(Coord(0, 0)), assets->listSprites[2]);
    EXPECT_EQ(grid.GetSprite(Coord(1, 0)), assets->listSprites[0]);
    EXPECT_EQ(grid.GetIndex(Coord(5, 0)), -1); // outside the matrix
    EXPECT_EQ(grid.GetSprite(Coord::Negative), nullptr);
}

TEST_F(GridDataTest, SavedBoardReadsBackIntoTheMatrix) {
    GameSetting* setting = AddSetting();
    setting->ChangeCurrentData(GameStyle::Timing, GameMode::Hard);
    Board(2, {{1, 0}, {0, 1}});
    grid.SaveIndexMatrix();
    const std::string saved = setting->LevelData()->MatrixSavedData().Value();
    // Sixteen values are the 2 x 2 board with its ring, and y runs upwards: the bottom row's 0,1
    // comes before the top row's 1,0.
    EXPECT_EQ(saved, "-1,-1,-1,-1,-1,0,1,-1,-1,1,0,-1,-1,-1,-1,-1");
    EXPECT_EQ(saved, grid.MatrixData()->EncodedData());
    // A copy, so that it keeps the old values when Init empties the matrix on the next line.
    const Array2D<int> before = grid.MatrixData()->Data();
    grid.MatrixData()->Init(2, 2);
    grid.MatrixData()->FillFromEncodedData(saved);
    EXPECT_EQ(grid.MatrixData()->Data(), before);
}

TEST_F(GridDataTest, ClearForgetsTheBoardButKeepsTheGraph) {
    Board(2, {{1, 0}, {0, 1}});
    grid.SelectedCoords = {Coord(0, 0), Coord(1, 1)};
    grid.LockGrid();
    grid.Pause();
    // The address is kept to show that Clear empties the matrix object and does not replace it, so
    // holders of the pointer still see the live board.
    const auto* matrix = grid.MatrixData().get();
    grid.Clear();
    EXPECT_TRUE(grid.IsCleanGrid());
    EXPECT_FALSE(grid.MatrixData()->IsValid());
    EXPECT_TRUE(grid.SelectedCoords.empty());
    EXPECT_FALSE(grid.IsLocked());
    EXPECT_FALSE(grid.IsPaused());
    EXPECT_EQ(grid.MatrixData().get(), matrix);
    grid.MatrixData()->Init(2, 2);
    grid.BoardMatrix()->FillRandomIndexToMatrix(1);
    EXPECT_TRUE(grid.FindPathInMatrix().has_value());
}

} // namespace
