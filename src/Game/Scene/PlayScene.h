#pragma once

#include <string>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Prefab.h"
#include "ZFramework/Core/IEventArg.h"

// The play scene's controller: sets up sound and music at its first frame, creates the board
// from its template a frame later, and turns the play screen's requests (play, pause, resume,
// quit, hint) into board state and game events.
class PlayScene : public Engine::Behaviour {
public:
    static constexpr const char* LevelTextFormat = "{0:00} / {1:00}  {2} - {3}";

    Engine::Prefab _gridComponent; // the board object with all its behaviours
    std::string playPlaylistOnStart = "bg";
    // Where the board is made: under the play screen's canvas, behind the dialog.
    Engine::Ref<Engine::SceneObject> _boardParent;

    void PlayGame(bool isNewGame);
    void PauseGame();
    void ResumeGame();
    void QuitGame();
    void RemindGame();
    void CalExtend();

    bool isTargetFrameRate() const { return _isTargetFrameRate; }
    // The board made from _gridComponent, once the scene's second frame has run.
    Engine::SceneObject* board() const { return _board.get(); }
    // The level label's text for the current stored game.
    static std::string LevelText();

protected:
    void Awake() override;
    void Start() override;

private:
    void OnMutedSound(const EventArgPtr&);
    void OnMutedMusic(const EventArgPtr&);
    Engine::Routine StartRoutineSteps();
    Engine::Routine TargetFrameRate();
    void StartFrameRateRoutine();

    bool _isTargetFrameRate = false;
    Engine::Ref<Engine::SceneObject> _board;
    Engine::RoutineHandle _frameRate;
};
