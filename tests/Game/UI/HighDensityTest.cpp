// At 200 % a window of 1280x720 points is drawn into 2560x1440 pixels: the screens are laid out in
// points, so every box is exactly twice as large in pixels, and a click given in points (as SDL
// gives it for such a window) lands on the same button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "Engine/Runtime/SceneManager.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Screen.h"
#include "Game/Scene/GameScenes.h"
#include "Game/Scene/PlayScene.h"
#include "Game/Scene/WholeGame.h"
#include "Game/UI/DialogUI.h"
#include "Game/UI/PlaySceneUI.h"
#include "Platform/Ads/AdsSettings.h"
#include "ZFramework/Implement/ZF.h"

namespace {

struct Seen {
    Engine::Rect card, newGame;
    int titleSize = 0;
};

class HighDensity : public WholeGame {
protected:
    void SetUp() override {} // each look opens a world of its own size

    Seen Look(int w, int h, float density) {
        Seen seen;
        EXPECT_TRUE(Open(w, h));
        // The offscreen driver has no high-density mode: the window layer's report is made here.
        Engine::Screen::SetPixelDensity(density);
        Platform::Ads::AdsSettings::Current().fill = 0;
        GameScenes::Register({});
        Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
        EXPECT_TRUE(host->RunUntil(
            [] {
                DialogUI* d = ZF::GC()->Find<DialogUI>();
                return d && d->IsSettled();
            },
            60 * 30));
        host->Run(3);
        DialogUI* d = ZF::GC()->Find<DialogUI>();
        seen.newGame = d->buttons.newGame->gameObject()->rectTransform().worldRect();
        seen.card = d->buttons.newGame->gameObject()->parent()->parent()->rectTransform().worldRect();
        seen.titleSize = d->views.title->fontSize();
        return seen;
    }
};

TEST_F(HighDensity, TwiceThePixelsIsTheSameLayoutInPointsAndClicksInPointsHit) {
    const Seen one = Look(1280, 720, 1);
    Close();
    const Seen two = Look(2560, 1440, 2);
    for (auto [a, b] : {std::make_pair(one.card, two.card), std::make_pair(one.newGame, two.newGame)}) {
        // Within the rounding of each part to whole pixels (text lines, gaps): 1 % of the card.
        const float slack = 0.01f * 2 * one.card.h;
        EXPECT_NEAR(b.x, 2 * a.x, slack);
        EXPECT_NEAR(b.y, 2 * a.y, slack);
        EXPECT_NEAR(b.w, 2 * a.w, slack);
        EXPECT_NEAR(b.h, 2 * a.h, slack);
    }
    EXPECT_NEAR(two.titleSize, 2 * one.titleSize, 1);
    // The window's events come in points: half the pixels.
    Engine::Input::SetWindowScale(2, 2);
    const Engine::Vector2 c = two.newGame.center();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(std::lround(c.x / 2));
        e.button.y = static_cast<int>(std::lround((1440 - c.y) / 2));
        Engine::Input::Inject(e);
    }
    PlaySceneUI* ui = ZF::GC()->Find<PlayScene>()->GetComponent<PlaySceneUI>();
    EXPECT_TRUE(host->RunUntil([ui] { return ui->isPlayingGame(); }, 120));
    Engine::Input::SetWindowScale(1, 1);
    Engine::Screen::SetPixelDensity(1);
    Close();
}

} // namespace
