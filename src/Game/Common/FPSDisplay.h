#pragma once
// Frame-time display: a smoothed frame duration drawn as a label across the top of the screen.
#include <string>

#include "Engine/Screen/Gui.h"

class FPSDisplay : public Engine::GuiBehaviour {
public:
    // Smoothed frame duration in seconds (exponential moving average, factor 0.1).
    float deltaTime = 0.0f;

    // "16.7 ms (60 fps)" for the current value.
    std::string Label() const;
    // The label as text for a given smoothed duration; a zero duration reads "Infinity" fps.
    static std::string Format(float deltaTime);

    void OnGUI() override;

protected:
    void Update() override;
};
