// How our house ads look: the game's own palette (deep navy, surface cards, warm orange accent,
// mint for good news), its tiles and pictures, so an ad reads as part of velk.
#include "Platform/Ads/Internal/HouseAds.h"

#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/FocusNavigator.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Palette.h"
#include "Engine/Screen/Screen.h"
#include "Engine/Screen/Texture.h"
#include "Engine/Screen/UIKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace Platform::Ads::detail {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;

namespace Palette = Engine::Palette;
namespace UIKit = Engine::UIKit;

// Scales the colour and leaves alpha alone, so a factor below 1 darkens without making it more
// transparent.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// %a writes a float exactly (0.75 is 0x1.8p-1), so two colours that differ slightly do not share a
// key as they could with rounded decimals.
std::string KeyOf(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a,%a,%a,%a", c.r, c.g, c.b, c.a);
    return buf;
}

// Every showing of an ad lays it out afresh; its pictures depend only on their size, shape and
// colours, so an ad shown again (one after each few levels) reuses them instead of painting anew.
Engine::SpritePtr Drawn(const std::string& key, int w, int h, const std::function<void(Engine::Pixmap&)>& painter,
                        const char* name) {
    // The key has to name everything the painter depends on besides size and name, which are added
    // here. A value left out would bring back a picture painted with another one.
    static std::map<std::string, Engine::SpritePtr> cache;
    const std::string full = std::string(name) + "|" + std::to_string(w) + "x" + std::to_string(h) + "|" + key;
    auto it = cache.find(full);
    if (it != cache.end()) return it->second;
    if (cache.size() >= 48) cache.clear(); // a few ads at a few window sizes; never grows without end
    Engine::SpritePtr s = Engine::Sprite::Draw(w, h, painter, name);
    // A failed drawing is not stored, so the next request tries again.
    if (s) cache[full] = s;
    return s;
}

// The radius is part of the key because pictures of one size and colour can differ in it. The
// painter captures locals by reference, so it is valid just for the length of this call.
Engine::SpritePtr Rounded(int w, int h, float radius, Color fill, const char* name) {
    w = std::max(w, 2);
    h = std::max(h, 2);
    char r[32];
    std::snprintf(r, sizeof r, "%a|", radius);
    return Drawn(
        r + KeyOf(fill), w, h, [&](Engine::Pixmap& p) { p.FillRoundedRect(0, 0, w, h, radius, fill); }, name);
}

// A tile as the board draws one: a light face with a soft shade, an edge and a thin border.
Engine::SpritePtr TileFace(int size, const HouseAd& ad) {
    size = std::max(size, 8);
    const float r = size * 0.16f;
    // The corner radius follows from the size, so the two colours complete the key.
    return Drawn(
        KeyOf(ad.tileEdge) + "|" + KeyOf(ad.tileFace), size, size,
        [&](Engine::Pixmap& p) {
            // The edge colour fills the whole square and the face is laid over it. At size 100 the
            // face covers 4 to 96 across and 4 to 90 down the other axis, leaving 4 pixels of edge
            // on three sides and 10 on the fourth.
            p.FillRoundedRect(0, 0, size, size, r, ad.tileEdge);
            p.FillRoundedRectGradient(size * 0.04f, size * 0.04f, size * 0.92f, size * 0.86f, r * 0.85f, ad.tileFace,
                                      Shade(ad.tileFace, 0.9f));
        },
        "house-ad-tile");
}

// A round button face with a cross, drawn by code (no glyph needed).
Engine::SpritePtr CloseFace(int size) {
    size = std::max(size, 8);
    return Drawn(
        "", size, size,
        [&](Engine::Pixmap& p) {
            const float c = size / 2.0f;
            p.FillCircle(c, c, c, Palette::Surface);
            const float arm = size * 0.2f, dot = std::max(1.0f, size * 0.045f);
            // Draws both strokes as 41 overlapping dots. At size 100 the arm is 20, so the dots
            // sit 1 pixel apart with a radius of 4.5 and read as a solid line with round ends.
            for (int i = 0; i <= 40; ++i) {
                const float t = -arm + 2 * arm * i / 40.0f;
                p.FillCircle(c + t, c + t, dot, Palette::Text);
                p.FillCircle(c + t, c - t, dot, Palette::Text);
            }
        },
        "house-ad-close");
}

// A label on a new node under parent, its size set at layout.
Engine::Text* Label(SceneObject* parent, const char* name, Color color, Engine::TextAnchor align) {
    return UIKit::AddLabel(UIKit::Node(name, parent), "", 14, color, align);
}

// Gives the node an Image that takes the touches and carries the tint. Callers fetch that same
// Image with GetComponent to set its picture, so they must not add a second one.
Engine::Button* MakeButton(SceneObject* o, std::function<void()> onClick) {
    auto* img = o->AddComponent<Engine::Image>();
    img->SetRaycastTarget(true);
    auto* b = o->AddComponent<Engine::Button>();
    b->SetTransition(Engine::Button::Transition::ColorTint);
    b->SetTargetGraphic(img);
    b->onClick().AddListener(std::move(onClick));
    return b;
}

int Px(float v) { return UIKit::WholePixels(v); }

} // namespace

// ---- Full-screen overlay ----

struct HouseAdOverlay::Parts {
    SceneObject* root = nullptr;
    Engine::Image* backdrop = nullptr;
    Engine::Text* sponsor = nullptr;
    SceneObject* timer = nullptr;
    Engine::Image* timerFace = nullptr;
    Engine::Image* timerRing = nullptr;
    Engine::Text* timerText = nullptr;
    SceneObject* close = nullptr;
    Engine::Image* closeFace = nullptr;
    // The skip button and the status line exist for rewarded ads alone. For other formats these
    // pointers stay null, and the layout and state code tests them before use.
    SceneObject* skip = nullptr;
    Engine::Image* skipFace = nullptr;
    Engine::Text* skipText = nullptr;
    SceneObject* card = nullptr;
    Engine::Image* cardFace = nullptr;
    // These three lists run in parallel: one index names a tile, its face and its picture.
    std::vector<SceneObject*> tiles;
    std::vector<Engine::Image*> tileFaces;
    std::vector<Engine::Text*> tilePictures;
    Engine::Text* headline = nullptr;
    Engine::Text* body = nullptr;
    SceneObject* cta = nullptr;
    Engine::Image* ctaFace = nullptr;
    Engine::Text* ctaText = nullptr;
    Engine::Text* status = nullptr;
};

// The order matters: Build reads the ad and the format, Relayout needs the nodes Build made, and
// ShowState then picks which of them are visible. The countdown is kept twice, as the time left
// and as the total the ring is measured against.
void HouseAdOverlay::Setup(const HouseAd& ad, AdFormat format, double countdown, OverlayHands hands) {
    _ad = ad;
    _format = format;
    _left = countdown;
    _total = countdown;
    _hands = std::move(hands);
    Build();
    Relayout();
    ShowState();
}

// Creates the nodes, texts and click handlers once. Sizes and sprites are left to Relayout, which
// can then run again for a new window size without making nodes.
void HouseAdOverlay::Build() {
    _p = std::make_shared<Parts>();
    Parts& p = *_p;
    p.root = gameObject();
    auto* canvas = p.root->AddComponent<Engine::Canvas>();
    // With a constant scale of 1 a canvas unit is a screen pixel, which Relayout relies on when it
    // computes positions from the screen size.
    canvas->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    canvas->SetConstantScaleFactor(1);
    canvas->SetSortingOrder(kOverlaySortingOrder);

    SceneObject* back = UIKit::Node("Backdrop", p.root);
    UIKit::Fill(back);
    p.backdrop = back->AddComponent<Engine::Image>();
    p.backdrop->SetRaycastTarget(true); // the game below takes no touches while the ad is up

    p.sponsor = Label(p.root, "Sponsor", Palette::TextSecondary, Engine::TextAnchor::MiddleLeft);
    p.sponsor->SetText("Ad \xC2\xB7 from the makers of velk");

    p.card = UIKit::Node("Picture", p.root);
    p.cardFace = p.card->AddComponent<Engine::Image>();
    for (size_t i = 0; i < 6; ++i) {
        SceneObject* t = UIKit::Node("Tile", p.card);
        p.tiles.push_back(t);
        p.tileFaces.push_back(t->AddComponent<Engine::Image>());
        SceneObject* pic = UIKit::Node("Picture", t);
        UIKit::Fill(pic);
        auto* txt = pic->AddComponent<Engine::Text>();
        txt->SetFont(Engine::FontKind::Emoji);
        txt->SetAlignment(Engine::TextAnchor::MiddleCenter);
        // Pictures repeat when there are fewer than six: with four, the tiles show 0, 1, 2, 3, 0,
        // 1. The list must hold at least one, or the remainder would divide by zero.
        txt->SetText(_ad.pictures[i % _ad.pictures.size()]);
        p.tilePictures.push_back(txt);
    }
    p.headline = Label(p.root, "Headline", Palette::Text, Engine::TextAnchor::MiddleCenter);
    p.headline->SetFont(Engine::FontKind::Bold);
    p.headline->SetText(_ad.headline);
    p.body = Label(p.root, "Body", Palette::TextSecondary, Engine::TextAnchor::MiddleCenter);
    p.body->SetText(_ad.body);
    p.body->SetHorizontalOverflow(Engine::Text::HorizontalOverflow::Wrap);

    p.cta = UIKit::Node("CallToAction", p.root);
    MakeButton(p.cta, [this] {
        // The hand is looked up at the click, and an unset one makes the click do nothing.
        if (_hands.cta) _hands.cta();
    });
    p.ctaFace = p.cta->GetComponent<Engine::Image>();
    p.ctaText = Label(p.cta, "Label", Palette::BackgroundTop, Engine::TextAnchor::MiddleCenter);
    UIKit::Fill(p.ctaText->gameObject());
    p.ctaText->SetText(_ad.cta);

    p.timer = UIKit::Node("Countdown", p.root);
    p.timerFace = p.timer->AddComponent<Engine::Image>();
    SceneObject* ring = UIKit::Node("Ring", p.timer);
    UIKit::Fill(ring);
    p.timerRing = ring->AddComponent<Engine::Image>();
    // The ring is a full circle that the fill amount cuts down from the top; ShowState sets that
    // amount from the time left.
    p.timerRing->SetType(Engine::Image::Type::Filled);
    p.timerRing->SetFillMethod(Engine::Image::FillMethod::Radial360);
    p.timerRing->SetFillOrigin(Engine::Image::FillOrigin::Top);
    p.timerText = Label(p.timer, "Seconds", Palette::Text, Engine::TextAnchor::MiddleCenter);
    UIKit::Fill(p.timerText->gameObject());

    p.close = UIKit::Node("Close", p.root);
    // Keys and pads land on the way out, never on the ad's own offer.
    Engine::FocusNavigator::MarkMain(MakeButton(p.close, [this] {
        if (_hands.close) _hands.close();
    }));
    p.closeFace = p.close->GetComponent<Engine::Image>();

    if (_format == AdFormat::Rewarded) {
        p.skip = UIKit::Node("Skip", p.root);
        MakeButton(p.skip, [this] {
            if (_hands.skip) _hands.skip();
        });
        p.skipFace = p.skip->GetComponent<Engine::Image>();
        p.skipText = Label(p.skip, "Label", Palette::TextSecondary, Engine::TextAnchor::MiddleCenter);
        UIKit::Fill(p.skipText->gameObject());
        p.skipText->SetText("Skip");
        p.status = Label(p.root, "RewardLine", Palette::TextSecondary, Engine::TextAnchor::MiddleCenter);
    }
}

// Computes the whole layout from the current screen size, with y growing upwards. Most lengths are
// shares of the shorter side, so the ad keeps its proportions in portrait and landscape, with
// lower limits for small windows.
void HouseAdOverlay::Relayout() {
    Parts& p = *_p;
    // Remembered so that Update can tell when the window has changed size.
    _w = Engine::Screen::width();
    _h = Engine::Screen::height();
    const float W = static_cast<float>(_w), H = static_cast<float>(_h);
    const float s = std::min(W, H);
    const bool portrait = H >= W;
    const float margin = 0.04f * s;

    p.backdrop->SetSprite(Engine::UIKit::GradientSprite(Palette::BackgroundTop, Palette::BackgroundBottom));

    // Top row: who the ad is from on the left, the countdown or close button on the right.
    const float button = std::max(28.0f, 0.09f * s);
    // On a 1080x1920 screen the margin is 43.2 and the button 97.2, which puts the centre of the
    // row at 1828.2.
    const float topY = H - margin - button / 2;
    UIKit::PlaceCentre(p.timer, {W - margin - button / 2, topY}, {button, button});
    char buttonKey[32];
    // The key takes the unrounded size because the painter uses it, while Px gives just the size
    // of the pixmap. Two sizes may round to the same pixels and still paint slightly different
    // circles.
    std::snprintf(buttonKey, sizeof buttonKey, "%a|", button);
    p.timerFace->SetSprite(Drawn(
        buttonKey, Px(button), Px(button),
        [&](Engine::Pixmap& px) { px.FillCircle(button / 2, button / 2, button / 2, Palette::Surface); },
        "house-ad-timer"));
    p.timerRing->SetSprite(Drawn(
        buttonKey + KeyOf(_ad.accent), Px(button), Px(button),
        [&](Engine::Pixmap& px) {
            // A ring: the radial fill of the image shows the time left.
            const float t = std::max(2.0f, button * 0.08f);
            px.StrokeRoundedRect(0, 0, button, button, button / 2, t, _ad.accent);
        },
        "house-ad-ring"));
    p.timerText->SetFontSize(std::max(12, Px(0.036f * s)));
    // The close button sits exactly where the timer does; ShowState shows one or the other.
    UIKit::PlaceCentre(p.close, {W - margin - button / 2, topY}, {button, button});
    p.closeFace->SetSprite(CloseFace(Px(button)));
    p.sponsor->SetFontSize(std::max(12, Px(0.025f * s)));
    // The centre lies half the width right of the margin, so the left-aligned text starts at the
    // margin.
    UIKit::PlaceCentre(p.sponsor->gameObject(), {margin + 0.3f * W, topY}, {0.6f * W, button});

    const float rowH = 0.1f * s;
    float skipW = 0;
    if (p.skip) {
        skipW = std::max(64.0f, 0.2f * s);
        const float skipH = button * 0.8f;
        // Placed left of the timer with half a margin between them. At 1080 wide its right edge is
        // at 918 and, being 216 wide, its centre is at 810.
        UIKit::PlaceCentre(p.skip, {W - margin - button - margin / 2 - skipW / 2, topY}, {skipW, skipH});
        p.skipFace->SetSprite(Rounded(Px(skipW), Px(skipH), skipH * 0.5f, Palette::Surface, "house-ad-skip"));
        p.skipText->SetFontSize(std::max(12, Px(0.03f * s)));
    }

    // The picture: six tiles of the board, two rows of three, on a surface card.
    const float tile = portrait ? std::min(0.24f * W, 0.16f * H) : 0.155f * s;
    const float gap = tile * 0.12f;
    // Three tiles need four gaps across and two rows need three down, counting the outer ones. At
    // 1080x1920 a tile is 259.2 and a gap about 31.1, so the card is about 902 by 612.
    const float cardW = 3 * tile + 4 * gap, cardH = 2 * tile + 3 * gap;
    const float headlineSize = std::max(14.0f, 0.062f * s), bodySize = std::max(12.0f, 0.034f * s);
    const float ctaW = std::max(160.0f, 0.5f * s), ctaH = std::max(36.0f, rowH);
    const float statusSize = std::max(12.0f, 0.03f * s);
    // The stack below the top row, centred in the space left.
    const float stack =
        cardH + gap * 2 + headlineSize * 1.5f + bodySize * 2.6f + gap * 2 + ctaH + (p.status ? statusSize * 2.2f : 0);
    const float top = H - margin * 2 - button;
    // Half of the spare height goes above the stack. For a rewarded ad at 1080x1920 the stack is
    // about 1111 of 1736 pixels, so it starts near 1424. If the stack is taller than the space,
    // the zero keeps it starting below the top row and it runs over at the bottom instead.
    float y = top - std::max(0.0f, (top - stack) / 2);
    const float cx = W / 2;

    UIKit::PlaceCentre(p.card, {cx, y - cardH / 2}, {cardW, cardH});
    p.cardFace->SetSprite(Rounded(Px(cardW), Px(cardH), tile * 0.3f, Palette::Surface, "house-ad-card"));
    auto face = TileFace(Px(tile), _ad);
    for (size_t i = 0; i < p.tiles.size(); ++i) {
        // Tile 4 gives column 1, row 1: the middle of the lower row. Positions are relative to the
        // card, and row 0 is the upper one because the row offset is subtracted from the card's
        // height.
        const int col = static_cast<int>(i % 3), row = static_cast<int>(i / 3);
        UIKit::PlaceCentre(p.tiles[i],
                           {gap + tile / 2 + col * (tile + gap), cardH - gap - tile / 2 - row * (tile + gap)},
                           {tile, tile});
        p.tileFaces[i]->SetSprite(face);
        p.tilePictures[i]->SetFontSize(std::max(12, Px(tile * 0.62f)));
    }
    // From here y moves down by the same amounts that were summed into the stack height; a change
    // to one has to be made in the other or the centring is off.
    y -= cardH + gap * 2;
    // The fitted font size affects the text alone. The box keeps the height of the wanted size, so
    // a long headline does not shift what is below it.
    p.headline->SetFontSize(
        Engine::UIKit::FitFontSize(_ad.headline, Px(headlineSize), W - 2 * margin, 12, Engine::FontKind::Bold));
    UIKit::PlaceCentre(p.headline->gameObject(), {cx, y - headlineSize * 0.75f}, {W - 2 * margin, headlineSize * 1.5f});
    y -= headlineSize * 1.5f;
    p.body->SetFontSize(Px(bodySize));
    // The second limit matters in landscape: at 1920x1080 it holds the text to 1404 pixels instead
    // of nearly the full width.
    const float bodyW = std::min(W - 2 * margin, 1.3f * s);
    UIKit::PlaceCentre(p.body->gameObject(), {cx, y - bodySize * 1.3f}, {bodyW, bodySize * 2.6f});
    y -= bodySize * 2.6f + gap * 2;
    UIKit::PlaceCentre(p.cta, {cx, y - ctaH / 2}, {ctaW, ctaH});
    p.ctaFace->SetSprite(Rounded(Px(ctaW), Px(ctaH), ctaH * 0.3f, _ad.accent, "house-ad-cta"));
    p.ctaText->SetFontSize(Engine::UIKit::FitFontSize(_ad.cta, std::max(12, Px(0.04f * s)), ctaW * 0.86f, 12));
    y -= ctaH;
    if (p.status) {
        p.status->SetFontSize(Px(statusSize));
        UIKit::PlaceCentre(p.status->gameObject(), {cx, y - statusSize * 1.3f}, {W - 2 * margin, statusSize * 2});
    }
}

// Derives what is visible from the time left and keeps no state of its own, so it can be called at
// any moment after Build.
void HouseAdOverlay::ShowState() {
    Parts& p = *_p;
    const bool done = _left <= 0;
    p.timer->SetActive(!done);
    p.close->SetActive(done);
    char buf[64];
    // Rounded up, so 4.2 seconds show as 5 and the 1 stays until the time has really run out.
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(std::max(0.0, _left))));
    p.timerText->SetText(buf);
    const double total = _total;
    // The share of time left: 2 of 5 seconds draws 0.4 of the ring. A countdown of zero would
    // divide by zero, so it gets an empty ring.
    p.timerRing->SetFillAmount(total > 0 ? static_cast<float>(_left / total) : 0.0f);
    // Once the reward is earned there is nothing left to skip, and the close button takes over.
    if (p.skip) p.skip->SetActive(!done);
    if (p.status) {
        if (done) {
            p.status->SetText("Reward earned: close the ad to continue your game");
            p.status->SetColor(Palette::Good);
        } else {
            std::snprintf(buf, sizeof buf, "Watch to the end to continue your game \xC2\xB7 %d s",
                          static_cast<int>(std::ceil(_left)));
            p.status->SetText(buf);
            p.status->SetColor(Palette::TextSecondary);
        }
    }
}

void HouseAdOverlay::Update() {
    // Comes first because a back press may close the ad; when it does, nothing more of this
    // overlay is touched in this frame.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape) && HouseAdScreen::PressBack()) return; // closed
    if (Engine::Screen::width() != _w || Engine::Screen::height() != _h) Relayout();
    if (_left > 0) {
        // Real time: the game's clock stands still behind the ad.
        _left -= Engine::Time::unscaledDeltaTime();
        // The last frame usually overshoots; clamping keeps the ring's share from going negative.
        if (_left <= 0) _left = 0;
        ShowState();
    }
    // Kept apart from the counting above so that an ad set up with a countdown of zero also
    // reports its end, on its first update.
    if (_left <= 0 && !_doneSent) {
        // Set before the callback runs, so the end is reported once even if the callback leads
        // back here. The callback comes last, with no member used after it.
        _doneSent = true;
        ShowState();
        if (onCountdownDone) onCountdownDone();
    }
}

// ---- Banner strip ----

struct HouseAdBanner::Parts {
    SceneObject* strip = nullptr;
    Engine::Image* face = nullptr;
    SceneObject* icon = nullptr;
    Engine::Image* iconFace = nullptr;
    Engine::Text* iconPicture = nullptr;
    Engine::Text* line = nullptr;
    Engine::Text* badge = nullptr;
    SceneObject* cta = nullptr;
    Engine::Image* ctaFace = nullptr;
    Engine::Text* ctaText = nullptr;
};

// Same order as the overlay: Build needs the ad, and Relayout needs both the nodes and the size.
// There is no countdown, so no state to show afterwards.
void HouseAdBanner::Setup(const HouseAd& ad, AdSize size, std::function<void()> onClick) {
    _ad = ad;
    _size = size;
    _onClick = std::move(onClick);
    Build();
    Relayout();
}

// The ad's size is scaled by the screen density: 320x50 at density 2 becomes 640x100 pixels. A
// full-width banner takes the screen's width and a height of 50 units, whatever height its size
// carries.
AdSize HouseAdBanner::pixelSize() const {
    const float d = HouseAdScreen::density();
    if (_size.isFullWidth()) return {Engine::Screen::width(), Px(50 * d)};
    return {Px(_size.Width * d), Px(_size.Height * d)};
}

void HouseAdBanner::Build() {
    _p = std::make_shared<Parts>();
    Parts& p = *_p;
    auto* canvas = gameObject()->AddComponent<Engine::Canvas>();
    canvas->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    canvas->SetConstantScaleFactor(1);
    canvas->SetSortingOrder(kBannerSortingOrder);
    p.strip = UIKit::Node("Strip", gameObject());
    // The whole strip is one button; the call to action within it is a picture and a label without
    // a click handler of its own.
    MakeButton(p.strip, [this] {
        if (_onClick) _onClick();
    });
    p.face = p.strip->GetComponent<Engine::Image>();
    p.icon = UIKit::Node("Icon", p.strip);
    p.iconFace = p.icon->AddComponent<Engine::Image>();
    SceneObject* pic = UIKit::Node("Picture", p.icon);
    UIKit::Fill(pic);
    p.iconPicture = pic->AddComponent<Engine::Text>();
    p.iconPicture->SetFont(Engine::FontKind::Emoji);
    p.iconPicture->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // The icon shows the first picture, so this too needs a list that is not empty.
    p.iconPicture->SetText(_ad.pictures.front());
    p.line = Label(p.strip, "Line", Palette::Text, Engine::TextAnchor::MiddleLeft);
    p.line->SetText(_ad.bannerLine);
    p.badge = Label(p.strip, "Badge", Palette::TextSecondary, Engine::TextAnchor::UpperLeft);
    p.badge->SetText("Ad");
    p.cta = UIKit::Node("CallToAction", p.strip);
    p.ctaFace = p.cta->AddComponent<Engine::Image>();
    p.ctaText = Label(p.cta, "Label", Palette::BackgroundTop, Engine::TextAnchor::MiddleCenter);
    UIKit::Fill(p.ctaText->gameObject());
    p.ctaText->SetText(_ad.cta);
}

void HouseAdBanner::Relayout() {
    Parts& p = *_p;
    _w = Engine::Screen::width();
    _h = Engine::Screen::height();
    const AdSize px = pixelSize();
    const float w = static_cast<float>(px.Width), h = static_cast<float>(px.Height);
    // The centre is half a height below the top of the screen, so the strip's upper edge touches
    // it.
    UIKit::PlaceCentre(p.strip, {_w / 2.0f, _h - h / 2}, {w, h});
    p.face->SetSprite(Engine::Sprite::Draw(
        Px(w), Px(h),
        [&](Engine::Pixmap& pm) {
            pm.FillRoundedRect(0, 0, w, h, h * 0.18f, Palette::Surface);
            // The accent bar goes over the left end of the face and is a tenth of the height wide;
            // the positions below start after it.
            pm.FillRoundedRect(0, 0, h * 0.1f, h, h * 0.05f, _ad.accent);
        },
        "house-ad-banner"));
    // For a strip 100 high the icon is 78 and the padding 11, so after the bar of 10 the icon's
    // centre is at 60.
    const float icon = h * 0.78f, pad = (h - icon) / 2;
    UIKit::PlaceCentre(p.icon, {h * 0.1f + pad + icon / 2, h / 2}, {icon, icon});
    p.iconFace->SetSprite(TileFace(Px(icon), _ad));
    p.iconPicture->SetFontSize(std::max(10, Px(icon * 0.62f)));
    const float ctaW = w * 0.24f, ctaH = h * 0.56f;
    UIKit::PlaceCentre(p.cta, {w - pad - ctaW / 2, h / 2}, {ctaW, ctaH});
    p.ctaFace->SetSprite(UIKit::RoundedPicture(Px(ctaW), Px(ctaH), ctaH * 0.3f, _ad.accent, "house-ad-banner-cta"));
    p.ctaText->SetFontSize(Engine::UIKit::FitFontSize(_ad.cta, std::max(10, Px(h * 0.26f)), ctaW * 0.84f, 10));
    // The text gets what the icon and the call to action leave. In a 640x100 strip that is 110 to
    // 464.4. A very narrow strip could make the difference negative, hence the minimum width of 1
    // below.
    const float textL = h * 0.1f + pad * 2 + icon, textR = w - pad * 2 - ctaW;
    UIKit::PlaceCentre(p.line->gameObject(), {(textL + textR) / 2, h * 0.4f},
                       {std::max(1.0f, textR - textL), h * 0.6f});
    p.line->SetFontSize(
        Engine::UIKit::FitFontSize(_ad.bannerLine, std::max(10, Px(h * 0.28f)), std::max(1.0f, textR - textL), 10));
    UIKit::PlaceCentre(p.badge->gameObject(), {textL + (textR - textL) / 2, h * 0.8f},
                       {std::max(1.0f, textR - textL), h * 0.24f});
    p.badge->SetFontSize(std::max(8, Px(h * 0.18f)));
}

void HouseAdBanner::Update() {
    // The banner has nothing that changes with time, so a new layout is needed just when the
    // screen differs from the size Relayout stored.
    if (Engine::Screen::width() != _w || Engine::Screen::height() != _h) Relayout();
}

} // namespace Platform::Ads::detail
