// The board layout: tile size, container insets, live re-layout, tile and route positions.
#include "Game/Grid/BoardFixture.h"

#include "Engine/Screen/Graphic.h"
#include "Game/Grid/Components/GridCell.h"
#include "ZFramework/Implement/ObjectManager.h"

namespace {

using Engine::Rect;
using Engine::Vector2;

// The fixture opens a 1280 x 720 window, so a test that does not resize runs in landscape. WorldOf
// and ScreenPosition give window pixels, while cellSize and the container's offsets are layout
// units; the two agree only after PixelUnits or once multiplied by the canvas scale.
class BoardLayoutTest : public BoardFixture {
protected:
    // The single frame lets the board notice the new size. On a running game that only hides the
    // container and starts the wait; the new layout comes some frames later.
    void Resize(int w, int h) {
        window->Resize(w, h);
        host->Step();
    }
    // One layout unit per pixel, so container sizes can be given exactly.
    void PixelUnits() {
        canvas->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
        canvas->SetConstantScaleFactor(1);
    }
    Rect WorldOf(Engine::SceneObject* o) { return Engine::Layout::WorldRect(o); }
    // The slack widens the outer rectangle on each side, so an edge off by less than half a pixel
    // from rounding still counts as inside.
    static bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
        return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
               inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
    }
};

// The cell value is the expected tile side; dx and dy are the extra insets per side that remain
// once whole tiles are fitted into the container.
struct FitCase {
    const char* name;
    int screenW, screenH; // board area: the container gets 1000 x 600 (or 600 x 1000)
    float cell, dx, dy;
};

class BoardFitTest : public BoardLayoutTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(BoardFitTest, SquareTilesAndTheContainerShrunkToTheBoard) {
    const FitCase& c = GetParam();
    PixelUnits();
    Resize(c.screenW, c.screenH);
    UseLevels({PlainLevel(16, 9)});
    ZF::GE()->RaiseEvent(EventDefines::StartRandomGame);
    // Read right after the event with no frame in between, so the layout has to happen within the
    // raise. The tile side is cut to a whole number: 1000 / 17 is 58.8 and gives 58.
    EXPECT_EQ(grid().cellSize, Vector2(c.cell, c.cell));
    Engine::RectTransform& rect = GridBoard::GridContainer(board)->rectTransform();
    const float top = GridBoard::TopBarHeight;
    // Each side keeps a margin of 10, plus 2 at the bottom and the bar's height at the top. The
    // offsetMax values are negative because they run inward from the top right corner. In the
    // landscape case the left inset is 10 + 36 = 46, which leaves 1020 - 92 = 928, exactly 16
    // tiles of 58.
    EXPECT_FLOAT_EQ(rect.offsetMin().x, 10 + c.dx);
    EXPECT_FLOAT_EQ(rect.offsetMin().y, 2 + 10 + c.dy);
    EXPECT_FLOAT_EQ(rect.offsetMax().x, -10 - c.dx);
    EXPECT_FLOAT_EQ(rect.offsetMax().y, -top - 10 - c.dy);
    EXPECT_EQ(Count(EventDefines::DidResizeUILayout), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardFitTest,
    ::testing::Values(
        // 16 x 9 and half a tile of room on each side in 1000 x 600: min(1000 / 17, 600 / 10) = 58;
        // (1000 - 928) / 2 and (600 - 522) / 2.
        FitCase{"Landscape", 1020, 600 + 20 + 2 + static_cast<int>(GridBoard::TopBarHeight), 58, 36, 39},
        // Turned by a quarter in 600 x 1000: 9 across, 16 up, min(600 / 10, 1000 / 17) = 58.
        FitCase{"Portrait", 620, 1000 + 20 + 2 + static_cast<int>(GridBoard::TopBarHeight), 58, 39, 36}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

class BoardSizesTest : public BoardLayoutTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BoardSizesTest, BoardStaysBetweenTheBarsAndTilesInTheContainer) {
    const auto [w, h] = GetParam();
    UseLevels({PlainLevel(16, 9)});
    Resize(w, h);
    StartGame();
    host->Step();
    const Rect top = WorldOf(GridBoard::TopUI(board));
    const Rect bottom = WorldOf(GridBoard::BottomAd(board));
    const Rect container = WorldOf(GridBoard::GridContainer(board));
    // World y grows upward, so the container's highest edge must not pass the top bar's lowest
    // one.
    EXPECT_LE(container.yMax(), top.yMin() + 0.5f);
    EXPECT_GE(container.yMin(), bottom.yMax() - 0.5f);
    EXPECT_TRUE(Inside(container, Rect(0, 0, static_cast<float>(w), static_cast<float>(h))));
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 9; ++y)
            ASSERT_TRUE(Inside(WorldOf(Cell(Coord(x, y))->gameObject()), container)) << x << "," << y;
    // The tiles fill the container.
    const Rect first = WorldOf(Cell(Coord(0, 0))->gameObject());
    // On a tall window the board is turned by a quarter, so its 9 rows are counted across and its
    // 16 columns upward.
    const bool landscape = w > h;
    const float across = first.w * (landscape ? 16.0f : 9.0f);
    const float up = first.h * (landscape ? 9.0f : 16.0f);
    EXPECT_NEAR(across, container.w, 1.0f);
    EXPECT_NEAR(up, container.h, 1.0f);
    EXPECT_GE(first.w, 12.0f);
    // A route around the board keeps half a tile from the window's edges and under the top bar.
    const Rect minimum = WorldOf(grid().minimumClamp.get()), maximum = WorldOf(grid().maximumClamp.get());
    // One pixel is taken off half a tile to allow for rounding.
    const float half = first.w / 2 - 1;
    EXPECT_GE(minimum.xMin(), half);
    EXPECT_GE(minimum.yMin(), bottom.yMax() + half);
    EXPECT_LE(maximum.xMax(), static_cast<float>(w) - half);
    EXPECT_LE(maximum.yMax(), top.yMin() - half);
    // Centred in the room between the bars.
    EXPECT_NEAR(container.x + container.w / 2, static_cast<float>(w) / 2, 1.0f);
    EXPECT_NEAR(container.y + container.h / 2, (top.yMin() + bottom.yMax()) / 2, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardSizesTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(720, 1280),
                                           std::make_pair(800, 600), std::make_pair(480, 800)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence the x between the numbers, as in 1280x720.
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

TEST_F(BoardLayoutTest, AScreenChangeHidesTheBoardBrieflyAndLaysItOutOnce) {
    UseLevels({PlainLevel(8, 5)});
    StartGame();
    host->Run(2);
    // Starting the game lays the board out too, so later counts are compared with this one and not
    // with zero.
    const int layouts = Count(EventDefines::DidResizeUILayout);
    const Vector2 before = grid().cellSize;
    Resize(1000, 700);
    EXPECT_FALSE(GridBoard::GridContainer(board)->activeSelf());
    host->Run(2);
    Resize(720, 1280); // a second change within 0.1 s restarts the wait
    host->Run(4);
    // At 60 frames a second, 5 frames (0.083 s) have passed since the second change but 8 (0.133
    // s) since the first. A wait that had not restarted would already have ended and raised the
    // event.
    EXPECT_EQ(Count(EventDefines::DidResizeUILayout), layouts);
    host->Run(5);
    EXPECT_EQ(Count(EventDefines::DidResizeUILayout), layouts + 1);
    EXPECT_TRUE(GridBoard::GridContainer(board)->activeSelf());
    EXPECT_NE(grid().cellSize, before);
    host->Run(2);
    // Portrait: column 1 stands above column 0, row 1 to the right of row 0.
    const Vector2 origin = ScreenPosition(Coord(0, 0));
    EXPECT_GT(ScreenPosition(Coord(1, 0)).y, origin.y + 1);
    EXPECT_NEAR(ScreenPosition(Coord(1, 0)).x, origin.x, 0.5f);
    EXPECT_GT(ScreenPosition(Coord(0, 1)).x, origin.x + 1);
    EXPECT_NEAR(ScreenPosition(Coord(0, 1)).y, origin.y, 0.5f);
    // cellSize is in layout units; the scale factor turns it into the pixels of the world
    // rectangle.
    EXPECT_NEAR(WorldOf(Cell(Coord(0, 0))->gameObject()).w, grid().cellSize.x * canvas->scaleFactor(), 0.6f);
}

// Here the window is already tall when the game starts, so the turned placement is checked without
// a change during play.
TEST_F(BoardLayoutTest, PortraitPlacesColumnsUpAndRowsRight) {
    Resize(720, 1280);
    UseLevels({PlainLevel(3, 2)});
    StartGame();
    host->Step();
    const Vector2 origin = ScreenPosition(Coord(0, 0));
    EXPECT_GT(ScreenPosition(Coord(2, 0)).y, origin.y);
    EXPECT_NEAR(ScreenPosition(Coord(2, 0)).x, origin.x, 0.5f);
    EXPECT_GT(ScreenPosition(Coord(0, 1)).x, origin.x);
    EXPECT_NEAR(ScreenPosition(Coord(0, 1)).y, origin.y, 0.5f);
}

TEST_F(BoardLayoutTest, AfterVictoryAScreenChangeLeavesTheTilesAlone) {
    UseLevels({PlainLevel(6, 4)});
    StartGame();
    host->Step();
    // Tile (5, 3) is the corner farthest from (0, 0) on a 6 x 4 board, so a new tile size would
    // show here. The anchored position is relative to the parent, so a move of the container alone
    // does not count.
    const Vector2 before = Cell(Coord(5, 3))->gameObject()->rectTransform().anchoredPosition();
    ZF::GE()->RaiseEvent(EventDefines::GameOverVictory);
    Resize(900, 700);
    // With the frame in Resize this makes 13 frames, about 0.22 s, well past the 0.1 s after which
    // a running game is laid out again.
    host->Run(12);
    EXPECT_EQ(Cell(Coord(5, 3))->gameObject()->rectTransform().anchoredPosition(), before);
}

TEST_F(BoardLayoutTest, TheBannerHidesTheTopBarButItsHeightStillCounts) {
    UseLevels({PlainLevel(6, 4)});
    StartGame();
    const Vector2 offsetMax = GridBoard::GridContainer(board)->rectTransform().offsetMax();
    ZF::GE()->RaiseEvent(EventDefines::ShowBannerAd);
    EXPECT_FALSE(GridBoard::TopUI(board)->activeSelf());
    // Called directly so that the insets are worked out anew while the top bar is inactive; an
    // unchanged offsetMax shows that the bar's height is still reserved.
    layout->CalculateUIOffset();
    EXPECT_EQ(GridBoard::GridContainer(board)->rectTransform().offsetMax(), offsetMax);
    ZF::GE()->RaiseEvent(EventDefines::StartGame);
    EXPECT_TRUE(GridBoard::TopUI(board)->activeSelf());
}

TEST_F(BoardLayoutTest, ABoardLargerThanThePoolGrowsIt) {
    UseLevels({PlainLevel(12, 12)});
    StartGame();
    const auto* cells = board->GetComponent<GridCell>();
    // The pool size is read from the concrete manager, so the handle from ZF has to be cast; the
    // assertion below stops the test if another implementation is installed.
    auto* pools = dynamic_cast<ZFramework::Implement::ObjectManager*>(ZF::GO().get());
    ASSERT_NE(pools, nullptr);
    EXPECT_EQ(pools->PoolSize(cells->CellTemplate()), 144u);
    UseLevels({PlainLevel(13, 12)});
    setting->LevelData()->MatrixSavedData().SetValue("");
    // StartGame waits until a DidShowSprite is on record. The first game left one, so without
    // clearing the list the wait would end at once.
    raised.clear();
    StartGame();
    // 13 x 12 needs 156 tiles: the 144 already pooled are used again and only 12 are added.
    EXPECT_EQ(pools->PoolSize(cells->CellTemplate()), 156u);
    EXPECT_EQ(grid().Cells.Width(), 13);
}

// Route points on the ring go to the markers; the rest to tile centres.
class RouteTest : public BoardLayoutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RouteTest, AUOverTheTopRunsAlongTheMaximumMarker) {
    const bool portrait = GetParam();
    if (portrait) Resize(720, 1280);
    UseLevels({PlainLevel(4, 3)});
    // The two 5s of the top row are walled apart by the 1 and 2: the route goes over the top.
    StoreBoard(4, {{5, 1, 2, 5}, {0, 2, 3, 0}, {6, 3, 1, 6}});
    StartGame();
    host->Step();
    // Rows count from the bottom, so the first list given to StoreBoard is y = 2 on this board of
    // three rows, with its 5s at x = 0 and x = 3.
    Touch(Coord(0, 2));
    Touch(Coord(3, 2));
    host->RunUntil([&] { return Count(EventDefines::DidFoundLine) > 0; }, 5);
    Engine::SceneObject* line = Engine::FindObject("RouteLine");
    ASSERT_NE(line, nullptr);
    const auto* renderer = line->GetComponent<Engine::LineRenderer>();
    // Points 0 and 3 are the touched tiles; 1 and 2 are the two turns on the ring outside the
    // board.
    ASSERT_EQ(renderer->positionCount(), 4);
    const Vector2 a = ScreenPosition(Coord(0, 2));
    const Vector2 b = ScreenPosition(Coord(3, 2));
    const Vector2 high = Engine::Layout::WorldPosition(grid().maximumClamp.get());
    EXPECT_EQ(renderer->GetPosition(0), a);
    EXPECT_EQ(renderer->GetPosition(3), b);
    // The markers lie spacePadding / 1.8 outside the tile area.
    const float units = Engine::Layout::UnitScale(board);
    // Tile (3, 2) is the last in both directions on a 4 x 3 board, so its outer edges are those of
    // the tile area, from which the marker's distance is measured.
    const Rect corner = WorldOf(Cell(Coord(3, 2))->gameObject());
    if (!portrait) {
        EXPECT_NEAR(high.y, corner.yMax() + layout->spacePadding / 1.8f * units, 0.6f);
        // Each turn takes one coordinate from the marker and the other from its tile, so the outer
        // stretch runs parallel to the board's edge.
        EXPECT_EQ(renderer->GetPosition(1), Vector2(a.x, high.y));
        EXPECT_EQ(renderer->GetPosition(2), Vector2(b.x, high.y));
        EXPECT_GT(high.y, a.y);
    } else {
        // Turned: the board's top is the screen's right side.
        EXPECT_NEAR(high.x, corner.xMax() + layout->spacePadding / 1.8f * units, 0.6f);
        EXPECT_EQ(renderer->GetPosition(1), Vector2(high.x, a.y));
        EXPECT_EQ(renderer->GetPosition(2), Vector2(high.x, b.y));
        EXPECT_GT(high.x, a.x);
    }
    // The end nodes sit on the two tiles.
    int nodesOnEnds = 0;
    // Nodes are root objects found by name. Inactive ones are skipped, and those along the rest of
    // the route are not counted.
    for (Engine::SceneObject* root : Engine::GetRootObjects())
        if (root->name() == "RouteNode" && root->activeSelf()) {
            const Vector2 at = Engine::Layout::WorldPosition(root);
            nodesOnEnds += (Vector2::Distance(at, a) < 0.6f || Vector2::Distance(at, b) < 0.6f) ? 1 : 0;
        }
    EXPECT_EQ(nodesOnEnds, 2);
    // Both gone once the pair is removed.
    host->RunUntil([&] { return Count(EventDefines::DidRemovedCells) > 0; }, 30);
    EXPECT_FALSE(line->activeSelf());
}

TEST_F(BoardLayoutTest, ARouteOnScreenFollowsItsTilesThroughAResize) {
    UseLevels({PlainLevel(4, 3)});
    StoreBoard(4, {{5, 1, 2, 5}, {0, 2, 3, 0}, {6, 3, 1, 6}});
    StartGame();
    host->Step();
    Touch(Coord(0, 2));
    Touch(Coord(3, 2));
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidFoundLine) > 0; }, 5));
    Engine::SceneObject* line = Engine::FindObject("RouteLine");
    ASSERT_NE(line, nullptr);
    const Vector2 before = line->GetComponent<Engine::LineRenderer>()->GetPosition(0);
    // The window is resized without the helper, so no frame passes here; the wait below runs them
    // all.
    window->Resize(1000, 700);
    // The first layout came with the start of the game, so a second one is awaited. It has to
    // arrive while the route is still shown: the wait takes about 6 frames, and the pair is
    // removed some 13 frames after its line was found.
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidResizeUILayout) > 1; }, 10));
    host->Run(2);
    ASSERT_TRUE(line->activeSelf());
    const auto* renderer = line->GetComponent<Engine::LineRenderer>();
    EXPECT_NE(renderer->GetPosition(0), before);
    EXPECT_EQ(renderer->GetPosition(0), ScreenPosition(Coord(0, 2)));
    EXPECT_EQ(renderer->GetPosition(3), ScreenPosition(Coord(3, 2)));
    // The window is still wider than tall, so the turn takes its height from the maximum marker,
    // which must have moved with the new layout as well.
    EXPECT_EQ(renderer->GetPosition(1).y, Engine::Layout::WorldPosition(grid().maximumClamp.get()).y);
}

// Runs the route once on the landscape window and once turned, named by orientation rather than by
// index.
INSTANTIATE_TEST_SUITE_P(Orientations, RouteTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Portrait" : "Landscape"; });

} // namespace
