// What the board shows of its changes: slides, shuffles and failed pairs are drawn moving while
// the game's own events keep their frames; the play screen rolls the score, says when a shuffle
// was automatic, and shows refills and combo bonuses.
#include "Game/Grid/BoardFixture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Engine/Runtime/Time.h"
#include "Game/Grid/Components/GridSwaper.h"
#include "Game/Grid/Entities/CellMotion.h"
#include "Game/UI/PlaySceneUIObject.h"

namespace {

using Engine::Vector2;
using Frames = std::vector<std::pair<std::string, int>>;

class DrawnMotionTest : public BoardFixture {
protected:
    // Set in the constructor, which GoogleTest runs before SetUp, so the flag is in place whenever
    // the fixture builds the board.
    DrawnMotionTest() { withScreen = true; }

    PlayScreen* screen() { return board->GetComponent<PlayScreen>(); }
    // The middle of the tile's own rectangle. A running motion leaves it alone and changes only
    // drawOffset, so Drawn adds the two to get the place where the picture appears.
    Vector2 Centre(Coord c) {
        const Engine::Rect& r = Cell(c)->gameObject()->rectTransform().worldRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    Vector2 Offset(Coord c) { return Cell(c)->gameObject()->rectTransform().drawOffset(); }
    Vector2 Drawn(Coord c) { return Centre(c) + Offset(c); }
    bool AnyDrawnAway() {
        for (int x = 0; x < grid().Cells.Width(); ++x)
            for (int y = 0; y < grid().Cells.Height(); ++y)
                if (Offset(Coord(x, y)) != Vector2()) return true;
        return false;
    }
    // Turns seconds into frames at 60 a second, rounded up, with one frame more so that the motion
    // is past its end: 0.25 s gives 15 + 1 = 16 frames.
    void Seconds(float s) { host->Run(static_cast<int>(std::ceil(s * 60.0f)) + 1); }

    // Two columns falling down; the bottom pair goes and both columns slide one cell.
    void StartFallingBoard() {
        UseLevels({SlidingLevel(2, 3, MovingDirection::Bottom)});
        // Top row first: column 0 is 1, 1, 0 downwards and column 1 is 2, 2, 0. Once the 0s are
        // gone each column has its pictures at y 0 and 1 and nothing at y 2.
        StoreBoard(2, {{1, 2}, {1, 2}, {0, 0}});
        StartGame();
        host->Step();
    }

    // Plays the bottom pair; the board events from the touch on, with their frames from it.
    Frames PlayBottomPair() {
        raised.clear();
        Touch(Coord(0, 0));
        // The second click is injected without Touch so that the frame which handles it is stepped
        // here, and the count read after that step is the touch frame.
        Engine::Input::InjectClick(ScreenPosition(Coord(1, 0)));
        host->Step();
        const int touch = Engine::Time::frameCount();
        EXPECT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidSwapGrid) > 0; }, 120));
        host->Run(30);
        Frames frames;
        // Frames are kept relative to the touch, since two rounds start at different absolute
        // frames and could not be compared otherwise.
        for (const auto& r : raised)
            if (r.frame >= touch) frames.emplace_back(r.name, r.frame - touch);
        return frames;
    }
};

TEST_F(DrawnMotionTest, ASlideIsDrawnBetweenTheCellsWhileTheTilesStayInTheirPlaces) {
    StartFallingBoard();
    const Vector2 bottom = Centre(Coord(0, 0)), middle = Centre(Coord(0, 1)), top = Centre(Coord(0, 2));
    Touch(Coord(0, 0));
    Touch(Coord(1, 0));
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidSwapGrid) > 0; }, 120));
    // The matrix has moved at once; the pictures start from where they were.
    EXPECT_EQ(grid().GetIndex(Coord(0, 0)), 1);
    EXPECT_EQ(grid().GetIndex(Coord(0, 2)), -1);
    // Each picture starts one cell above its new place, where it was before the match, so the
    // first drawn frame shows no jump.
    EXPECT_NEAR(Drawn(Coord(0, 0)).y, middle.y, 0.5f);
    EXPECT_NEAR(Drawn(Coord(0, 1)).y, top.y, 0.5f);

    host->Run(3); // mid-slide
    // One tile of each column, with the cell its picture came from. Halfway it must be clear of
    // both ends by half a unit, and since the fall is vertical its x must not change at all.
    for (const auto& [cell, from] :
         {std::make_pair(Coord(0, 0), middle), std::make_pair(Coord(1, 1), Centre(Coord(1, 2)))}) {
        const Vector2 drawn = Drawn(cell);
        EXPECT_GT(drawn.y, Centre(cell).y + 0.5f) << cell.X << "," << cell.Y;
        EXPECT_LT(drawn.y, from.y - 0.5f) << cell.X << "," << cell.Y;
        EXPECT_FLOAT_EQ(drawn.x, Centre(cell).x);
    }
    // Only the drawing moves: the tiles' own places, and so their touches, stay.
    EXPECT_EQ(Centre(Coord(0, 0)), bottom);
    EXPECT_EQ(Centre(Coord(0, 1)), middle);
    EXPECT_TRUE(Cell(Coord(0, 0))->Motion()->IsMoving());

    Seconds(CellMotion::SlideSeconds);
    EXPECT_FALSE(Cell(Coord(0, 0))->Motion()->IsMoving());
    EXPECT_FALSE(AnyDrawnAway());
}

TEST_F(DrawnMotionTest, TheEventsKeepTheirFramesWithOrWithoutTheDrawnMotion) {
    StartFallingBoard();
    const Frames moving = PlayBottomPair();
    ASSERT_FALSE(moving.empty());

    // The same match again on tiles that have no drawn motion at all.
    for (int x = 0; x < grid().Cells.Width(); ++x)
        for (int y = 0; y < grid().Cells.Height(); ++y) Engine::DestroyImmediate(Cell(Coord(x, y))->Motion());
    StartFallingBoard();
    const Frames still = PlayBottomPair();
    // The destroyed motions leave the tiles drawn in place, yet the two lists must match in names,
    // order and frame offsets. The game's timing therefore may not depend on an animation being
    // there or finishing.
    EXPECT_EQ(still, moving);
    EXPECT_FALSE(AnyDrawnAway());
}

TEST_F(DrawnMotionTest, APairThatDoesNotConnectShakesInCoralButIsDeselectedAtOnce) {
    UseLevels({PlainLevel(4, 4)});
    // Full, so the two inner 7s cannot connect; every picture is paired, as a stored board must be.
    StoreBoard(4, {{0, 0, 2, 3}, {4, 7, 5, 6}, {2, 3, 7, 4}, {5, 6, 8, 8}});
    StartGame();
    host->Step();
    Touch(Coord(1, 2));
    Engine::Input::InjectClick(ScreenPosition(Coord(2, 1)));
    host->Step();
    const int touch = Engine::Time::frameCount();
    host->Step();
    EXPECT_EQ(FrameOf(EventDefines::DidNotFoundLine), touch + 1);
    EXPECT_FALSE(Cell(Coord(1, 2))->IsLocked());
    EXPECT_FALSE(Cell(Coord(2, 1))->IsLocked());

    float widest = 0;
    bool coral = false;
    // The shake swings, so a single frame could catch it near the middle. Six frames are sampled
    // for the widest offset and for the tint, a test that plain white fails because its green and
    // blue are 1.
    for (int i = 0; i < 6; ++i) {
        host->Step();
        for (const Coord c : {Coord(1, 2), Coord(2, 1)}) {
            widest = std::max(widest, std::fabs(Offset(c).x));
            EXPECT_EQ(Offset(c).y, 0.0f);
            const Engine::Color k = Cell(c)->bg->color();
            coral = coral || (k.r > 0.95f && k.g < 0.8f && k.b < 0.8f);
        }
    }
    const float w = Cell(Coord(1, 2))->gameObject()->rectTransform().worldRect().w;
    EXPECT_GT(widest, 1.0f);
    // The swing has to be visible but stay under 15 percent of the tile's width; on a tile 80 wide
    // that is 12.
    EXPECT_LT(widest, 0.15f * w);
    EXPECT_TRUE(coral);
    EXPECT_FALSE(Cell(Coord(0, 0))->Motion()->IsMoving()) << "only the failed pair shakes";

    Seconds(CellMotion::ShakeSeconds);
    EXPECT_FALSE(AnyDrawnAway());
    EXPECT_EQ(Cell(Coord(1, 2))->bg->color(), Engine::Color::white());
    EXPECT_EQ(Count(EventDefines::DidFoundLine), 0);
}

TEST_F(DrawnMotionTest, AShuffleFliesEveryMovedPictureFromATileThatShowedIt) {
    UseLevels({PlainLevel(4, 4)});
    StoreBoard(4, {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}});
    setting->LevelData()->Swap().SetValue(5);
    StartGame();
    host->Step();
    // Each picture is on two tiles, so a start point is right if either of them was there. The
    // list is taken before the shuffle because the matrix changes as soon as the event is raised.
    std::vector<std::pair<int, Vector2>> before;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) before.emplace_back(grid().GetIndex(Coord(x, y)), Centre(Coord(x, y)));

    ZF::GE()->RaiseEvent(EventDefines::DidTouchSwapMatrix);
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidShuffleGrid) > 0; }, 30));
    int flying = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            const Coord c(x, y);
            const int picture = grid().GetIndex(c);
            const Vector2 start = Drawn(c);
            const bool fromATileWithIt = std::any_of(before.begin(), before.end(), [&](const auto& b) {
                return b.first == picture && std::fabs(b.second.x - start.x) < 0.5f &&
                       std::fabs(b.second.y - start.y) < 0.5f;
            });
            EXPECT_TRUE(fromATileWithIt) << x << "," << y;
            // A tile that keeps its picture may have no offset and still pass the check above, so
            // at least one real flight is required separately.
            flying += Offset(c) != Vector2() ? 1 : 0;
        }
    EXPECT_GT(flying, 0);

    Seconds(CellMotion::ShuffleSeconds / 2);
    EXPECT_TRUE(AnyDrawnAway());
    Seconds(CellMotion::ShuffleSeconds / 2);
    EXPECT_FALSE(AnyDrawnAway());
}

TEST_F(DrawnMotionTest, TheScoreRollsUpWhileTheCounterTakesItsValueAtOnce) {
    UseLevels({PlainLevel(4, 4)});
    StartGame();
    host->Step();
    ASSERT_EQ(screen()->ShownScore(), "0");
    setting->LevelData()->Score().SetValue(1000);
    ZF::GE()->RaiseEvent(EventDefines::DidRemovedCells);
    // The text of uiObject holds the final value straight away, while ShownScore is what the roll
    // has reached.
    const std::string score = screen()->uiObject->scoreText->text();
    // The value is read back instead of assumed to be 1000. The comma goes after the first digit,
    // 1000 becoming 1,000, which fits scores from 1000 to 9999.
    EXPECT_EQ(score, std::to_string(setting->LevelData()->Score().Value()).insert(1, ","));
    host->Run(4);
    const std::string midway = screen()->ShownScore();
    EXPECT_NE(midway, "0");
    EXPECT_NE(midway, score);
    Seconds(PlayScreen::RollSeconds);
    EXPECT_EQ(screen()->ShownScore(), score);
}

TEST_F(DrawnMotionTest, OnlyAnAutomaticShuffleSaysSo) {
    // The two 1s of the top row are the only pair that connects; after them no pair does.
    UseLevels({PlainLevel(4, 4)});
    StoreBoard(4, {{1, 5, 3, 1}, {4, 2, 7, 0}, {6, 0, 3, 6}, {2, 4, 5, 7}});
    setting->LevelData()->Swap().SetValue(3);
    StartGame();
    host->Step();
    ZF::GE()->RaiseEvent(EventDefines::DidTouchSwapMatrix); // the player's own shuffle
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidShuffleGrid) > 0; }, 30));
    EXPECT_FALSE(screen()->IsToastShown());

    // The player's shuffle has rearranged the board, so it is stored again to get back to the one
    // with a single pair. Clearing raised then leaves only the automatic shuffle to be counted.
    StoreBoard(4, {{1, 5, 3, 1}, {4, 2, 7, 0}, {6, 0, 3, 6}, {2, 4, 5, 7}});
    StartGame();
    host->Step();
    raised.clear();
    Touch(Coord(0, 3));
    Touch(Coord(3, 3));
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidSwapGrid) > 0; }, 120));
    EXPECT_EQ(Count(EventDefines::DidShuffleGrid), 1);
    EXPECT_TRUE(screen()->IsToastShown());
    EXPECT_EQ(screen()->ToastText(), GridSwaper::NoPairShuffledText);
    Seconds(PlayScreen::ToastSeconds);
    EXPECT_FALSE(screen()->IsToastShown());
}

TEST_F(DrawnMotionTest, ARefillAfterAClearedLevelShowsOnTheCounter) {
    // Two levels, so that clearing the first leads on to another and the refill can be given.
    UseLevels({PlainLevel(2, 2), PlainLevel(2, 2)});
    StoreBoard(2, {{1, 1}, {0, 0}});
    setting->LevelData()->Swap().SetValue(5);
    StartGame();
    host->Step();
    EXPECT_EQ(screen()->uiObject->liveText->text(), "5");
    Touch(Coord(0, 0));
    Touch(Coord(1, 0));
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidSwapGrid) > 0; }, 120));
    host->Step();
    EXPECT_TRUE(screen()->FloatingTexts().empty()) << "no refill during play";
    Touch(Coord(0, 1));
    Touch(Coord(1, 1));
    const bool floated = host->RunUntil([&] { return !screen()->FloatingTexts().empty(); }, 120);
    ASSERT_TRUE(floated);
    EXPECT_EQ(screen()->FloatingTexts(), std::vector<std::string>{"+1 shuffle"});
    EXPECT_EQ(setting->LevelData()->Swap().Value(), 6);
    EXPECT_EQ(screen()->uiObject->liveText->text(), "6");
    Seconds(PlayScreen::FloatSeconds);
    EXPECT_TRUE(screen()->FloatingTexts().empty());
}

TEST_F(DrawnMotionTest, TheTimedStylesComboBonusFloatsUpByTheTimeBar) {
    setting->ChangeCurrentData(GameStyle::Timing, GameMode::Easy);
    UseLevels({PlainLevel(2, 3)});
    // Only the two lower rows are matched. The 2s on top stay behind, so the level does not end
    // while the texts are collected.
    StoreBoard(2, {{2, 2}, {1, 1}, {0, 0}});
    StartGame();
    host->Step();
    std::vector<std::string> seen;
    for (const int row : {0, 1}) {
        const int swaps = Count(EventDefines::DidSwapGrid);
        Touch(Coord(0, row));
        Touch(Coord(1, row));
        ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidSwapGrid) > swaps; }, 120));
        host->Step();
        for (const std::string& t : screen()->FloatingTexts()) seen.push_back(t);
    }
    // The first match opens the combo; the second earns the first bonus.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "+" + std::to_string(setting->bonusTime.front()) + " s");
}

} // namespace
