#include "Game/Scene/GameScenes.h"

#include "Engine/Runtime/SceneManager.h"
#include "Engine/Runtime/SceneObject.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/FocusNavigator.h"
#include "Engine/Screen/UIKit.h"
#include "Game/AdServices/AdsObjects.h"
#include "Game/Common/FPSDisplay.h"
#include "Game/Common/ScreenShot.h"
#include "Game/Configs/AppConfigs.h"
#include "Game/Configs/ConfigurationHost.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Level/LevelFile.h"
#include "Game/Scene/PlayScene.h"
#include "Game/Scene/StartupScene.h"
#include "Game/Scene/StartupSceneUI.h"
#include "Game/Social/GameSocial.h"
#include "Game/Social/Leaderboard.h"
#include "Game/UI/BoardFocus.h"
#include "Game/UI/DialogUI.h"
#include "Game/UI/HowToPlay.h"
#include "Game/UI/Look.h"
#include "Game/UI/PlaySceneUI.h"
#include "Game/UI/PlayScreen.h"
#include "Game/UI/RandomChar.h"

namespace UIKit = Engine::UIKit;

void GameScenes::Register(const GameScenesOptions& options) {
    Engine::SceneManager::SetBuildList({
        {"Startup", [] { BuildStartupScene(); }},
        {"Play", [options] { BuildPlayScene(options); }},
    });
}

void GameScenes::BuildStartupScene() {
    // Settings and the level list live on for the play scene (they ask for it as they register).
    Engine::SceneObject* game = Engine::SceneObject::Create("GameSettings");
    GameSetting* setting = game->AddComponent<GameSetting>();
    setting->Load();
    game->AddComponent<LevelConfig>(LevelFile::Load());

    StartupSceneUI* loading = StartupSceneUI::Build();
    loading->loadingTextObj->SetText("Load Configs...");
    // The configuration host runs the start-up sequence, which ends in the loader's Load().
    Engine::SceneObject* host = Engine::SceneObject::Create("ConfigurationHost");
    host->AddComponent<StartupScene>();
    ZAdService::AppConfigs* configs = ConfigurationHost::Build(host);
    configs->_loadinStatusText = loading->loadingTextObj;
    // The ad controller, start-up, networks and units below the host; handed the configuration.
    ZAdService::AdsObjects::Build(host);

    // The games services' side of the game; it keeps the sign-in for the play scene.
    Engine::SceneObject* social = Engine::SceneObject::Create("GamesServices");
    social->AddComponent<Leaderboard>();
}

void GameScenes::BuildPlayScene(const GameScenesOptions& options) {
    Engine::SceneObject* pictures = Engine::SceneObject::Create("SpriteAssets");
    pictures->AddComponent<SpriteAssets>()->LoadFromResources();

    Engine::SceneObject* canvasObject = Engine::SceneObject::Create("PlayCanvas");
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    Engine::SceneObject* bg = UIKit::Node("Background", canvasObject);
    UIKit::Fill(bg);
    bg->AddComponent<Engine::Image>()->SetSprite(UIKit::GradientSprite(Look::BackgroundTop, Look::BackgroundBottom));

    // The dialog has a canvas of its own, drawn and touched over the board.
    Engine::SceneObject* dialogCanvas = Engine::SceneObject::Create("DialogCanvas");
    auto* over = dialogCanvas->AddComponent<Engine::Canvas>();
    over->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    over->SetSortingOrder(DialogUI::SortingOrder);
    DialogUI* dialog = DialogUI::Build(dialogCanvas);
    // Keyboard and controller focus starts on each shape's main action.
    for (Engine::Button* main :
         {dialog->buttons.playGame.get(), dialog->buttons.newGame.get(), dialog->buttons.nextLevel.get(),
          dialog->buttons.retryGame.get(), dialog->buttons.resumeGame.get(), dialog->buttons.watchReward.get()})
        Engine::FocusNavigator::MarkMain(main);
    HowToPlay* howTo = HowToPlay::Build(dialog);
    howTo->openOnFirstStart = options.howToPlayOnFirstStart && !options.autoplay;

    Engine::SceneObject* controller = Engine::SceneObject::Create("PlayController");
    auto* scene = controller->AddComponent<PlayScene>();
    scene->_boardParent = canvasObject;
    std::function<void(PlayScreen&, DialogUI&)> built = options.onPlaySceneBuilt;
    Engine::Ref<DialogUI> dialogRef = dialog;
    scene->_gridComponent = Engine::Prefab("Board", [built, dialogRef](Engine::SceneObject& root) {
        UIKit::Fill(&root);
        PlayScreen* screen = PlayScreen::Build(&root);
        if (built && dialogRef.get()) built(*screen, *dialogRef.get());
    });
    controller->AddComponent<PlaySceneUI>();
    controller->AddComponent<BoardFocus>();
    Engine::FocusNavigator::SetSpaceSubmits(!options.screenshotKey);
    auto* navigator = Engine::SceneObject::Create("KeyboardFocus")->AddComponent<Engine::FocusNavigator>();
    // The play screen's own buttons are the board focus's (shortcuts); dialogs and overlays are above.
    navigator->minSortingOrder = DialogUI::SortingOrder;
    navigator->ringColor = Look::Accent;
    if (options.autoplay) controller->AddComponent<AutoPlay>()->settings = options.autoplaySettings;
    Engine::SceneObject::Create("GameSocial")->AddComponent<GameSocial>();

    Engine::SceneObject* tools = Engine::SceneObject::Create("Diagnostics");
    if (options.screenshotKey) tools->AddComponent<ScreenShot>();
    if (options.fpsDisplay) tools->AddComponent<FPSDisplay>();
}
