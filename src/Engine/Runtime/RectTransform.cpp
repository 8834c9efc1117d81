/*
 * Derives the corner offsets from position, size and pivot, and turns a new offset back into those
 * stored values.
 */
#include "Engine/Runtime/RectTransform.h"

namespace Engine {

Vector2 RectTransform::offsetMin() const { return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot); }

Vector2 RectTransform::offsetMax() const {
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 change = v - offsetMin();
    _sizeDelta -= change;
    // Shifting by the pivot's far share keeps offsetMax fixed: with pivot 0.5, size 100 and
    // position 0, moving offsetMin from -50 to -30 gives size 80, position 10 and offsetMax still
    // 50.
    _anchoredPosition += Vector2::Scale(change, Vector2::one() - _pivot);
    Touch();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 change = v - offsetMax();
    _sizeDelta += change;
    _anchoredPosition += Vector2::Scale(change, _pivot);
    Touch();
}

void RectTransform::Stretch() {
    _anchorMin = Vector2::zero();
    _anchorMax = Vector2::one();
    _anchoredPosition = Vector2::zero();
    _sizeDelta = Vector2::zero();
    Touch();
}

} // namespace Engine
