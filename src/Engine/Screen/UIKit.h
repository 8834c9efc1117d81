#pragma once
// A small kit for building screens in code, so that a screen reads as a layout:
//
// ---- Anchoring and stretching ----
//   UIKit::Node(name, parent)                 a new screen element under parent
//   UIKit::Place(o, Anchor, size, offset)      a fixed-size box pinned to a point of its parent
//   UIKit::PlaceTopLeft(o, x, y, w, h)         a box from the parent's top-left, y down, whole pixels
//   UIKit::PlaceCentre(o, centre, size)        a box by its centre, from the parent's lower left
//   UIKit::Fill(o, Insets)                     stretched over the parent, inset per edge
//   UIKit::Stretch(o, from, to, Insets)        stretched over a part of the parent (anchor points)
//   UIKit::TopStrip / BottomStrip(o, h, ...)   full width, pinned to the top / bottom edge
// ---- Pictures ----
//   UIKit::RoundedSprite(radius)              a white sliced rounded rectangle (tint it)
//   UIKit::ShadowSprite(radius, blur)          a soft shadow to put behind a rounded surface
//   UIKit::GradientSprite(top, bottom)         a vertical gradient to stretch over a background
//   UIKit::RoundedPicture(w, h, radius, fill)  a rounded rectangle drawn at its size (any radius)
// ---- Text ----
//   UIKit::AddLabel(o, text, size, colour)     a Text on o
//   UIKit::FitFontSize / FitLabel              a label made to fit its width: smaller, then cut
//                                              short with an ellipsis
// ---- Controls ----
//   PushButton   a button with a rounded face, a label and/or icon, the "Pressed" animation,
//                and colours for the normal, pressed and disabled looks
//   FilledBar    a track with a fill that shows a value from 0 to 1
//   VerticalList lays out its active children top to bottom and takes their height
// ---- Motion ----
//   UITween::MoveTo / FadeTo / ScaleTo   ease-out tweens on game or real time
#include <functional>
#include <string>
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Animation.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Graphic.h"

namespace Engine {

namespace UIKit {

enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
    static Insets All(float v) { return {v, v, v, v}; }
};

// The point of the unit square an anchor names (x from the left, y from the bottom).
Vector2 AnchorPoint(Anchor a);

SceneObject* Node(const std::string& name, SceneObject* parent);
// Anchors and pivot at the anchor's point; offset moves it from there (layout units).
void Place(SceneObject* o, Anchor anchor, Vector2 size, Vector2 offset = {});
// x from the parent's left edge, y down from its top edge; the edges are rounded to whole pixels,
// since sliced pictures at fractional positions show seams.
void PlaceTopLeft(SceneObject* o, float x, float y, float w, float h);
// Centred on a point given in pixels from the parent's lower-left corner.
void PlaceCentre(SceneObject* o, Vector2 centre, Vector2 size);
void Fill(SceneObject* o, Insets insets = {});
// Anchored at the points from and to of the parent (0..1 each way, from the lower left) and
// stretched between them, inset per edge; the pivot stays.
void Stretch(SceneObject* o, Vector2 from, Vector2 to, Insets insets = {});
void TopStrip(SceneObject* o, float height, Insets insets = {});
void BottomStrip(SceneObject* o, float height, Insets insets = {});

// Cached per size; the border equals the radius so the corners keep their shape at any size.
SpritePtr RoundedSprite(int radius);
// The same filled with a colour (for pictures that swap as a whole, such as a tab's two looks).
SpritePtr RoundedSprite(int radius, Color fill);
SpritePtr ShadowSprite(int radius, int blur);
SpritePtr GradientSprite(Color top, Color bottom);
// Not sliced and not cached: for a picture that takes a fractional radius at one size.
SpritePtr RoundedPicture(int w, int h, float radius, Color fill, const std::string& name = "rounded");

// The largest text size up to preferred (never below minimum) at which the text is at most
// width pixels wide in that font, so that a label is never cut.
int FitFontSize(const std::string& text, int preferred, float width, int minimum = 12, FontKind font = FontKind::Text);
// The largest size from preferred down (never below minimum) at which the text fits, tried size
// by size; for a row of labels that should share one size.
int LargestFittingSize(const std::string& text, int preferred, float width, FontKind font, int minimum = 12);
// Shows full on the label at the largest size up to preferred (never below minimum) at which it
// fits width; when it does not fit even then, as many whole characters as fit and an ellipsis.
void FitLabel(Text* label, const std::string& full, int preferred, float width, int minimum = 12);
// The first count characters (code points) of UTF-8 text and an ellipsis.
std::string CutWithEllipsis(const std::string& text, size_t count);

// Whole pixels for a size, never below minimum.
int WholePixels(float v, int minimum = 0);

Image* AddRounded(SceneObject* o, Color color, int radius);
Text* AddLabel(SceneObject* o, const std::string& text, int size, Color color,
               TextAnchor align = TextAnchor::MiddleCenter, FontKind font = FontKind::Text);

} // namespace UIKit

// The looks of a push button; label colours follow the face.
struct PushButtonColors {
    Color face{1, 0.62f, 0.11f, 1};
    Color pressed{0.9f, 0.53f, 0, 1};
    Color disabled{0.36f, 0.38f, 0.47f, 1};
    Color label{1, 1, 1, 1};
    Color disabledLabel{0.54f, 0.57f, 0.66f, 1};
};

// A Button with its face (Image), label (Text, may be absent) and icon (Image, may be absent)
// as children, and an Animator with the "Pressed" state. The face colour follows the button's
// state every frame; a press plays "Pressed" (scale 0.94 and back in 0.1 s).
class PushButton : public Behaviour {
public:
    // Builds the button under parent: face, optional icon, optional label.
    static PushButton* Create(const std::string& name, SceneObject* parent, const std::string& label,
                              PushButtonColors colors, int radius, SpritePtr icon = nullptr);

    Button* button() const { return _button.get(); }
    Image* face() const { return _face.get(); }
    Text* label() const { return _label.get(); }
    Image* icon() const { return _icon.get(); }
    Animator* animator() const { return _animator.get(); }

    const PushButtonColors& colors() const { return _colors; }
    void SetColors(PushButtonColors c) { _colors = c; }
    void SetRadius(int radius);
    // When false a button that is not touchable keeps its normal look (a selected segment).
    bool showsDisabledLook = true;

    // The face and label colours for the button's state now.
    void ApplyLook();

protected:
    void LateUpdate() override { ApplyLook(); }

private:
    Ref<Button> _button;
    Ref<Image> _face;
    Ref<Text> _label;
    Ref<Image> _icon;
    Ref<Animator> _animator;
    PushButtonColors _colors;
};

// A rounded track with a fill from the left edge; value 0..1.
class FilledBar : public Behaviour {
public:
    static FilledBar* Create(const std::string& name, SceneObject* parent, Color track, Color fill);

    float value() const { return _value; }
    void SetValue(float v);
    Image* track() const { return _track.get(); }
    Image* fill() const { return _fill.get(); }

private:
    Ref<Image> _track;
    Ref<Image> _fill;
    float _value = 1;
};

// Stacks the active children from the top, each at its own height (sizeDelta.y), stretched
// across the width less the padding; the list's own height becomes the content's. Laid out
// whenever asked (Arrange) and in LateUpdate, so shown and hidden rows close up at once.
class VerticalList : public Behaviour {
public:
    float spacing = 8;
    UIKit::Insets padding;
    bool fitHeight = true;

    // Returns the content height (padding included).
    float Arrange();
    float contentHeight() const { return _content; }

protected:
    void LateUpdate() override { Arrange(); }

private:
    float _content = 0;
};

enum class TweenClock { Game, Realtime };

// One-shot tweens with an ease-out curve. A new tween of the same kind on an object replaces the
// old one (which does not complete). The returned id is never 0.
class UITween {
public:
    static int MoveTo(SceneObject* o, Vector2 anchoredPosition, float duration, TweenClock clock = TweenClock::Game,
                      std::function<void()> onComplete = {});
    // Alpha of the object's subtree (a CanvasGroup on it, added when needed).
    static int FadeTo(SceneObject* o, float alpha, float duration, TweenClock clock = TweenClock::Game,
                      std::function<void()> onComplete = {});
    static int ScaleTo(SceneObject* o, Vector2 scale, float duration, TweenClock clock = TweenClock::Game,
                       std::function<void()> onComplete = {});
    static bool IsRunning(int id);
    static bool Kill(int id);
    static void KillAll(SceneObject* o);
    // 1 - (1 - t)^3.
    static float EaseOut(float t);
};

} // namespace Engine
