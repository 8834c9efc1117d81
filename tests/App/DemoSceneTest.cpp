// A whole small scene drawn offscreen in landscape and portrait: where things land, their
// colours, and which button a click reaches.
#include "App/DemoScene.h"
#include "Engine/Screen/ScreenFixture.h"

using namespace Engine;
using namespace App;
using ScreenTest::ScreenFixture;

namespace {

int B(float v) { return ColorByte(v); }

class SceneTest : public ScreenFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        Open(GetParam().first, GetParam().second);
        board = BuildDemoScene();
    }
    DemoBoard* board = nullptr;
};

TEST_P(SceneTest, ElementsLandWhereTheirAnchorsSay) {
    auto [w, h] = GetParam();
    auto px = Frame();
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const Color bar = DemoBoard::kBarColor, fill = DemoBoard::kFillColor, track = DemoBoard::kTrackColor;
    // Top bar across the top, 64 high; the clear colour just below it.
    EXPECT_TRUE(px.Is(fw / 2, fh - 3, B(bar.r), B(bar.g), B(bar.b)));
    EXPECT_TRUE(px.Is(4, fh - 60, B(bar.r), B(bar.g), B(bar.b)));
    EXPECT_TRUE(px.Is(fw / 2, fh - 70, 0, 0, 0));
    // Bottom bar filled to 60 % from the left.
    EXPECT_TRUE(px.Is(fw * 0.1f, 12, B(fill.r), B(fill.g), B(fill.b)));
    EXPECT_TRUE(px.Is(fw * 0.59f, 12, B(fill.r), B(fill.g), B(fill.b)));
    EXPECT_TRUE(px.Is(fw * 0.61f, 12, B(track.r), B(track.g), B(track.b)));
    EXPECT_TRUE(px.Is(fw * 0.9f, 12, B(track.r), B(track.g), B(track.b)));

    // The container is centred: 4 x 3 tiles of 120 in landscape, 3 x 4 in portrait.
    bool landscape = w > h;
    Rect c = board->container->rectTransform().worldRect();
    EXPECT_FLOAT_EQ(c.w, landscape ? 480 : 360);
    EXPECT_FLOAT_EQ(c.h, landscape ? 360 : 480);
    EXPECT_FLOAT_EQ(c.x + c.w / 2, fw / 2);
    EXPECT_FLOAT_EQ(c.y + c.h / 2, fh / 2);
    // Tile (2, 0) lies right of (0, 0) in landscape, above it in portrait; (0, 1) above / right.
    Vector2 t00 = board->TileCenter(0), t20 = board->TileCenter(2), t01 = board->TileCenter(DemoBoard::kColumns);
    if (landscape) {
        EXPECT_FLOAT_EQ(t20.x - t00.x, 240);
        EXPECT_FLOAT_EQ(t01.y - t00.y, 120);
    } else {
        EXPECT_FLOAT_EQ(t20.y - t00.y, 240);
        EXPECT_FLOAT_EQ(t01.x - t00.x, 120);
    }
    EXPECT_FLOAT_EQ(t00.x, c.x + 60);
    EXPECT_FLOAT_EQ(t00.y, c.y + 60);

    // Pictures come from the emoji font in colour: an apple on tile (0, 0), a lemon on (1, 0).
    auto apple = px.at(t00.x - 20, t00.y);
    EXPECT_GT(apple.r, 150);
    EXPECT_LT(apple.g, 90);
    Color tile = DemoBoard::kTileColor;
    EXPECT_TRUE(px.Is(t00.x - 50, t00.y + 40, B(tile.r), B(tile.g), B(tile.b), 20)); // tile margin
    auto lemon = px.at(board->TileCenter(1).x, board->TileCenter(1).y);
    EXPECT_GT(lemon.r, 180);
    EXPECT_GT(lemon.g, 150);
    EXPECT_LT(lemon.b, 100);

    // The line runs from tile (0,0) to (0,1) to (2,1), magenta, 8 wide, corner joined.
    Vector2 t21 = board->TileCenter(DemoBoard::kColumns + 2);
    Vector2 mid{(t01.x + t21.x) / 2, (t01.y + t21.y) / 2};
    EXPECT_TRUE(px.Is(mid.x, mid.y, 255, 0, 255));
    EXPECT_TRUE(px.Is(t01.x + (landscape ? -3.5f : 3.5f), t01.y + (landscape ? 3.5f : -3.5f), 255, 0, 255));

    // The title text draws white glyphs inside the bar's left part.
    int white = 0;
    for (int x = 16; x < 100; ++x)
        for (int y = h - 60; y < h - 4; ++y)
            if (px.Is(static_cast<float>(x), static_cast<float>(y), 255, 255, 255, 30)) ++white;
    EXPECT_GT(white, 40);
    // The hidden tile leaves the clear colour in its place.
    Vector2 hidden = board->TileCenter(board->hiddenIndex);
    EXPECT_TRUE(px.Is(hidden.x, hidden.y, 0, 0, 0));
}

TEST_P(SceneTest, ClicksReachExactlyTheButtonUnderThePointer) {
    host->Step();
    struct Case { int tile; int expectClicks; } cases[] = {
        {0, 1}, {3, 1}, {board->untouchableIndex, 0}, {board->hiddenIndex, 0}, {11, 1},
    };
    for (auto c : cases) {
        Input::InjectClick(board->TileCenter(c.tile));
        host->Step();
    }
    for (auto c : cases) EXPECT_EQ(board->tiles[static_cast<size_t>(c.tile)].clicks, c.expectClicks) << c.tile;
    int total = 0;
    for (auto& t : board->tiles) total += t.clicks;
    EXPECT_EQ(total, 3); // nothing else was reached

    // Between tiles, on a bar, off the container: nobody.
    Input::InjectClick({5, 5});
    Input::InjectClick({static_cast<float>(GetParam().first) / 2, static_cast<float>(GetParam().second) - 5});
    Vector2 gap = board->TileCenter(0);
    Input::InjectClick({gap.x + 59, gap.y});
    host->Step();
    total = 0;
    for (auto& t : board->tiles) total += t.clicks;
    EXPECT_EQ(total, 3);
}

TEST_P(SceneTest, PressAndReleaseMustBeOnTheSameButton) {
    host->Step();
    Input::InjectPointer(board->TileCenter(0), true);
    host->Step();
    // While pressed, the tile shows its pressed picture.
    EXPECT_EQ(board->tiles[0].background->overrideSprite(), board->pressedSprite);
    Input::InjectPointer(board->TileCenter(1), false);
    host->Step();
    EXPECT_EQ(board->tiles[0].clicks, 0);
    EXPECT_EQ(board->tiles[1].clicks, 0);
    // The untouchable tile shows its disabled picture.
    EXPECT_EQ(board->tiles[static_cast<size_t>(board->untouchableIndex)].background->overrideSprite(),
              board->disabledSprite);
}

TEST_P(SceneTest, AClickChangesTheTileVisibly) {
    Vector2 p = board->TileCenter(0);
    auto before = Frame().at(p.x - 50, p.y + 40);
    Input::InjectClick(p);
    auto after = Frame().at(p.x - 50, p.y + 40);
    Color m = DemoBoard::kMarkedColor;
    EXPECT_NEAR(after.g, B(m.g), 20);
    EXPECT_GT(std::abs(after.r - before.r), 60);
    EXPECT_EQ(board->status->text(), "Picked Cell 0x0");
}

INSTANTIATE_TEST_SUITE_P(Orientations, SceneTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(720, 1280)),
                         [](const auto& p) { return p.param.first > p.param.second ? "Landscape" : "Portrait"; });

} // namespace
