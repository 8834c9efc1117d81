#pragma once

#include <functional>

#include "Game/Scene/AutoPlay.h"

namespace Engine {
class SceneObject;
}
class PlayScreen;
class DialogUI;

// The game's two scenes, built in code from the data under assets/: the start-up scene (index 0:
// settings, level list, loading screen, loader) and the play scene (index 1: pictures, play
// screen, dialog, scene controller, board template).
struct GameScenesOptions {
    bool fpsDisplay = false;            // the frame-time display over everything
    bool screenshotKey = false;         // Space saves a screenshot (a development aid); otherwise it picks
    bool howToPlayOnFirstStart = false; // the how-to-play card opens by itself at the very first start
    bool autoplay = false;              // the game plays itself (AutoPlay on the scene controller)
    AutoPlay::Settings autoplaySettings;
    // Called when the board and its screen are made, a frame after the play scene starts.
    std::function<void(PlayScreen&, DialogUI&)> onPlaySceneBuilt;
};

class GameScenes {
public:
    static constexpr int StartupIndex = 0;
    static constexpr int PlayIndex = 1;

    // Makes the two scenes the engine's build list.
    static void Register(const GameScenesOptions& options);

    static void BuildStartupScene();
    static void BuildPlayScene(const GameScenesOptions& options);
};
