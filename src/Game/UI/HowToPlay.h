#pragma once

#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Graphic.h"
#include "ZFramework/Core/IEventArg.h"

class DialogUI;

// The how-to-play card: three panels with small drawn examples (how a pair connects, the styles
// and modes, the keys) over a dimmed backdrop, on a canvas of its own above the dialog. The "?"
// button of the main dialog opens it; "Got it" or the back key closes it. It can open by itself
// once, at the very first start (remembered in the store).
class HowToPlay : public Engine::Behaviour {
public:
    static constexpr const char* OpenEvent = "DidTouchHowToPlay";
    static constexpr const char* ShownKey = "desktop.howToPlayShown";
    // Over the dialog (10), under the games services' screens and the ads.
    static constexpr int SortingOrder = 20;

    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> openButton; // the "?" on the main dialog
    bool openOnFirstStart = false;

    // The card on its own canvas, closed; with a dialog, its "?" button goes on the dialog's title row.
    static HowToPlay* Build(DialogUI* dialog);
    static HowToPlay* current();
    // The card is up (or closed by the back key in this frame): the back key is not the game's.
    static bool HasBackKey();

    void Open();
    void Close();
    bool IsOpen() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnOpen(const EventArgPtr&);
    void Relayout();

    Engine::Ref<Engine::SceneObject> _root, _card, _title;
    struct Panel {
        Engine::Ref<Engine::SceneObject> box, picture;
        Engine::Ref<Engine::Text> heading, body;
    };
    std::vector<Panel> _panels;
    Engine::Ref<DialogUI> _dialog;
    int _w = 0, _h = 0;
    int _closedFrame = -1;
};
