// Drawing order and touch routing share one walk of the objects: roots by canvas sorting order
// (stable), then each object's graphics, then its children, later siblings over earlier ones.
#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Gui.h"
#include "Engine/Screen/Input.h"
#include "Engine/Services/DataFolder.h"

namespace Engine {

namespace {

// The order every walk shares: hit testing, hashing, recording and drawing all start here, so what
// is touched matches what is seen. A root without a Canvas sorts as 0, and equal orders keep the
// sequence GetRootObjects gave.
std::vector<SceneObject*> RootsInOrder() {
    std::vector<SceneObject*> roots = GetRootObjects();
    std::stable_sort(roots.begin(), roots.end(), [](SceneObject* a, SceneObject* b) {
        const Canvas* ca = a->GetComponent<Canvas>();
        const Canvas* cb = b->GetComponent<Canvas>();
        return (ca ? ca->sortingOrder() : 0) < (cb ? cb->sortingOrder() : 0);
    });
    return roots;
}

// Only a Canvas on the root itself counts. DrawNode hands the value down unchanged, so a whole
// tree shares one factor.
float RootUnits(SceneObject* root) {
    const Canvas* c = root->GetComponent<Canvas>();
    return c ? c->scaleFactor() : 1.0f;
}

// What one drawing walk carries through its recursion. Overlays are gathered here and called only
// once all roots are drawn; graphics is a stack on which each object uses just the tail it pushed
// itself.
struct RenderState {
    Renderer* renderer = nullptr;
    std::vector<GuiBehaviour*> overlays;
    std::vector<Graphic*> graphics;
};

// Set only while RenderFrame runs the overlays, and pointing at a local of that function. The GUI
// calls do nothing when it is null.
RenderState* g_render = nullptr;

// Alpha, scale and shift are passed by value and build up on the way down, so siblings do not
// affect each other. A group at alpha 0.5 inside another at 0.5 draws at 0.25.
void DrawNode(RenderState& rs, SceneObject* o, float alpha, float units, float sx, float sy, Vector2 shift = {}) {
    if (!o->activeSelf()) return;
    const RectTransform& t = o->rectTransform();
    shift = shift + t.drawOffset();
    Rect drawn = t.worldRect();
    drawn.x += shift.x;
    drawn.y += shift.y;
    sx *= t.localScale().x;
    sy *= t.localScale().y;
    Mask* mask = nullptr;
    size_t first = rs.graphics.size();
    // All components are looked at before any graphic is drawn. That way a CanvasGroup, Button or
    // Mask takes effect on this object's graphics even when it is listed after them.
    for (int i = 0, n = o->componentCount(); i < n; ++i) {
        auto* ui = UIBehaviour::Of(o->GetComponentAt(i));
        if (!ui) continue;
        switch (ui->uiKind()) {
        case UIBehaviour::Kind::Graphic: rs.graphics.push_back(static_cast<Graphic*>(ui)); break;
        case UIBehaviour::Kind::CanvasGroup:
            if (ui->enabled()) alpha *= static_cast<CanvasGroup*>(ui)->alpha();
            break;
        case UIBehaviour::Kind::Button:
            if (ui->enabled()) static_cast<Button*>(ui)->ApplyState();
            break;
        case UIBehaviour::Kind::Mask:
            if (ui->enabled()) mask = static_cast<Mask*>(ui);
            break;
        case UIBehaviour::Kind::Overlay:
            if (ui->enabled()) rs.overlays.push_back(static_cast<GuiBehaviour*>(ui));
            break;
        case UIBehaviour::Kind::Other: break;
        }
    }
    DrawContext ctx{*rs.renderer, drawn, alpha, units, sx, sy};
    // Hiding the mask graphic leaves the clip below in force; only this one graphic is left out.
    Graphic* hidden = mask && !mask->showMaskGraphic() ? mask->graphic() : nullptr;
    for (size_t i = first; i < rs.graphics.size(); ++i) {
        Graphic* g = rs.graphics[i];
        if (g->enabled() && g != hidden) g->Draw(ctx);
    }
    // Drop this object's entries before the recursion, so the children push onto the same stack
    // and its memory is used again.
    rs.graphics.resize(first);
    // The clip is pushed after the object's own graphics, so it cuts only the children. It needs
    // the matching PopClip below, or later siblings would be clipped too.
    if (mask) rs.renderer->PushClip(drawn);
    for (int i = 0, n = o->childCount(); i < n; ++i) DrawNode(rs, o->GetChild(i), alpha, units, sx, sy, shift);
    if (mask) rs.renderer->PopClip();
}

// False when something in the subtree cannot be hashed.
bool HashNode(FrameHash& h, SceneObject* o) {
    // An inactive object adds nothing but still counts as hashable. It must be skipped here just
    // as DrawNode skips it.
    if (!o->activeSelf()) return true;
    const RectTransform& t = o->rectTransform();
    h.Value(t.worldRect());
    h.Value(t.localScale());
    h.Value(t.drawOffset());
    for (int i = 0, n = o->componentCount(); i < n; ++i) {
        auto* ui = UIBehaviour::Of(o->GetComponentAt(i));
        if (!ui) continue;
        const bool on = ui->enabled();
        // Hashed before the test, so switching a component on or off changes the signature even
        // though a disabled one adds nothing else.
        h.Value(on);
        if (!on) continue;
        switch (ui->uiKind()) {
        case UIBehaviour::Kind::Graphic:
            if (!static_cast<Graphic*>(ui)->HashState(h)) return false;
            break;
        case UIBehaviour::Kind::CanvasGroup: h.Value(static_cast<CanvasGroup*>(ui)->alpha()); break;
        case UIBehaviour::Kind::Button: {
            auto* b = static_cast<Button*>(ui);
            b->ApplyState();
            // The state goes in as well, so a change of state shows even if this object's graphic
            // was hashed earlier in the loop, before ApplyState ran.
            h.Value(b->currentState());
            break;
        }
        case UIBehaviour::Kind::Mask: h.Value(static_cast<Mask*>(ui)->showMaskGraphic()); break;
        // OnGUI may draw anything, which no value here could describe, so the whole frame gives up
        // its signature.
        case UIBehaviour::Kind::Overlay: return false;
        case UIBehaviour::Kind::Other: break;
        }
    }
    h.Value(o->childCount());
    for (int i = 0, n = o->childCount(); i < n; ++i)
        if (!HashNode(h, o->GetChild(i))) return false;
    return true;
}

// One result shared by the whole walk and overwritten as it goes. Null means that no button was
// reached or that something drawn later covers it.
struct Hit {
    Button* button = nullptr;
};

// Walks in drawing order and lets the last writer win, so the topmost object under the point
// decides. Children are tried even when the point is outside their parent, unless a mask cuts them
// off.
void HitNode(SceneObject* o, Vector2 p, bool interactable, Hit& hit) {
    if (!o->activeSelf()) return;
    const Rect& r = o->rectTransform().worldRect();
    bool inside = r.Contains(p);
    Button* candidate = nullptr;
    bool blocks = false;
    bool masked = false;
    for (int i = 0, n = o->componentCount(); i < n; ++i) {
        auto* ui = UIBehaviour::Of(o->GetComponentAt(i));
        if (!ui || !ui->enabled()) continue;
        switch (ui->uiKind()) {
        case UIBehaviour::Kind::CanvasGroup: {
            auto* group = static_cast<CanvasGroup*>(ui);
            // Leaves before hit is touched, so the subtree is transparent to touches and a button
            // found beneath it stays the answer.
            if (!group->blocksRaycasts()) return;
            // Can only turn false on the way down: a group inside a non-interactable one cannot
            // switch its buttons back on.
            interactable = interactable && group->interactable();
            break;
        }
        case UIBehaviour::Kind::Button:
            if (!candidate) candidate = static_cast<Button*>(ui);
            break;
        case UIBehaviour::Kind::Mask: masked = true; break;
        case UIBehaviour::Kind::Graphic:
            if (static_cast<Graphic*>(ui)->raycastTarget()) blocks = true;
            break;
        default: break;
        }
    }
    if (inside) {
        // A button that cannot be used falls through to the next test. It then hides what is below
        // only if the object also has an enabled raycast target.
        if (candidate && candidate->interactable() && interactable)
            hit.button = candidate;
        else if (blocks)
            hit.button = nullptr;
    }
    // Children outside the mask are not drawn, so they must not be touchable either.
    if (masked && !inside) return;
    for (int i = 0, n = o->childCount(); i < n; ++i) HitNode(o->GetChild(i), p, interactable, hit);
}

struct Shots {
    std::vector<std::string> paths;
};
// A function-local static, built at the first request, so it does not depend on the order in which
// globals are set up.
Shots& PendingShots() {
    static Shots s;
    return s;
}

} // namespace

Button* EventSystem::HitTest(Vector2 position) {
    if (!Host::current()) return nullptr;
    Hit hit;
    for (SceneObject* root : RootsInOrder()) HitNode(root, position, true, hit);
    return hit.button;
}

// Rectangles here count y from the top, while the renderer counts from the bottom. With a height
// of 600, a label at y 10 and 20 high lands at 600 - 10 - 20 = 570. The background is drawn even
// when the text is empty.
void GUI::Label(const Rect& r, const std::string& text, const GUIStyle& style) {
    if (!g_render) return;
    Renderer& rd = *g_render->renderer;
    Rect world(r.x, rd.height() - r.y - r.h, r.w, r.h);
    if (style.drawBackground) rd.FillRect(world, style.background);
    if (text.empty()) return;
    int px = style.fontSize > 0 ? style.fontSize : 14;
    // The alignment is read as a 3 by 3 grid, row by row from the top left: value 5 gives column 2
    // and row 1, the right edge at middle height.
    int col = static_cast<int>(style.alignment) % 3, row = static_cast<int>(style.alignment) / 3;
    int lineAlign = col == 0 ? Fonts::AlignLeft : col == 1 ? Fonts::AlignCenter : Fonts::AlignRight;
    auto tex = Fonts::RenderText(FontKind::Text, text, px, lineAlign);
    if (!tex) return;
    float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    float x = col == 0 ? world.x : col == 1 ? world.x + (world.w - w) / 2 : world.xMax() - w;
    float y = row == 0 ? world.yMax() - h : row == 1 ? world.y + (world.h - h) / 2 : world.y;
    // Rounded to whole pixels, so the text is copied one to one and not smeared by filtering.
    rd.DrawTexture(*tex, nullptr, Rect(std::round(x), std::round(y), w, h), style.textColor);
}

void GUI::DrawRect(const Rect& r, Color color) {
    if (!g_render) return;
    Renderer& rd = *g_render->renderer;
    rd.FillRect(Rect(r.x, rd.height() - r.y - r.h, r.w, r.h), color);
}

bool GUI::isDrawing() { return g_render != nullptr; }

// A path starting with a slash is used as it is; any other name goes into the data folder, which
// is made ready first.
std::string ScreenCapture::PathFor(const std::string& filename) {
    if (!filename.empty() && filename[0] == '/') return filename;
    DataFolder::Ensure();
    return DataFolder::FilePath(filename);
}

// Only queues the path; the picture is written when SaveScreenshots runs. The same name asked for
// twice is queued twice.
void ScreenCapture::CaptureScreenshot(const std::string& filename) {
    if (filename.empty()) {
        Log::Warning("Screen: a screenshot needs a file name");
        return;
    }
    PendingShots().paths.push_back(PathFor(filename));
}

int ScreenCapture::pendingCount() { return static_cast<int>(PendingShots().paths.size()); }

namespace detail {

void ClearScreenshots() { PendingShots().paths.clear(); }

// Zero is kept for "cannot be hashed", so a real hash of 0 is returned as 1.
unsigned long long FrameSignature(const Renderer& renderer, Color clear) {
    FrameHash h;
    h.Value(renderer.width());
    h.Value(renderer.height());
    h.Value(clear);
    for (SceneObject* root : RootsInOrder()) {
        h.Value(root);
        h.Value(RootUnits(root));
        if (!HashNode(h, root)) return 0;
    }
    return h.value() == 0 ? 1 : h.value();
}

// Runs the same walk as RenderFrame, but the renderer notes its calls instead of drawing. False
// means overlays exist, and their drawing is not in the records.
bool RecordFrame(Renderer& renderer, std::vector<DrawRecord>& records) {
    records.clear();
    renderer.BeginRecording(&records);
    RenderState rs;
    rs.renderer = &renderer;
    for (SceneObject* root : RootsInOrder()) DrawNode(rs, root, 1.0f, RootUnits(root), 1.0f, 1.0f);
    renderer.EndRecording();
    // An overlay draws whatever it likes when it is called: it is not called twice a frame.
    return rs.overlays.empty();
}

void RenderFrame(Renderer& renderer, Color clear, const PixelBox* area) {
    if (area)
        renderer.BeginArea(*area, clear);
    else
        renderer.Clear(clear);
    RenderState rs;
    rs.renderer = &renderer;
    for (SceneObject* root : RootsInOrder()) DrawNode(rs, root, 1.0f, RootUnits(root), 1.0f, 1.0f);
    // Set after the walk, so GUI calls work from OnGUI only. Overlays come last and so lie above
    // every root; with an area they are still held by its clip.
    g_render = &rs;
    for (size_t i = 0; i < rs.overlays.size(); ++i) {
        try {
            rs.overlays[i]->OnGUI();
        } catch (const std::exception& e) {
            Log::Error(std::string("Screen: OnGUI failed: ") + e.what());
        } catch (...) {
            // Anything leaving here would leave g_render on this frame's stack.
            Log::Error("Screen: OnGUI failed with an unknown exception");
        }
    }
    g_render = nullptr;
    if (area) renderer.EndArea();
}

void SaveScreenshots(Renderer& renderer) {
    // The list is taken out first and the queue emptied, so each request is tried once; a failed
    // save is not queued again.
    auto shots = std::move(PendingShots().paths);
    PendingShots().paths.clear();
    for (const std::string& path : shots)
        if (renderer.SavePNG(path)) Log::Info("Screen: screenshot saved to " + path);
}

} // namespace detail

} // namespace Engine
