// Drawing of the screen elements: fills, masks, group alpha, text alignment, sliders, the
// overlay and screenshots.
#include <filesystem>

#include "Engine/Base/Log.h"
#include "Engine/Screen/Gui.h"
#include "Engine/Services/DataFolder.h"
#include "ScreenFixture.h"
#include "Support/TempFolder.h"

using namespace Engine;
using ScreenTest::ScreenFixture;

namespace {

// Gives these tests their own suite name; the 1280x720 black window and the canvas come from the
// fixture.
class WidgetTest : public ScreenFixture {};

// The box covers 540..740 x 310..410. For the straight fills the probes sit 5 pixels either side
// of the edge: a quarter of 200 is 50, so 45 is green and 55 still black.
TEST_F(WidgetTest, FillsCoverTheirFraction) {
    // 200 x 100 boxes at the centre; each case fills one and probes inside and outside the fill.
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        Vector2 inside, outside; // offsets from the box's lower-left corner
    } cases[] = {
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0.25f, {45, 50}, {55, 50}},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Right, 0.25f, {155, 50}, {145, 50}},
        {Image::FillMethod::Vertical, Image::FillOrigin::Bottom, 0.5f, {100, 45}, {100, 55}},
        {Image::FillMethod::Vertical, Image::FillOrigin::Top, 0.5f, {100, 55}, {100, 45}},
        // A quarter turn clockwise from the top: the upper right quadrant.
        {Image::FillMethod::Radial360, Image::FillOrigin::Top, 0.25f, {150, 75}, {50, 75}},
        {Image::FillMethod::Radial360,
         Image::FillOrigin::Bottom,
         0.5f,
         {20, 50},
         {180, 50}}, // half from the bottom, clockwise: left half
    };
    for (auto& c : cases) {
        auto* o = Box("fill", canvas, {0, 0}, {200, 100});
        auto* img = Paint(o, Color(0, 1, 0, 1));
        img->SetType(Image::Type::Filled);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillAmount(c.amount);
        auto px = Frame();
        // Names the failing case in one number, method times ten plus origin.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + static_cast<int>(c.origin));
        EXPECT_TRUE(px.Is(540 + c.inside.x, 310 + c.inside.y, 0, 255, 0));
        EXPECT_TRUE(px.Is(540 + c.outside.x, 310 + c.outside.y, 0, 0, 0));
        // Removed at once, since a leftover fill would colour the next case's outside probe.
        DestroyImmediate(o);
    }
}

// The mask covers 390..490 x 310..410 and its child 390..590 x 335..385, so the child is cut at x
// 490. The probe at y 320 lies inside the mask but below the child, where only the hidden graphic
// could show.
TEST_F(WidgetTest, MasksClipChildrenAndGroupsFadeSubtrees) {
    auto* clip = Box("clip", canvas, {-200, 0}, {100, 100});
    // The graphic still gives the mask its shape; only its own drawing is turned off.
    clip->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Paint(clip, Color(1, 1, 1, 1)); // the mask's own graphic, hidden
    Paint(Box("child", clip, {50, 0}, {200, 50}), Color(1, 0, 0, 1));
    auto* group = Box("group", canvas, {200, 0}, {100, 100});
    // The alpha sits on a parent with no graphic, while the child's own white is opaque, so the
    // grey can only come from the group: half of 255 is about 128.
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Paint(Box("inner", group, {0, 0}, {50, 50}), Color(1, 1, 1, 1));
    auto px = Frame();
    EXPECT_TRUE(px.Is(440 + 40, 360, 255, 0, 0));   // child inside the mask
    EXPECT_TRUE(px.Is(440 + 60, 360, 0, 0, 0));     // child beyond the mask's edge
    EXPECT_TRUE(px.Is(440 - 40, 320, 0, 0, 0));     // the hidden mask graphic
    EXPECT_TRUE(px.Is(840, 360, 128, 128, 128, 3)); // half alpha over black
}

TEST_F(WidgetTest, TextAlignmentPlacesTheGlyphs) {
    struct Case {
        TextAnchor anchor;
        // The band, as fractions of the box's width, that must hold all the ink. MiddleLeft's 0 to
        // 0.3 is 340..520 on screen.
        float lo, hi;
    } cases[] = {{TextAnchor::MiddleLeft, 0, 0.3f},
                 {TextAnchor::MiddleCenter, 0.35f, 0.65f},
                 {TextAnchor::MiddleRight, 0.7f, 1}};
    for (auto c : cases) {
        auto* o = Box("label", canvas, {0, 0}, {600, 60});
        auto* t = o->AddComponent<Text>();
        t->SetText("Score 1,234");
        t->SetFontSize(24);
        t->SetAlignment(c.anchor);
        t->SetColor(Color(1, 1, 0, 1));
        auto px = Frame();
        // Ink inside the band must also be plentiful, or a label that drew nothing would pass with
        // no pixels outside.
        int inBand = 0, outside = 0;
        // Scans the label's own box, 340..940 x 330..390. The tolerance of 60 takes in nearly full
        // yellow and skips the fainter edge pixels of the glyphs.
        for (int x = 340; x < 940; ++x)
            for (int y = 330; y < 390; ++y)
                if (px.Is(static_cast<float>(x), static_cast<float>(y), 255, 255, 0, 60)) {
                    float f = (x - 340) / 600.0f;
                    (f >= c.lo && f <= c.hi ? inBand : outside)++;
                }
        EXPECT_GT(inBand, 50) << static_cast<int>(c.anchor);
        EXPECT_EQ(outside, 0) << static_cast<int>(c.anchor);
        DestroyImmediate(o);
    }
}

TEST_F(WidgetTest, SlicedImagesKeepTheirBordersAndStretchTheMiddle) {
    // 3 x 3 blocks of 10 pixels: red corners, green edges, blue middle.
    auto nine = Sprite::Draw(
        30, 30,
        [](Pixmap& p) {
            // The order matters: green covers the whole sprite first, then the corners and the
            // middle are painted over it, leaving green on the four edges.
            p.Fill(Color(0, 1, 0, 1));
            for (int x : {0, 20})
                for (int y : {0, 20}) p.FillRect(x, y, 10, 10, Color(1, 0, 0, 1));
            p.FillRect(10, 10, 10, 10, Color(0, 0, 1, 1));
        },
        "nine");
    // Borders of 10 line up with the blocks, so each of the nine parts has one colour and a wrong
    // cut shows up as a wrong colour.
    nine->SetBorder({10, 10, 10, 10});
    auto* panel = Box("panel", canvas, {0, 0}, {200, 100}); // 540..740 x 310..410
    auto* img = panel->AddComponent<Image>();
    img->SetSprite(nine);
    img->SetType(Image::Type::Sliced);
    auto px = Frame();
    // Probes lie 5 pixels either side of the border lines: x 545 is in the left border and 555
    // just past it. The blue middle grows from 10 x 10 to 180 x 80.
    struct Case {
        float x, y;
        int r, g, b;
    } cases[] = {
        {545, 315, 255, 0, 0}, {735, 405, 255, 0, 0},                        // corners stay 10 x 10
        {555, 315, 0, 255, 0}, {640, 315, 0, 255, 0}, {545, 360, 0, 255, 0}, // edges stretch one way
        {555, 325, 0, 0, 255}, {640, 360, 0, 0, 255}, {725, 395, 0, 0, 255}, // the middle both ways
    };
    for (auto c : cases) EXPECT_TRUE(px.Is(c.x, c.y, c.r, c.g, c.b)) << c.x << "," << c.y;
    // Smaller than its borders: they shrink in proportion, the corners meet.
    panel->rectTransform().SetSizeDelta({10, 10});
    // The box is now 635..645 x 355..365. Two borders of 10 don't fit in 10 pixels, so each is
    // halved to 5, and the two probes fall in opposite corners.
    auto small = Frame();
    EXPECT_TRUE(small.Is(637, 357, 255, 0, 0));
    EXPECT_TRUE(small.Is(643, 363, 255, 0, 0));
}

TEST_F(WidgetTest, ScaledSlicedImagesShowNoSeamsBetweenTheirParts) {
    // A scaled card (a small window fits it in) lands on fractional pixels; its nine parts must
    // still meet without a dark line between them.
    auto plain = Sprite::Draw(
        30, 30, [](Pixmap& p) { p.Fill(Color(1, 1, 1, 1)); }, "plain");
    plain->SetBorder({10, 10, 10, 10});
    // An empty box of zero size that only passes on its scale and a fractional position; the
    // panel's own offset and size add more fractions.
    auto* fit = Box("fit", canvas, {0.3f, 0.7f}, {0, 0});
    fit->rectTransform().SetLocalScale({0.913f, 0.913f});
    auto* panel = Box("panel", fit, {0.4f, -0.35f}, {301.3f, 157.7f});
    auto* img = panel->AddComponent<Image>();
    img->SetSprite(plain);
    img->SetType(Image::Type::Sliced);
    auto px = Frame();
    const Rect r = panel->rectTransform().worldRect();
    // Counts the pixels that aren't white along two lines through the middle. The horizontal line
    // crosses both upright joins and the vertical one both level joins; black behind the panel
    // makes a gap visible.
    int seams = 0;
    const float midY = 720 - (r.y + r.h / 2), midX = r.x + r.w / 2;
    // Both ends stay at least a pixel inside, because the panel's outer edge covers its pixels
    // only in part and would count as a seam.
    for (float x = std::ceil(r.x) + 1; x < r.xMax() - 1; ++x) seams += !px.Is(x, midY, 255, 255, 255, 8);
    for (float y = std::ceil(720 - r.yMax()) + 1; y < 720 - r.y - 1; ++y) seams += !px.Is(midX, y, 255, 255, 255, 8);
    EXPECT_EQ(seams, 0);
}

TEST_F(WidgetTest, WrappedTextBreaksAtTheRectangleWidth) {
    auto* o = Box("label", canvas, {0, 0}, {160, 300});
    auto* t = o->AddComponent<Text>();
    t->SetText("a long line of words that cannot fit");
    t->SetFontSize(20);
    t->SetColor(Color(1, 1, 0, 1));
    // Counts the pixel rows that hold ink and finds the widest span from first to last inked
    // pixel. It scans the whole window's width, so text running out of the 160 pixel box is
    // measured too.
    auto rowsWithInk = [&](const ScreenTest::SurfacePixels& px, int* widest) {
        int rows = 0;
        *widest = 0;
        for (int y = 210; y < 510; ++y) {
            // -1 marks a row without ink; x 0 is a valid first pixel.
            int first = -1, last = -1;
            for (int x = 0; x < 1280; ++x)
                if (px.Is(static_cast<float>(x), static_cast<float>(y), 255, 255, 0, 80)) {
                    if (first < 0) first = x;
                    last = x;
                }
            if (first >= 0) {
                ++rows;
                *widest = std::max(*widest, last - first + 1);
            }
        }
        return rows;
    };
    // The first frame is taken before wrapping is switched on, so it measures the default, where
    // the line runs past the box.
    int wideOverflow = 0, wideWrap = 0;
    int overflowRows = rowsWithInk(Frame(), &wideOverflow);
    t->SetHorizontalOverflow(Text::HorizontalOverflow::Wrap);
    int wrapRows = rowsWithInk(Frame(), &wideWrap);
    EXPECT_GT(wideOverflow, 160);
    EXPECT_LE(wideWrap, 160);
    // More than twice the inked rows means the text really broke into further lines and was not
    // just clipped at 160.
    EXPECT_GT(wrapRows, overflowRows * 2);
}

TEST_F(WidgetTest, SliderClampsAndMovesItsFill) {
    auto* bar = Box("bar", canvas, {0, 0}, {400, 20});
    // Starts as wide as the bar; the slider then sizes it by the value.
    auto* fillObj = MakeRect("fill", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* slider = bar->AddComponent<Slider>();
    slider->SetFillRect(fillObj);
    std::vector<float> changes;
    // Collects what the listener hears. Of the five settings, 0.05, 1.5, -1 and the first 0.5 each
    // change the value.
    slider->onValueChanged().AddListener([&](float v) { changes.push_back(v); });
    struct Case {
        float set, value;
    } cases[] = {{0.05f, 0.05f}, {1.5f, 1.0f}, {-1, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    for (auto c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
    }
    EXPECT_EQ(changes.size(), 4u); // the repeated 0.5 is no change
    // The fill's width is read after a frame: the last value, 0.5, of the bar's 400 is 200.
    host->Step();
    EXPECT_FLOAT_EQ(fillObj->rectTransform().worldRect().w, 200);
}

// Draws one dark blue line of text on a filled strip, colours that can be told apart from the red
// picture beneath it.
class LabelOverlay : public GuiBehaviour {
public:
    void OnGUI() override {
        GUIStyle s;
        s.fontSize = 20;
        s.textColor = Color(0, 0, 0.5f, 1);
        s.drawBackground = true;
        GUI::Label(Rect(0, 0, 400, 30), "16.7 ms (60 fps)", s);
    }
};

TEST_F(WidgetTest, OverlayDrawsOverEverythingInTopLeftCoordinates) {
    Paint(MakeRect("full", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}), Color(1, 0, 0, 1));
    SceneObject::Create("fps")->AddComponent<LabelOverlay>();
    // Called outside an OnGUI pass, where there is no frame to draw into.
    GUI::Label(Rect(0, 0, 10, 10), "outside drawing", GUIStyle{}); // ignored
    host->Step();
    auto px = Frame();
    // Overlay rows count down from the top, so the 30 high strip is world y 690..720: 715 is in it
    // and 685 below it.
    EXPECT_TRUE(px.Is(390, 715, 255, 255, 255)); // white strip at the top, right of the text
    EXPECT_TRUE(px.Is(390, 685, 255, 0, 0));     // below the strip
    int blue = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 690; y < 720; ++y)
            if (px.Is(static_cast<float>(x), static_cast<float>(y), 0, 0, 128, 40)) ++blue;
    EXPECT_GT(blue, 30);
}

namespace {
// Throws an int, which a handler for std::exception would not catch; the caller needs a catch-all.
struct ThrowingOverlay : GuiBehaviour {
    void OnGUI() override { throw 7; }
};
} // namespace

TEST_F(WidgetTest, AnOverlayThatThrowsIsLoggedAndTheFrameStillDrawsAndShoots) {
    Support::TempFolder dir;
    DataFolder::SetPath(dir.Path());
    SceneObject::Create("bad")->AddComponent<ThrowingOverlay>();
    SceneObject::Create("fps")->AddComponent<LabelOverlay>();
    LogCapture log;
    // Only asks for the picture; the file is written by the frame that follows, in which the first
    // overlay throws.
    ScreenCapture::CaptureScreenshot("Screenshot-.png");
    auto px = Frame();
    EXPECT_TRUE(log.Contains(LogType::Error, "OnGUI"));
    EXPECT_TRUE(px.Is(390, 715, 255, 255, 255)) << "the overlay after it still drew";
    EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/Screenshot-.png"));
    // The exception must not leave the drawing state on, or later GUI calls outside a pass would
    // be taken as valid.
    EXPECT_FALSE(GUI::isDrawing());
    DataFolder::SetPath("");
}

TEST_F(WidgetTest, ScreenshotsGoToTheDataFolderAndReplaceTheOldFile) {
    Support::TempFolder dir;
    DataFolder::SetPath(dir.Path());
    Paint(MakeRect("full", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}), Color(0, 0, 1, 1));
    ScreenCapture::CaptureScreenshot("Screenshot-.png");
    // The request is served within this step, so the file can be loaded straight after it.
    host->Step();
    std::string path = dir.Path() + "/Screenshot-.png";
    auto first = Sprite::Load(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 1280);
    // Px, not At: a saved picture is read in its own rows.
    EXPECT_EQ(ScreenTest::Px(first->GetTexture()->surface(), 10, 10).b, 255);
    canvas->GetChild(0)->GetComponent<Image>()->SetColor(Color(0, 1, 0, 1));
    ScreenCapture::CaptureScreenshot("Screenshot-.png");
    host->Step();
    auto second = Sprite::Load(path);
    ASSERT_TRUE(second);
    EXPECT_EQ(ScreenTest::Px(second->GetTexture()->surface(), 10, 10).g, 255);
    // Both requests have been served and dropped, so no later frame writes them again.
    EXPECT_EQ(ScreenCapture::pendingCount(), 0);
    // Not drawing: frames stay as they were, but a screenshot still gets a fresh frame.
    window->SetDrawing(false);
    canvas->GetChild(0)->GetComponent<Image>()->SetColor(Color(1, 0, 0, 1));
    // Still the green of the last drawn frame, although the image has been set to red.
    EXPECT_EQ(Frame().at(10, 10).g, 255);
    ScreenCapture::CaptureScreenshot("Screenshot-.png");
    host->Step();
    EXPECT_EQ(ScreenTest::Px(Sprite::Load(path)->GetTexture()->surface(), 10, 10).r, 255);
    // An unwritable place logs and goes on.
    LogCapture log;
    // The folder doesn't exist, so the write fails; the frame must still finish, with the path in
    // the log.
    ScreenCapture::CaptureScreenshot("/nonexistent-dir/shot.png");
    host->Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "/nonexistent-dir/shot.png"));
    DataFolder::SetPath("");
}

} // namespace
