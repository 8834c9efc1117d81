/*
 * Builds and runs a help card of three illustrated panels on its own canvas. Build creates the
 * objects once and leaves them hidden; the "?" button raises OpenEvent, which reaches Open through
 * the listener attached in Awake. Open and any change of window size go through Relayout, which
 * computes every position and font size from the screen, so the sizes given in Build are only
 * starting values. Visibility is the active state of the "Shown" node, while the behaviour itself
 * sits on the root above it. Close also notes the frame, so that HasBackKey can still claim the
 * key press that closed the card.
 */
#include "Game/UI/HowToPlay.h"

#include <algorithm>
#include <cmath>

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/FocusNavigator.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Screen.h"
#include "Engine/Screen/UIKit.h"
#include "Engine/Services/KeyValueStore.h"
#include "Game/UI/DialogUI.h"
#include "Game/UI/Look.h"
#include "Game/UI/UIButtonEvent.h"
#include "ZFramework/Implement/ZF.h"

namespace UIKit = Engine::UIKit;
using Engine::SceneObject;

namespace {
// A function-local static is constructed at the first call, so it does not depend on the order in
// which globals of different files are initialised.
Engine::Ref<HowToPlay>& Current() {
    static Engine::Ref<HowToPlay> c;
    return c;
}

constexpr Engine::Color TileFace = Look::Hex(0x4A5578);
constexpr Engine::Color TileEdge = Look::Hex(0x6B7799);

void Tile(Engine::Pixmap& p, float x, float y, float side, Engine::Color face) {
    p.FillRoundedRect(x, y, side, side, side * 0.2f, face);
    p.StrokeRoundedRect(x, y, side, side, side * 0.2f, 2, TileEdge);
}

// A thick straight line between two points (axis-aligned), with round ends.
void Segment(Engine::Pixmap& p, float x0, float y0, float x1, float y1, float thick, Engine::Color c) {
    // The box grows by half the thickness on every side, which puts the round ends beyond the two
    // points. From (5, 10) to (25, 10) with thickness 6 it starts at (2, 7) and measures 26 by 6.
    // A slanted pair of points would fill its whole bounding box, hence the axis-aligned rule.
    const float left = std::min(x0, x1), top = std::min(y0, y1);
    const float w = std::fabs(x1 - x0), h = std::fabs(y1 - y0);
    p.FillRoundedRect(left - thick / 2, top - thick / 2, w + thick, h + thick, thick / 2, c);
}

// A small board: two pairs, one joined with two turns through empty cells, one around the top edge.
Engine::SpritePtr ConnectPicture() {
    // The static keeps one sprite for the whole run; later calls return the same one.
    static Engine::SpritePtr s = Engine::Sprite::Draw(
        288, 176,
        [](Engine::Pixmap& p) {
            const float cell = 40, side = 34, x0 = 24, y0 = 40;
            // . empty, o other, A coral pair, B mint pair
            const char* rows[] = {"AooooA", "oB..oo", "oo.Boo"};
            // Gives the centre of a cell's tile, not of the 40 px cell: column 0, row 0 is (24 +
            // 17, 40 + 17) = (41, 57). Path ends add or subtract half a side to start at a tile's
            // rim.
            auto at = [&](int c, int r) { return Engine::Vector2{x0 + c * cell + side / 2, y0 + r * cell + side / 2}; };
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 6; ++c) {
                    const char k = rows[r][c];
                    if (k == '.') continue;
                    Tile(p, x0 + c * cell, y0 + r * cell, side,
                         k == 'A'   ? Look::Bad
                         : k == 'B' ? Look::Good
                                    : TileFace);
                }
            const float t = 6;
            // Around the edge: up out of the board, across, and down again (two turns).
            const Engine::Vector2 a0 = at(0, 0), a1 = at(5, 0);
            // The first row starts at y 40, so the line runs at y 22, inside the picture but
            // outside the board.
            const float above = y0 - 18;
            Segment(p, a0.x, a0.y - side / 2, a0.x, above, t, Look::Accent);
            Segment(p, a0.x, above, a1.x, above, t, Look::Accent);
            Segment(p, a1.x, above, a1.x, a1.y - side / 2, t, Look::Accent);
            // Through the empty cells: right, down, right (two turns).
            const Engine::Vector2 b0 = at(1, 1), b1 = at(3, 1), b2 = at(3, 2), b3 = at(4, 2);
            Segment(p, b0.x + side / 2, b0.y, b1.x, b1.y, t, Look::Accent);
            Segment(p, b1.x, b1.y, b2.x, b2.y, t, Look::Accent);
            Segment(p, b2.x, b2.y, b3.x - side / 2, b3.y, t, Look::Accent);
            for (Engine::Vector2 e : {Engine::Vector2{a0.x, a0.y - side / 2}, Engine::Vector2{a1.x, a1.y - side / 2},
                                      Engine::Vector2{b0.x + side / 2, b0.y}, Engine::Vector2{b3.x - side / 2, b3.y}})
                p.FillCircle(e.x, e.y, 5, Look::Accent);
        },
        "howto-connect");
    return s;
}

// The time bar with the timed style's combo bar, and the four modes from gentle to hard.
Engine::SpritePtr StylesPicture() {
    static Engine::SpritePtr s = Engine::Sprite::Draw(
        288, 176,
        [](Engine::Pixmap& p) {
            p.FillRoundedRect(24, 24, 240, 18, 9, Look::Track);
            p.FillRoundedRect(24, 24, 170, 18, 9, Look::Accent);
            p.FillRoundedRect(24, 50, 240, 8, 4, Look::Track);
            p.FillRoundedRect(24, 50, 90, 8, 4, Look::Good);
            // "+N" as a small mint badge.
            p.FillRoundedRect(124, 46, 34, 16, 8, Look::Good);
            const Engine::Color steps[] = {Look::Good, Look::Hex(0xB8D65A), Look::Accent, Look::Bad};
            for (int i = 0; i < 4; ++i) {
                // The heights are 28, 46, 64 and 82. Subtracting each from 164 for the top edge
                // keeps all four bars standing on the same base line.
                const float h = 28.0f + 18.0f * i;
                p.FillRoundedRect(40 + i * 58.0f, 164 - h, 40, h, 8, steps[i]);
            }
        },
        "howto-styles");
    return s;
}

// Arrow keys and Enter as key caps, and a controller's d-pad and face buttons.
Engine::SpritePtr KeysPicture() {
    static Engine::SpritePtr s = Engine::Sprite::Draw(
        288, 176,
        [](Engine::Pixmap& p) {
            const Engine::Color cap = Look::Hex(0xDDE2EF), mark = Look::WithAlpha(Look::Surface, 1);
            const float k = 38;
            auto key = [&](float x, float y, float w, float h) {
                // The darker copy lies 3 px lower and is drawn first, so only its bottom edge
                // shows, as the side of the key cap.
                p.FillRoundedRect(x, y + 3, w, h, 7, Look::Hex(0x8A91A8));
                p.FillRoundedRect(x, y, w, h, 7, cap);
            };
            // A small triangle pointing one way: rows (or columns) of shrinking width.
            auto arrow = [&](float cx, float cy, int dir) {
                // Nine strips shrink from 18 px to 2 px across 9 px. The direction codes are 0 up,
                // 1 down, 2 left and 3 right: for up, the widest strip is at cy + 4 and the
                // narrowest at cy - 4, and the others mirror or turn this.
                for (int i = 0; i < 9; ++i) {
                    const float half = 9 - i;
                    if (dir == 0)
                        p.FillRect(static_cast<int>(cx - half), static_cast<int>(cy + 4 - i),
                                   static_cast<int>(2 * half), 1, mark);
                    if (dir == 1)
                        p.FillRect(static_cast<int>(cx - half), static_cast<int>(cy - 4 + i),
                                   static_cast<int>(2 * half), 1, mark);
                    if (dir == 2)
                        p.FillRect(static_cast<int>(cx + 4 - i), static_cast<int>(cy - half), 1,
                                   static_cast<int>(2 * half), mark);
                    if (dir == 3)
                        p.FillRect(static_cast<int>(cx - 4 + i), static_cast<int>(cy - half), 1,
                                   static_cast<int>(2 * half), mark);
                }
            };
            const float ax = 16, ay = 40;
            key(ax + k + 4, ay, k, k);
            arrow(ax + k + 4 + k / 2, ay + k / 2, 0);
            for (int i = 0; i < 3; ++i) key(ax + i * (k + 4), ay + k + 6, k, k);
            arrow(ax + k / 2, ay + k + 6 + k / 2, 2);
            arrow(ax + k + 4 + k / 2, ay + k + 6 + k / 2, 1);
            arrow(ax + 2 * (k + 4) + k / 2, ay + k + 6 + k / 2, 3);
            // Enter, tall.
            key(ax + 3 * (k + 4) + 6, ay, 34, 2 * k + 6);
            // The two bars form a corner: the upright one ends at the right end and bottom edge of
            // the flat one, both at x 172 and y 93.
            p.FillRect(static_cast<int>(ax + 3 * (k + 4) + 14), static_cast<int>(ay + k + 12), 16, 3, mark);
            p.FillRect(static_cast<int>(ax + 3 * (k + 4) + 27), static_cast<int>(ay + k - 2), 3, 17, mark);
            // A controller: body, d-pad, four face buttons.
            const float gx = 196, gy = 52;
            p.FillRoundedRect(gx, gy, 84, 58, 26, Look::Hex(0x8A91A8));
            // Both bars of the cross are centred on (gx + 26, gy + 29), level with the middle of
            // the four face buttons, which sit 9 px around (gx + 62, gy + 29).
            p.FillRect(static_cast<int>(gx + 14), static_cast<int>(gy + 25), 24, 8, mark);
            p.FillRect(static_cast<int>(gx + 22), static_cast<int>(gy + 17), 8, 24, mark);
            p.FillCircle(gx + 62, gy + 20, 5, Look::Hex(0xF2C94C)); // Y
            p.FillCircle(gx + 62, gy + 38, 5, Look::Good);          // A
            p.FillCircle(gx + 53, gy + 29, 5, Look::Hex(0x56A0F0)); // X
            p.FillCircle(gx + 71, gy + 29, 5, Look::Bad);           // B
        },
        "howto-keys");
    return s;
}

struct PanelText {
    const char* heading;
    const char* body;
};

// Build pairs these entries with its pictures by index and loops over exactly three, so a new,
// removed or moved panel has to be changed in both places.
const PanelText kPanels[] = {
    {"Join pairs",
     "Pick two tiles with the same picture. They go when a line of at most three straight parts (two turns) "
     "joins them through empty cells, or around the outside of the board."},
    {"Styles and modes",
     "Classic: clear the board before the time runs out. Timing: quick pairs in a row win time back (combos). "
     "Quest: played like Classic, with games and scores of its own.\n"
     "Easy to Hardcore: fewer hints and shuffles come back. A loss sends you back to the level's start; "
     "in Hardcore the whole game starts over."},
    {"Keys", "Arrows or WASD: move the ring. Enter or Space: pick.\n"
             "H: hint. Shift+S: shuffle. P: pause. Esc: back.\n"
             "Tab and Enter: the buttons. F11: fullscreen.\n"
             "Controller: d-pad, A pick, B back, X hint, Y shuffle, Start pause."},
};

// Keeps the "?" square at the right of the dialog's title row, shown on the main dialog only.
class HowToPlayButton : public Engine::Behaviour {
public:
    Engine::Ref<DialogUI> dialog;
    Engine::Ref<Engine::PushButton> button;

protected:
    void LateUpdate() override {
        DialogUI* d = dialog.get();
        Engine::PushButton* pb = button.get();
        SceneObject* o = gameObject();
        if (!d || !pb || !o->parent()) return;
        const Engine::Button* newGame = d->buttons.newGame.get();
        // The main dialog is recognised by its new-game button being switched on while no reward
        // is showing, so a change to when that button appears also moves the "?".
        const bool main = newGame && newGame->gameObject()->activeSelf() && !d->IsShowingReward();
        // Only the button under the holder is switched, not the holder that carries this
        // behaviour, so the check does not turn itself off. Comparing first avoids setting the
        // same state each frame.
        if (pb->gameObject()->activeSelf() != main) pb->gameObject()->SetActive(main);
        const float side = std::round(Engine::Layout::LocalRect(o->parent()).h);
        // Follows the row's height, and only when it has changed. A height of 0, as in a row not
        // laid out yet, is ignored. A 60 px row gives a 60 px square with radius 30, which makes
        // it a circle, and a font size of 33.
        if (side > 0 && o->rectTransform().sizeDelta().x != side) {
            UIKit::Place(o, UIKit::Anchor::Right, {side, side});
            pb->SetRadius(static_cast<int>(side / 2));
            if (Engine::Text* l = pb->label()) l->SetFontSize(std::max(12, static_cast<int>(side * 0.55f)));
        }
    }
};
} // namespace

HowToPlay* HowToPlay::current() { return Current().get(); }

bool HowToPlay::HasBackKey() {
    const HowToPlay* h = current();
    // The frame test matters when Close ran earlier in the same frame: the card is then already
    // hidden, and without the test another reader of the back key would act on the same press.
    return h && (h->IsOpen() || h->_closedFrame == Engine::Time::frameCount());
}

HowToPlay* HowToPlay::Build(DialogUI* dialog) {
    SceneObject* root = SceneObject::Create("HowToPlay");
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    canvas->SetSortingOrder(SortingOrder);
    HowToPlay* h = root->AddComponent<HowToPlay>();
    h->_dialog = dialog;

    // Opening and closing switch this child rather than the root, so the behaviour on the root
    // stays active to receive the open event.
    SceneObject* shown = UIKit::Node("Shown", root);
    UIKit::Fill(shown);
    h->_root = shown;
    SceneObject* backdrop = UIKit::Node("Backdrop", shown);
    UIKit::Fill(backdrop);
    Engine::Image* dim = backdrop->AddComponent<Engine::Image>();
    dim->SetColor(Look::Backdrop);
    // The full-screen image takes the pointer's hits, so presses beside the card do not fall
    // through to the dialog underneath.
    dim->SetRaycastTarget(true);

    SceneObject* c = UIKit::Node("Card", shown);
    // The alpha is forced to 1 so the dialog behind does not show through the text, whatever alpha
    // Surface has.
    UIKit::AddRounded(c, Engine::Color(Look::Surface.r, Look::Surface.g, Look::Surface.b, 1), 16)
        ->SetRaycastTarget(true);
    h->_card = c;
    SceneObject* title = UIKit::Node("Title", c);
    UIKit::AddLabel(title, "How to play", 24, Look::Text)->SetFont(Engine::FontKind::Bold);
    h->_title = title;
    const Engine::SpritePtr pictures[] = {ConnectPicture(), StylesPicture(), KeysPicture()};
    for (int i = 0; i < 3; ++i) {
        Panel panel;
        SceneObject* box = UIKit::Node(std::string("Panel") + std::to_string(i + 1), c);
        UIKit::AddRounded(box, Look::SurfaceRaised, 12);
        panel.box = box;
        SceneObject* pic = UIKit::Node("Picture", box);
        auto* img = pic->AddComponent<Engine::Image>();
        img->SetSprite(pictures[i]);
        img->SetPreserveAspect(true);
        panel.picture = pic;
        SceneObject* heading = UIKit::Node("Heading", box);
        panel.heading = UIKit::AddLabel(heading, kPanels[i].heading, 20, Look::Accent);
        panel.heading->SetFont(Engine::FontKind::Bold);
        SceneObject* body = UIKit::Node("Body", box);
        panel.body = UIKit::AddLabel(body, kPanels[i].body, 16, Look::Text, Engine::TextAnchor::UpperLeft);
        panel.body->SetHorizontalOverflow(Engine::Text::HorizontalOverflow::Wrap);
        h->_panels.push_back(panel);
    }
    // Relayout finds this button among the card's children by the name "GotIt"; renaming it in one
    // place only would leave it without its position and size.
    Engine::PushButton* close = Engine::PushButton::Create("GotIt", c, "Got it", Look::Primary(), 12);
    close->button()->onClick().AddListener([h] {
        // The press shows first, as on every button.
        h->Invoke([h] { h->Close(); }, UIButtonEvent::TouchDelay);
    });
    // This button has no UIButtonEvent, unlike the "?" below, so its pressed animation has to be
    // triggered here.
    close->button()->onClick().AddListener([close] {
        if (Engine::Animator* a = close->animator()) a->SetTrigger("Pressed");
    });
    h->closeButton = close->button();
    Engine::FocusNavigator::MarkMain(close->button());
    shown->SetActive(false);

    // The dialog is optional: without one, or without its title view, the card is still complete
    // and can be opened by code, but openButton stays unset.
    if (dialog && dialog->views.title.get()) {
        SceneObject* row = dialog->views.title->gameObject()->parent();
        SceneObject* holder = UIKit::Node("HowToPlay", row);
        UIKit::Place(holder, UIKit::Anchor::Right, {40, 40});
        Engine::PushButton* q = Engine::PushButton::Create("HowToPlayButton", holder, "?", Look::Secondary(), 16);
        UIKit::Fill(q->gameObject());
        // The name must be the one Awake attaches to; it is the only link between the "?" and
        // Open.
        q->gameObject()->AddComponent<UIButtonEvent>()->eventName = OpenEvent;
        auto* keeper = holder->AddComponent<HowToPlayButton>();
        keeper->dialog = dialog;
        keeper->button = q;
        h->openButton = q->button();
    }
    return h;
}

void HowToPlay::Awake() {
    Current() = this;
    ZF::GE()->AttachEvent(OpenEvent, this, &HowToPlay::OnOpen);
}

void HowToPlay::OnDestroy() {
    // Clears the shared reference only while it still points here, so destroying an older card
    // does not drop a newer one that has taken its place.
    if (Current().get() == this) Current() = nullptr;
}

void HowToPlay::Start() {
    if (!openOnFirstStart) return;
    Engine::KeyValueStore& store = Engine::KeyValueStore::Default();
    // Any nonzero value counts as seen. The key is written by Open, so a player who opened the
    // card with the "?" does not get it by itself at a later start either.
    if (store.GetInt(ShownKey, 0) != 0) return;
    Open();
}

void HowToPlay::OnOpen(const EventArgPtr&) { Open(); }

void HowToPlay::Open() {
    SceneObject* root = _root.get();
    if (!root) return;
    // Once seen, it no longer opens by itself.
    Engine::KeyValueStore::Default().SetInt(ShownKey, 1);
    _w = _h = 0;
    root->SetActive(true);
    // LateUpdate watches the window size only while the card is open, so a resize made while it
    // was closed is caught up here.
    Relayout();
    // The fade of zero length puts the opacity at 0 first, so the second one has a start to rise
    // from, also when the card was opened before. The real-time clock keeps it running while game
    // time stands still.
    Engine::UITween::FadeTo(root, 0.0f, 0.0f, Engine::TweenClock::Realtime);
    Engine::UITween::FadeTo(root, 1.0f, 0.2f, Engine::TweenClock::Realtime);
}

void HowToPlay::Close() {
    SceneObject* root = _root.get();
    // A second call does nothing and keeps the recorded frame. This happens when Escape closes the
    // card during the delay after "Got it" was pressed: the delayed Close then finds it already
    // hidden.
    if (!root || !root->activeSelf()) return;
    root->SetActive(false);
    _closedFrame = Engine::Time::frameCount();
}

bool HowToPlay::IsOpen() const {
    const SceneObject* root = _root.get();
    return root && root->activeSelf();
}

void HowToPlay::Update() {
    if (IsOpen() && Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) Close();
}

void HowToPlay::LateUpdate() {
    if (IsOpen() && (_w != Engine::Screen::width() || _h != Engine::Screen::height())) Relayout();
}

namespace {

// The body's size: the preferred one, smaller until its wrapped words fit their room (a short
// window in landscape has little height for the longest panel).
int FitBody(const std::string& text, int preferred, float width, float height) {
    // Each try renders the whole text to learn its wrapped height, so this belongs in a relayout
    // and not in every frame. From 15 it tries 15, 14 and 13; 12 is returned unmeasured as the
    // smallest readable size, even if the text is still too tall. A render that gives nothing
    // counts as fitting.
    for (int size = preferred; size > 12; --size) {
        const auto drawn = Engine::Fonts::RenderText(Engine::FontKind::Text, text, size, Engine::Fonts::AlignLeft,
                                                     static_cast<int>(width));
        if (!drawn || static_cast<float>(drawn->height()) <= height) return size;
    }
    return 12;
}

} // namespace

void HowToPlay::Relayout() {
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    _w = w;
    _h = h;
    // Sizes scale with the shorter side, so turning a window from 1920 x 1080 to 1080 x 1920 keeps
    // the same fonts and gaps. A square window is not wider than high and gets the stacked layout.
    const float s = static_cast<float>(std::min(w, h));
    const bool across = w > h; // landscape: the panels side by side
    const float pad = std::round(0.03f * s), gap = std::round(0.02f * s);
    // Below the banner's strip and clear of the edges, as the dialogs' cards are.
    const float banner = DialogUI::BannerRoom();
    const float margin = DialogUI::CardMargin * Engine::Screen::pixelDensity();
    // A window lower than the banner and both margins would give a negative height, so the room
    // stops at 0.
    const float roomH = std::max(0.0f, static_cast<float>(h) - banner - 2 * margin);
    const float cardW = std::floor(std::min({0.94f * w, w - 2 * margin, across ? 1.9f * s : 0.94f * w}));
    const float cardH = std::floor(std::min(roomH, across ? 0.92f * s : 1.6f * s));
    SceneObject* card = _card.get();
    // Positive y points up, so the card moves down by half the banner, which centres it in the
    // space left below: a 100 px banner shifts it by 50 px.
    UIKit::Place(card, UIKit::Anchor::Center, {cardW, cardH}, {0, -std::round(banner / 2)});
    if (auto* img = card->GetComponent<Engine::Image>())
        img->SetSprite(UIKit::RoundedSprite(std::max(8, static_cast<int>(0.04f * s))));
    const float titleH = std::round(0.085f * s), buttonH = std::round(0.085f * s);
    UIKit::Place(_title.get(), UIKit::Anchor::Top, {cardW - 2 * pad, titleH}, {0, -pad});
    if (auto* t = _title->GetComponent<Engine::Text>()) t->SetFontSize(Look::TitleSize(s));
    const float buttonW = std::min(cardW - 2 * pad, std::round(0.5f * s));
    for (int i = 0; i < _card->childCount(); ++i) {
        SceneObject* o = _card->GetChild(i);
        if (o->name() != "GotIt") continue;
        UIKit::Place(o, UIKit::Anchor::Bottom, {buttonW, buttonH}, {0, pad});
        if (auto* pb = o->GetComponent<Engine::PushButton>()) {
            pb->SetRadius(std::max(6, static_cast<int>(0.3f * buttonH)));
            if (Engine::Text* l = pb->label()) l->SetFontSize(Look::ButtonSize(s));
        }
    }
    // The panels share the room between the title and the button.
    const float areaTop = pad + titleH + gap, areaBottom = pad + buttonH + gap;
    const float areaW = cardW - 2 * pad, areaH = cardH - areaTop - areaBottom;
    const int n = static_cast<int>(_panels.size());
    // Between n panels lie n - 1 gaps: 1000 px with gaps of 20 leaves (1000 - 40) / 3 = 320 px for
    // each of three.
    const float pw = across ? (areaW - gap * (n - 1)) / n : areaW;
    const float ph = across ? areaH : (areaH - gap * (n - 1)) / n;
    const float inner = std::round(0.02f * s);
    for (int i = 0; i < n; ++i) {
        const Panel& p = _panels[static_cast<size_t>(i)];
        SceneObject* box = p.box.get();
        // Positions are panel centres measured from the card's centre. With a card 1064 wide, pad
        // 32, panels of 320 and gaps of 20, the three land at -340, 0 and 340.
        const float x = across ? -cardW / 2 + pad + i * (pw + gap) + pw / 2 : 0;
        const float y = cardH / 2 - areaTop - (across ? ph / 2 : i * (ph + gap) + ph / 2);
        UIKit::Place(box, UIKit::Anchor::Center, {std::floor(pw), std::floor(ph)}, {std::round(x), std::round(y)});
        if (auto* img = box->GetComponent<Engine::Image>())
            img->SetSprite(UIKit::RoundedSprite(std::max(6, static_cast<int>(0.025f * s))));
        // Three quarters of the counter size in whole numbers, but at least 12: a counter size of
        // 43 gives 32, while 12 would give 9 and is raised to 12.
        const int headingSize = Look::CounterSize(s) * 3 / 4 > 12 ? Look::CounterSize(s) * 3 / 4 : 12;
        const int bodySize = std::max(12, static_cast<int>(std::lround(0.023f * s)));
        p.heading->SetFontSize(headingSize);
        p.heading->SetAlignment(across ? Engine::TextAnchor::MiddleCenter : Engine::TextAnchor::MiddleLeft);
        p.body->SetFontSize(bodySize);
        if (across) {
            // Picture on top, then the heading and the text under it.
            const float picH = std::round(std::min(0.3f * ph, (pw - 2 * inner) * 176.0f / 288.0f));
            UIKit::Place(p.picture.get(), UIKit::Anchor::Top, {pw - 2 * inner, picH}, {0, -inner});
            UIKit::Place(p.heading->gameObject(), UIKit::Anchor::Top, {pw - 2 * inner, headingSize * 1.5f},
                         {0, -inner - picH - inner / 2});
            // Adds up what lies above the body. With inner 22, a picture of 196 and a heading size
            // of 32 it is 22 + 196 + 11 + 48 + 11 = 288, which leaves 700 - 288 - 22 = 390 px for
            // the text.
            const float used = inner + picH + inner / 2 + headingSize * 1.5f + inner / 2;
            UIKit::Place(p.body->gameObject(), UIKit::Anchor::Top, {pw - 2 * inner, ph - used - inner}, {0, -used});
            // Replaces the size set above with one that fits this panel's room, so a long text can
            // end up smaller than its neighbours.
            p.body->SetFontSize(FitBody(p.body->text(), bodySize, pw - 2 * inner, ph - used - inner));
        } else {
            // Picture on the left, the words on the right.
            const float picW = std::round(std::min(0.4f * pw, (ph - 2 * inner) * 288.0f / 176.0f));
            // The three margins are left of the picture, between picture and words, and right of
            // the words: 900 wide with a 360 picture and inner 20 leaves 480.
            const float textW = pw - picW - 3 * inner;
            UIKit::Place(p.picture.get(), UIKit::Anchor::Left, {picW, ph - 2 * inner}, {inner, 0});
            UIKit::Place(p.heading->gameObject(), UIKit::Anchor::TopRight, {textW, headingSize * 1.5f},
                         {-inner, -inner});
            const float used = inner + headingSize * 1.5f + inner / 2;
            UIKit::Place(p.body->gameObject(), UIKit::Anchor::TopRight, {textW, ph - used - inner}, {-inner, -used});
            p.body->SetFontSize(FitBody(p.body->text(), bodySize, textW, ph - used - inner));
        }
    }
}
