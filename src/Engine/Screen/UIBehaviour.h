#pragma once
// Base of the screen's own components, so that the draw and touch walks can tell them apart
// with one cast and a kind instead of a cast per type.
#include "Engine/Runtime/Behaviour.h"

namespace Engine {

class UIBehaviour : public Behaviour {
public:
    enum class Kind { Graphic, Button, Mask, CanvasGroup, Overlay, Other };
    virtual Kind uiKind() const { return Kind::Other; }
};

} // namespace Engine
