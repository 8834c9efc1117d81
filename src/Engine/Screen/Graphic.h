#pragma once
// What is drawn on a screen element: images (sprite or plain colour, optionally filled to a
// fraction), text labels, thick lines, and masks that clip what lies below them.
#include <string>
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Screen/Renderer.h"
#include "Engine/Screen/Texture.h"
#include "Engine/Screen/UIBehaviour.h"

namespace Engine {

// Everything a graphic needs to draw itself in the render pass.
struct DrawContext {
    Renderer& renderer;
    Rect rect;                    // the object's world rectangle (scale applied)
    float alpha = 1;              // product of the CanvasGroup alphas above
    float units = 1;              // pixels per layout unit
    float scaleX = 1, scaleY = 1; // product of the local scales down to the object
};

class Graphic : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Graphic; }
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // A graphic that blocks touches: a press on it reaches no button below (dialog backdrops).
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    // Colour multiplied in by a button's tint transition.
    void SetTint(Color c) { _tint = c; }
    Color tint() const { return _tint; }

    virtual void Draw(DrawContext& context) = 0;
    // Folds everything the graphic's drawing depends on (beyond its object's rectangle, scale and
    // alpha) into the hash. False when it cannot tell: it is then drawn every frame.
    virtual bool HashState(FrameHash& hash) const {
        (void)hash;
        return false;
    }

protected:
    void HashColors(FrameHash& hash) const {
        hash.Value(_color);
        hash.Value(_tint);
    }
    Color DrawColor(const DrawContext& c) const {
        Color k = _color * _tint;
        k.a *= c.alpha;
        return k;
    }

private:
    Color _color = Color::white();
    Color _tint = Color::white();
    bool _raycastTarget = false;
};

class Image : public Graphic {
public:
    // Sliced: the sprite's border stays at its size (in layout units), the middle stretches.
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // The side a fill starts from. Horizontal: Right, else from the left; Vertical: Top, else from
    // the bottom; Radial360: any of the four, turning from there.
    enum class FillOrigin { Bottom, Right, Top, Left };

    const SpritePtr& sprite() const { return _sprite; }
    void SetSprite(SpritePtr s) { _sprite = std::move(s); }
    // Shown instead of sprite while set (a button's state pictures).
    const SpritePtr& overrideSprite() const { return _override; }
    void SetOverrideSprite(SpritePtr s) { _override = std::move(s); }
    const SpritePtr& activeSprite() const { return _override ? _override : _sprite; }

    Type type() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod fillMethod() const { return _method; }
    void SetFillMethod(FillMethod m) { _method = m; }
    FillOrigin fillOrigin() const { return _origin; }
    void SetFillOrigin(FillOrigin o) { _origin = o; }
    bool fillClockwise() const { return _clockwise; }
    void SetFillClockwise(bool c) { _clockwise = c; }
    float fillAmount() const { return _fill; }
    void SetFillAmount(float f) { _fill = f < 0 ? 0 : (f > 1 ? 1 : f); }
    // Keep the picture's proportions, centred in the rectangle.
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }

    // Sizes the rectangle to the sprite's pixels (in layout units).
    void SetNativeSize();

    void Draw(DrawContext& context) override;
    bool HashState(FrameHash& hash) const override;

private:
    void DrawSliced(DrawContext& c, const Rect& dst, Texture* tex, const Sprite& sprite, Color color);
    void DrawRadial(DrawContext& c, const Rect& dst, Texture* tex, RectInt src, Color color);

    SpritePtr _sprite, _override;
    Type _type = Type::Simple;
    FillMethod _method = FillMethod::Horizontal;
    FillOrigin _origin = FillOrigin::Bottom;
    bool _clockwise = true;
    float _fill = 1;
    bool _preserveAspect = false;
    std::vector<Vertex> _mesh;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string t) { _text = std::move(t); }
    // Layout units; turned into pixels by the canvas scale.
    int fontSize() const { return _fontSize; }
    void SetFontSize(int s) { _fontSize = s > 0 ? s : 1; }
    // DejaVu Sans for words (Bold for titles and counters), Noto Color Emoji for pictures; never
    // both in one label.
    FontKind font() const { return _font; }
    void SetFont(FontKind f) { _font = f; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    // Overflow: one line per '\n' whatever the width. Wrap: also breaks lines at the rectangle's width.
    enum class HorizontalOverflow { Overflow, Wrap };
    HorizontalOverflow horizontalOverflow() const { return _overflow; }
    void SetHorizontalOverflow(HorizontalOverflow o) { _overflow = o; }

    void Draw(DrawContext& context) override;
    bool HashState(FrameHash& hash) const override;

private:
    std::string _text;
    int _fontSize = 14;
    FontKind _font = FontKind::Text;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalOverflow _overflow = HorizontalOverflow::Overflow;
};

// A thick polyline through world positions (pixels), corners joined.
class LineRenderer : public Graphic {
public:
    int positionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositionCount(int n) { _positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    void SetPosition(int index, Vector2 p) {
        if (index >= 0 && index < positionCount()) _positions[static_cast<size_t>(index)] = p;
    }
    Vector2 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? _positions[static_cast<size_t>(index)] : Vector2{};
    }
    void SetPositions(std::vector<Vector2> p) { _positions = std::move(p); }
    const std::vector<Vector2>& positions() const { return _positions; }
    // Pixels.
    float width() const { return _width; }
    void SetWidth(float w) { _width = w; }
    // Pixels; inner corners are drawn rounded to this radius (0: sharp).
    float cornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float r) { _cornerRadius = r; }

    void Draw(DrawContext& context) override;
    bool HashState(FrameHash& hash) const override;

private:
    std::vector<Vector2> _positions;
    float _width = 4;
    float _cornerRadius = 0;
};

// Clips the object's children to its rectangle (and touches to it as well).
class Mask : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Mask; }
    bool showMaskGraphic() const { return _show; }
    void SetShowMaskGraphic(bool on) { _show = on; }
    // The graphic on the same object, if any.
    Graphic* graphic() const { return GetComponent<Graphic>(); }

private:
    bool _show = true;
};

} // namespace Engine
