/*
 * Builds screen parts in code: layout helpers that set a RectTransform, painted and cached
 * sprites, text fitting, ready-made buttons, bars and lists, and tweens. The layout works with y
 * pointing up, so distances given from the top are negated on the way in. Sprites are painted once
 * per key and then shared, with colour mostly left to the Image that shows them. The Create
 * functions assemble a node and its components first, store the pointers, and apply the look or
 * value last, because that step reads those pointers. Tweens live in a component on the animated
 * object, while a registry maps their ids back to it.
 */
#include "Engine/Screen/UIKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "Engine/Base/Strings.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Color.h"
#include "Engine/Screen/Fonts.h"

namespace Engine {

namespace UIKit {

// The enum's value is read as a cell of a 3x3 grid, row by row from the top left, so the order of
// Anchor's members matters. Value 5 is column 2, row 1, which gives (1, 0.5), the middle of the
// right edge.
Vector2 AnchorPoint(Anchor a) {
    int i = static_cast<int>(a);
    float x = static_cast<float>(i % 3) * 0.5f;
    float y = 1.0f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

SceneObject* Node(const std::string& name, SceneObject* parent) { return SceneObject::Create(name, parent); }

// Anchors and pivot share one point, so a zero offset puts the object flush against that corner or
// edge of its parent, and a positive y offset moves it up.
void Place(SceneObject* o, Anchor anchor, Vector2 size, Vector2 offset) {
    RectTransform& t = o->rectTransform();
    Vector2 p = AnchorPoint(anchor);
    t.SetAnchors(p, p);
    t.SetPivot(p);
    t.SetSizeDelta(size);
    t.SetAnchoredPosition(offset);
}

// Here y counts downward from the parent's top edge.
void PlaceTopLeft(SceneObject* o, float x, float y, float w, float h) {
    RectTransform& t = o->rectTransform();
    t.SetAnchors({0, 1}, {0, 1});
    t.SetPivot({0, 1});
    // The edges are rounded, not the size, so that neighbours sharing an edge meet without a gap
    // or overlap. With x = 10.4 and w = 20.3 the left edge is 10, the right edge 30.7 becomes 31
    // and the width is 21; the next box, starting at 30.7, also begins at 31.
    const float left = std::round(x), top = std::round(y);
    t.SetSizeDelta({std::round(x + w) - left, std::round(y + h) - top});
    t.SetAnchoredPosition({left, -top});
}

// The centre is measured from the parent's bottom left corner, not from its middle.
void PlaceCentre(SceneObject* o, Vector2 centre, Vector2 size) {
    RectTransform& t = o->rectTransform();
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0.5f, 0.5f});
    t.SetSizeDelta(size);
    t.SetAnchoredPosition(centre);
}

void Fill(SceneObject* o, Insets in) {
    o->rectTransform().SetPivot({0.5f, 0.5f});
    Stretch(o, {0, 0}, {1, 1}, in);
}

// Positive insets shrink the rectangle on every side, which is why the right and top ones are
// negated. The pivot is left as it was; Fill sets it to the middle first.
void Stretch(SceneObject* o, Vector2 from, Vector2 to, Insets in) {
    RectTransform& t = o->rectTransform();
    t.SetAnchors(from, to);
    t.SetOffsetMin({in.left, in.bottom});
    t.SetOffsetMax({-in.right, -in.top});
}

void TopStrip(SceneObject* o, float height, Insets in) {
    RectTransform& t = o->rectTransform();
    t.SetAnchors({0, 1}, {1, 1});
    t.SetPivot({0.5f, 1});
    // Both offsets count from the parent's top edge: with height 40 and a top inset of 10 the
    // strip runs from -50 to -10.
    t.SetOffsetMin({in.left, -in.top - height});
    t.SetOffsetMax({-in.right, -in.top});
}

void BottomStrip(SceneObject* o, float height, Insets in) {
    RectTransform& t = o->rectTransform();
    t.SetAnchors({0, 0}, {1, 0});
    t.SetPivot({0.5f, 0});
    t.SetOffsetMin({in.left, in.bottom});
    t.SetOffsetMax({-in.right, in.bottom + height});
}

namespace {

// There is one map per key type, not per caller. A new kind of sprite whose key has a type already
// used here would share that map and could get back the wrong picture. Entries are not evicted, so
// the sprites live until the program ends.
template <class Key> std::map<Key, SpritePtr>& Cache() {
    static std::map<Key, SpritePtr> cache;
    return cache;
}

// Gives 0xAARRGGBB. Colours that come to the same four bytes share one cached sprite.
uint32_t Pack(Color c) {
    return static_cast<uint32_t>(ColorByte(c.a)) << 24 | static_cast<uint32_t>(ColorByte(c.r)) << 16 |
           static_cast<uint32_t>(ColorByte(c.g)) << 8 | ColorByte(c.b);
}

} // namespace

SpritePtr RoundedSprite(int radius) { return RoundedSprite(radius, Color::white()); }

SpritePtr RoundedSprite(int radius, Color fill) {
    // Clamping comes before the key is made, so a radius of 0 and a radius of 1 find the same
    // entry.
    radius = std::clamp(radius, 1, 256);
    auto& cache = Cache<std::pair<int, uint32_t>>();
    auto key = std::make_pair(radius, Pack(fill));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Two corners plus two pixels between them: radius 8 gives an 18 pixel square with 8 pixel
    // borders, leaving a 2 pixel middle to stretch when sliced.
    int side = radius * 2 + 2;
    SpritePtr s = Sprite::Draw(
        side, side,
        [&](Pixmap& p) {
            p.FillRoundedRect(0, 0, static_cast<float>(side), static_cast<float>(side), static_cast<float>(radius),
                              fill);
        },
        "rounded-" + std::to_string(radius));
    s->SetBorder({radius, radius, radius, radius});
    cache[key] = s;
    return s;
}

SpritePtr ShadowSprite(int radius, int blur) {
    radius = std::clamp(radius, 1, 128);
    blur = std::clamp(blur, 1, 64);
    auto& cache = Cache<std::pair<int, int>>();
    auto key = std::make_pair(radius, blur);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // The blur lies outside the radius, so the border must cover both to keep the whole fall-off
    // unscaled. Radius 8 and blur 4 give an edge of 12 and a side of 26, with layers of radius 12,
    // 11, 10 and 9.
    int edge = radius + blur;
    int side = edge * 2 + 2;
    SpritePtr s = Sprite::Draw(
        side, side,
        [&](Pixmap& p) {
            // Stacked faint rounded rectangles, each a step further in, fall off like a blur.
            for (int i = 0; i < blur; ++i) {
                float in = static_cast<float>(i);
                // The layers blend over each other, so the middle ends below the sum of 0.5: four
                // layers of 0.125 give 1 - 0.875^4, about 0.41.
                float a = 0.5f / static_cast<float>(blur);
                p.FillRoundedRect(in, in, side - 2 * in, side - 2 * in, static_cast<float>(edge - i),
                                  Color(0, 0, 0, a));
            }
        },
        "shadow");
    s->SetBorder({edge, edge, edge, edge});
    cache[key] = s;
    return s;
}

SpritePtr GradientSprite(Color top, Color bottom) {
    auto& cache = Cache<std::tuple<uint32_t, uint32_t>>();
    auto key = std::make_tuple(Pack(top), Pack(bottom));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const int h = 256;
    SpritePtr s = Sprite::Draw(
        4, h,
        [&](Pixmap& p) {
            // Dividing by h - 1 makes row 0 exactly the top colour and row 255 exactly the bottom
            // one.
            for (int y = 0; y < h; ++y) p.FillRect(0, y, 4, 1, Color::Lerp(top, bottom, y / static_cast<float>(h - 1)));
        },
        "gradient");
    cache[key] = s;
    return s;
}

// Nothing is cached here: each call paints a new picture, so the caller should hold on to the
// result.
SpritePtr RoundedPicture(int w, int h, float radius, Color fill, const std::string& name) {
    w = std::max(w, 2);
    h = std::max(h, 2);
    return Sprite::Draw(
        w, h, [&](Pixmap& p) { p.FillRoundedRect(0, 0, w, h, radius, fill); }, name);
}

// The result can still be too wide when even the minimum does not fit. It can also be a little
// below the largest size that fits, because after the guess the search only goes down;
// LargestFittingSize tries each size instead.
int FitFontSize(const std::string& text, int preferred, float width, int minimum, FontKind font) {
    int size = std::max(preferred, minimum);
    if (text.empty()) return size;
    // Text width grows about linearly with the size: one measure gives a close guess.
    Vector2Int p = Fonts::MeasureText(font, text, size);
    if (p.x <= width) return size;
    // Text measuring 300 at size 40, for a width of 200, gives 26.67, cut to 26. The loop below
    // then corrects a guess that is still too wide.
    if (p.x > 0) size = std::max(minimum, static_cast<int>(size * width / static_cast<float>(p.x)));
    while (size > minimum && Fonts::MeasureText(font, text, size).x > width) --size;
    return size;
}

// Measures at each step down from the preferred size, so it costs more than FitFontSize when the
// text is far too wide. At the minimum it stops, whether the text fits or not.
int LargestFittingSize(const std::string& text, int preferred, float width, FontKind font, int minimum) {
    int size = std::max(minimum, preferred);
    while (size > minimum && Fonts::MeasureText(font, text, size).x > width) --size;
    return size;
}

// Count is in code points, not bytes, so a multi-byte character is not split. The ellipsis is
// added even when nothing was cut off.
std::string CutWithEllipsis(const std::string& text, size_t count) {
    size_t end = 0;
    for (size_t points = 0; end < text.size() && points < count; ++points)
        end += std::max<size_t>(1, DecodeUtf8(text, end).size);
    return text.substr(0, std::min(end, text.size())) + "\xE2\x80\xA6";
}

// Shrinking is tried first, and text is cut only when it is too wide at the size found, which is
// then the minimum.
void FitLabel(Text* label, const std::string& full, int preferred, float width, int minimum) {
    label->SetText(full);
    if (full.empty() || width <= 0) {
        label->SetFontSize(std::max(minimum, preferred));
        return;
    }
    const int size = LargestFittingSize(full, preferred, width, label->font(), minimum);
    label->SetFontSize(size);
    if (Fonts::MeasureText(label->font(), full, size).x <= width) return;
    // Tries one code point fewer each time, down to a single one with the ellipsis. If none of
    // these fits, the label keeps the full text set at the top.
    for (size_t points = CountUtf8(full); points > 1;) {
        std::string shorter = CutWithEllipsis(full, --points);
        if (Fonts::MeasureText(label->font(), shorter, size).x <= width) {
            label->SetText(shorter);
            return;
        }
    }
}

int WholePixels(float v, int minimum) { return std::max(minimum, static_cast<int>(std::lround(v))); }

Image* AddRounded(SceneObject* o, Color color, int radius) {
    Image* img = o->AddComponent<Image>();
    // The sprite is white and the Image tints it, so every colour at this radius shares one cached
    // picture.
    img->SetSprite(RoundedSprite(radius));
    img->SetType(Image::Type::Sliced);
    img->SetColor(color);
    return img;
}

Text* AddLabel(SceneObject* o, const std::string& text, int size, Color color, TextAnchor align, FontKind font) {
    Text* t = o->AddComponent<Text>();
    t->SetFont(font);
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    return t;
}

} // namespace UIKit

// ---- PushButton ----

PushButton* PushButton::Create(const std::string& name, SceneObject* parent, const std::string& label,
                               PushButtonColors colors, int radius, SpritePtr icon) {
    SceneObject* o = UIKit::Node(name, parent);
    Image* face = UIKit::AddRounded(o, colors.face, radius);
    Button* button = o->AddComponent<Button>();
    button->SetTargetGraphic(face);
    // The button's own transition is off because ApplyLook sets the face colour.
    button->SetTransition(Button::Transition::None);
    Animator* animator = o->AddComponent<Animator>();
    animator->AddState("Idle", AnimationClip{{{0, {1, 1}, 1}}, false, ""});
    // A press shrinks the button to 94% and brings it back, then the clip names Idle as the state
    // to follow.
    animator->AddState("Pressed",
                       AnimationClip{{{0, {1, 1}, 1}, {0.05f, {0.94f, 0.94f}, 1}, {0.1f, {1, 1}, 1}}, false, "Idle"});
    animator->AddTrigger("Pressed", "Pressed");
    animator->AddTrigger("Idle", "Idle");
    PushButton* pb = o->AddComponent<PushButton>();
    pb->_button = button;
    pb->_face = face;
    pb->_animator = animator;
    pb->_colors = colors;
    if (icon) {
        SceneObject* io = UIKit::Node("Icon", o);
        UIKit::Fill(io);
        Image* img = io->AddComponent<Image>();
        img->SetSprite(std::move(icon));
        img->SetPreserveAspect(true);
        pb->_icon = img;
    }
    if (!label.empty()) {
        SceneObject* lo = UIKit::Node("Label", o);
        UIKit::Fill(lo);
        pb->_label = UIKit::AddLabel(lo, label, 20, colors.label);
    }
    // Must come after the members above are set, since ApplyLook reads the button, the colours,
    // the icon and the label through them.
    pb->ApplyLook();
    return pb;
}

void PushButton::SetRadius(int radius) {
    if (Image* f = face()) f->SetSprite(UIKit::RoundedSprite(radius));
}

// Works from the button's state at the time of the call. Disabled wins over pressed, and with
// showsDisabledLook off a button that cannot be pressed keeps its normal colours. Icon and label
// may be absent.
void PushButton::ApplyLook() {
    Button* b = button();
    if (!b) return;
    bool disabled = !b->interactable() && showsDisabledLook;
    bool pressed = b->currentState() == Button::State::Pressed;
    if (Image* f = face()) f->SetColor(disabled ? _colors.disabled : pressed ? _colors.pressed : _colors.face);
    if (Text* l = label()) l->SetColor(disabled ? _colors.disabledLabel : _colors.label);
    if (Image* i = icon()) i->SetColor(disabled ? Color(1, 1, 1, 0.45f) : Color::white());
}

// ---- FilledBar ----

FilledBar* FilledBar::Create(const std::string& name, SceneObject* parent, Color track, Color fill) {
    SceneObject* o = UIKit::Node(name, parent);
    FilledBar* bar = o->AddComponent<FilledBar>();
    Image* t = o->AddComponent<Image>();
    t->SetColor(track);
    SceneObject* fo = UIKit::Node("Fill", o);
    // The fill covers the whole track and its rectangle stays that size; SetValue changes how much
    // of the picture is shown.
    UIKit::Fill(fo);
    Image* f = fo->AddComponent<Image>();
    f->SetColor(fill);
    f->SetType(Image::Type::Filled);
    f->SetFillMethod(Image::FillMethod::Horizontal);
    f->SetFillOrigin(Image::FillOrigin::Left);
    bar->_track = t;
    bar->_fill = f;
    bar->SetValue(1);
    return bar;
}

// Values outside 0 to 1 are clamped, and the clamped value is what is stored.
void FilledBar::SetValue(float v) {
    _value = std::clamp(v, 0.0f, 1.0f);
    if (Image* f = fill()) f->SetFillAmount(_value);
}

// ---- VerticalList ----

float VerticalList::Arrange() {
    SceneObject* o = gameObject();
    // y is the distance down from the list's top edge. With top padding 10, spacing 5 and children
    // 30 and 20 high, they span 10 to 40 and 45 to 65, and the content height is 65 plus the
    // bottom padding. Inactive children take neither height nor spacing; an empty list is just its
    // padding.
    float y = padding.top;
    bool first = true;
    for (int i = 0, n = o->childCount(); i < n; ++i) {
        SceneObject* c = o->GetChild(i);
        if (!c->activeSelf()) continue;
        if (!first) y += spacing;
        first = false;
        RectTransform& t = c->rectTransform();
        // The height is read before anchors and offsets are touched, as those changes may alter
        // sizeDelta. The setters below are skipped where the value already matches.
        float h = t.sizeDelta().y;
        if (t.anchorMin().x != 0 || t.anchorMax().x != 1 || t.anchorMin().y != 1 || t.anchorMax().y != 1 ||
            t.pivot().x != 0.5f || t.pivot().y != 1) {
            t.SetAnchors({0, 1}, {1, 1});
            t.SetPivot({0.5f, 1});
        }
        Vector2 omin{padding.left, -y - h}, omax{-padding.right, -y};
        if (t.offsetMin() != omin) t.SetOffsetMin(omin);
        if (t.offsetMax() != omax) t.SetOffsetMax(omax);
        y += h;
    }
    _content = y + padding.bottom;
    if (fitHeight) {
        RectTransform& t = o->rectTransform();
        if (t.sizeDelta().y != _content) t.SetSizeDelta({t.sizeDelta().x, _content});
    }
    return _content;
}

// ---- UITween ----

namespace {

// The values index KitTweener's tracks, so a new kind needs a larger array and a higher loop limit
// in Update.
enum class TweenKind { Move, Fade, Scale };

class KitTweener;

struct KitRegistry {
    // Ids start at 1 because 0 marks an idle track and is also what starting a tween on a null
    // object returns.
    int next = 1;
    std::map<int, Ref<KitTweener>> byId;
};
KitRegistry& Tweens() {
    static KitRegistry r;
    return r;
}

struct Track {
    int id = 0;
    Vector2 from, to;
    float duration = 0, elapsed = 0;
    TweenClock clock = TweenClock::Game;
    std::function<void()> done;
};

class KitTweener : public Behaviour {
public:
    Track tracks[3];

    // Drops the callback without calling it, so a tween that is killed or replaced does not report
    // that it is done.
    void StopTrack(Track& t) {
        if (t.id) Tweens().byId.erase(t.id);
        t.id = 0;
        t.done = nullptr;
    }
    // An id of 0 would match an idle track; Kill avoids that by finding the id in the registry
    // first.
    bool Stop(int id) {
        for (Track& t : tracks)
            if (t.id == id) {
                StopTrack(t);
                return true;
            }
        return false;
    }
    void StopAll() {
        for (Track& t : tracks) StopTrack(t);
    }

    void Apply(TweenKind kind, Vector2 v) {
        RectTransform& rt = rectTransform();
        switch (kind) {
        case TweenKind::Move: rt.SetAnchoredPosition(v); break;
        case TweenKind::Scale: rt.SetLocalScale(v); break;
        case TweenKind::Fade: {
            // A fade carries its alpha in x. The CanvasGroup is added at the first step if the
            // object has none.
            CanvasGroup* g = GetComponent<CanvasGroup>();
            if (!g) g = gameObject()->AddComponent<CanvasGroup>();
            g->SetAlpha(v.x);
            break;
        }
        }
    }

protected:
    void Update() override {
        for (int k = 0; k < 3; ++k) {
            Track& t = tracks[k];
            if (!t.id) continue;
            t.elapsed += t.clock == TweenClock::Realtime ? Time::unscaledDeltaTime() : Time::deltaTime();
            // A duration of zero or less finishes at the first Update, not inside the call that
            // started the tween.
            float f = t.duration > 0 ? std::min(1.0f, t.elapsed / t.duration) : 1.0f;
            Apply(static_cast<TweenKind>(k), Vector2::Lerp(t.from, t.to, UITween::EaseOut(f)));
            if (f < 1) continue;
            // The callback is taken out and the track freed before it runs, because it may start
            // another tween of the same kind on this object; stopping afterwards would kill that
            // new one. A tween it starts in a later track, such as a fade after a move, gets its
            // first step in this same pass.
            auto callback = std::move(t.done);
            StopTrack(t);
            if (callback) callback();
        }
    }
    void OnDestroy() override { StopAll(); }
};

int StartTween(SceneObject* o, TweenKind kind, Vector2 from, Vector2 to, float duration, TweenClock clock,
               std::function<void()> done) {
    if (!o) return 0;
    KitTweener* tw = o->GetComponent<KitTweener>();
    if (!tw) tw = o->AddComponent<KitTweener>();
    Track& t = tw->tracks[static_cast<int>(kind)];
    // One tween per kind and object: the old one is stopped first, which also removes its id from
    // the registry before the track gets a new one.
    tw->StopTrack(t);
    KitRegistry& r = Tweens();
    t.id = r.next++;
    t.from = from;
    t.to = to;
    t.duration = duration;
    t.elapsed = 0;
    t.clock = clock;
    t.done = std::move(done);
    r.byId[t.id] = tw;
    return t.id;
}

} // namespace

// A cubic that starts fast and settles slowly: halfway through the time, 1 - 0.5^3 = 0.875 of the
// way is done.
float UITween::EaseOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float u = 1 - t;
    return 1 - u * u * u;
}

int UITween::MoveTo(SceneObject* o, Vector2 p, float duration, TweenClock clock, std::function<void()> done) {
    if (!o) return 0;
    // Starting from the present position lets a move that replaces another carry on without a
    // jump.
    return StartTween(o, TweenKind::Move, o->rectTransform().anchoredPosition(), p, duration, clock, std::move(done));
}

int UITween::FadeTo(SceneObject* o, float alpha, float duration, TweenClock clock, std::function<void()> done) {
    if (!o) return 0;
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    // An object without a CanvasGroup counts as fully visible.
    float from = g ? g->alpha() : 1.0f;
    return StartTween(o, TweenKind::Fade, {from, 0}, {alpha, 0}, duration, clock, std::move(done));
}

int UITween::ScaleTo(SceneObject* o, Vector2 scale, float duration, TweenClock clock, std::function<void()> done) {
    if (!o) return 0;
    return StartTween(o, TweenKind::Scale, o->rectTransform().localScale(), scale, duration, clock, std::move(done));
}

bool UITween::IsRunning(int id) {
    auto& m = Tweens().byId;
    auto it = m.find(id);
    if (it == m.end()) return false;
    // The component may be gone while its entry remains; such an entry is removed here and counts
    // as not running.
    if (!it->second.get()) {
        m.erase(it);
        return false;
    }
    return true;
}

// Leaves the object where the tween had brought it, and returns false for an id that has finished
// or was unknown.
bool UITween::Kill(int id) {
    auto& m = Tweens().byId;
    auto it = m.find(id);
    if (it == m.end()) return false;
    KitTweener* tw = it->second.get();
    if (!tw) {
        m.erase(it);
        return false;
    }
    return tw->Stop(id);
}

void UITween::KillAll(SceneObject* o) {
    if (!o) return;
    if (KitTweener* tw = o->GetComponent<KitTweener>()) tw->StopAll();
}

} // namespace Engine
