#pragma once
// The space key saves a picture of the screen as "Screenshot-.png" in the data folder.
#include "Engine/Runtime/Behaviour.h"

class ScreenShot : public Engine::Behaviour {
public:
    static constexpr const char* kFileName = "Screenshot-.png";

protected:
    void Update() override;
};
