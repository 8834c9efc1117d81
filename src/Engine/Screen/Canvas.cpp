#include "Engine/Screen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Engine/Screen/Screen.h"

namespace Engine {

float Canvas::scaleFactor() const {
    if (_mode == ScaleMode::ConstantPixelSize) return _constant > 0 ? _constant : 1.0f;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Sizes of zero or less would make the logarithms below meaningless, so the scale falls back
    // to 1.
    if (_reference.x <= 0 || _reference.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    float lw = std::log2(w / _reference.x), lh = std::log2(h / _reference.y);
    float m = std::clamp(_match, 0.0f, 1.0f);
    // With reference 1280x720, screen 2560x720 and match 0.5, lw is 1 and lh is 0, giving 2^0.5,
    // about 1.41, where a linear mean would give 1.5.
    return std::exp2(lw + (lh - lw) * m);
}

namespace {

// Where an object's children are laid out: its rectangle before its own scale, the map from
// that space to the screen (x' = ax * x + bx), and pixels per layout unit.
struct Frame {
    Rect rect;
    float ax = 1, bx = 0, ay = 1, by = 0;
    float units = 1;
};

// A negative scale swaps the edges, so they are sorted again: ax = -1, bx = 100 maps x 10..30 to
// 90..70, returned as x 70, width 20.
Rect Apply(const Frame& f, const Rect& r) {
    float x0 = f.ax * r.x + f.bx, x1 = f.ax * (r.x + r.w) + f.bx;
    float y0 = f.ay * r.y + f.by, y1 = f.ay * (r.y + r.h) + f.by;
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

// Without a Canvas the result is only the screen as a parent frame and world stays unwritten; the
// caller must then pass the root through ChildFrame.
Frame RootFrame(const SceneObject* root, Rect* world) {
    Frame f;
    f.rect = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (const Canvas* c = root->GetComponent<Canvas>()) {
        // A root canvas covers the screen whatever its own layout values say.
        f.units = c->scaleFactor();
        if (world) *world = f.rect;
        return f;
    }
    return f;
}

// The child's frame; anchor reference and unit scale come from the parent frame.
Frame ChildFrame(const Frame& p, const SceneObject* o, Rect* world) {
    const RectTransform& t = o->rectTransform();
    Vector2 amin = t.anchorMin(), amax = t.anchorMax();
    float k = p.units;
    Vector2 omin = t.offsetMin(), omax = t.offsetMax();
    // For a parent at 0 with width 200, both anchors 0.5, offsets -10 and 10 and k = 2, the edges
    // are 80 and 120.
    float x0 = p.rect.x + p.rect.w * amin.x + omin.x * k;
    float y0 = p.rect.y + p.rect.h * amin.y + omin.y * k;
    float x1 = p.rect.x + p.rect.w * amax.x + omax.x * k;
    float y1 = p.rect.y + p.rect.h * amax.y + omax.y * k;
    Frame f;
    // The rectangle stays unscaled because children anchor to it; scale travels only in the map
    // below.
    f.rect = Rect(x0, y0, x1 - x0, y1 - y0);
    f.units = k;
    Vector2 piv = t.pivot(), s = t.localScale();
    float plx = x0 + (x1 - x0) * piv.x, ply = y0 + (y1 - y0) * piv.y;
    // Scales about the pivot, so the pivot itself stays put. Under an identity parent, pivot 100
    // and scale 2 give ax = 2, bx = -100: 100 maps to 100, and 110 to 120.
    f.ax = p.ax * s.x;
    f.bx = p.ax * plx * (1 - s.x) + p.bx;
    f.ay = p.ay * s.y;
    f.by = p.ay * ply * (1 - s.y) + p.by;
    if (world) *world = Apply(f, f.rect);
    return f;
}

// Frames from the root down to the object; the last one is the object's.
std::vector<Frame> Chain(const SceneObject* o, std::vector<Rect>* worlds = nullptr) {
    std::vector<const SceneObject*> path;
    for (const SceneObject* p = o; p; p = p->parent()) path.push_back(p);
    std::reverse(path.begin(), path.end());
    std::vector<Frame> frames;
    frames.reserve(path.size());
    Rect w{};
    frames.push_back(RootFrame(path[0], &w));
    if (!path[0]->GetComponent<Canvas>()) {
        Frame screen = frames.back();
        frames.back() = ChildFrame(screen, path[0], &w);
    }
    if (worlds) worlds->push_back(w);
    for (size_t i = 1; i < path.size(); ++i) {
        frames.push_back(ChildFrame(frames.back(), path[i], &w));
        if (worlds) worlds->push_back(w);
    }
    return frames;
}

static_assert(sizeof(Frame) == sizeof(RectTransform::LayoutMemo::frame));

// Lays the object out again only when its own values, its parent or the frame it sits in
// changed since the last pass; true when the frame its children get is not the one they got.
bool Relayout(const Frame& parentFrame, const void* parent, bool parentChanged, SceneObject* o, bool root, Frame& out) {
    RectTransform& t = o->rectTransform();
    RectTransform::LayoutMemo& memo = t.layoutMemo();
    if (!parentChanged && memo.version == t.version() && memo.parent == parent) {
        std::memcpy(&out, memo.frame, sizeof out);
        return false;
    }
    Rect w;
    if (root) {
        out = RootFrame(o, &w);
        if (!o->GetComponent<Canvas>()) out = ChildFrame(out, o, &w);
    } else {
        out = ChildFrame(parentFrame, o, &w);
    }
    t.SetWorldRect(w);
    const bool changed = std::memcmp(&out, memo.frame, sizeof out) != 0 || memo.parent != parent;
    std::memcpy(memo.frame, &out, sizeof out);
    memo.version = t.version();
    memo.parent = parent;
    return changed;
}

void RunBelow(const Frame& f, SceneObject* o, bool changed) {
    const RectTransform& t = o->rectTransform();
    if (!changed && !t.changedBelow()) return; // every object below would keep its memo
    t.ClearChangedBelow();
    for (int i = 0, n = o->childCount(); i < n; ++i) {
        SceneObject* c = o->GetChild(i);
        Frame cf;
        const bool below = Relayout(f, o, changed, c, false, cf);
        RunBelow(cf, c, below);
    }
}

// What a root's frame depends on besides its own values: the screen and its canvas's scale.
struct RootInputs {
    int w = -1, h = -1;
    bool operator==(const RootInputs&) const = default;
};

} // namespace

namespace Layout {

float UnitScale(const SceneObject* object) {
    if (!object) return 1;
    if (!object->parent()) {
        if (const Canvas* c = object->GetComponent<Canvas>()) return c->scaleFactor();
        return 1;
    }
    return Chain(object).back().units;
}

Rect LocalRect(const SceneObject* object) {
    if (!object) return {};
    Frame f = Chain(object).back();
    float k = UnitScale(object);
    // A rectangle 200 pixels wide at 2 pixels per unit with pivot 0.5 becomes width 100, starting
    // at -50.
    float w = f.rect.w / k, h = f.rect.h / k;
    Vector2 piv = object->rectTransform().pivot();
    return Rect(-w * piv.x, -h * piv.y, w, h);
}

Rect WorldRect(const SceneObject* object) {
    if (!object) return {};
    std::vector<Rect> worlds;
    Chain(object, &worlds);
    return worlds.back();
}

Vector2 WorldPosition(const SceneObject* object) {
    if (!object) return {};
    Rect w = WorldRect(object);
    Vector2 piv = object->rectTransform().pivot();
    return {w.x + w.w * piv.x, w.y + w.h * piv.y};
}

void SetWorldPosition(SceneObject* object, Vector2 position) {
    if (!object) return;
    const RectTransform& t = object->rectTransform();
    Frame p;
    if (object->parent()) {
        p = Chain(object->parent()).back();
    } else {
        p = RootFrame(object, nullptr);
        // A root's own offsets are measured against the screen in pixels, so its canvas scale must
        // not divide them.
        p.units = 1;
    }
    // A parent scaled to zero has no inverse map, so the object is left where it is.
    if (p.ax == 0 || p.ay == 0 || p.units == 0) return;
    Vector2 amin = t.anchorMin(), amax = t.anchorMax(), piv = t.pivot();
    // The point where the pivot sits at anchored position zero: anchors 0.25 and 0.75 with pivot
    // 0.5 in a width of 200 give 100.
    float refx = p.rect.x + p.rect.w * (amin.x + (amax.x - amin.x) * piv.x);
    float refy = p.rect.y + p.rect.h * (amin.y + (amax.y - amin.y) * piv.y);
    // Undoes the parent's map only; the object's own scale does not move its pivot.
    float lx = (position.x - p.bx) / p.ax, ly = (position.y - p.by) / p.ay;
    object->rectTransform().SetAnchoredPosition({(lx - refx) / p.units, (ly - refy) / p.units});
}

void Run() {
    static RootInputs last;
    const RootInputs now{Screen::width(), Screen::height()};
    const bool screenChanged = !(now == last);
    last = now;
    for (SceneObject* root : GetRootObjects()) {
        const Canvas* canvas = root->GetComponent<Canvas>();
        // A canvas's scale may change without its object's values changing: compare it too.
        const float units = canvas ? canvas->scaleFactor() : 1.0f;
        Frame f;
        const bool unitsChanged = root->rectTransform().layoutMemo().frame[8] != units;
        const bool changed = Relayout(Frame{}, nullptr, screenChanged || unitsChanged, root, true, f);
        RunBelow(f, root, changed);
    }
}

} // namespace Layout

} // namespace Engine
