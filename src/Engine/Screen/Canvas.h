#pragma once
// The canvas at the root of a screen (its scale factor from a reference resolution, as Unity's
// CanvasScaler does), subtree alpha and touch switches (CanvasGroup), and the layout of
// RectTransforms: world rectangles in screen pixels (origin bottom-left) from anchors, pivot,
// offsets and scale. Offsets and sizes are in layout units, which the canvas scale turns into pixels.
#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Math.h"
#include "Engine/Screen/UIBehaviour.h"

namespace Engine {

class Canvas : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    void SetScaleMode(ScaleMode mode) { _mode = mode; }
    // 0 matches the width, 1 the height, between blends them (in log space, like Unity).
    void SetMatchWidthOrHeight(float m) { _match = m; }
    // Used with ConstantPixelSize.
    void SetConstantScaleFactor(float f) { _constant = f; }

    // Pixels per layout unit for the current screen size.
    float scaleFactor() const;
    // Roots with a higher order are drawn (and touched) over lower ones; equal orders keep
    // hierarchy order.
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _reference{1280, 720};
    float _match = 0.5f;
    float _constant = 1.0f;
    int _sortingOrder = 0;
};

// Alpha for everything below, and whether buttons below may be touched.
class CanvasGroup : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::CanvasGroup; }
    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

// Layout computed on demand from the object's chain of parents (the frame's layout pass writes
// the same values into every RectTransform's worldRect).
namespace Layout {
// Pixels per layout unit for the object's offsets and sizes (the canvas above it; 1 without one).
float UnitScale(const SceneObject* object);
// Unity's RectTransform.rect: size in layout units, position of the lower-left corner relative
// to the pivot. Scale is not applied.
Rect LocalRect(const SceneObject* object);
// On screen, in pixels, with the scale of the object and its parents applied.
Rect WorldRect(const SceneObject* object);
// The pivot on screen (what Unity calls the transform's position).
Vector2 WorldPosition(const SceneObject* object);
// Moves the object (through its anchoredPosition) so that its pivot lands on a screen position.
void SetWorldPosition(SceneObject* object, Vector2 position);

// Writes worldRect for every object of the running host. The screen's frame hook calls it.
void Run();
} // namespace Layout

} // namespace Engine
