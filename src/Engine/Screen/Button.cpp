/*
 * Turns input state into a button's look and clicks, and a slider's value into the extent of its
 * fill. A button stores no current state: ApplyState derives it anew on each call from the
 * touchable flag and EventSystem, then writes a sprite or tint to the target graphic. A slider
 * instead pushes each value out at once, to the fill and then to its listeners.
 */
#include "Engine/Screen/Button.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Base/ProcessTime.h"
#include "Engine/Screen/Input.h"

namespace Engine {

Graphic* Button::targetGraphic() const {
    if (Graphic* g = _target.get()) return g;
    return GetComponent<Graphic>();
}

// The order of the tests is the priority: a press dragged off the button falls through to
// Selected, Highlighted or Normal.
Button::State Button::currentState() const {
    if (!_interactable) return State::Disabled;
    if (EventSystem::pressed() == this && EventSystem::pointerInside(this)) return State::Pressed;
    if (EventSystem::currentSelected() == this) return State::Selected;
    if (EventSystem::hovered() == this) return State::Highlighted;
    return State::Normal;
}

void Button::ApplyState() {
    Graphic* g = targetGraphic();
    if (!g) return;
    State s = currentState();
    if (_transition == Transition::SpriteSwap) {
        if (auto* image = dynamic_cast<Image*>(g)) {
            SpritePtr pick;
            switch (s) {
            case State::Highlighted: pick = _sprites.highlightedSprite; break;
            case State::Pressed: pick = _sprites.pressedSprite; break;
            case State::Selected: pick = _sprites.selectedSprite; break;
            case State::Disabled: pick = _sprites.disabledSprite; break;
            case State::Normal: break;
            }
            // Normal, or a state without a picture, passes null, so no override from an earlier
            // state stays.
            image->SetOverrideSprite(std::move(pick));
        }
        g->SetTint(Color::white());
        return;
    }
    // Pictures belong to the sprite transition only.
    if (auto* image = dynamic_cast<Image*>(g)) image->SetOverrideSprite(nullptr);
    if (_transition == Transition::ColorTint) {
        const ColorBlock& c = _colors;
        g->SetTint(s == State::Highlighted ? c.highlightedColor
                   : s == State::Pressed   ? c.pressedColor
                   : s == State::Selected  ? c.selectedColor
                   : s == State::Disabled  ? c.disabledColor
                                           : c.normalColor);
    } else {
        g->SetTint(Color::white());
    }
}

void Button::Press() {
    if (!_interactable || !isActiveAndEnabled()) return;
    // How soon a player can act after launching; the benchmarks read this line.
    static bool first = true;
    if (first) {
        first = false;
        Log::Info("Input: first press taken " + std::to_string(std::lround(ProcessTime::MillisecondsSinceStart())) +
                  " ms after start");
    }
    // Kept last because a listener may destroy this button.
    _onClick.Invoke();
}

void Button::OnDisable() {
    if (EventSystem::currentSelected() == this) EventSystem::SetSelected(nullptr);
}

void Slider::SetValue(float v) {
    float c = std::clamp(v, _min, _max);
    // Compared after clamping: at 1 in the range 0 to 1, setting 5 gives 1 again and calls no
    // listener.
    bool changed = c != _value;
    _value = c;
    // Runs before the listeners, so they find the fill already matching the value.
    UpdateFill();
    if (changed) _changed.Invoke(_value);
}

// An empty range gives 0 instead of dividing by zero.
float Slider::normalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0f; }

void Slider::SetFillRect(SceneObject* fill) {
    _fill = fill;
    UpdateFill();
}

void Slider::UpdateFill() {
    SceneObject* f = _fill.get();
    if (!f) return;
    RectTransform& t = f->rectTransform();
    // A value of 0.25 in 0 to 1 puts the right anchor a quarter of the way across the parent.
    t.SetAnchors(Vector2(0, 0), Vector2(normalizedValue(), 1));
}

} // namespace Engine
