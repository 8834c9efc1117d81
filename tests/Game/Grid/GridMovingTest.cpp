// The slide rules, run by the real movement behaviour on the headless host.
#include "Game/Grid/BoardFixture.h"

#include <algorithm>

#include "Engine/Base/Log.h"
#include "Game/Grid/Components/GridMoving.h"
#include "Game/Grid/Entities/CellMoving.h"

namespace {

constexpr MovingDirection N = MovingDirection::None;
constexpr MovingDirection T = MovingDirection::Top;
constexpr MovingDirection R = MovingDirection::Right;
constexpr MovingDirection B = MovingDirection::Bottom;
constexpr MovingDirection L = MovingDirection::Left;

class GridMovingTest : public BoardFixture {
protected:
    GridMoving* moving() { return board->GetComponent<GridMoving>(); }

    // Starts a game on a level with these directions (row by row, x fastest) and this board.
    void Begin(int columns, std::vector<MovingDirection> directions,
               const std::vector<std::vector<int>>& rowsTopFirst) {
        const int rows = static_cast<int>(rowsTopFirst.size());
        UseLevels({PlainLevel(columns, rows, std::move(directions))});
        StoreBoard(columns, rowsTopFirst);
        setting->LevelData()->Swap().SetValue(100);
        StartGame();
    }

    // Raises "DidRemovedCells" as a removal does and runs until the tiles rest; the frames taken.
    int Settle(int maxFrames = 400) {
        const int before = Count(EventDefines::DidMovedCells);
        const int start = Engine::Time::frameCount();
        ZF::GE()->RaiseEvent(EventDefines::DidRemovedCells);
        EXPECT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidMovedCells) > before; }, maxFrames));
        return Engine::Time::frameCount() - start;
    }

    // The line of a case: column 0, or the top one of two rows.
    static Coord OnLine(bool vertical, int i) { return vertical ? Coord(0, i) : Coord(i, 1); }

    std::string Line(bool vertical, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            const int v = grid().GetIndex(OnLine(vertical, i));
            text += v < 0 ? '.' : static_cast<char>('A' + v);
        }
        return text;
    }
};

// One column (index = y) or one row (index = x), written from index 0 up: letters are tiles,
// '.' is empty; 'h' marks a tile object hidden when the movement starts.
struct LineCase {
    const char* name;
    bool vertical;
    std::vector<MovingDirection> directions;
    const char* before;
    const char* hidden;
    const char* after;
};

class GridMovingLineTest : public GridMovingTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(GridMovingLineTest, SlidesAsTheRulesSay) {
    const LineCase& c = GetParam();
    const int n = static_cast<int>(std::string(c.before).size());
    // A stored board holds every picture an even number of times: beside the line (right of the
    // column, below the row) rests a copy of it whose cells never move.
    std::vector<std::vector<int>> rows;
    std::vector<MovingDirection> directions;
    auto value = [&](int i) { return c.before[i] == '.' ? -1 : c.before[i] - 'A'; };
    if (c.vertical) {
        for (int i = n - 1; i >= 0; --i) rows.push_back({value(i), value(i)});
        for (int i = 0; i < n; ++i) directions.insert(directions.end(), {c.directions[static_cast<std::size_t>(i)], N});
    } else {
        rows.resize(2);
        for (int i = 0; i < n; ++i)
            for (auto& row : rows) row.push_back(value(i));
        directions.assign(static_cast<std::size_t>(n), N);
        directions.insert(directions.end(), c.directions.begin(), c.directions.end());
    }
    Begin(c.vertical ? 2 : n, directions, rows);
    for (int i = 0; i < n; ++i) {
        CellObject* cell = Cell(OnLine(c.vertical, i));
        if (c.hidden[i] == 'h')
            cell->Hide(false, 0);
        else
            cell->Show();
    }
    Settle();
    EXPECT_EQ(Line(c.vertical, n), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridMovingLineTest,
                         ::testing::Values(
                             // The block B, C, D drops by the gap of two and the border comes along; B and C then stand
                             // on hidden tiles and D has no gap.
                             LineCase{"BlockDropsByTheGap", true, {B, B, B, B, B, B}, "A..BCD", ".hh...", "ABCD.."},
                             // B finds the gap; the chain ends at row 0, whose tile rides along.
                             LineCase{"RowZeroRidesAlong", true, {T, T, T, T}, "AB..", "..hh", "..AB"},
                             // A Right cell facing a Left cell does not move into it, empty as it is.
                             LineCase{"OppositeNeighbourBlocks", false, {R, L, N}, "A..", ".h.", "A.."},
                             // Column 0 is dragged whatever its own direction.
                             LineCase{"ColumnZeroIsDragged", false, {L, R, R}, "AB.", "..h", ".AB"},
                             // Top and Right in a single row: Top has no neighbour, so Right is the one tried.
                             LineCase{"FirstPossibleDirection", false, {T | R, N}, "A.", ".h", ".A"},
                             // A tile of the top row in a Top-only cell never moves.
                             LineCase{"TopRowStays", true, {N, T}, ".A", "h.", ".A"},
                             // Nothing moves on a level without directions.
                             LineCase{"NoDirections", false, {N, N, N}, "A.B", ".h.", "A.B"}),
                         [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

TEST_F(GridMovingTest, OnlyTheFirstPossibleDirectionIsTried) {
    // A at (0, 0) may go Top or Right; Top is blocked by B, and Right is then not tried.
    Begin(2, {T | R, N, N, N}, {{0, -1}, {0, -1}});
    Settle();
    EXPECT_EQ(grid().GetIndex(Coord(0, 0)), 0);
    EXPECT_EQ(grid().GetIndex(Coord(1, 0)), -1);
}

TEST_F(GridMovingTest, WithoutDirectionsTheMovementEndsOneFrameLaterUnchanged) {
    Begin(3, {}, {{0, 1, 2}, {2, 1, 0}});
    const auto before = grid().MatrixData()->Data();
    ZF::GE()->RaiseEvent(EventDefines::DidRemovedCells);
    const int removed = Engine::Time::frameCount();
    host->Step();
    EXPECT_EQ(FrameOf(EventDefines::DidMovedCells), removed + 1);
    EXPECT_EQ(grid().MatrixData()->Data(), before);
}

TEST_F(GridMovingTest, OneBlockMovesPerFrame) {
    // Two columns fall independently: two blocks, two frames, then a frame that finds nothing.
    Begin(2, {B, B, B, B, B, B}, {{0, 0}, {-1, -1}, {-1, -1}});
    Cell(Coord(0, 0))->Hide(false, 0);
    Cell(Coord(1, 1))->Hide(false, 0);
    ZF::GE()->RaiseEvent(EventDefines::DidRemovedCells);
    const int removed = Engine::Time::frameCount();
    host->Step();
    EXPECT_EQ(grid().GetIndex(Coord(0, 0)), 0);
    EXPECT_EQ(grid().GetIndex(Coord(1, 2)), 0);
    host->Step();
    EXPECT_EQ(grid().GetIndex(Coord(1, 0)), 0);
    EXPECT_EQ(Count(EventDefines::DidMovedCells), 0);
    host->Step();
    EXPECT_EQ(FrameOf(EventDefines::DidMovedCells), removed + 3);
}

TEST_F(GridMovingTest, ARingThatNeverRestsIsEndedAndTheBoardUnlocks) {
    // The outer ring of a 4 x 4 board, each side feeding the next. From this position the tiles
    // chase one another round the ring for ever.
    std::vector<MovingDirection> ring(16, N);
    auto set = [&](int x, int y, MovingDirection d) { ring[static_cast<std::size_t>(y * 4 + x)] = d; };
    for (int i = 0; i < 3; ++i) {
        set(i, 0, R);
        set(3, i, T);
        set(i + 1, 3, L);
        set(0, i + 1, B);
    }
    // The 3 inside pairs the ring's 3 and never moves.
    Begin(4, ring, {{0, -1, -1, 4}, {-1, 2, 2, 3}, {0, 3, -1, 4}, {1, -1, 1, -1}});
    grid().LockGrid();
    Engine::LogCapture log;
    // One block moves a frame; the board after each frame, until the movement is declared over.
    const int limit = GridMoving::StepLimit(4, 4);
    std::vector<std::string> boards;
    ZF::GE()->RaiseEvent(EventDefines::DidRemovedCells);
    while (Count(EventDefines::DidMovedCells) == 0 && static_cast<int>(boards.size()) < limit + 10) {
        host->Step();
        boards.push_back(grid().MatrixData()->EncodedData());
    }
    EXPECT_EQ(Count(EventDefines::DidMovedCells), 1);
    // It ends on the first board that was already seen, long before the step limit.
    std::size_t firstRepeat = boards.size();
    for (std::size_t k = 1; k < boards.size() && firstRepeat == boards.size(); ++k)
        if (std::find(boards.begin(), boards.begin() + static_cast<long>(k), boards[k]) !=
            boards.begin() + static_cast<long>(k))
            firstRepeat = k;
    ASSERT_LT(firstRepeat, boards.size()) << "the pattern did not cycle";
    EXPECT_EQ(boards.size(), firstRepeat + 1) << "the movement went on past its first repeat";
    EXPECT_LT(static_cast<int>(boards.size()), limit / 2);
    int warnings = 0;
    for (const auto& line : log.lines())
        warnings += line.type == Engine::LogType::Warning && line.text.find("GridMoving") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // The usual chain follows: check, "DidSwapGrid", unlocked; nothing was lost or made.
    host->RunUntil([&] { return Count(EventDefines::DidSwapGrid) > 0; }, 10);
    EXPECT_FALSE(grid().IsLocked());
    int tiles = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) tiles += grid().GetIndex(Coord(x, y)) >= 0;
    EXPECT_EQ(tiles, 10);
    EXPECT_FALSE(moving()->IsMoving());
}

TEST_F(GridMovingTest, ATileBuiltForAnEarlierBoardForgetsItsDirection) {
    // A first board where everything falls, then a board of a level without directions on the
    // same pooled tiles.
    Begin(3, {B, B, B, B, B, B}, {{0, 1, 2}, {2, 1, 0}});
    EXPECT_TRUE(Cell(Coord(1, 1))->Moving()->CanMoveBottom);
    UseLevels({PlainLevel(3, 2)});
    StoreBoard(3, {{0, 1, 2}, {2, 1, 0}});
    raised.clear();
    StartGame();
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            CellMoving* m = Cell(Coord(x, y))->Moving();
            EXPECT_TRUE(m->IsNoneDirection);
            EXPECT_FALSE(m->CanMoveBottom || m->CanMoveTop || m->CanMoveLeft || m->CanMoveRight);
        }
}

TEST(CellMovingTest, FlagsFollowTheDirectionAndTheNeighbours) {
    struct Case {
        MovingDirection d;
        Coord at;
        bool top, right, bottom, left;
    };
    // A 3 x 2 board.
    const Case cases[] = {
        {T | R, Coord(0, 0), true, true, false, false}, {T | R, Coord(2, 1), false, false, false, false},
        {B | L, Coord(2, 1), false, false, true, true}, {B | L, Coord(0, 0), false, false, false, false},
        {N, Coord(1, 0), false, false, false, false},
    };
    Engine::Host host;
    auto* object = Engine::SceneObject::Create("Cell");
    auto* m = object->AddComponent<CellMoving>();
    EXPECT_FALSE(m->IsNoneDirection || m->CanMoveTop || m->HasTop); // a new tile has every flag false
    for (const Case& c : cases) {
        m->ChangeDirection(c.d);
        m->UpdateCoordinate(c.at, 3, 2);
        EXPECT_EQ(m->CanMoveTop, c.top);
        EXPECT_EQ(m->CanMoveRight, c.right);
        EXPECT_EQ(m->CanMoveBottom, c.bottom);
        EXPECT_EQ(m->CanMoveLeft, c.left);
        EXPECT_EQ(m->IsNoneDirection, c.d == N);
    }
}

} // namespace
