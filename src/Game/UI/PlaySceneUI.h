#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Game/Level/GameMode.h"
#include "Game/Level/GameStyle.h"
#include "ZFramework/Core/IEventArg.h"

class DialogUI;
class PlayScene;

// The play screen's handler of the touch events: switches the stored game when a style or mode
// is picked, starts, continues, retries, pauses, resumes and quits games through PlayScene,
// toggles music and sound, shows the right dialog at the end of a game, and reads the back key.
class PlaySceneUI : public Engine::Behaviour {
public:
    static constexpr float BackKeyRest = 0.5f;
    // How much of the board shows through under an open dialog.
    static constexpr float DimmedBoardAlpha = 0.4f;
    // Frames per second while the main, won or lost dialog waits for the player: enough for the
    // dimmed demonstration board's slow moves and for a press to answer at once.
    static constexpr int MenuFrameRate = 20;

    // The board area: the board layout's object, found through the registry when not set.
    Engine::Ref<Engine::SceneObject> _playBoardUI;

    // A stored game to continue: a saved board, a level past the first, or a turn or score
    // carried over from an earlier pass through the levels.
    bool HasResume() const;
    bool isPlayingGame() const { return _isPlayingGame; }
    GameStyle style() const { return _style; }
    GameMode mode() const { return _mode; }
    // The board area is in sight (shown while playing and behind the main dialog and the offer).
    bool IsBoardShown() const;

    void OnContinuteGame(const EventArgPtr&);
    void OnNewGame(const EventArgPtr&);
    void OnRetryGame(const EventArgPtr&);
    void OnSearchPath(const EventArgPtr&);
    void OnSelectMode(const EventArgPtr&);
    void OnSelectStyle(const EventArgPtr&);
    void OnToggleMusic(const EventArgPtr&);
    void OnToggleSound(const EventArgPtr&);
    void OnPauseGame(const EventArgPtr&);
    void OnResumeGame(const EventArgPtr&);
    void OnQuitGame(const EventArgPtr&);
    void OnGameVictory(const EventArgPtr&);
    void OnGameOver(const EventArgPtr&);

    // What the back key does: decline an offer, pause, quit to the main dialog, or close the app.
    void OnBackKey();
    // A house ad's button: "play" takes the dialog's play action (continue, next level, retry,
    // resume); "style:S" and "mode:M" bring the main dialog with that style or mode chosen.
    void OnHouseAdAction(const std::string& action);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateDialogView();
    void SelectCurrent();
    void ShowBoard(bool shown);
    float BoardAlpha() const;
    DialogUI* Dialog() const;
    void ToMainDialog();

    Engine::Ref<DialogUI> _dialogUI;
    Engine::Ref<PlayScene> _playScene;
    GameMode _mode = GameMode::Easy;
    GameStyle _style = GameStyle::PCClassic;
    bool _isPlayingGame = false;
    bool _boardShown = true;
};
