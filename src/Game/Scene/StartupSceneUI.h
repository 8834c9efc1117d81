#pragma once

#include <string>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Graphic.h"

// The loading screen: the game's name over the background and a status line below it.
// Registers itself in the component registry.
class StartupSceneUI : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> loadingTextObj;

    // Builds the loading screen under a new canvas.
    static StartupSceneUI* Build();
    // Shows a status line on the registered loading screen, if there is one.
    static void ShowStatus(const std::string& text);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Relayout();
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::SceneObject> _bar;
    int _w = 0, _h = 0;
    float _phase = 0;
};
