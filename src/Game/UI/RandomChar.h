#pragma once

#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Graphic.h"

// A decorative image that shows a random tile picture and changes it every _delayTime seconds.
// Without registered pictures it keeps the picture it was given.
class RandomChar : public Engine::Behaviour {
public:
    float _delayTime = 30.0f;
    std::vector<Engine::SpritePtr> _listSprite;
    float _timeRandom = 0.0f;

    void ShowRandom();

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::Image> _char;
};
