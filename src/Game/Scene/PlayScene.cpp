/*
 * Starts the play scene and turns its play, pause, resume, quit and hint requests into grid state
 * changes and events. At start it applies the stored sound settings, starts the playlist and, a
 * frame later, makes the board. The pause state lives in the shared GridData and is changed before
 * the matching event is raised, so handlers find it already up to date. Starting, pausing and
 * quitting also schedule one delayed pass that trims memory and sets the frame rate.
 */
#include "Game/Scene/PlayScene.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "Engine/Runtime/Time.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Common/StoredStep.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/UI/PlaySceneUIObject.h"
#include "ZFramework/Core/CompositeFormat.h"
#include "ZFramework/Core/IMediaManager.h"
#include "ZFramework/Implement/ZF.h"

void PlayScene::Awake() {
    ZF::GC()->Attach<PlayScene>(this, false);
    ZF::GE()->AttachEvent(EventDefines::DidMutedSound, this, &PlayScene::OnMutedSound);
    ZF::GE()->AttachEvent(EventDefines::DidMutedMusic, this, &PlayScene::OnMutedMusic);
}

void PlayScene::Start() { StartRoutine(StartRoutineSteps()); }

Engine::Routine PlayScene::StartRoutineSteps() {
    if (GameSetting* setting = GameData::GameSetting()) {
        const auto& media = ZF::MA();
        // Volumes and mutes go in before the playlist starts, so music that is switched off isn't
        // heard first. The stored states mean "on", hence the negation.
        media->SetSoundVolume(setting->MaxSoundVolume);
        media->SetPlaylistVolume(setting->MaxMusicVolume);
        media->MutePlaylist(!setting->MusicState().Value());
        media->MuteSound(!setting->SoundState().Value());
    }
    ZF::MA()->PlayPlaylist(playPlaylistOnStart);
    CalExtend();
    co_await Engine::NextFrame{};
    if (_gridComponent.valid()) _board = _gridComponent.Instantiate(_boardParent.get());
}

void PlayScene::OnMutedSound(const EventArgPtr&) {
    // The event's argument is ignored and the setting read again, so the setting must change
    // before the event is raised.
    if (GameSetting* setting = GameData::GameSetting()) ZF::MA()->MuteSound(!setting->SoundState().Value());
}

void PlayScene::OnMutedMusic(const EventArgPtr&) {
    if (GameSetting* setting = GameData::GameSetting()) ZF::MA()->MutePlaylist(!setting->MusicState().Value());
}

void PlayScene::CalExtend() {
    if (LevelConfig* config = GameData::LevelConfig()) config->CalExtend();
}

std::string PlayScene::LevelText() {
    GameSetting* setting = GameData::GameSetting();
    if (!setting) return {};
    const auto data = setting->LevelData();
    // Level and turn count from 0 but are shown from 1: index 4 in turn 0 reads as level 5, turn
    // 1.
    return ZFramework::Format(LevelTextFormat, data->LevelIndex().Value() + 1, data->Turn().Value() + 1,
                              ToString(data->Style()), ToString(data->Mode()));
}

void PlayScene::PlayGame(bool isNewGame) {
    {
        // A new game is stored with its picture extension, not the fresh game without it.
        StoredStep step;
        step.Begin();
        if (isNewGame)
            if (LevelConfig* config = GameData::LevelConfig()) config->CreateNew();
        // Runs for a continued game too, not just after CreateNew.
        CalExtend();
    }
    ZF::GE()->RaiseEvent(EventDefines::StartGame);
    if (auto* ui = ZF::GC()->Find<PlaySceneUIObject>())
        if (Engine::Text* t = ui->levelText.get()) t->SetText(LevelText());
    StartFrameRateRoutine();
}

void PlayScene::PauseGame() {
    StartFrameRateRoutine();
    GridData::Instance().Pause();
    ZF::GE()->RaiseEvent(EventDefines::PauseGame);
}

void PlayScene::ResumeGame() {
    GridData::Instance().Resume();
    ZF::GE()->RaiseEvent(EventDefines::ResumeGame);
}

void PlayScene::QuitGame() {
    StartFrameRateRoutine();
    // Lifts a pause left by PauseGame, as the grid data is shared and would otherwise stay paused.
    GridData::Instance().Resume();
    ZF::GE()->RaiseEvent(EventDefines::QuitGame);
}

void PlayScene::RemindGame() { ZF::GE()->RaiseEvent(EventDefines::SearchPath); }

void PlayScene::StartFrameRateRoutine() {
    // Requests made while a pass is waiting are dropped, not queued: quitting 0.5 s after a pause
    // doesn't restart the wait.
    if (!_isTargetFrameRate) _frameRate = StartRoutine(TargetFrameRate());
}

Engine::Routine PlayScene::TargetFrameRate() {
    _isTargetFrameRate = true;
    co_await Engine::WaitSeconds{1.0f};
    // The moment to give freed memory back: boards and dialogs have just been swapped.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    co_await Engine::NextFrame{};
    Engine::Time::SetTargetFrameRate(60);
    _isTargetFrameRate = false;
}
