#pragma once
// Keyboard and game-controller focus over the buttons of the topmost dialog or overlay.
//
// The buttons that can take focus are the ones a press could reach right now: active,
// touchable, and what a touch at their centre would hit (so a dialog's backdrop keeps the board
// below out, and a closing dialog, which takes no touches, has none). Tab / Shift+Tab go
// through them in hierarchy order, the arrows (and the d-pad or left stick) to the nearest one
// that way; Enter (Space too unless it saves screenshots, A on a controller) presses the one in
// focus through Button::Press, the click a touch delivers, so its "Pressed" animation plays.
// Focus starts on a button marked as the main action (MarkMain) when one is shown.
//
// The ring is drawn only once the keyboard or a controller has been used, and goes away at the
// next touch: a player with a mouse sees nothing new.
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Color.h"

namespace Engine {

class Image;

// An accent ring drawn over everything else around a screen rectangle (its own root canvas).
class FocusRing {
public:
    // sortingOrder: where the ring's canvas is drawn among the others.
    FocusRing(const char* name, int sortingOrder);
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // Around rect (screen pixels), gap pixels outside it, thickness wide, corners of radius.
    void Show(const Rect& rect, float thickness, float gap, float radius, Color color);
    void Hide();
    bool isShown() const;
    SceneObject* root() const { return _root.get(); }

private:
    Ref<SceneObject> _root, _ring;
    int _thickness = 0, _radius = 0;
    Color _color;
};

class FocusNavigator : public Behaviour {
public:
    // Canvases drawn below this order are not navigated (the play screen's own buttons).
    int minSortingOrder = 1;
    Color ringColor{1, 0.62f, 0.11f, 1};

    // The navigator on the running host (the last one made), or nullptr.
    static FocusNavigator* current();
    // Focus starts on this button whenever it is among those that can take focus.
    static void MarkMain(Button* button);
    static bool IsMain(const Button* button);
    // Space presses like Enter unless something else has it (the screenshot key).
    static void SetSpaceSubmits(bool on);
    static bool spaceSubmits();
    // A key that picks by injecting a touch says so, so that touch is not taken for the mouse
    // (which would put the ring away).
    static void NoteKeyClick();
    // A pointer press this frame that is the player's own, not one injected for a key.
    static bool PointerPressedByPlayer();

    // The buttons that can take focus now, in Tab order.
    std::vector<Button*> Targets() const;
    // There is something to move between: the keys are the navigator's, not the board's.
    bool HasTargets() const { return !Targets().empty(); }
    Button* focused() const { return _focused.get(); }
    bool isRingShown() const;
    void Focus(Button* button);

    // What the keys do (public for tests and other key sources).
    void MoveNext(bool backwards);
    void MoveTowards(Vector2 direction);
    void Submit();

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Keeps focus on a target (the main action when the focused one went away); false when there is none.
    bool Settle(const std::vector<Button*>& targets);

    Ref<Button> _focused, _lastMain;
    bool _keyboardUsed = false;
    bool _chosen = false; // the player moved focus there (not where a screen started it)
    FocusRing* _ring = nullptr;
};

} // namespace Engine
