#pragma once

#include "Engine/Runtime/Behaviour.h"

// Colours the time bar (the Image on its object) by what is left: the accent, and coral in the
// last fifth.
class TimeBarColor : public Engine::Behaviour {
public:
    static constexpr float WarningFraction = 0.2f;

protected:
    void LateUpdate() override;
};
