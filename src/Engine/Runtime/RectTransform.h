#pragma once
// Layout data carried by every scene object. The screen layer computes worldRect from these
// values; here the data stays consistent the way a Unity RectTransform does: anchoredPosition
// and sizeDelta are stored, offsetMin/offsetMax are derived from them (and setting an offset
// moves the other two accordingly). Screen elements are never rotated: nothing in the game is.
#include "Engine/Runtime/Math.h"

namespace Engine {

class RectTransform {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 localScale() const { return _localScale; }

    // Corner offsets from the anchors: offsetMin = anchoredPosition - sizeDelta * pivot,
    // offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchors(Vector2 min, Vector2 max) {
        _anchorMin = min;
        _anchorMax = max;
        Touch();
    }
    void SetPivot(Vector2 v) {
        _pivot = v;
        Touch();
    }
    void SetAnchoredPosition(Vector2 v) {
        _anchoredPosition = v;
        Touch();
    }
    void SetSizeDelta(Vector2 v) {
        _sizeDelta = v;
        Touch();
    }
    void SetLocalScale(Vector2 v) {
        _localScale = v;
        Touch();
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Anchors at the parent's corners with zero offsets: fills the parent.
    void Stretch();

    // The rectangle on screen, written by the layout pass (pixels, origin bottom-left).
    const Rect& worldRect() const { return _worldRect; }
    void SetWorldRect(const Rect& r) { _worldRect = r; }

    // Where the object and its subtree are drawn, in pixels from worldRect: a shift that is only
    // shown (a tile sliding to its cell, a title nudged beside its picture). Layout, touches and
    // worldRect do not see it.
    Vector2 drawOffset() const { return _drawOffset; }
    void SetDrawOffset(Vector2 v) { _drawOffset = v; }

    // Bumped on every change of the layout inputs, so a layout pass can skip clean objects.
    unsigned version() const { return _version; }

    // The layout pass's own record: the version and parent it last laid this object out with,
    // and the frame its children got then (opaque here).
    struct LayoutMemo {
        unsigned version = ~0u;
        const void* parent = nullptr;
        float frame[9] = {};
    };
    LayoutMemo& layoutMemo() const { return _memo; }

    // Whether this object or one below it changed since the layout pass last went through here:
    // a clean subtree under an unchanged frame is skipped whole.
    bool changedBelow() const { return _changedBelow; }
    void ClearChangedBelow() const { _changedBelow = false; }
    // The parent's transform, told by the scene when the object is made or moved; marks the
    // new parent's line as changed.
    void SetUp(RectTransform* up) {
        _up = up;
        MarkUp();
    }

private:
    void Touch() {
        ++_version;
        MarkUp();
    }
    void MarkUp() {
        for (RectTransform* p = _up; p && !p->_changedBelow; p = p->_up) p->_changedBelow = true;
    }

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0.0f, 0.0f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _localScale{1.0f, 1.0f};
    Rect _worldRect{};
    Vector2 _drawOffset{0.0f, 0.0f};
    unsigned _version = 0;
    mutable LayoutMemo _memo;
    RectTransform* _up = nullptr;
    mutable bool _changedBelow = true;
};

} // namespace Engine
