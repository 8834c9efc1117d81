#include "Engine/Screen/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Input.h"

namespace Engine {

namespace {

// What marks a button as its screen's main action.
class FocusMain : public Behaviour {};

Ref<FocusNavigator>& Current() {
    static Ref<FocusNavigator> n;
    return n;
}
bool g_spaceSubmits = true;
int g_keyClickFrame = -10;

// A ring of the given thickness and corner radius, sliced so it fits any size.
SpritePtr RingSprite(int radius, int thickness) {
    static std::map<std::pair<int, int>, SpritePtr> cache;
    const auto key = std::make_pair(radius, thickness);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const int border = std::max(radius, thickness) + 1;
    const int side = border * 2 + 2;
    SpritePtr s = Sprite::Draw(
        side, side,
        [&](Pixmap& p) {
            const float t = static_cast<float>(thickness);
            p.StrokeRoundedRect(t / 2, t / 2, side - t, side - t, static_cast<float>(radius), t, Color::white());
        },
        "focus-ring-" + std::to_string(radius) + "-" + std::to_string(thickness));
    s->SetBorder({border, border, border, border});
    cache[key] = s;
    return s;
}

bool Pressed(KeyCode k) { return Input::GetKeyDown(k); }

} // namespace

// ---- FocusRing ----

FocusRing::FocusRing(const char* name, int sortingOrder) {
    SceneObject* root = SceneObject::Create(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    canvas->SetSortingOrder(sortingOrder);
    RectTransform& rt = root->rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    SceneObject* ring = SceneObject::Create("Ring", root);
    RectTransform& t = ring->rectTransform();
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0, 0});
    auto* image = ring->AddComponent<Image>();
    image->SetType(Image::Type::Sliced);
    ring->SetActive(false);
    _root = root;
    _ring = ring;
}

FocusRing::~FocusRing() {
    if (SceneObject* r = _root.get())
        if (Host::current()) Destroy(r);
}

void FocusRing::Show(const Rect& rect, float thickness, float gap, float radius, Color color) {
    SceneObject* ring = _ring.get();
    if (!ring) return;
    const int t = std::max(2, static_cast<int>(std::lround(thickness)));
    const int r = std::max(t, static_cast<int>(std::lround(radius + gap)));
    auto* image = ring->GetComponent<Image>();
    if (image && (t != _thickness || r != _radius || !image->sprite())) {
        image->SetSprite(RingSprite(r, t));
        _thickness = t;
        _radius = r;
    }
    if (image) image->SetColor(color);
    _color = color;
    const float out = gap + static_cast<float>(t);
    RectTransform& rt = ring->rectTransform();
    rt.SetAnchoredPosition({std::round(rect.x - out), std::round(rect.y - out)});
    rt.SetSizeDelta({std::round(rect.w + 2 * out), std::round(rect.h + 2 * out)});
    if (!ring->activeSelf()) ring->SetActive(true);
}

void FocusRing::Hide() {
    if (SceneObject* ring = _ring.get())
        if (ring->activeSelf()) ring->SetActive(false);
}

bool FocusRing::isShown() const {
    const SceneObject* ring = _ring.get();
    return ring && ring->activeSelf();
}

// ---- FocusNavigator ----

FocusNavigator* FocusNavigator::current() { return Current().get(); }

void FocusNavigator::MarkMain(Button* button) {
    if (button && !button->GetComponent<FocusMain>()) button->gameObject()->AddComponent<FocusMain>();
}

bool FocusNavigator::IsMain(const Button* button) { return button && button->GetComponent<FocusMain>(); }

void FocusNavigator::SetSpaceSubmits(bool on) { g_spaceSubmits = on; }

void FocusNavigator::NoteKeyClick() { g_keyClickFrame = Time::frameCount(); }

bool FocusNavigator::PointerPressedByPlayer() {
    // An injected press is handled at the start of the next frame.
    return Input::GetMouseButtonDown(0) && Time::frameCount() > g_keyClickFrame + 1;
}
bool FocusNavigator::spaceSubmits() { return g_spaceSubmits; }

void FocusNavigator::Awake() {
    Current() = this;
    _ring = new FocusRing("FocusRing", 32500);
}

void FocusNavigator::OnDestroy() {
    delete _ring;
    _ring = nullptr;
    if (Current().get() == this) Current() = nullptr;
}

std::vector<Button*> FocusNavigator::Targets() const {
    std::vector<SceneObject*> roots = GetRootObjects();
    std::stable_sort(roots.begin(), roots.end(), [](SceneObject* a, SceneObject* b) {
        const Canvas* ca = a->GetComponent<Canvas>();
        const Canvas* cb = b->GetComponent<Canvas>();
        return (ca ? ca->sortingOrder() : 0) < (cb ? cb->sortingOrder() : 0);
    });
    std::vector<Button*> out;
    for (SceneObject* root : roots) {
        const Canvas* canvas = root->GetComponent<Canvas>();
        if (!canvas || canvas->sortingOrder() < minSortingOrder || !root->activeInHierarchy()) continue;
        for (Button* b : root->GetComponentsInChildren<Button>()) {
            if (!b->isActiveAndEnabled() || !b->interactable()) continue;
            const Rect& r = b->gameObject()->rectTransform().worldRect();
            if (r.w <= 0 || r.h <= 0) continue;
            // What a touch at its centre reaches: covered, blocked or closing buttons are out.
            if (EventSystem::HitTest(r.center()) != b) continue;
            out.push_back(b);
        }
    }
    return out;
}

bool FocusNavigator::isRingShown() const { return _ring && _ring->isShown(); }

void FocusNavigator::Focus(Button* button) {
    _focused = button;
    _chosen = button != nullptr;
}

bool FocusNavigator::Settle(const std::vector<Button*>& targets) {
    if (targets.empty()) {
        _focused.reset();
        _lastMain.reset();
        return false;
    }
    Button* main = nullptr;
    for (Button* b : targets)
        if (IsMain(b)) {
            main = b;
            break;
        }
    // A new main action is a new screen (or the dialog took another shape): focus starts over there.
    if (main != _lastMain.get()) _chosen = false;
    _lastMain = main;
    Button* f = _focused.get();
    const bool kept = f && std::find(targets.begin(), targets.end(), f) != targets.end();
    // Kept while the player chose it; a start taken while the main action was still appearing
    // (shown this frame, not laid out yet) gives way to it.
    if (kept && (_chosen || !main || f == main)) return true;
    _focused = main ? main : targets.front();
    _chosen = false;
    return true;
}

void FocusNavigator::MoveNext(bool backwards) {
    std::vector<Button*> targets = Targets();
    Button* before = _focused.get();
    if (!Settle(targets)) return;
    if (before != _focused.get()) return; // focus just came to this screen: it stays on its start
    auto it = std::find(targets.begin(), targets.end(), _focused.get());
    long i = it - targets.begin();
    const long n = static_cast<long>(targets.size());
    i = ((backwards ? i - 1 : i + 1) % n + n) % n;
    _focused = targets[static_cast<size_t>(i)];
    _chosen = true;
}

void FocusNavigator::MoveTowards(Vector2 d) {
    std::vector<Button*> targets = Targets();
    Button* before = _focused.get();
    if (!Settle(targets)) return;
    if (before != _focused.get()) return;
    const Vector2 c = _focused->gameObject()->rectTransform().worldRect().center();
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : targets) {
        if (b == _focused.get()) continue;
        const Vector2 p = b->gameObject()->rectTransform().worldRect().center();
        const float along = (p.x - c.x) * d.x + (p.y - c.y) * d.y;
        if (along < 1) continue;
        const float across = std::fabs((p.x - c.x) * d.y - (p.y - c.y) * d.x);
        // Straight ahead wins over nearer but off to the side.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) {
        _focused = best;
        _chosen = true;
    } else
        MoveNext(d.x < 0 || d.y > 0); // nothing that way: on round to the next (or previous) one
}

void FocusNavigator::Submit() {
    std::vector<Button*> targets = Targets();
    if (!Settle(targets)) return;
    _focused->Press();
}

void FocusNavigator::Update() {
    const bool shift = Input::isShiftHeld();
    const bool alt = Input::isAltHeld();
    int move = 0; // 1 next, -1 previous
    Vector2 dir{0, 0};
    bool submit = false;
    if (Pressed(KeyCode::Tab)) move = shift ? -1 : 1;
    if (Pressed(KeyCode::Up) || Input::GetPadButtonDown(PadButton::DpadUp)) dir = {0, 1};
    if (Pressed(KeyCode::Down) || Input::GetPadButtonDown(PadButton::DpadDown)) dir = {0, -1};
    if (Pressed(KeyCode::Left) || Input::GetPadButtonDown(PadButton::DpadLeft)) dir = {-1, 0};
    if (Pressed(KeyCode::Right) || Input::GetPadButtonDown(PadButton::DpadRight)) dir = {1, 0};
    // Alt+Enter belongs to the window (fullscreen).
    if ((Pressed(KeyCode::Return) && !alt) || (g_spaceSubmits && Pressed(KeyCode::Space)) ||
        Input::GetPadButtonDown(PadButton::A))
        submit = true;
    const bool any = move != 0 || dir.x != 0 || dir.y != 0 || submit;
    if (PointerPressedByPlayer()) _keyboardUsed = false;
    if (!any) return;
    // Only keys meant for the buttons on top count as keyboard use; with none, they are the board's.
    if (!HasTargets()) return;
    _keyboardUsed = true;
    if (move)
        MoveNext(move < 0);
    else if (dir.x != 0 || dir.y != 0)
        MoveTowards(dir);
    else
        Submit();
}

void FocusNavigator::LateUpdate() {
    if (!_ring) return;
    if (!_keyboardUsed) {
        // The first key press finds focus on the main action of whatever is on screen then.
        _focused.reset();
        _ring->Hide();
        return;
    }
    // While the ring shows, focus follows the screen: a new dialog starts on its main action.
    std::vector<Button*> targets = Targets();
    if (!Settle(targets)) {
        _ring->Hide();
        return;
    }
    const Rect r = _focused->gameObject()->rectTransform().worldRect();
    const float side = std::min(r.w, r.h);
    const float thickness = std::max(3.0f, std::round(side * 0.09f));
    _ring->Show(r, thickness, std::max(3.0f, thickness), std::max(4.0f, side * 0.3f), ringColor);
}

} // namespace Engine
