/*
 * Waits on the start-up screen and then switches to the next scene. Both ways in, the scene's own
 * first frame and an outside call, end in Load(), which runs the wait and the background load as
 * one routine.
 */
#include "Game/Scene/StartupScene.h"

#include <memory>

#include "Engine/Base/Log.h"
#include "Engine/Runtime/SceneManager.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Scene/StartupSceneUI.h"
#include "ZFramework/Implement/ZF.h"

void StartupScene::Start() {
    if (loadWithoutConfiguration) StartRoutine(SelfStart());
}

Engine::Routine StartupScene::SelfStart() {
    if (auto* setting = ZF::GC()->Find<GameSetting>()) setting->ChangeCurrentDataToLastChange();
    co_await Engine::NextFrame{};
    StartupSceneUI::ShowStatus("Load Game..");
    Load();
}

void StartupScene::Load() {
    if (_loading) return;
    // This is not cleared again, so one instance starts at most one load however often it is
    // asked.
    _loading = true;
    StartRoutine(LoadRoutine());
}

Engine::Routine StartupScene::LoadRoutine() {
    co_await Engine::WaitSecondsRealtime{waitTime};
    std::shared_ptr<Engine::AsyncOperation> load = Engine::SceneManager::LoadSceneAsync(nextSceneIndex);
    if (!load) co_return;
    load->SetAllowSceneActivation(true);
    Engine::AsyncOperation* op = load.get();
    co_await Engine::WaitUntil{[op] { return op->isDone(); }};
    if (op->failed()) Engine::Log::Error("Start-up: the play scene could not be loaded");
}
