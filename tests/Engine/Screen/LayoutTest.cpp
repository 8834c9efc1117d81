// Layout of screen rectangles: anchors, pivot, offsets, canvas scale, object scale.
#include <functional>
#include <stdexcept>
#include <vector>

#include "Engine/Base/Log.h"
#include "ScreenFixture.h"

using namespace Engine;
using ScreenTest::ScreenFixture;

namespace {

// Checks how anchors, offsets, pivots and scales turn into rectangles in screen pixels, with y
// growing upwards. Objects are built on a canvas made for 1280 by 720, then host->Step() runs the
// layout pass that fills in worldRect. Layout's own functions work the same rectangle out on
// demand, and the tests hold the two against each other. The last tests resize the window and
// check who is told. The small tolerance allows for rounding in float sums.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.w, w, 0.01f);
    EXPECT_NEAR(r.h, h, 0.01f);
}

class LayoutTest : public ScreenFixture {};

TEST_F(LayoutTest, AnchorsPivotAndOffsetsGiveScreenRectangles) {
    // An edge is the anchor's share of the parent plus its offset. For the inset container, x runs
    // from 0 + 10 to 1280 - 10, a width of 1260, and y from 12 to 720 - 70, a height of 638.
    // Without scaling the pivot does not alter the rectangle.
    struct Case {
        const char* what;
        Vector2 amin, amax, omin, omax, pivot;
        Rect expect;
    } cases[] = {
        {"top bar", {0, 1}, {1, 1}, {0, -60}, {0, 0}, {0.5f, 1}, {0, 660, 1280, 60}},
        {"bottom strip", {0, 0}, {1, 0}, {0, 0}, {0, 2}, {0.5f, 0}, {0, 0, 1280, 2}},
        {"inset container", {0, 0}, {1, 1}, {10, 12}, {-10, -70}, {0.5f, 0.5f}, {10, 12, 1260, 638}},
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -50}, {100, 50}, {0.5f, 0.5f}, {540, 310, 200, 100}},
        {"right column", {1, 0}, {1, 1}, {-40, 0}, {0, 0}, {1, 0.5f}, {1240, 0, 40, 720}},
    };
    std::vector<SceneObject*> objs;
    for (auto& c : cases) objs.push_back(MakeRect(c.what, canvas, c.amin, c.amax, c.omin, c.omax, c.pivot));
    host->Step();
    for (size_t i = 0; i < objs.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Rect& e = cases[i].expect;
        ExpectRect(objs[i]->rectTransform().worldRect(), e.x, e.y, e.w, e.h);
        ExpectRect(Layout::WorldRect(objs[i]), e.x, e.y, e.w, e.h); // on demand, same answer
    }
}

TEST_F(LayoutTest, CanvasScaleTurnsUnitsIntoPixels) {
    // Twice the reference in both directions: two pixels per unit, whatever the match.
    window->Resize(2560, 1440);
    // At two pixels per unit the 60 units become 120 pixels, so the bar starts at 1440 - 120 =
    // 1320.
    auto* bar = MakeRect("bar", canvas, {0, 1}, {1, 1}, {0, -60}, {0, 0}, {0.5f, 1});
    host->Step();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 2.0f);
    ExpectRect(bar->rectTransform().worldRect(), 0, 1320, 2560, 120);
    // The local rectangle stays in canvas units and is measured from the pivot.
    Rect local = Layout::LocalRect(bar);
    EXPECT_NEAR(local.w, 1280, 0.01f);
    EXPECT_NEAR(local.h, 60, 0.01f);
    EXPECT_NEAR(local.y, -60, 0.01f); // pivot at the top

    // A match of 0 follows the width and 1 the height: 1280 by 1440 gives 1 or 1440 / 720 = 2. For
    // 720 by 1280 the ratios are 0.5625 and 1.7778; blending their logarithms halfway gives 1,
    // where a plain average would give about 1.17.
    struct Case {
        int w, h;
        float match, expect;
    } cases[] = {
        {1280, 720, 0.5f, 1}, {640, 360, 0, 0.5f},  {1280, 1440, 1, 2},
        {1280, 1440, 0, 1},   {720, 1280, 0.5f, 1}, // portrait of the same area: the log blend gives 1
    };
    for (auto c : cases) {
        window->Resize(c.w, c.h);
        canvas->GetComponent<Canvas>()->SetMatchWidthOrHeight(c.match);
        // Read with no Step in between: the factor has to follow a new size or match at once.
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.expect, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST_F(LayoutTest, ScaleShrinksAroundThePivotAndCarriesToChildren) {
    auto* parent = Box("parent", canvas, {0, 0}, {200, 100}); // 540..740 x 310..410
    auto* child = MakeRect("child", parent, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    // Halving around the centre at 640, 360 turns 540..740 into 590..690 and 310..410 into
    // 335..385. The child fills the left half, 100 by 100 units, and so covers 50 by 50 pixels.
    parent->rectTransform().SetLocalScale({0.5f, 0.5f});
    host->Step();
    ExpectRect(parent->rectTransform().worldRect(), 590, 335, 100, 50);
    ExpectRect(child->rectTransform().worldRect(), 590, 335, 50, 50);
    // Unscaled local size is what the game lays out with.
    EXPECT_NEAR(Layout::LocalRect(child).w, 100, 0.01f);
}

// The layout pass lays out again only what changed; whatever changed, every rectangle it
// leaves matches the one worked out from scratch: a value deep down, a parent's value, a move
// to another parent, the screen's size and the canvas's scale.
TEST_F(LayoutTest, APassAfterAnyChangeLeavesTheRectanglesWorkedOutFromScratch) {
    auto* outer = Box("outer", canvas, {0, 0}, {400, 300});
    auto* middle = Box("middle", outer, {20, 10}, {200, 100});
    auto* inner = MakeRect("inner", middle, {0, 0}, {0.5f, 1}, {2, 2}, {-2, -2});
    auto* other = Box("other", canvas, {-300, 0}, {100, 100});
    const std::vector<SceneObject*> all{outer, middle, inner, other};
    // The steps add up: what one changes stays for those after it, so middle keeps its uneven
    // scale when it goes to another parent and back.
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing", [] {}},
        {"deep value",
         [&] {
             inner->rectTransform().SetOffsetMin({5, 6});
         }},
        {"parent value",
         [&] {
             outer->rectTransform().SetAnchoredPosition({30, -40});
         }},
        {"parent scale",
         [&] {
             middle->rectTransform().SetLocalScale({0.5f, 2});
         }},
        {"another parent", [&] { middle->SetParent(other); }},
        {"screen size", [&] { window->Resize(1920, 1080); }},
        {"canvas scale", [&] { canvas->GetComponent<Canvas>()->SetMatchWidthOrHeight(1); }},
        {"back again", [&] { middle->SetParent(outer); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        host->Step();
        // Looks at all four objects after each step, so one that should have followed its parent
        // and one that should have stayed put are both checked.
        for (SceneObject* o : all) {
            const Rect e = Layout::WorldRect(o);
            ExpectRect(o->rectTransform().worldRect(), e.x, e.y, e.w, e.h);
        }
    }
}

TEST_F(LayoutTest, SetWorldPositionPutsThePivotThere) {
    auto* parent = MakeRect("area", canvas, {0, 0}, {1, 1}, {100, 50}, {-100, -50});
    // Uneven scale on the parent and anchors at its top left corner make the way back from pixels
    // to offsets differ in x and y, so a mix-up of the two would show.
    parent->rectTransform().SetLocalScale({0.5f, 2});
    auto* node = Box("node", parent, {0, 0}, {10, 10});
    node->rectTransform().SetAnchors({0, 1}, {0, 1});
    // The position is set and read without a Step, so both calls work from the current values and
    // not from the last layout pass.
    Layout::SetWorldPosition(node, {321, 123});
    Vector2 p = Layout::WorldPosition(node);
    EXPECT_NEAR(p.x, 321, 0.01f);
    EXPECT_NEAR(p.y, 123, 0.01f);
}

TEST_F(LayoutTest, ScreenSizeChangesReachListenersOnce) {
    std::vector<std::pair<int, int>> seen;
    int id = Screen::AddSizeChanged([&](int w, int h) { seen.emplace_back(w, h); });
    // Listeners are called from within Resize, as no frame runs in this test. The last resize
    // comes after the removal and must not be heard, although Screen itself takes on the new size.
    window->Resize(720, 1280);
    window->Resize(720, 1280); // no change, no notice
    EXPECT_TRUE(Screen::isPortrait());
    Screen::RemoveSizeChanged(id);
    window->Resize(800, 600);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(720, 1280));
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_FALSE(Screen::isPortrait());
}

TEST_F(LayoutTest, AThrowingSizeListenerIsLoggedAndTheOthersHear) {
    LogCapture log;
    int heard = 0;
    // Added before the counting listener, so an exception that got out would keep that one from
    // being called and would leave Resize as well.
    Screen::AddSizeChanged([](int, int) { throw std::runtime_error("size listener failed"); });
    Screen::AddSizeChanged([&](int, int) { ++heard; });
    window->Resize(720, 1280);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(log.Contains("size listener failed"));
}

} // namespace
