#pragma once
// The play scene as the game builds it, minus the board: the test world's store, host and
// window, the settings and level list, the play screen, the dialog and the scene controller.
// Presses go through the real input path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneObject.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Input.h"
#include "Engine/Services/KeyValueStore.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Scene/PlayScene.h"
#include "Game/UI/DialogUI.h"
#include "Game/UI/PlaySceneUI.h"
#include "Game/UI/PlayScreen.h"
#include "Support/World.h"
#include "ZFramework/Implement/ZF.h"

class PlayScreenFixture : public Support::WindowTest {
protected:
    void SetUp() override {
        Support::WindowTest::SetUp();
        Engine::SceneObject* game = Engine::SceneObject::Create("GameSettings");
        setting = game->AddComponent<GameSetting>();
        std::vector<std::shared_ptr<const Level>> levels;
        for (int i = 0; i < 10; ++i) levels.push_back(std::make_shared<const Level>());
        config = game->AddComponent<LevelConfig>(levels);
    }

    // The screen, the dialog and the controller, as the play scene builds them; one frame run.
    void BuildScreen() {
        Engine::SceneObject* canvasObject = Engine::SceneObject::Create("PlayCanvas");
        canvasObject->AddComponent<Engine::Canvas>()->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
        screen = PlayScreen::Build(canvasObject);
        dialog = DialogUI::Build(canvasObject);
        Engine::SceneObject* controller = Engine::SceneObject::Create("PlayController");
        scene = controller->AddComponent<PlayScene>();
        ui = controller->AddComponent<PlaySceneUI>();
        ui->_playBoardUI = screen->boardArea;
        Steps(2);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) host->Step();
    }
    void Wait(float seconds) { Steps(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A click at the button's centre, as the mouse gives it, then the 0.1 s until its event.
    void Press(Engine::Button* b) {
        ASSERT_NE(b, nullptr);
        host->Step(); // laid out and drawn, as a player would see it
        ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << b->gameObject()->name();
        const Engine::Rect r = b->gameObject()->rectTransform().worldRect();
        Engine::Input::InjectClick(r.center());
        Wait(0.2f);
    }
    void PressBack() {
        Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
        host->Step();
        Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
        host->Step();
    }

    std::shared_ptr<LevelInfoStorage> Data() const { return setting->LevelData(); }
    static bool Shown(const Engine::Ref<Engine::Button>& b) { return b.get() && b->gameObject()->activeSelf(); }

    GameSetting* setting = nullptr;
    LevelConfig* config = nullptr;
    PlayScreen* screen = nullptr;
    DialogUI* dialog = nullptr;
    PlayScene* scene = nullptr;
    PlaySceneUI* ui = nullptr;
};
