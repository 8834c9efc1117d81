/*
 * Builds and animates the loading screen out of plain UI nodes. Build() makes the nodes once
 * without caring about their final size; Relayout() then sizes and places the two labels from the
 * screen's shorter side. LateUpdate() calls Relayout() again when the screen size changes, and
 * moves the bar itself in each frame.
 */
#include "Game/Scene/StartupSceneUI.h"

#include <algorithm>
#include <cmath>

#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Screen.h"
#include "Engine/Screen/UIKit.h"
#include "Game/UI/Look.h"
#include "ZFramework/Implement/ZF.h"

namespace UIKit = Engine::UIKit;

void StartupSceneUI::Awake() { ZF::GC()->Attach<StartupSceneUI>(this, false); }

void StartupSceneUI::ShowStatus(const std::string& text) {
    if (auto* ui = ZF::GC()->Find<StartupSceneUI>())
        if (Engine::Text* t = ui->loadingTextObj.get()) t->SetText(text);
}

StartupSceneUI* StartupSceneUI::Build() {
    Engine::SceneObject* root = UIKit::Node("StartupCanvas", nullptr);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    Engine::SceneObject* bg = UIKit::Node("Background", root);
    UIKit::Fill(bg);
    bg->AddComponent<Engine::Image>()->SetSprite(UIKit::GradientSprite(Look::BackgroundTop, Look::BackgroundBottom));
    auto* ui = root->AddComponent<StartupSceneUI>();
    Engine::SceneObject* title = UIKit::Node("Title", root);
    ui->_title = UIKit::AddLabel(title, "velk", 40, Look::Text);
    ui->_title->SetFont(Engine::FontKind::Bold);
    Engine::SceneObject* status = UIKit::Node("Status", root);
    ui->loadingTextObj = UIKit::AddLabel(status, "", 16, Look::TextSecondary);
    Engine::SceneObject* bar = UIKit::Node("Bar", root);
    UIKit::AddRounded(bar, Look::Accent, 3);
    ui->_bar = bar;
    // Also records the screen size, which LateUpdate() compares and derives the bar's size from.
    ui->Relayout();
    return ui;
}

void StartupSceneUI::Relayout() {
    _w = Engine::Screen::width();
    _h = Engine::Screen::height();
    // On a 1080 x 1920 screen s is 1080, which gives the title a font size of 129.
    const float s = static_cast<float>(std::min(_w, _h));
    if (Engine::Text* t = _title.get()) {
        UIKit::Place(t->gameObject(), UIKit::Anchor::Center, {s, s * 0.16f}, {0, s * 0.06f});
        t->SetFontSize(std::max(12, static_cast<int>(s * 0.12f)));
    }
    if (Engine::Text* t = loadingTextObj.get()) {
        UIKit::Place(t->gameObject(), UIKit::Anchor::Center, {s, s * 0.06f}, {0, -s * 0.07f});
        t->SetFontSize(Look::SmallSize(s));
    }
}

void StartupSceneUI::LateUpdate() {
    if (Engine::Screen::width() != _w || Engine::Screen::height() != _h) Relayout();
    // A short bar sweeping under the status line while the game loads.
    if (Engine::SceneObject* bar = _bar.get()) {
        const float s = static_cast<float>(std::min(_w, _h));
        // One sweep there and back takes 1.4 seconds. Unscaled time keeps it moving whatever the
        // game's time scale is.
        _phase = std::fmod(_phase + Engine::Time::unscaledDeltaTime() / 1.4f, 1.0f);
        // The phase 0 gives 0, 0.5 gives 1, and close to 1 it is back near 0, so the bar slows at
        // both ends and does not jump when the phase wraps.
        const float wave = 0.5f - 0.5f * std::cos(_phase * 6.2831853f);
        const float track = s * 0.3f;
        // With s = 1000 the bar is 80 wide and 8 high, and its x offset runs from -150 to 150.
        UIKit::Place(bar, UIKit::Anchor::Center, {s * 0.08f, std::max(4.0f, s * 0.008f)},
                     {-track / 2 + track * wave, -s * 0.13f});
    }
}
