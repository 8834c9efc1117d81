#pragma once
// Touch controls: buttons (touchable flag, click listeners, state pictures or tints) and
// sliders showing a value from 0 to 1.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Graphic.h"

namespace Engine {

// Listeners called in the order they were added; safe to add or remove from inside a call, and
// to destroy the event's owner at once (the remaining listeners are then skipped). A listener
// that throws is logged and the others still run.
template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    UIEvent() = default;
    // A copy has the same listeners but its own liveness.
    UIEvent(const UIEvent& o) : _listeners(o._listeners), _next(o._next) {}
    UIEvent& operator=(const UIEvent& o) {
        _listeners = o._listeners;
        _next = o._next;
        return *this;
    }
    ~UIEvent() { *_alive = false; }
    int AddListener(Listener fn) {
        int id = _next++;
        _listeners[id] = std::move(fn);
        return id;
    }
    void RemoveListener(int id) { _listeners.erase(id); }
    void Invoke(Args... args) {
        // Held here: a listener may free this event together with its button or object.
        std::shared_ptr<const bool> alive = _alive;
        auto copy = _listeners;
        for (auto& [id, fn] : copy) {
            if (!*alive) return;
            if (!fn || !_listeners.count(id)) continue;
            try {
                fn(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("UI event listener threw: ") + e.what());
            } catch (...) {
                Log::Error("UI event listener threw an unknown exception");
            }
        }
    }

private:
    std::map<int, Listener> _listeners;
    int _next = 1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

struct SpriteState {
    SpritePtr highlightedSprite;
    SpritePtr pressedSprite;
    SpritePtr selectedSprite;
    SpritePtr disabledSprite;
};

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Button; }
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    // The touchable flag: a button that is not interactable takes no touches and shows its
    // disabled look.
    bool interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }

    Transition transition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }
    void SetSpriteState(SpriteState s) { _sprites = std::move(s); }
    const ColorBlock& colors() const { return _colors; }
    void SetColors(ColorBlock c) { _colors = c; }
    // The image whose picture or colour follows the state; the Image on the same object by default.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { _target = g; }

    UIEvent<>& onClick() { return _onClick; }

    // The state shown now (from the pointer and the current selection).
    State currentState() const;
    // Applies the state to the target graphic; the screen's render pass calls it every frame.
    void ApplyState();

    // A click as the touch path delivers it: listeners run when the button is touchable.
    void Press();

protected:
    void OnDisable() override;

private:
    bool _interactable = true;
    Transition _transition = Transition::SpriteSwap;
    SpriteState _sprites;
    ColorBlock _colors;
    Ref<Graphic> _target;
    UIEvent<> _onClick;
};

// A bar showing value in [minValue, maxValue]: the fill rectangle's right anchor follows it.
class Slider : public UIBehaviour {
public:
    float value() const { return _value; }
    void SetValue(float v);
    float normalizedValue() const;
    void SetFillRect(SceneObject* fill);
    UIEvent<float>& onValueChanged() { return _changed; }

private:
    void UpdateFill();
    float _value = 0, _min = 0, _max = 1;
    Ref<SceneObject> _fill;
    UIEvent<float> _changed;
};

} // namespace Engine
