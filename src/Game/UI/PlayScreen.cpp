/*
 * Builds the play screen's top bar, buttons, combo panel and note, and keeps them in step with the
 * game. Build creates the nodes and hands the ones the game writes to over to PlaySceneUIObject;
 * Relayout gives them their places and sizes. From then on the game writes plain values into those
 * texts, and LateUpdate reads them back each frame to roll the score, announce refills and combo
 * bonuses, and move the floating labels. LateUpdate also calls Relayout again when the window size
 * or the hint button's visibility differs from what the last layout recorded.
 */
#include "Game/UI/PlayScreen.h"

#include <algorithm>
#include <cmath>

#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Animation.h"
#include "Engine/Screen/Screen.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Grid/Components/GridTimer.h"
#include "Game/Grid/GridBoard.h"
#include "Game/UI/Look.h"
#include "Game/UI/PlayBoardUILayout.h"
#include "Game/UI/PlaySceneUIObject.h"
#include "Game/UI/TimeBarColor.h"
#include "Game/UI/UIButtonEvent.h"
#include "ZFramework/Core/CompositeFormat.h"
#include "ZFramework/Implement/ZF.h"

using Engine::SceneObject;
using Engine::TextAnchor;
using Engine::Vector2;
namespace UIKit = Engine::UIKit;

namespace {
// A pill button with an icon on the left and a count on the right (the count is the button's
// first text label, which the board's counters write to).
Engine::PushButton* CountButton(const char* name, SceneObject* parent, Engine::SpritePtr icon, const char* eventName,
                                Engine::Ref<Engine::Text>& count) {
    Engine::PushButton* pb = Engine::PushButton::Create(name, parent, "", Look::Secondary(), 12, std::move(icon));
    SceneObject* c = UIKit::Node("Count", pb->gameObject());
    count = UIKit::AddLabel(c, "0", 16, Look::Text, TextAnchor::MiddleCenter);
    count->SetFont(Engine::FontKind::Bold);
    // Put before the button's other children so that a search for the first text label finds the
    // count and not the button's own label, which is created with an empty string.
    c->SetSiblingIndex(0);
    auto* ev = pb->gameObject()->AddComponent<UIButtonEvent>();
    ev->eventName = eventName;
    return pb;
}

// The number a counter's text shows ("12,345"), or nothing when it shows none.
bool ReadNumber(const std::string& text, long long& value) {
    // "12,345" is read digit by digit as 1, 12, 123, 1234, 12345, with the comma skipped. A minus
    // counts only before the first digit, and a character outside digits, commas, spaces and signs
    // rejects the text and leaves value untouched.
    long long v = 0;
    bool any = false, negative = false;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            // Checked before the next digit is added, so v stays near 10^12 at most, far inside
            // the range of long long.
            if (v > 100000000000LL) return false;
            v = v * 10 + (ch - '0');
            any = true;
        } else if (ch == '-' && !any)
            negative = true;
        else if (ch != ',' && ch != ' ' && ch != '+')
            return false;
    }
    // A text without digits, such as an empty one, sets value to 0 but returns false, so callers
    // have to check the result.
    value = negative ? -v : v;
    return any;
}

// Stretches the object over a part of its parent given in fractions: 0.5 to 0.95 across is the
// right half less a small margin. The pivot goes back to the centre each time, so a caller that
// needs another one has to set it after this call.
void Span(SceneObject* o, float x0, float x1, float y0, float y1) {
    o->rectTransform().SetPivot({0.5f, 0.5f});
    UIKit::Stretch(o, {x0, y0}, {x1, y1});
}
} // namespace

// The nodes are made here without their final places; the call to Relayout at the end sets these.
// A part added here needs its place there too, or it will not follow the window size.
PlayScreen* PlayScreen::Build(SceneObject* parent) {
    // The board assembles the board area with its three rectangles; the screen dresses them.
    SceneObject* area = GridBoard::Build(parent);
    auto* screen = area->AddComponent<PlayScreen>();
    auto* ui = area->AddComponent<PlaySceneUIObject>();
    screen->boardArea = area;
    screen->uiObject = ui;
    screen->gridContainer = GridBoard::GridContainer(area);
    screen->bottomStrip = GridBoard::BottomAd(area);
    SceneObject* top = GridBoard::TopUI(area);
    screen->topBar = top;
    // The board's own layout fits it between the bars, keeping to the screen's margin.
    if (PlayBoardUILayout* layout = GridBoard::Layout(area)) layout->spacePadding = 12;
    SceneObject* surface = UIKit::Node("Surface", top);
    UIKit::AddRounded(surface, Look::Surface, 12);
    screen->_surface = surface;

    SceneObject* title = UIKit::Node("Title", surface);
    ui->gameTitleText = UIKit::AddLabel(title, "velk", 16, Look::TextSecondary, TextAnchor::MiddleLeft);
    // The label stays assigned though its node is off, so code that writes the title still finds a
    // text.
    title->SetActive(false);
    SceneObject* level = UIKit::Node("Level", surface);
    ui->levelText = UIKit::AddLabel(level, "", 16, Look::Text, TextAnchor::MiddleLeft);
    SceneObject* score = UIKit::Node("Score", surface);
    ui->scoreText = UIKit::AddLabel(score, "0", 24, Look::Text, TextAnchor::MiddleCenter);
    ui->scoreText->SetFont(Engine::FontKind::Bold);
    // The counter's text takes each new value at once; what is drawn rolls up to it.
    SceneObject* scoreShown = UIKit::Node("Shown", score);
    UIKit::Fill(scoreShown);
    screen->_scoreShown = UIKit::AddLabel(scoreShown, "0", 24, Look::Text, TextAnchor::MiddleCenter);
    screen->_scoreShown->SetFont(Engine::FontKind::Bold);
    // This text holds the true score, which FollowScore reads, but it is drawn fully transparent;
    // in a visible colour, two numbers would lie over each other during a roll.
    ui->scoreText->SetColor(Engine::Color::clear());

    Engine::PushButton* shuffle =
        CountButton("Shuffle", surface, Look::ShuffleIcon(), EventDefines::DidTouchSwapMatrix, screen->_shuffleCount);
    ui->shuffleButton = shuffle->button();
    // The same text object as the shuffle button's count, so a write to liveText appears on the
    // button.
    ui->liveText = screen->_shuffleCount;
    screen->_shuffle = shuffle;
    Engine::PushButton* hint =
        CountButton("Hint", surface, Look::HintIcon(), EventDefines::DidTouchSearchPath, screen->_hintCount);
    ui->findButton = hint->button();
    screen->_hint = hint;
    Engine::PushButton* pause =
        Engine::PushButton::Create("Pause", surface, "", Look::Primary(), 12, Look::PauseIcon());
    if (Engine::Image* icon = pause->icon()) icon->SetColor(Look::Primary().label);
    pause->gameObject()->AddComponent<UIButtonEvent>()->eventName = EventDefines::DidTouchPauseGame;
    ui->pauseButton = pause->button();
    screen->_pause = pause;

    // The countdown: a track with the fill the clock drives; coral in its last fifth.
    SceneObject* timeBar = UIKit::Node("TimeBar", top);
    UIKit::AddRounded(timeBar, Look::Track, 4);
    SceneObject* timeFill = UIKit::Node("Fill", timeBar);
    UIKit::Fill(timeFill);
    Engine::Image* fill = timeFill->AddComponent<Engine::Image>();
    fill->SetColor(Look::Accent);
    fill->SetType(Engine::Image::Type::Filled);
    fill->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(1);
    timeFill->AddComponent<TimeBarColor>();
    ui->timeImage = fill;
    screen->_timeBar = timeBar;

    // The combo panel of the timed style: the window bar and the "+N seconds." label ("Combo").
    SceneObject* combo = UIKit::Node("ComboPanel", top);
    SceneObject* comboTrack = UIKit::Node("Track", combo);
    UIKit::AddRounded(comboTrack, Look::Track, 2);
    SceneObject* comboFill = UIKit::Node("Window", comboTrack);
    UIKit::Fill(comboFill);
    Engine::Image* window = comboFill->AddComponent<Engine::Image>();
    window->SetColor(Look::Good);
    window->SetType(Engine::Image::Type::Filled);
    window->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    // The window bar's parent must be the panel itself.
    comboFill->SetParent(combo);
    // The window bar is now the track's sibling, so the track goes first among the panel's
    // children to be drawn beneath it.
    comboTrack->SetSiblingIndex(0);
    ui->timingImage = window;
    SceneObject* comboLabel = UIKit::Node("Combo", combo);
    UIKit::AddLabel(comboLabel, "", 16, Look::Good, TextAnchor::MiddleRight);
    auto* pulse = comboLabel->AddComponent<Engine::TweenAnimation>();
    pulse->property = Engine::TweenAnimation::Property::Scale;
    pulse->from = 1.0f;
    pulse->to = 1.12f;
    pulse->duration = 0.35f;
    screen->_combo = combo;
    screen->_comboLabel = comboLabel;
    combo->SetActive(false);

    // A short note under the top bar.
    SceneObject* toast = UIKit::Node("Note", area);
    UIKit::AddRounded(toast, Look::SurfaceRaised, 12);
    SceneObject* noteText = UIKit::Node("Text", toast);
    UIKit::Fill(noteText);
    screen->_toastText = UIKit::AddLabel(noteText, "", 16, Look::Text, TextAnchor::MiddleCenter);
    screen->_toast = toast;
    toast->SetActive(false);

    screen->Relayout();
    return screen;
}

void PlayScreen::Awake() {
    const auto& events = ZF::GE();
    events->AttachEvent(EventDefines::GameOverVictory, this, &PlayScreen::OnVictory);
    events->AttachEvent(EventDefines::StartGame, this, &PlayScreen::OnStartGame);
}

// Records the shuffles and hints held at the moment of victory. FollowCounters compares against
// them until StartGame clears the flag, which is how it tells a refill from an ordinary change
// during play.
void PlayScreen::OnVictory() {
    _afterVictory = true;
    if (const GameSetting* setting = GameData::GameSetting()) {
        _lastSwap = setting->LevelData()->Swap().Value();
        _lastRemind = setting->LevelData()->Remind().Value();
    }
}

void PlayScreen::OnStartGame() { _afterVictory = false; }

void PlayScreen::Toast(const std::string& text) {
    if (Engine::Text* t = _toastText.get()) t->SetText(text);
    // A second note replaces the first and gets the full time again; notes do not queue.
    _toastLeft = ToastSeconds;
    if (SceneObject* toast = _toast.get()) toast->SetActive(true);
}

const std::string& PlayScreen::ToastText() const {
    // Returned by reference, so the empty string has to outlive the call.
    static const std::string none;
    return _toastText ? _toastText->text() : none;
}

const std::string& PlayScreen::ShownScore() const {
    static const std::string none;
    return _scoreShown ? _scoreShown->text() : none;
}

// Gives the texts of the labels still alive, oldest first; one whose object has gone is skipped
// even before FollowFloats drops it.
std::vector<std::string> PlayScreen::FloatingTexts() const {
    std::vector<std::string> out;
    for (const Floating& f : _floats)
        if (f.text) out.push_back(f.text->text());
    return out;
}

void PlayScreen::FollowScore(float dt) {
    Engine::Text* target = uiObject ? uiObject->scoreText.get() : nullptr;
    Engine::Text* shown = _scoreShown.get();
    if (!target || !shown) return;
    long long value = 0;
    if (!ReadNumber(target->text(), value)) {
        // A text that is not a number is shown as it stands. Forgetting the score makes the next
        // number appear at once, and -1 differs from any score of zero or more, so the label is
        // sure to be rewritten.
        shown->SetText(target->text());
        _scoreKnown = false;
        _scoreShownValue = -1;
        return;
    }
    if (!_scoreKnown || value < _scoreTo) {
        // A new game starts from its own score: no roll down.
        _scoreFrom = _scoreTo = value;
        _scoreAge = RollSeconds;
        _scoreKnown = true;
    } else if (value != _scoreTo) {
        // When the score changes in the middle of a roll, the new roll starts from the number on
        // show, so it does not jump. Halfway from 0 to 100, eased is 1 - 0.5 * 0.5 = 0.75, so a
        // change to 200 rolls on from 75.
        const float t = std::min(1.0f, _scoreAge / RollSeconds);
        const float eased = 1 - (1 - t) * (1 - t);
        _scoreFrom =
            _scoreFrom + static_cast<long long>(std::llround(static_cast<double>(_scoreTo - _scoreFrom) * eased));
        _scoreTo = value;
        _scoreAge = 0;
    } else
        _scoreAge += dt;
    const float t = std::min(1.0f, _scoreAge / RollSeconds);
    const float eased = 1 - (1 - t) * (1 - t);
    // A finished roll takes the target itself, so rounding cannot leave the score one off.
    const long long now =
        t >= 1 ? _scoreTo
               : _scoreFrom + static_cast<long long>(std::llround(static_cast<double>(_scoreTo - _scoreFrom) * eased));
    // The text is formatted and set only when the visible number changes, not on each frame of the
    // roll.
    if (now != _scoreShownValue || shown->text().empty()) {
        _scoreShownValue = now;
        shown->SetText(ZFramework::Format("{0:n0}", now));
    }
}

void PlayScreen::FollowCounters() {
    // Counters that cannot be spent show their digits muted.
    for (auto [button, count] :
         {std::make_pair(_shuffle.get(), _shuffleCount.get()), std::make_pair(_hint.get(), _hintCount.get())})
        if (button && count && button->button())
            count->SetColor(button->button()->interactable() ? Look::Text : Look::DisabledText);

    // A cleared level refills a shuffle or a hint: the counter shows it at once, and says so.
    const GameSetting* setting = GameData::GameSetting();
    // Outside the time between a victory and the next StartGame, a change in the counters is play,
    // not a refill, and goes unannounced.
    if (!_afterVictory || !setting) return;
    const int swap = setting->LevelData()->Swap().Value();
    const int remind = setting->LevelData()->Remind().Value();
    // With 3 shuffles at the victory, a stored 4 writes "4" and floats "+1 shuffle". A step of
    // another size is not announced, though it becomes the new value to compare with.
    if (swap == _lastSwap + 1 && _shuffle.get()) {
        if (Engine::Text* count = _shuffleCount.get()) count->SetText(std::to_string(std::max(0, swap)));
        Float(_shuffle->gameObject(), "+1 shuffle", Look::Good, false);
    }
    // Unlike the shuffle, this also needs a visible button, because the hint button can be hidden
    // and the label floats over it.
    if (remind == _lastRemind + 1 && _hint.get() && _hint->gameObject()->activeInHierarchy()) {
        if (Engine::Text* count = _hintCount.get()) count->SetText(std::to_string(std::max(0, remind)));
        Float(_hint->gameObject(), "+1 hint", Look::Good, false);
    }
    // Taken over in the same frame, so one refill is announced once.
    _lastSwap = swap;
    _lastRemind = remind;
}

void PlayScreen::FollowCombo() {
    // The timed style's combo gives time back: "+N s" rises by the time bar.
    const GridTimer* timer = boardArea ? boardArea->GetComponent<GridTimer>() : nullptr;
    if (!timer) return;
    const int combo = timer->CurrentComboIndex();
    // Fires when the combo grows to 2 or more. If it goes from 1 to 2 while the label reads "+5
    // seconds.", the digits give 5 and "+5 s" floats up; a label without digits, or with 0, floats
    // nothing.
    if (combo > _lastCombo && combo >= 2 && _comboLabel.get()) {
        long long bonus = 0;
        const auto* label = _comboLabel->GetComponent<Engine::Text>();
        std::string digits;
        if (label)
            for (char ch : label->text())
                if (ch >= '0' && ch <= '9') digits += ch;
        if (ReadNumber(digits, bonus) && bonus > 0)
            Float(_comboLabel.get(), "+" + std::to_string(bonus) + " s", Look::Good, true);
    }
    // Updated when the combo falls as well, so that the next one is noticed from its second step
    // again.
    _lastCombo = combo;
}

void PlayScreen::Float(SceneObject* over, const std::string& text, Engine::Color color, bool up) {
    if (!over) return;
    // Made a child of the element it belongs to, so it moves with that element and goes when it is
    // destroyed.
    SceneObject* o = UIKit::Node("Floating", over);
    const float s = static_cast<float>(std::min(_w, _h));
    const int size = Look::ButtonSize(s);
    const Engine::Rect area = Engine::Layout::LocalRect(over);
    // At a type size of 20 the box is at least 160 by 32, so a label over a small button has room
    // for its text.
    const float width = std::max(area.w, size * 8.0f), height = std::max(area.h, size * 1.6f);
    Engine::Text* label = nullptr;
    const auto* beside = over->GetComponent<Engine::Text>();
    if (beside && beside->alignment() == TextAnchor::MiddleRight) {
        // Just left of where the label's text begins.
        const float textW =
            static_cast<float>(Engine::Fonts::MeasureText(beside->font(), beside->text(), beside->fontSize()).x);
        // The anchor is the right edge, where the neighbour's text ends. With a text 90 wide and a
        // size of 20, the shift is 90 + 16 = 106 to the left, which leaves a gap of 16.
        UIKit::Place(o, UIKit::Anchor::Right, {width, height}, {-(textW + size * 0.8f), 0});
        label = UIKit::AddLabel(o, text, size, color, TextAnchor::MiddleRight);
    } else {
        UIKit::Place(o, UIKit::Anchor::Center, {width, height});
        label = UIKit::AddLabel(o, text, size, color, TextAnchor::MiddleCenter);
    }
    label->SetFont(Engine::FontKind::Bold);
    // The colour is kept with the label because the fade works out the alpha from the original
    // each frame. With _floatRise at 50, the label travels 30 up or 50 down.
    _floats.push_back({Engine::Ref<SceneObject>(o), Engine::Ref<Engine::Text>(label), color, 0,
                       up ? 0.6f * _floatRise : -_floatRise});
}

void PlayScreen::FollowFloats(float dt) {
    for (auto it = _floats.begin(); it != _floats.end();) {
        Floating& f = *it;
        f.age += dt;
        SceneObject* o = f.object.get();
        // Covers both a label whose time is over and one whose object has already been destroyed;
        // in the second case just the entry is removed. erase returns the next entry, so the loop
        // continues without the ++it below.
        if (!o || f.age >= FloatSeconds) {
            if (o) Engine::Destroy(o);
            it = _floats.erase(it);
            continue;
        }
        const float t = f.age / FloatSeconds;
        // Eases out of its place, fading in its last half.
        o->rectTransform().SetDrawOffset({0, f.rise * (1 - (1 - t) * (1 - t))});
        if (Engine::Text* label = f.text.get()) {
            Engine::Color c = f.color;
            c.a *= t < 0.5f ? 1.0f : 1 - (t - 0.5f) * 2;
            label->SetColor(c);
        }
        ++it;
    }
}

// The counters are followed after the frame's Update calls, so a value written there is picked up
// in the same frame. The layout check comes last and places the elements for the state the frame
// ends in.
void PlayScreen::LateUpdate() {
    const float dt = Engine::Time::deltaTime();
    FollowScore(dt);
    FollowCounters();
    FollowCombo();
    FollowFloats(dt);
    if (_toastLeft > 0) {
        _toastLeft -= dt;
        if (SceneObject* toast = _toast.get()) {
            if (_toastLeft <= 0)
                toast->SetActive(false);
            else if (auto* group = toast->GetComponent<Engine::Image>()) {
                // Opaque until the last 0.3 seconds, then fading: with 0.15 left, the alpha is
                // 0.5. The colours are built from the palette each frame, so a note raised again
                // during the fade returns to full strength.
                const float a = std::min(1.0f, _toastLeft / 0.3f);
                group->SetColor({Look::SurfaceRaised.r, Look::SurfaceRaised.g, Look::SurfaceRaised.b, a});
                if (Engine::Text* t = _toastText.get()) t->SetColor({Look::Text.r, Look::Text.g, Look::Text.b, a});
            }
        }
    }

    // The hint button is hidden in Easy: the buttons close up to the right when it comes or goes.
    const bool hintShown = _hint.get() && _hint->gameObject()->activeSelf();
    if (Engine::Screen::width() != _w || Engine::Screen::height() != _h || hintShown != _hintShown) Relayout();
}

// Lengths come from the shorter window side s, so turning the window changes the arrangement and
// not the size of the parts. The parts are stacked downwards from the top edge, and it can be run
// again at any time because it sets places afresh instead of adjusting the old ones.
void PlayScreen::Relayout() {
    _w = Engine::Screen::width();
    _h = Engine::Screen::height();
    const float w = static_cast<float>(_w);
    const float s = static_cast<float>(std::min(_w, _h));
    const float m = std::round(0.018f * s);    // outer margin
    const float pad = std::round(0.02f * s);   // inside the surface
    const float rowH = std::round(0.085f * s); // one row of counters
    const float btnH = std::round(0.064f * s);
    const float gap = std::round(0.014f * s);
    const int counter = Look::CounterSize(s);
    const int small = Look::ButtonSize(s);
    const float countW = std::round(btnH * 1.9f);
    const float buttonsW = 2 * countW + btnH + 2 * gap;
    const float surfaceW = w - 2 * m;
    const float inner = surfaceW - 2 * pad;

    // One row when the level label, the score and the buttons fit side by side.
    Engine::Text* levelText = uiObject.get() ? uiObject->levelText.get() : nullptr;
    Engine::Text* scoreText = uiObject.get() ? uiObject->scoreText.get() : nullptr;
    const float levelRoom = std::round(0.46f * s);
    const float scoreRoom = std::round(0.3f * s);
    // At s = 1080 the level label takes 497, the score 324, the buttons 361 and the gaps 30,
    // together 1212. A window 1080 wide has 998 inside and gets two rows; one 1920 wide has 1838
    // and keeps a single row.
    _twoRows = levelRoom + scoreRoom + buttonsW + 2 * gap > inner;
    const float surfaceH = _twoRows ? 2 * rowH : rowH;
    const float barH = std::max(6.0f, std::round(0.014f * s));
    const float comboH = std::max(4.0f, std::round(0.008f * s));
    const float comboLabelH = std::round(0.04f * s);
    const float topHeight = m + surfaceH + gap + barH + gap / 2 + comboLabelH;

    if (SceneObject* top = topBar.get()) UIKit::TopStrip(top, topHeight);
    if (SceneObject* surface = _surface.get()) {
        UIKit::TopStrip(surface, surfaceH, {m, 0, m, m});
        if (auto* img = surface->GetComponent<Engine::Image>())
            img->SetSprite(UIKit::RoundedSprite(static_cast<int>(0.3f * btnH)));
    }

    // An empty label is measured by a long sample text, so that it has a fitting size before the
    // first level name arrives.
    const int levelSize =
        levelText ? UIKit::FitFontSize(levelText->text().empty() ? "00 / 00  PCClassic - Hardcore" : levelText->text(),
                                       small, (_twoRows ? inner - scoreRoom - gap : levelRoom))
                  : small;
    if (levelText) {
        levelText->SetFontSize(levelSize);
        SceneObject* o = levelText->gameObject();
        if (_twoRows)
            UIKit::Place(o, UIKit::Anchor::TopLeft, {inner - scoreRoom - gap, rowH}, {pad, 0});
        else
            UIKit::Place(o, UIKit::Anchor::Left, {levelRoom, rowH}, {pad, 0});
    }
    if (scoreText) {
        // Fitted to a fixed wide number and not to the current score, so the type size does not
        // change as the score grows.
        scoreText->SetFontSize(
            UIKit::FitFontSize("00,000,000", static_cast<int>(counter * 1.25f), scoreRoom, 12, Engine::FontKind::Bold));
        SceneObject* o = scoreText->gameObject();
        if (_twoRows) {
            scoreText->SetAlignment(TextAnchor::MiddleRight);
            UIKit::Place(o, UIKit::Anchor::TopRight, {scoreRoom, rowH}, {-pad, 0});
        } else {
            scoreText->SetAlignment(TextAnchor::MiddleCenter);
            // Centred on the bar unless the buttons would cover it.
            const float centre = std::min(0.0f, (inner / 2 - buttonsW - gap) - scoreRoom / 2);
            UIKit::Place(o, UIKit::Anchor::Center, {scoreRoom, rowH}, {centre, 0});
        }
    }
    // The drawn score fills the box of the transparent one, so with the same size and alignment it
    // stands exactly where that text would.
    if (scoreText && _scoreShown) {
        _scoreShown->SetFontSize(scoreText->fontSize());
        _scoreShown->SetAlignment(scoreText->alignment());
    }
    _floatRise = std::round(0.05f * s);
    if (SceneObject* toast = _toast.get()) {
        const int size = Look::ButtonSize(s);
        // At a type size of 30 the note is 480 by 72, or narrower if the window's margins demand
        // it. The corner radius of 36 is half its height, which makes a pill. It hangs one gap
        // below the top bar.
        UIKit::Place(toast, UIKit::Anchor::Top,
                     {std::min(w - 2 * m, std::round(size * 16.0f)), std::round(size * 2.4f)}, {0, -(topHeight + gap)});
        if (auto* img = toast->GetComponent<Engine::Image>())
            img->SetSprite(UIKit::RoundedSprite(static_cast<int>(size * 1.2f)));
        if (Engine::Text* t = _toastText.get()) t->SetFontSize(size);
    }
    // The buttons, right-aligned in the (last) row: shuffle, hint, pause.
    const UIKit::Anchor anchor = _twoRows ? UIKit::Anchor::BottomRight : UIKit::Anchor::Right;
    const float y = _twoRows ? (rowH - btnH) / 2 : 0;
    // x is the right edge for the next button, measured from the right end of the surface. At s =
    // 1080 the pause button sits at -22, the hint at -22 - 84 = -106 and the shuffle at -106 - 146
    // = -252.
    float x = -pad;
    const int radius = static_cast<int>(0.3f * btnH);
    if (Engine::PushButton* p = _pause.get()) {
        UIKit::Place(p->gameObject(), anchor, {btnH, btnH}, {x, y});
        p->SetRadius(radius);
        if (Engine::Image* icon = p->icon()) UIKit::Fill(icon->gameObject(), UIKit::Insets::All(btnH * 0.24f));
        x -= btnH + gap;
    }
    // Recorded for LateUpdate, which lays out again when the button's state no longer matches
    // this.
    _hintShown = _hint.get() && _hint->gameObject()->activeSelf();
    for (auto [button, count] :
         {std::make_pair(_hint.get(), _hintCount.get()), std::make_pair(_shuffle.get(), _shuffleCount.get())}) {
        // A hidden button is skipped before x moves, so the next one takes its place and no hole
        // is left.
        if (!button || !button->gameObject()->activeSelf()) continue;
        UIKit::Place(button->gameObject(), anchor, {countW, btnH}, {x, y});
        button->SetRadius(radius);
        if (Engine::Image* icon = button->icon()) {
            Span(icon->gameObject(), 0.06f, 0.52f, 0.16f, 0.84f);
        }
        if (count) {
            Span(count->gameObject(), 0.5f, 0.95f, 0, 1);
            count->SetFontSize(small);
        }
        x -= countW + gap;
    }

    if (SceneObject* bar = _timeBar.get()) {
        Engine::RectTransform& t = bar->rectTransform();
        // Anchored along the parent's top edge, so the offsets count down from it. In one row at s
        // = 1080 the bar runs from 19 + 92 + 15 = 126 to 141.
        t.SetAnchors({0, 1}, {1, 1});
        t.SetPivot({0.5f, 1});
        t.SetOffsetMin({m, -(m + surfaceH + gap + barH)});
        t.SetOffsetMax({-m, -(m + surfaceH + gap)});
        if (auto* img = bar->GetComponent<Engine::Image>())
            img->SetSprite(UIKit::RoundedSprite(static_cast<int>(barH / 2)));
    }
    if (SceneObject* combo = _combo.get()) {
        Engine::RectTransform& t = combo->rectTransform();
        t.SetAnchors({0, 1}, {1, 1});
        t.SetPivot({0.5f, 1});
        // Follows the time bar by half a gap. The sum has to match topHeight: at s = 1080 in one
        // row the panel runs from 148.5 to 191.5, which is just where the top bar ends.
        const float top = m + surfaceH + gap + barH + gap / 2;
        t.SetOffsetMin({m, -(top + comboLabelH)});
        t.SetOffsetMax({-m, -top});
        // The window bar runs under the left part of the panel, the label sits at its right.
        for (int i = 0; i < combo->childCount(); ++i) {
            SceneObject* c = combo->GetChild(i);
            if (c == _comboLabel.get()) {
                Span(c, 0.6f, 1, 0, 1);
                // Its pulse grows from the right edge, where the text ends, not off the window.
                c->rectTransform().SetPivot({1, 0.5f});
                if (auto* label = c->GetComponent<Engine::Text>()) label->SetFontSize(Look::SmallSize(s));
            } else {
                // The track and the window bar get the same box, so the fill lies exactly on its
                // track although the two are siblings. They end at 58 % of the width, just short
                // of the label, which begins at 60 %.
                Engine::RectTransform& ct = c->rectTransform();
                ct.SetAnchors({0, 0.5f}, {0.58f, 0.5f});
                ct.SetPivot({0.5f, 0.5f});
                ct.SetOffsetMin({0, -comboH / 2});
                ct.SetOffsetMax({0, comboH / 2});
            }
        }
    }
}
