// A board in play drawn offscreen and saved as pictures: a sliding level with a route drawn and,
// a few frames later, the pair vanishing. The pictures stay in the test's temp folder unless
// VELK_KEEP_BOARD_SHOTS names a folder to copy them to (for looking at them).
#include "Game/Grid/BoardFixture.h"

#include <cstdlib>

#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Gui.h"
#include "Engine/Services/Resources.h"

namespace {

class BoardScreenshotTest : public BoardFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
        const auto [w, h] = GetParam();
        Open(w, h);
        window->SetDrawing(true);
        assets->LoadFromResources();
        // The screen's deep background and a surface where the top bar goes.
        Engine::SceneObject* back = Engine::SceneObject::Create("Background", canvasObject);
        back->rectTransform().Stretch();
        back->SetAsFirstSibling();
        back->AddComponent<Engine::Image>()->SetSprite(Engine::Sprite::Draw(
            1, 64,
            [](Engine::Pixmap& p) {
                for (int y = 0; y < 64; ++y)
                    p.SetPixel(0, y,
                               Engine::Color::Lerp(Engine::Color(0.086f, 0.102f, 0.157f),
                                                   Engine::Color(0.118f, 0.141f, 0.22f),
                                                   static_cast<float>(y) / 63.0f));
            },
            "background"));
        auto* bar = GridBoard::TopUI(board)->AddComponent<Engine::Image>();
        bar->SetColor(Engine::Color(0.149f, 0.176f, 0.271f, 0.96f));
    }

    std::string Shoot(const std::string& name) {
        const std::string path = shots.Path() + "/" + name;
        Engine::ScreenCapture::CaptureScreenshot(path);
        host->Step();
        if (const char* keep = std::getenv("VELK_KEEP_BOARD_SHOTS"))
            std::filesystem::copy_file(path, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    Support::TempFolder shots;
};

TEST_P(BoardScreenshotTest, ABoardInPlayIsDrawn) {
    const auto [w, h] = GetParam();
    const std::string tag = std::to_string(w) + "x" + std::to_string(h);
    UseLevels({SlidingLevel(16, 9, MovingDirection::Bottom)});
    setting->LevelData()->Swap().SetValue(10);
    // The banner asked for when the board scene starts hides the top bar; a game shows it again.
    host->Run(30);
    StartGame(30);
    host->Step();
    // A few matches first, so that the tiles have slid.
    for (int match = 0; match < 6; ++match) {
        const auto pair = grid().FindPathInMatrix();
        ASSERT_TRUE(pair.has_value());
        const int swaps = Count(EventDefines::DidSwapGrid);
        Touch((*pair)[0]);
        Touch((*pair)[1]);
        ASSERT_TRUE(
            host->RunUntil([&] { return Count(EventDefines::DidSwapGrid) > swaps && !grid().IsLocked(); }, 120));
    }
    // Prefer a pair with a turning route for the picture.
    Coord first = Coord::Negative, second = Coord::Negative;
    std::vector<Coord> route;
    for (int x1 = 0; x1 < 16 && route.size() < 3; ++x1)
        for (int y1 = 0; y1 < 9 && route.size() < 3; ++y1)
            for (int x2 = 0; x2 < 16 && route.size() < 3; ++x2)
                for (int y2 = 0; y2 < 9 && route.size() < 3; ++y2) {
                    const Coord a(x1, y1), b(x2, y2);
                    if (a == b || grid().GetIndex(a) < 0 || grid().GetIndex(a) != grid().GetIndex(b)) continue;
                    std::vector<Coord> found;
                    if (grid().Path()->FindPath(a, b, found) && found.size() > route.size()) {
                        route = found;
                        first = a;
                        second = b;
                    }
                }
    ASSERT_TRUE(first.IsValid());
    const int found = Count(EventDefines::DidFoundLine);
    Touch(first);
    Touch(second);
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidFoundLine) > found; }, 5));
    ASSERT_NE(Engine::FindObject("RouteLine"), nullptr);
    const std::string drawn = Shoot("board-route-" + tag + ".png");
    host->Run(5);
    const std::string vanishing = Shoot("board-vanishing-" + tag + ".png");
    EXPECT_TRUE(std::filesystem::file_size(drawn) > 10000);
    EXPECT_TRUE(std::filesystem::file_size(vanishing) > 10000);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardScreenshotTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(720, 1280)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

} // namespace
