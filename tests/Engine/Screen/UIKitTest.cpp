// The screen-building kit: anchoring and placing, labels that fit, the vertical list, the push button's looks and press
// animation, text that shrinks to fit, and tweens on game and real time.
#include "Engine/Screen/UIKit.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Fonts.h"
#include "ScreenFixture.h"

using namespace Engine;
using ScreenTest::ScreenFixture;

namespace {

using UIKitTest = ScreenFixture;

// The offset is added in screen axes, y up, to a box whose own matching corner, edge middle or
// centre sits on the parent's point. TopLeft gives x 0 + 10 and y 720 - 10 - 50 = 660; Center
// gives 640 + 10 - 50 = 600 and 360 - 10 - 25 = 325. The sign is not mirrored per corner, so the
// same offset pushes the BottomLeft box 10 below the screen.
TEST_F(UIKitTest, PlacePinsABoxToEachPointOfItsParent) {
    struct Case {
        UIKit::Anchor anchor;
        float x, y; // expected lower-left corner on a 1280x720 screen for a 100x50 box at offset (10, -10)
    } cases[] = {
        {UIKit::Anchor::TopLeft, 10, 660},    {UIKit::Anchor::Top, 600, 660},
        {UIKit::Anchor::TopRight, 1190, 660}, {UIKit::Anchor::Center, 600, 325},
        {UIKit::Anchor::BottomLeft, 10, -10}, {UIKit::Anchor::BottomRight, 1190, -10},
    };
    for (const Case& c : cases) {
        SceneObject* o = UIKit::Node("box", canvas);
        UIKit::Place(o, c.anchor, {100, 50}, {10, -10});
        host->Step();
        const Rect r = o->rectTransform().worldRect();
        EXPECT_FLOAT_EQ(r.x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(r.y, c.y) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(r.w, 100);
        EXPECT_FLOAT_EQ(r.h, 50);
    }
}

TEST_F(UIKitTest, FillAndStripsFollowTheParentWhenTheScreenChanges) {
    SceneObject* fill = UIKit::Node("fill", canvas);
    // Insets run left, bottom, right, top: on 720x1280 the width is 720 - 10 - 30 = 680 and the
    // height 1280 - 20 - 40 = 1220.
    UIKit::Fill(fill, {10, 20, 30, 40});
    SceneObject* top = UIKit::Node("top", canvas);
    UIKit::TopStrip(top, 60, {5, 0, 5, 8});
    SceneObject* bottom = UIKit::Node("bottom", canvas);
    UIKit::BottomStrip(bottom, 12);
    // Resizing after the boxes are placed is the point: sizes worked out once against 1280x720
    // would miss every expectation below.
    window->Resize(720, 1280);
    host->Step();
    EXPECT_EQ(fill->rectTransform().worldRect(), Rect(10, 20, 680, 1220));
    EXPECT_EQ(top->rectTransform().worldRect(), Rect(5, 1280 - 8 - 60, 710, 60));
    EXPECT_EQ(bottom->rectTransform().worldRect(), Rect(0, 0, 720, 12));
}

// The list sets its own height and its rows' positions and widths; a row brings only its height.
TEST_F(UIKitTest, VerticalListStacksActiveChildrenAndClosesUpHiddenOnes) {
    SceneObject* list = UIKit::Node("list", canvas);
    UIKit::Place(list, UIKit::Anchor::Center, {300, 10});
    auto* vl = list->AddComponent<VerticalList>();
    vl->spacing = 10;
    vl->padding = UIKit::Insets::All(5);
    SceneObject* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = UIKit::Node("row", list);
        // Heights 20, 30 and 40. The zero width is replaced by the list's 300 less 5 padding on
        // both sides, hence 290 below.
        rows[i]->rectTransform().SetSizeDelta({0, 20.0f + 10 * i});
    }
    // Arrange returns the content height at once, without waiting for a frame. It replaces the 10
    // given in Place, as the height of 120 shows.
    EXPECT_FLOAT_EQ(vl->Arrange(), 5 + 20 + 10 + 30 + 10 + 40 + 5);
    host->Step();
    const Rect l = list->rectTransform().worldRect();
    EXPECT_FLOAT_EQ(l.h, 120);
    EXPECT_FLOAT_EQ(rows[0]->rectTransform().worldRect().yMax(), l.yMax() - 5);
    // The second row starts below the padding, the first row and one gap: 5 + 20 + 10 = 35.
    EXPECT_FLOAT_EQ(rows[1]->rectTransform().worldRect().yMax(), l.yMax() - 35);
    EXPECT_FLOAT_EQ(rows[2]->rectTransform().worldRect().w, 290);

    // A hidden row gives up its gap as well as its height, so the total drops by 40 to 80 and the
    // third row moves up to the second one's place. The list's rectangle is read again below
    // because l dates from before the change.
    rows[1]->SetActive(false);
    host->Step();
    EXPECT_FLOAT_EQ(vl->contentHeight(), 5 + 20 + 10 + 40 + 5);
    EXPECT_FLOAT_EQ(rows[2]->rectTransform().worldRect().yMax(), list->rectTransform().worldRect().yMax() - 35);
}

TEST_F(UIKitTest, PushButtonShowsPressedAndDisabledLooksAndSqueezesWhenPressed) {
    PushButtonColors colors;
    colors.face = Color(1, 0, 0, 1);
    colors.pressed = Color(0, 1, 0, 1);
    colors.disabled = Color(0, 0, 1, 1);
    colors.label = Color(1, 1, 1, 1);
    colors.disabledLabel = Color(0.5f, 0.5f, 0.5f, 1);
    PushButton* pb = PushButton::Create("b", canvas, "Go", colors, 8);
    UIKit::Place(pb->gameObject(), UIKit::Anchor::Center, {200, 60});
    int clicks = 0;
    pb->button()->onClick().AddListener([&] { ++clicks; });
    host->Step();
    EXPECT_EQ(pb->face()->color(), colors.face);
    ASSERT_NE(pb->label(), nullptr);
    EXPECT_EQ(pb->label()->text(), "Go");

    // The button covers 540..740 x 330..390, so this is its middle. Press and release get a frame
    // each, so that the pressed look can be seen before the click is counted.
    Input::InjectPointer({640, 360}, true);
    host->Step();
    EXPECT_EQ(pb->face()->color(), colors.pressed);
    Input::InjectPointer({640, 360}, false);
    host->Step();
    EXPECT_EQ(clicks, 1);

    // Sets the animation trigger directly, so the squeeze is tested apart from the pointer.
    pb->animator()->SetTrigger("Pressed");
    host->Step(); // the trigger is taken
    // The scale dips and comes back within these frames, so the smallest value is kept on the way;
    // the last frame alone would show only 1.
    float smallest = 1;
    for (int i = 0; i < 10; ++i) {
        host->Step();
        smallest = std::min(smallest, pb->gameObject()->rectTransform().localScale().x);
    }
    EXPECT_NEAR(smallest, 0.94f, 0.02f);
    EXPECT_FLOAT_EQ(pb->gameObject()->rectTransform().localScale().x, 1);

    pb->button()->SetInteractable(false);
    host->Step();
    EXPECT_EQ(pb->face()->color(), colors.disabled);
    EXPECT_EQ(pb->label()->color(), colors.disabledLabel);
    // The button still can't be used; only its look returns to the normal face colour.
    pb->showsDisabledLook = false;
    host->Step();
    EXPECT_EQ(pb->face()->color(), colors.face);
}

// The clamped value must reach both the bar and its fill image: -1 shows as 0 and 3 as 1. One bar
// takes all three values in turn, so an out-of-range one must not spoil the next.
TEST_F(UIKitTest, FilledBarClampsItsValue) {
    FilledBar* bar = FilledBar::Create("bar", canvas, Color::black(), Color::white());
    for (auto [given, shown] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}}) {
        bar->SetValue(given);
        EXPECT_FLOAT_EQ(bar->value(), shown);
        EXPECT_FLOAT_EQ(bar->fill()->fillAmount(), shown);
    }
}

// Boxes placed from the top-left land on whole pixels; stretched boxes cover the part of the
// parent between their anchor points.
TEST_F(UIKitTest, TopLeftCentreAndStretchPlaceBoxesInTheirParent) {
    // The parent covers 100..500 x 50..250; the expected rectangles below are in world
    // coordinates, so they include its corner.
    SceneObject* parent = UIKit::Node("parent", canvas);
    UIKit::Place(parent, UIKit::Anchor::BottomLeft, {400, 200}, {100, 50});
    SceneObject* topLeft = UIKit::Node("topLeft", parent);
    // Edges are rounded, not sizes: the width 30.2 becomes 31 because the right edge lands on 41
    // and the left on 10.
    UIKit::PlaceTopLeft(topLeft, 10.4f, 20.6f, 30.2f, 40.3f);
    SceneObject* centre = UIKit::Node("centre", parent);
    // The point is the box's centre: 100 + 200 - 25 = 275. The y of 100 is half the parent's
    // height, so it reads the same from the top or the bottom.
    UIKit::PlaceCentre(centre, {200, 100}, {50, 20});
    SceneObject* part = UIKit::Node("part", parent);
    // The anchors span 200 x 100 of the parent from its point (100, 0); the insets then take 4 + 6
    // off the width and 2 + 8 off the height.
    UIKit::Stretch(part, {0.25f, 0}, {0.75f, 0.5f}, {4, 2, 6, 8});
    host->Step();
    // Left 10, top 21 (down from the parent's top at 250), right round(40.6) = 41, bottom round(60.9) = 61.
    EXPECT_EQ(topLeft->rectTransform().worldRect(), Rect(110, 250 - 61, 31, 40));
    EXPECT_EQ(centre->rectTransform().worldRect(), Rect(275, 140, 50, 20));
    EXPECT_EQ(part->rectTransform().worldRect(), Rect(100 + 100 + 4, 50 + 2, 200 - 10, 100 - 10));
}

// A label too long for its room shrinks to the floor size, then keeps as many whole characters
// as fit and ends in an ellipsis; one that fits is shown whole.
TEST_F(UIKitTest, FitLabelShrinksThenCutsWithAnEllipsisOnACharacterBoundary) {
    Text* label = UIKit::AddLabel(UIKit::Node("label", canvas), "", 14, Color::white());
    const struct {
        std::string text;
        float width;
    } cases[] = {{"Ann", 400},
                 {"Bartholomew Wolfeschlegelsteinhausen", 120},
                 {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 40}};
    // The same label is reused, so a size shrunk for one text must not carry over to the next.
    for (const auto& c : cases) {
        UIKit::FitLabel(label, c.text, 30, c.width);
        const std::string shown = label->text();
        EXPECT_LE(Fonts::MeasureText(label->font(), shown, label->fontSize()).x, c.width) << c.text;
        EXPECT_GE(label->fontSize(), 12);
        // A text shown whole must be at the asked size, or at one where a single step up would
        // overflow.
        if (shown == c.text) {
            EXPECT_TRUE(label->fontSize() == 30 ||
                        Fonts::MeasureText(label->font(), c.text, label->fontSize() + 1).x > c.width)
                << "the largest size that fits";
            continue;
        }
        EXPECT_EQ(label->fontSize(), 12) << "shrinks to the floor before it cuts";
        // Guards the subtraction below: size() is unsigned, and a shorter string would wrap round
        // to a huge position.
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
        const std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0) << "a beginning of the text";
        // UTF-8 continuation bytes have the top bits 10, so masking with 0xC0 gives 0x80. The
        // first byte left out must not be one, or a character was split.
        EXPECT_TRUE(kept.size() == c.text.size() || (static_cast<unsigned char>(c.text[kept.size()]) & 0xC0) != 0x80)
            << "cut between characters";
    }
    // The count is in characters, not bytes: two characters keep three bytes here, as the first
    // takes two.
    EXPECT_EQ(UIKit::CutWithEllipsis("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t\xE2\x80\xA6");
}

TEST_F(UIKitTest, FitFontSizeShrinksALabelToItsRoomButNotBelowTheFloor) {
    const std::string text = "Hardcore";
    // The asked size is a ceiling, so ample room doesn't enlarge the text.
    const int wide = UIKit::FitFontSize(text, 40, 2000);
    EXPECT_EQ(wide, 40);
    const int fitted = UIKit::FitFontSize(text, 40, 80);
    EXPECT_LT(fitted, 40);
    EXPECT_LE(Fonts::MeasureText(FontKind::Text, text, fitted).x, 80);
    // One size more must overflow, which rules out an answer that fits but is smaller than needed.
    EXPECT_GT(Fonts::MeasureText(FontKind::Text, text, fitted + 1).x, 80);
    // The floor wins over the width, so a caller can't take the result as proof that the text
    // fits.
    EXPECT_EQ(UIKit::FitFontSize(text, 40, 5), 12);
}

TEST_F(UIKitTest, TweensEaseOutOnGameTimeOrRealTime) {
    SceneObject* game = UIKit::Node("game", canvas);
    SceneObject* real = UIKit::Node("real", canvas);
    // One callback adds 1 and the other 10, so the total tells which tween has finished.
    int done = 0;
    UITween::MoveTo(game, {100, 0}, 0.5f, TweenClock::Game, [&] { ++done; });
    const int realId = UITween::FadeTo(real, 0.0f, 0.5f, TweenClock::Realtime, [&] { done += 10; });
    host->Step();
    // Ease-out: past the linear share after the first frame.
    EXPECT_GT(game->rectTransform().anchoredPosition().x, 100.0f / 30);
    // A zero scale stops game time only: 40 more frames finish the fade but leave the move short
    // of 100.
    Time::SetTimeScale(0);
    for (int i = 0; i < 40; ++i) host->Step();
    EXPECT_LT(game->rectTransform().anchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(real->GetComponent<CanvasGroup>()->alpha(), 0);
    EXPECT_EQ(done, 10);
    EXPECT_FALSE(UITween::IsRunning(realId));
    Time::SetTimeScale(1);
    for (int i = 0; i < 40; ++i) host->Step();
    EXPECT_FLOAT_EQ(game->rectTransform().anchoredPosition().x, 100);
    EXPECT_EQ(done, 11);
}

// Kinds are tracked per object: a second scale tween ends the first one's run at once, and its
// callback is dropped.
TEST_F(UIKitTest, ANewTweenOfTheSameKindReplacesTheOldOneWithoutCompletingIt) {
    SceneObject* o = UIKit::Node("o", canvas);
    int first = 0, second = 0;
    const int a = UITween::ScaleTo(o, {2, 2}, 1.0f, TweenClock::Game, [&] { ++first; });
    host->Step();
    const int b = UITween::ScaleTo(o, {0.5f, 0.5f}, 0.1f, TweenClock::Game, [&] { ++second; });
    EXPECT_FALSE(UITween::IsRunning(a));
    EXPECT_TRUE(UITween::IsRunning(b));
    // 70 frames last longer than the first tween's whole second, so its callback would have shown
    // up by now had it survived.
    for (int i = 0; i < 70; ++i) host->Step();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(o->rectTransform().localScale().x, 0.5f);
    // Kill reports whether it stopped something; a finished tween's id gives false.
    EXPECT_FALSE(UITween::Kill(b));
}

} // namespace
