// The frame-time display and the screenshot key, driven through headless frames.
#include <SDL.h>
#include <filesystem>

#include "Engine/Screen/ScreenFixture.h"
#include "Engine/Services/DataFolder.h"
#include "Game/Common/FPSDisplay.h"
#include "Game/Common/ScreenShot.h"
#include "Support/TempFolder.h"

using namespace Engine;

namespace {

// Format turns a frame time in seconds into milliseconds with one decimal and whole frames per
// second. For 0.02005 that is 20.05 ms, shown as 20.1, and 1 / 0.02005 = 49.9, shown as 50. A zero
// frame time must give the word Infinity, since the label is also built before the first frame.
TEST(FPSDisplayText, FormatsMillisecondsAndFramesPerSecond) {
    struct Case {
        float dt;
        const char* text;
    } cases[] = {
        {0.0f, "0.0 ms (Infinity fps)"},
        {0.02f, "20.0 ms (50 fps)"},
        {1.0f / 60, "16.7 ms (60 fps)"},
        {0.008f, "8.0 ms (125 fps)"},
        {0.5f, "500.0 ms (2 fps)"},
        // Rounded from the float's 7 significant digits, half away from zero.
        {0.02005f, "20.1 ms (50 fps)"},
        {0.00125f, "1.3 ms (800 fps)"},
        {0.0999999f, "100.0 ms (10 fps)"},
        {1e-7f, "0.0 ms (10000000 fps)"},
        {40.0f, "40000.0 ms (0 fps)"},
    };
    for (auto c : cases) EXPECT_EQ(FPSDisplay::Format(c.dt), c.text) << c.dt;
}

class DiagnosticsTest : public ScreenTest::ScreenFixture {
protected:
    // Replaces the fixture's host and window so that a test can pick its own frame step and size.
    // The window goes before the host, the reverse of the order in which they are made. The canvas
    // pointer is null afterwards, so a test that calls this can't paint on the fixture's canvas.
    void OpenWithStep(double dt, int w, int h) {
        window.reset();
        host.reset();
        canvas = nullptr;
        HostOptions o;
        o.fixedDeltaTime = dt;
        host = std::make_unique<Host>(o);
        ScreenOptions so;
        so.headless = true;
        so.width = w;
        so.height = h;
        // The strip test relies on this black: a pixel just below the strip must read 0, 0, 0.
        so.clearColor = Color::black();
        window = std::make_unique<GameWindow>(so);
    }
};

TEST_F(DiagnosticsTest, SettlesOnAConstantFrameTime) {
    OpenWithStep(0.02, 1280, 720);
    auto* fps = SceneObject::Create("fps")->AddComponent<FPSDisplay>();
    EXPECT_EQ(fps->Label(), "0.0 ms (Infinity fps)");
    host->Step();
    // The display moves from 0 towards 0.02 by a tenth of the gap, so one frame gives 0.002.
    EXPECT_NEAR(fps->deltaTime, 0.002f, 1e-6f); // one tenth of the way
    // Each frame leaves nine tenths of the gap, so after 200 more frames the rest is far too small
    // to change the rounded label.
    host->Run(200);
    EXPECT_EQ(fps->Label(), "20.0 ms (50 fps)");
}

TEST_F(DiagnosticsTest, DrawsATopStripOfTwoPercentOfTheHeight) {
    struct Case {
        int w, h;
    } cases[] = {{1280, 720}, {720, 1280}};
    for (auto c : cases) {
        OpenWithStep(1.0 / 60, c.w, c.h);
        SceneObject::Create("fps")->AddComponent<FPSDisplay>();
        auto px = Frame();
        // Integer division rounds down: a height of 720 gives 14 rows and 1280 gives 25.
        int strip = c.h * 2 / 100;
        float right = static_cast<float>(c.w - 2);
        // Rows count upwards from the bottom. At height 720 the white samples are rows 719 and
        // 707, and the black one is row 704, just under the strip. The column sits near the right
        // edge, away from the label on the left.
        EXPECT_TRUE(px.Is(right, static_cast<float>(c.h - 1), 255, 255, 255)) << c.w;
        EXPECT_TRUE(px.Is(right, static_cast<float>(c.h - strip + 1), 255, 255, 255)) << c.w;
        EXPECT_TRUE(px.Is(right, static_cast<float>(c.h - strip - 2), 0, 0, 0)) << c.w;
        int blue = 0;
        // The label is found by counting dark blue pixels in the left half of the strip, so the
        // test doesn't depend on exact glyph shapes.
        for (int x = 0; x < c.w / 2; ++x)
            for (int y = c.h - strip; y < c.h; ++y)
                if (px.Is(static_cast<float>(x), static_cast<float>(y), 0, 0, 128, 50)) ++blue;
        EXPECT_GT(blue, 10) << c.w;
    }
}

TEST_F(DiagnosticsTest, SpaceSavesTheScreenOncePerPressUnderOneName) {
    Support::TempFolder dir;
    DataFolder::SetPath(dir.Path());
    SceneObject::Create("shot")->AddComponent<ScreenShot>();
    Paint(MakeRect("bg", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}), Color(1, 0, 0, 1));
    std::string file = dir.Path() + "/Screenshot-.png";
    // A frame without the key must save nothing; otherwise the later check couldn't tie the file
    // to the press.
    host->Step();
    EXPECT_FALSE(std::filesystem::exists(file));
    Input::InjectKey(SDLK_SPACE, true);
    host->Step();
    ASSERT_TRUE(std::filesystem::exists(file));
    auto first = Sprite::Load(file);
    ASSERT_TRUE(first);
    // Full red at a painted spot shows that the file holds the drawn frame and not an empty
    // picture.
    EXPECT_EQ(ScreenTest::Px(first->GetTexture()->surface(), 5, 5).r, 255);
    // Held down: no new shot.
    std::filesystem::remove(file);
    // The file was removed while the key stayed down, so it would come back here if holding the
    // key counted as a press.
    host->Run(3);
    EXPECT_FALSE(std::filesystem::exists(file));
    // A second press writes the same name again.
    Input::InjectKey(SDLK_SPACE, false);
    // The release gets a frame of its own, so the next key down counts as a new press.
    host->Step();
    Input::InjectKey(SDLK_SPACE, true);
    host->Step();
    EXPECT_TRUE(std::filesystem::exists(file));
    // One entry in the folder shows that the second shot reused the name and left no other file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
    DataFolder::SetPath("");
}

} // namespace
