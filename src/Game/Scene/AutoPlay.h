#pragma once

#include <string>

#include "Engine/Runtime/Behaviour.h"
#include "Game/Core/Common/Coord.h"
#include "ZFramework/Core/IEventArg.h"

namespace Engine {
class Button;
}

// The game playing itself through the real input path: it presses the dialog's buttons and the
// tiles at their screen positions (injected presses, as the mouse gives them), choosing pairs
// the path finder says connect. One line per cleared level on standard output; it ends the app
// after the asked number of cleared levels, or with a failure when nothing can be done for
// stuckSeconds of game time.
class AutoPlay : public Engine::Behaviour {
public:
    struct Settings {
        int levels = 0;            // cleared levels to stop after; 0 = until closed
        std::string style;         // "PCClassic", "Timing", "Quest"; empty = as stored
        std::string mode;          // "Easy", "Normal", "Hard", "Hardcore"; empty = as stored
        bool continueGame = false; // the main dialog's Continue when it is offered, else New game
        float pace = 0.3f;         // seconds between two presses (0: every frame)
        float stuckSeconds = 10.0f;
        bool acceptOffers = true; // an offer is watched to its reward (false: declined)
    };

    Settings settings;

    int clearedLevels() const { return _cleared; }
    // 0 while all is well; 1 once autoplay found the game stuck.
    static int ExitCode();
    static void ResetExitCode();

protected:
    void Awake() override;
    void Update() override;

private:
    void OnVictory(const EventArgPtr&);
    void OnLoss(const EventArgPtr&);
    void OnProgress(const EventArgPtr&);
    bool CloseFullScreenAd();
    bool DriveDialog();
    bool PlayMove();
    bool Press(Engine::Button* button);
    bool PressTile(Coord coord);
    void Fail(const std::string& why);

    int _cleared = 0;
    float _next = 0; // real time of the next press (a full-screen ad stops game time)
    float _idle = 0; // seconds without a sign of progress
    int _quitFrame = -1;
    int _closeSeenFrames = 0;
    float _offerWait = 0;    // seconds an accepted offer has waited for its ad
    bool _selecting = false; // the first tile of a pair is pressed
    Coord _second{-1, -1};
};
