#pragma once
// Base of the screen's own components, so that the draw and touch walks can tell them apart
// with one cast and a kind instead of a cast per type.
#include "Engine/Runtime/Behaviour.h"

namespace Engine {

class UIBehaviour : public Behaviour {
public:
    UIBehaviour() { MarkScreenPart(); }
    static constexpr bool kScreenPartType = true;
    // The component as one of ours, or nullptr: a flag test, no cast through the type tree.
    static UIBehaviour* Of(Component* c) { return c && c->isScreenPart() ? static_cast<UIBehaviour*>(c) : nullptr; }

    enum class Kind { Graphic, Button, Mask, CanvasGroup, Overlay, Other };
    virtual Kind uiKind() const { return Kind::Other; }
};

} // namespace Engine
