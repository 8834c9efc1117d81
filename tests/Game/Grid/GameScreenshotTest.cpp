// The whole game playing itself on the headless screen, pictured on its second level (a sliding
// one): the route of a match and, a few frames later, the pair vanishing. The pictures stay in the
// test's temp folder unless VELK_KEEP_BOARD_SHOTS names a folder to copy them to.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Runtime/FrameHooks.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneManager.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Gui.h"
#include "Engine/Screen/Renderer.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Random.h"
#include "Engine/Services/Resources.h"
#include "Game/Common/EventDefines.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Scene/GameScenes.h"
#include "Game/Scene/WholeGame.h"
#include "ZFramework/Implement/ZF.h"

namespace {

class GameScreenshotTest : public WholeGame, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        Engine::Random::InitState(5);
        ASSERT_TRUE(Open(GetParam().first, GetParam().second));
        // The board and dialogs are pictured, not the ads over them.
        Platform::Ads::AdsSettings::Current().fill = 0;
    }
    std::string Shoot(const std::string& name) {
        const std::string path = folder.File(name);
        Engine::ScreenCapture::CaptureScreenshot(path);
        host->Step();
        if (const char* keep = std::getenv("VELK_KEEP_BOARD_SHOTS"))
            std::filesystem::copy_file(path, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    // The game from its start-up scene, playing itself at a quick pace.
    void StartAutoplay() {
        GameScenesOptions options;
        options.autoplay = true;
        options.autoplaySettings.pace = 0.1f;
        GameScenes::Register(options);
        Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
    }
};

TEST_P(GameScreenshotTest, ASlidingLevelInPlay) {
    StartAutoplay();
    host->Step();
    int victories = 0, starts = 0, routes = 0;
    bool shoot = false;
    ZF::GE()->AttachEvent(EventDefines::GameOverVictory, 1000, EventHandler([&](const EventArgPtr&) { ++victories; }));
    ZF::GE()->AttachEvent(EventDefines::StartGame, 1000, EventHandler([&](const EventArgPtr&) { ++starts; }));
    ZF::GE()->AttachEvent(EventDefines::DidFoundLine, 1000, EventHandler([&](const EventArgPtr&) {
                              if (victories > 0 && starts > 1 && ++routes == 10) shoot = true;
                          }));
    ASSERT_TRUE(host->RunUntil([&] { return shoot; }, 60 * 60 * 4));
    const std::string tag = std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    // This frame draws the route; the capture is of the frame the next step draws.
    const std::string route = Shoot("game-route-" + tag + ".png");
    host->Run(5);
    const std::string vanishing = Shoot("game-vanishing-" + tag + ".png");
    EXPECT_GT(std::filesystem::file_size(route), 10000u);
    EXPECT_GT(std::filesystem::file_size(vanishing), 10000u);
}

// The kept picture, drawn each frame only where something changed, against the same frame drawn
// from scratch: through the start-up screen, the main dialog over the demonstration board, a new
// game and its first level cleared.
TEST_P(GameScreenshotTest, EveryFrameLooksLikeOneDrawnFromScratch) {
    StartAutoplay();
    window->Resize(GetParam().first / 2, GetParam().second / 2);
    int starts = 0, victories = 0;
    ZF::GE()->AttachEvent(EventDefines::StartGame, 1000, EventHandler([&](const EventArgPtr&) { ++starts; }));
    ZF::GE()->AttachEvent(EventDefines::GameOverVictory, 1000, EventHandler([&](const EventArgPtr&) { ++victories; }));
    int frames = 0, differing = 0, firstDiffering = -1;
    // Right after the window drew, before the frame goes on to change anything.
    Engine::FrameHooks::Add(
        Engine::FramePhase::Render,
        [&] {
            ++frames;
            Engine::SurfacePtr kept = window->ReadFrame();
            Engine::detail::RenderFrame(window->renderer(), window->clearColor());
            Engine::SurfacePtr scratch = window->ReadFrame();
            if (!kept || !scratch ||
                std::memcmp(kept->pixels, scratch->pixels, static_cast<size_t>(kept->pitch) * kept->h) != 0) {
                if (firstDiffering < 0) firstDiffering = frames;
                ++differing;
            }
        },
        1000);
    ASSERT_TRUE(host->RunUntil([&] { return victories > 0 && starts >= 2; }, 60 * 60 * 4));
    EXPECT_GE(victories, 1);
    EXPECT_EQ(differing, 0) << "first at frame " << firstDiffering << " of " << frames;
    EXPECT_GT(window->partialFrames(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameScreenshotTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(720, 1280)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

} // namespace
