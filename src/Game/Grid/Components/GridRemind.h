#pragma once

#include <array>
#include <optional>

#include "Engine/Runtime/Behaviour.h"
#include "Game/Core/Common/Coord.h"

class GridData;

// Hints: a connectable pair marked on request (spending one of the stored game's hints) and, in
// Easy, for free after a while without a hint. Runs only in a real game: a loss, a victory or a
// quit stops it until the next game or rewarded continue arms it again.
class GridRemind : public Engine::Behaviour {
public:
    GridRemind();

    void OnStartGame();
    void OnSearchPath();
    void OnResetRemind();
    void OnStopRemind();
    void OnPauseRemind();
    void OnResumeRemind();

    bool IsSticking() const { return _isSticking; }
    const std::optional<std::array<Coord, 2>>& RemindCoords() const { return _remindCoords; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Remind();
    void UnRemind();
    void MarkCells(bool on);

    GridData& _grid;
    bool _isSticking = true;
    float _waitTimeToRemind = -1.0f;
    float _currentWaitTime = 0.0f;
    bool _hasAutoRemind = false;
    std::optional<std::array<Coord, 2>> _remindCoords;
    bool _inGame = false; // armed and not yet stopped
};
