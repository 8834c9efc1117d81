#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Graphic.h"

// The buttons the panels below show and hide. Any of them may be absent from a scene.
struct GameUIButton {
    Engine::Ref<Engine::Button> newGame, playGame, continuteGame, retryGame, nextGame, quitGame, back, resume;
    Engine::Ref<Engine::Button> toggleSound, toggleMusic;
    Engine::Ref<Engine::Button> loginLeaderboard, logoutLeaderboard, showAchievements, showLeaderboard;
    Engine::Ref<Engine::Button> quest, classic, timing;
    Engine::Ref<Engine::Button> easy, normal, hard, hardcore;
};

// Labels as containers: the first child holds the value text (the score's second child holds
// the "New" mark of a best score).
struct GameUIText {
    Engine::Ref<Engine::SceneObject> gameTitle, noticeState, score, bestScore, level, mode;
};

// The simpler set of panels: the last game's summary (finishedGameBox), the pause note and the
// new-game note, over a dimming image. The play screen's dialog carries them in its card and
// runs these operations as it changes shape.
class DialogUIObjects : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> pauseGameBox, finishedGameBox, newGameBox;
    Engine::Ref<Engine::Image> blackBG;
    Engine::Ref<Engine::SceneObject> gridLayoutGroup; // not used by the operations
    GameUIButton gameUIButtons;
    GameUIText gameUITexts;

    void ShowContinuteDialog();
    void ShowNewDialog();
    void ShowFinishedDialog(bool isWin);
    void ShowPauseDialog();
    void ShowLeaderboard(bool isAuthenticated);
    void Hide();
    void UpdateInfo();

protected:
    void Awake() override;

private:
    void Show(const Engine::Ref<Engine::SceneObject>& panel);
};

// The value text of a GameUIText container (its first child's label), or nullptr.
Engine::Text* ValueText(const Engine::Ref<Engine::SceneObject>& container, int child = 0);
