// Every slide pattern of the shipped levels comes to rest, played by the real movement behaviour.
#include "Game/Grid/BoardFixture.h"

#include "Engine/Base/Log.h"
#include "Game/Grid/Components/GridMoving.h"
#include "Game/Level/LevelFile.h"

namespace {

// Clears whole boards pair by pair and checks the board after each slide. Tiles counts in cell
// coordinates, while RingEmpty reads the matrix, which has a border around those cells.
class ShippedLevelsSlideTest : public BoardFixture {
protected:
    static std::vector<std::shared_ptr<const Level>> ShippedLevels() {
        return LevelFile::Parse(Support::ReadAsset(LevelFile::DefaultName), LevelFile::DefaultName).levels;
    }

    // An index below zero means an empty cell, so only tiles still on the board are counted.
    int Tiles() {
        int n = 0;
        for (int x = 0; x < grid().Cells.Width(); ++x)
            for (int y = 0; y < grid().Cells.Height(); ++y) n += grid().GetIndex(Coord(x, y)) >= 0;
        return n;
    }

    // The outermost rows and columns of the matrix lie outside the playable cells and must stay at
    // -1. Any other value there means a slide pushed a tile over the edge.
    bool RingEmpty() {
        const auto& data = grid().MatrixData()->Data();
        for (int x = 0; x < data.Width(); ++x)
            for (int y = 0; y < data.Height(); ++y)
                if ((x == 0 || y == 0 || x == data.Width() - 1 || y == data.Height() - 1) && data(x, y) != -1)
                    return false;
        return true;
    }
};

TEST_F(ShippedLevelsSlideTest, EverySlidePatternComesToRest) {
    const auto levels = ShippedLevels();
    // Pins the number of levels, so a list that parses short cannot pass by testing fewer
    // patterns.
    ASSERT_EQ(levels.size(), 10u);
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const Level& level = *levels[index];
        SCOPED_TRACE(level.name);
        UseLevels(levels, static_cast<int>(index));
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            // Seeding each round makes the picks below repeatable, so the seed in a failure
            // message is enough to replay it.
            Engine::Random::InitState(seed);
            raised.clear();
            // A cleared board moves the stored game on to the next level.
            setting->LevelData()->LevelIndex().SetValue(static_cast<int>(index));
            setting->LevelData()->MatrixSavedData().SetValue("");
            // Random removals can leave tiles with no connecting pair, so the stock is large
            // enough that shuffles do not run out.
            setting->LevelData()->Swap().SetValue(1000);
            StartGame(40);
            // Opened after StartGame and renewed for each seed, so the check at the end sees only
            // what was logged during this round's slides.
            Engine::LogCapture log;
            int longest = 0;
            // Random pairs (any pictures: sliding does not look at them) vanish as a match does.
            for (int left = Tiles(); left > 0; left -= 2) {
                std::vector<Coord> tiles;
                for (int x = 0; x < level.columns; ++x)
                    for (int y = 0; y < level.rows; ++y)
                        if (grid().GetIndex(Coord(x, y)) >= 0) tiles.push_back(Coord(x, y));
                ASSERT_GE(tiles.size(), 2u);
                for (int k = 0; k < 2; ++k) {
                    // The upper bound must be exclusive, as pick is used as an index into tiles.
                    const int pick = Engine::Random::Range(0, static_cast<int>(tiles.size()));
                    const Coord c = tiles[static_cast<std::size_t>(pick)];
                    // Taken out of the list so that the second draw cannot pick the same cell.
                    tiles.erase(tiles.begin() + pick);
                    // The matrix counts its border, so cell (0, 0) is stored at (1, 1). The matrix
                    // value and the shown cell are cleared separately and have to agree.
                    grid().MatrixData()->ClearValue(c.X + 1, c.Y + 1);
                    Cell(c)->Hide(false, 0);
                }
                // Read before the event is raised, so a slide that ends within the call itself is
                // still noticed.
                const int moved = Count(EventDefines::DidMovedCells);
                const int start = Engine::Time::frameCount();
                ZF::GE()->RaiseEvent(grid().IsCleanGrid() ? EventDefines::DidCleanGrid : EventDefines::DidRemovedCells);
                // After the last pair nothing is left to slide, so waiting for DidMovedCells would
                // only run into the limit.
                if (grid().IsCleanGrid()) break;
                ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidMovedCells) > moved; }, 2000));
                // One frame is taken off the difference: a slide begun at frame 100 and seen
                // finished at 105 counts as 4.
                longest = std::max(longest, Engine::Time::frameCount() - start - 1);
                // Here left is still the count before this pair: from 24 tiles, 22 must remain
                // once the slide is over.
                ASSERT_EQ(Tiles(), left - 2) << "tiles lost or made, seed " << seed;
                ASSERT_TRUE(RingEmpty()) << "the border ring was filled, seed " << seed;
                // The pictures are shown again from the matrix before the next move.
                ASSERT_TRUE(
                    host->RunUntil([&] { return !grid().IsLocked() || Count(EventDefines::DidSwapGrid) > 0; }, 10));
                host->Step();
            }
            EXPECT_FALSE(log.Contains(Engine::LogType::Warning, "GridMoving")) << "seed " << seed;
            // One block moves per frame: a long slide would hold the board locked.
            EXPECT_LE(longest, 12) << "seed " << seed;
            // Ends this game and lets two frames pass before the next seed starts another on the
            // same fixture.
            ZF::GE()->RaiseEvent(EventDefines::QuitGame);
            host->Run(2);
        }
    }
}

} // namespace
