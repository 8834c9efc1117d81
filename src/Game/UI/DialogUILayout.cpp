#include <algorithm>
#include <cmath>

#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Screen/Screen.h"
#include "Game/UI/DialogUI.h"
#include "Game/UI/Look.h"
#include "Platform/Ads/Ads.h"

// The dialog's responsive layout: every size in the card follows the window's shorter side, and
// the card is scaled down as one when a small window cannot hold its tallest shape.

using Engine::SceneObject;
using Engine::Vector2;
namespace UIKit = Engine::UIKit;

void DialogUI::PlaceTitlePicture() {
    // The title's picture sits left of the title's text, which changes with the dialog's shape.
    SceneObject* pic = _titlePicture.get();
    Engine::Text* title = views.title.get();
    if (!pic || !title) return;
    const std::string key = title->text() + "@" + std::to_string(title->fontSize());
    if (key == _titlePlacedFor) return;
    _titlePlacedFor = key;
    const float s = static_cast<float>(std::min(Engine::Screen::width(), Engine::Screen::height()));
    const float side = std::round(0.07f * s);
    const float textW =
        static_cast<float>(Engine::Fonts::MeasureText(title->font(), title->text(), title->fontSize()).x);
    // Picture and text are centred as one group.
    const float shift = pic->activeSelf() ? (side + 0.02f * s) / 2 : 0.0f;
    title->gameObject()->rectTransform().SetDrawOffset({shift * Engine::Layout::UnitScale(title->gameObject()), 0});
    UIKit::Place(pic, UIKit::Anchor::Center, {side, side}, {-(textW / 2 + side / 2 + 0.02f * s) + shift, 0});
}

void DialogUI::PlaceIcons() {
    // Icon buttons: round, the shown ones centred in their row (the games services show and hide
    // theirs as the player signs in and out).
    int mask = 0, n = 0;
    for (size_t k = 0; k < _iconButtons.size(); ++k)
        if (_iconButtons[k].get() && _iconButtons[k]->activeSelf()) {
            mask |= 1 << k;
            ++n;
        }
    if (mask == _iconMask) return;
    _iconMask = mask;
    const float total = n * _iconSide + (n - 1) * _iconGap;
    int i = 0;
    for (const auto& ref : _iconButtons)
        if (SceneObject* o = ref.get(); o && o->activeSelf())
            UIKit::Place(o, UIKit::Anchor::Center, {_iconSide, _iconSide},
                         {-total / 2 + _iconSide / 2 + (i++) * (_iconSide + _iconGap), 0});
}

void DialogUI::Arrange() {
    PlaceTitlePicture();
    PlaceIcons();
    // Inner lists first, so the card takes their new heights in the same frame.
    for (SceneObject* part :
         {_list.get(), _summary.get(), mainContent.get(), mainButtons.get(), rewardContent.get(), _card.get()})
        if (part)
            if (auto* vl = part->GetComponent<Engine::VerticalList>()) vl->Arrange();
    SceneObject* card = _card.get();
    if (!card) return;
    const Vector2 size = card->rectTransform().sizeDelta();
    if (SceneObject* sh = _shadow.get()) {
        const float blur = static_cast<float>(_blur);
        UIKit::Place(sh, UIKit::Anchor::Center, {size.x + 2 * blur, size.y + 2 * blur}, {0, -blur * 0.6f});
    }
    if (SceneObject* fit = _fit.get()) {
        // The card sits in the room under the banner's strip, shown or not: it never moves when
        // the banner comes or goes.
        const Vector2 at{0, -std::round(BannerRoom() / 2)};
        if (fit->rectTransform().anchoredPosition() != at) fit->rectTransform().SetAnchoredPosition(at);
    }
}

float DialogUI::BannerRoom() {
    // The strip is 50 layout units of the ads' density tall.
    return std::ceil(50.0f * Platform::Ads::HouseAdScreen::density());
}

void DialogUI::Relayout() {
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    _laidOutW = w;
    _laidOutH = h;
    // One size per window size: the scale is chosen for the tallest shape (the main dialog with
    // a full list), never for what the card holds now, so nothing in it moves as it fills.
    _fitFactor = 1;
    const float room = static_cast<float>(h) - BannerRoom() - 2 * CardMargin * Engine::Screen::pixelDensity();
    for (int pass = 0; pass < 4; ++pass) {
        LayOut();
        const float tallest = MainShapeHeight();
        if (tallest <= room + 0.5f || room <= 0) break;
        _fitFactor = std::max(0.3f, _fitFactor * room / tallest * 0.995f);
    }
    Arrange();
}

float DialogUI::MainShapeHeight() const {
    // The main dialog's stack: every row of its content but the won/lost line and the pause
    // note, one summary box (the last play or the new-game note, of one height), the list at
    // its full height, and the continue slot, new game and the icons.
    auto height = [](const SceneObject* o) { return o ? o->rectTransform().sizeDelta().y : 0.0f; };
    float total = 2 * _pad;
    int rows = 0;
    if (const SceneObject* main = mainContent.get())
        for (int i = 0; i < main->childCount(); ++i) {
            const SceneObject* c = main->GetChild(i);
            if (c == _factsRow.get()) continue;
            if (c == _summary.get()) {
                const SceneObject* box = c->childCount() > 0 ? c->GetChild(0) : nullptr;
                total += height(box);
            } else if (c == _list.get()) {
                for (int k = 0; k < c->childCount(); ++k) total += height(c->GetChild(k));
                total += _listGap * static_cast<float>(std::max(0, c->childCount() - 1));
            } else
                total += height(c);
            ++rows;
        }
    total += _gap * static_cast<float>(std::max(0, rows - 1));
    total += _gap * 1.5f; // between the content and the buttons
    const SceneObject* column[] = {_continueSlot.get(), buttons.newGame.get() ? buttons.newGame->gameObject() : nullptr,
                                   _iconRow.get()};
    for (const SceneObject* c : column) total += height(c);
    total += 2 * _gap;
    return total;
}

void DialogUI::LayOut() {
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    // Everything is sized from the shorter side, times the factor that fits the card in the window.
    const float s = static_cast<float>(std::min(w, h)) * _fitFactor;
    // Every card of a window size is as wide: 560 points, at most 90 % of the window and 24
    // points from its edges.
    const float pt = Engine::Screen::pixelDensity();
    const float cardW = std::floor(std::min({560.0f * pt, 0.9f * w, w - 2 * CardMargin * pt}));
    const float pad = std::round(0.035f * s);
    const float gap = std::round(0.016f * s);
    _pad = pad;
    _gap = gap;
    _listGap = std::round(0.006f * s);
    const float innerW = cardW - 2 * pad;
    const int radius = std::max(6, static_cast<int>(std::lround(0.3f * 0.085f * s)));

    for (const SizedRow& r : _rows)
        if (SceneObject* o = r.row.get()) {
            Engine::RectTransform& t = o->rectTransform();
            t.SetSizeDelta({t.sizeDelta().x, std::round(r.height * s)});
        }
    for (const SizedText& st : _texts) {
        Engine::Text* t = st.text.get();
        if (!t) continue;
        int size = st.size == Size::Title     ? Look::TitleSize(s)
                   : st.size == Size::Counter ? Look::CounterSize(s)
                   : st.size == Size::Button  ? Look::ButtonSize(s)
                                              : Look::SmallSize(s);
        // Titles and counters stand out in the bold face.
        if (t->font() != Engine::FontKind::Emoji)
            t->SetFont(st.size == Size::Title || st.size == Size::Counter ? Engine::FontKind::Bold
                                                                          : Engine::FontKind::Text);
        // Shrink a label that would not fit its room, down to the 12 px floor.
        if (st.width > 0 && t->horizontalOverflow() == Engine::Text::HorizontalOverflow::Overflow)
            size = UIKit::FitFontSize(st.size == Size::Counter ? std::string("00,000,000") : t->text(), size,
                                      st.width * innerW * 0.92f, 12, t->font());
        t->SetFontSize(size);
    }
    for (const auto& ref : _boldTexts)
        if (Engine::Text* t = ref.get()) t->SetFont(Engine::FontKind::Bold);
    for (const auto& pb : _pushButtons)
        if (Engine::PushButton* p = pb.get()) {
            // The style tabs show their own two pictures (chosen or not); a new face would hide which.
            const Engine::Image* face = p->face();
            if (face &&
                (face == classicTab.state.get() || face == timingTab.state.get() || face == questTab.state.get()))
                continue;
            p->SetRadius(p->gameObject()->parent() == _iconRow.get() ? static_cast<int>(0.085f * s / 2) : radius);
        }

    _titlePlacedFor.clear();
    // The radius above gave the tabs a plain face: their two pictures come back.
    UpdateTab(_style);

    _iconSide = std::round(0.085f * s);
    _iconGap = std::round(0.03f * s);
    _iconMask = -1;
    PlaceIcons();

    for (SceneObject* part : {mainContent.get(), mainButtons.get(), rewardContent.get()})
        if (part)
            if (auto* vl = part->GetComponent<Engine::VerticalList>()) vl->spacing = gap;
    if (SceneObject* list = _list.get())
        if (auto* vl = list->GetComponent<Engine::VerticalList>()) vl->spacing = _listGap;
    if (SceneObject* summary = _summary.get())
        if (auto* vl = summary->GetComponent<Engine::VerticalList>()) vl->spacing = gap;

    SceneObject* card = _card.get();
    if (!card) return;
    if (auto* vl = card->GetComponent<Engine::VerticalList>()) {
        vl->padding = UIKit::Insets::All(pad);
        vl->spacing = gap * 1.5f;
    }
    if (auto* img = card->GetComponent<Engine::Image>())
        img->SetSprite(UIKit::RoundedSprite(std::max(8, static_cast<int>(0.04f * s))));
    card->rectTransform().SetSizeDelta({cardW, card->rectTransform().sizeDelta().y});
    // The card's height follows its content; the shadow lies a little below it.
    _blur = std::max(6, static_cast<int>(0.03f * s));
    if (SceneObject* sh = _shadow.get())
        if (auto* img = sh->GetComponent<Engine::Image>())
            img->SetSprite(UIKit::ShadowSprite(std::max(8, static_cast<int>(0.04f * s)), _blur));
    for (SceneObject* part :
         {_list.get(), _summary.get(), mainContent.get(), mainButtons.get(), rewardContent.get(), card})
        if (part)
            if (auto* vl = part->GetComponent<Engine::VerticalList>()) vl->Arrange();
}
