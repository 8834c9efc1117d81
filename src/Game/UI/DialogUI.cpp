#include "Game/UI/DialogUI.h"

#include <algorithm>
#include <cmath>

#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Screen.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Configs/SpriteAssets.h"
#include "Engine/Screen/Fonts.h"
#include "Game/UI/DialogUIObjects.h"
#include "Game/UI/Look.h"
#include "Game/UI/RandomChar.h"
#include "Game/UI/UIButtonEvent.h"
#include "Platform/Ads/Ads.h"
#include "ZFramework/Core/CompositeFormat.h"
#include "ZFramework/Implement/ZF.h"

using Engine::Color;
using Engine::SceneObject;
using Engine::TextAnchor;
using Engine::Vector2;
namespace UIKit = Engine::UIKit;

namespace
{
void SetShown(const Engine::Ref<Engine::Button>& b, bool on)
{
    if (Engine::Button* p = b.get())
        p->gameObject()->SetActive(on);
}

void SetShown(const Engine::Ref<SceneObject>& o, bool on)
{
    if (SceneObject* p = o.get())
        p->SetActive(on);
}

void SetTouchable(const Engine::Ref<Engine::Button>& b, bool on)
{
    if (Engine::Button* p = b.get())
        p->SetInteractable(on);
}

void PlaceSegment(SceneObject* o, int index, int count)
{
    Engine::RectTransform& t = o->rectTransform();
    t.SetAnchors({static_cast<float>(index) / count, 0}, {static_cast<float>(index + 1) / count, 1});
    t.SetPivot({0.5f, 0.5f});
    t.SetOffsetMin({3, 3});
    t.SetOffsetMax({-3, -3});
}

std::string Grouped(std::int64_t v) { return ZFramework::Format("{0:N0}", v); }

// The names on the tabs; the stored keys keep the enumeration's names.
const char* StyleLabel(GameStyle s)
{
    switch (s)
    {
    case GameStyle::Timing: return "Timing";
    case GameStyle::Quest: return "Quest";
    default: return "Classic";
    }
}
} // namespace

// ---- Sprite state ----

void DialogUI::UISpriteState::TurnOn()
{
    if (Engine::Image* i = state.get())
        i->SetSprite(on);
    if (Engine::Mask* m = mask.get())
        m->SetShowMaskGraphic(false);
}

void DialogUI::UISpriteState::TurnOff()
{
    if (Engine::Image* i = state.get())
        i->SetSprite(off);
    if (Engine::Mask* m = mask.get())
        m->SetShowMaskGraphic(true);
}

namespace
{
constexpr GameStyle kStyles[] = {GameStyle::PCClassic, GameStyle::Timing, GameStyle::Quest};
constexpr GameMode kModes[] = {GameMode::Easy, GameMode::Normal, GameMode::Hard, GameMode::Hardcore};
} // namespace

// ---- Life cycle ----

void DialogUI::Awake()
{
    ZF::GC()->Attach<DialogUI>(this, false);
    // Build names the animator; when a scene is built in one batch, Awake comes after it.
    if (!_animator.get())
        _animator = GetComponent<Engine::Animator>();
    if (!_animator.get() && _card.get())
        _animator = _card->GetComponent<Engine::Animator>();
}

void DialogUI::Start()
{
    ClearHighScore();
}

void DialogUI::LateUpdate()
{
    if (Engine::Screen::width() != _laidOutW || Engine::Screen::height() != _laidOutH)
        Relayout();
    // A closed dialog is arranged again in the frame it opens.
    if (SceneObject* root = dialogRoot.get(); root && root->activeSelf())
        Arrange();
}

void DialogUI::PlaceTitlePicture()
{
    // The title's picture sits left of the title's text, which changes with the dialog's shape.
    SceneObject* pic = _titlePicture.get();
    Engine::Text* title = views.title.get();
    if (!pic || !title)
        return;
    const std::string key = title->text() + "@" + std::to_string(title->fontSize());
    if (key == _titlePlacedFor)
        return;
    _titlePlacedFor = key;
    const float s = static_cast<float>(std::min(Engine::Screen::width(), Engine::Screen::height()));
    const float side = std::round(0.07f * s);
    const float textW = static_cast<float>(Engine::Fonts::MeasureText(title->font(), title->text(), title->fontSize()).x);
    // Picture and text are centred as one group.
    const float shift = pic->activeSelf() ? (side + 0.02f * s) / 2 : 0.0f;
    title->gameObject()->rectTransform().SetDrawOffset({shift * Engine::Layout::UnitScale(title->gameObject()), 0});
    UIKit::Place(pic, UIKit::Anchor::Center, {side, side}, {-(textW / 2 + side / 2 + 0.02f * s) + shift, 0});
}

void DialogUI::PlaceIcons()
{
    // Icon buttons: round, the shown ones centred in their row (the games services show and hide
    // theirs as the player signs in and out).
    int mask = 0, n = 0;
    for (size_t k = 0; k < _iconButtons.size(); ++k)
        if (_iconButtons[k].get() && _iconButtons[k]->activeSelf())
        {
            mask |= 1 << k;
            ++n;
        }
    if (mask == _iconMask)
        return;
    _iconMask = mask;
    const float total = n * _iconSide + (n - 1) * _iconGap;
    int i = 0;
    for (const auto& ref : _iconButtons)
        if (SceneObject* o = ref.get(); o && o->activeSelf())
            UIKit::Place(o, UIKit::Anchor::Center, {_iconSide, _iconSide},
                         {-total / 2 + _iconSide / 2 + (i++) * (_iconSide + _iconGap), 0});
}

void DialogUI::Arrange()
{
    PlaceTitlePicture();
    PlaceIcons();
    // Inner lists first, so the card takes their new heights in the same frame.
    for (SceneObject* part : {_list.get(), _summary.get(), mainContent.get(), mainButtons.get(), rewardContent.get(), _card.get()})
        if (part)
            if (auto* vl = part->GetComponent<Engine::VerticalList>())
                vl->Arrange();
    SceneObject* card = _card.get();
    if (!card)
        return;
    const Vector2 size = card->rectTransform().sizeDelta();
    if (SceneObject* sh = _shadow.get())
    {
        const float blur = static_cast<float>(_blur);
        UIKit::Place(sh, UIKit::Anchor::Center, {size.x + 2 * blur, size.y + 2 * blur}, {0, -blur * 0.6f});
    }
    if (SceneObject* fit = _fit.get())
    {
        // The card sits in the room under the banner's strip, shown or not: it never moves when
        // the banner comes or goes.
        const Vector2 at{0, -std::round(BannerRoom() / 2)};
        if (fit->rectTransform().anchoredPosition() != at)
            fit->rectTransform().SetAnchoredPosition(at);
    }
}

float DialogUI::BannerRoom()
{
    // The strip is 50 layout units of the ads' density tall.
    return std::ceil(50.0f * Platform::Ads::HouseAdScreen::density());
}

// ---- What the dialog shows ----

void DialogUI::UpdateToggleSound()
{
    GameSetting* setting = GameData::GameSetting();
    if (!setting)
        return;
    if (setting->MusicState().Value())
        music.TurnOn();
    else
        music.TurnOff();
    if (setting->SoundState().Value())
        sound.TurnOn();
    else
        sound.TurnOff();
}

void DialogUI::UpdateTab(GameStyle style)
{
    _style = style;
    classicTab.TurnOn();
    timingTab.TurnOn();
    questTab.TurnOn();
    if (style == GameStyle::Quest)
        questTab.TurnOff();
    else if (style == GameStyle::Timing)
        timingTab.TurnOff();
    else
        classicTab.TurnOff();
    // The selected tab is filled with the accent; its label turns dark to stay readable.
    for (GameStyle s : kStyles)
        if (Engine::Button* p = buttons.Style(s).get())
            if (auto* pb = p->GetComponent<Engine::PushButton>())
            {
                Engine::PushButtonColors c = pb->colors();
                c.label = s == style ? Look::Primary().label : Look::Text;
                pb->SetColors(c);
                pb->ApplyLook();
            }
}

void DialogUI::UpdateMode(GameMode mode)
{
    _mode = mode;
    for (GameMode m : kModes)
    {
        Engine::Button* p = buttons.Mode(m).get();
        if (!p)
            continue;
        bool active = m == mode;
        if (SceneObject* focus = p->gameObject()->FindChild("Focus"))
            focus->SetActive(active);
        p->SetInteractable(!active);
        if (auto* pb = p->GetComponent<Engine::PushButton>())
        {
            Engine::PushButtonColors c = pb->colors();
            c.label = active ? Look::Primary().label : Look::Text;
            c.disabledLabel = active ? Look::Primary().label : Look::DisabledText;
            pb->SetColors(c);
            pb->ApplyLook();
        }
    }
}

void DialogUI::UpdateView()
{
    GameSetting* setting = GameData::GameSetting();
    LevelConfig* config = GameData::LevelConfig();
    if (!setting)
        return;
    const auto data = setting->LevelData();
    if (Engine::Text* t = views.score.get())
        t->SetText(Grouped(data->Score().Value()));
    if (Engine::Text* t = views.bestScore.get())
        t->SetText(Grouped(data->BestScore().Value()));
    const int levelCount = config ? static_cast<int>(config->levels.size()) : 0;
    const int total = levelCount * (setting->maxTurn + 1);
    if (Engine::Text* t = views.levels.get())
        t->SetText(ZFramework::Format("{0:00}/{1:000}", data->LevelIndex().Value() + 1, total));
    if (Engine::Slider* s = views.levelBar.get())
        s->SetValue(total > 0 ? static_cast<float>(data->LevelIndex().Value() + 1) / static_cast<float>(total) : 0.0f);
    const SpriteAssets* assets = GameData::SpriteAsset();
    const int extendSprite = assets ? assets->ExtendSprite() : 0;
    if (extendSprite > 0)
        if (Engine::Slider* s = views.extendBar.get())
            s->SetValue(static_cast<float>(data->Extends().Value()) / static_cast<float>(extendSprite));
    if (Engine::Text* t = views.extendText.get())
        t->SetText(ZFramework::Format("{0:00}/{1:00}", data->Extends().Value(), extendSprite));
}

void DialogUI::UpdateResume(bool hasResume)
{
    SetShown(_continueSlot, true);
    SetShown(buttons.playGame, hasResume);
    if (Engine::Text* note = _continueNote.get())
        note->gameObject()->SetActive(!hasResume);
    // The first button of the stack is the primary one.
    SetPrimary(buttons.newGame.get(), !hasResume);
}

void DialogUI::SetPrimary(Engine::Button* b, bool primary)
{
    if (!b)
        return;
    if (auto* pb = b->GetComponent<Engine::PushButton>())
    {
        pb->SetColors(primary ? Look::Primary() : Look::Secondary());
        pb->ApplyLook();
    }
}

void DialogUI::SetRewardUI(bool visibility)
{
    SetShown(mainContent, !visibility);
    SetShown(mainButtons, !visibility);
    SetShown(rewardContent, visibility);
    UpdateView();
    Open();
}

void DialogUI::ShowStyleButtons(bool all)
{
    // The shown tabs share the row: all three, or the current one across it.
    const int count = all ? 3 : 1;
    int index = 0;
    for (GameStyle s : kStyles)
    {
        const Engine::Ref<Engine::Button>& b = buttons.Style(s);
        const bool shown = all || s == _style;
        SetShown(b, shown);
        SetTouchable(b, all);
        if (Engine::Button* p = b.get())
        {
            if (auto* pb = p->GetComponent<Engine::PushButton>())
                pb->showsDisabledLook = false;
            if (shown)
                PlaceSegment(p->gameObject(), index++, count);
        }
    }
}

void DialogUI::SetModesTouchable(bool on)
{
    if (on)
    {
        UpdateMode(_mode);
        return;
    }
    for (const auto& b : {buttons.easy, buttons.normal, buttons.hard, buttons.hardcore})
        SetTouchable(b, false);
}

void DialogUI::ShowChooser(bool shown)
{
    // Style and mode choosers only where they can be used; elsewhere the summary names them.
    SetShown(_stylesRow, shown);
    SetShown(_modesRow, shown);
}

void DialogUI::ShowNotInPlaying(bool hasResume)
{
    if (DialogUIObjects* o = objects.get())
    {
        if (hasResume)
            o->ShowContinuteDialog();
        else
            o->ShowNewDialog();
    }
    if (objects.get())
    {
        SetShown(objects->gameUITexts.noticeState, true);
        if (Engine::Text* t = ValueText(objects->gameUITexts.noticeState))
            t->SetColor(Look::Accent);
    }
    ShowStyleButtons(true);
    ShowChooser(true);
    SetShown(buttons.newGame, true);
    UpdateResume(hasResume);
    SetShown(buttons.retryGame, false);
    SetShown(buttons.nextLevel, false);
    SetShown(buttons.exitGame, false);
    SetShown(buttons.resumeGame, false);
    SetShown(_factsRow, false);
    SetModesTouchable(true);
    _listWanted = true;
    UpdateListShown();
    if (Engine::Text* t = views.title.get())
    {
        t->SetText("velk");
        t->SetColor(Look::Text);
    }
    SetRewardUI(false);
}

void DialogUI::ShowPaused()
{
    if (DialogUIObjects* o = objects.get())
    {
        o->UpdateInfo();
        o->ShowPauseDialog();
    }
    // The pause is not a last play: the summary shows the game's style, mode and rounds.
    SetShown(objects.get() ? objects->gameUITexts.noticeState : Engine::Ref<SceneObject>{}, false);
    ShowStyleButtons(false);
    ShowChooser(false);
    SetShown(buttons.resumeGame, true);
    SetShown(buttons.exitGame, true);
    SetShown(buttons.playGame, false);
    SetShown(buttons.newGame, false);
    SetShown(buttons.retryGame, false);
    SetShown(buttons.nextLevel, false);
    SetShown(_continueSlot, false);
    SetShown(_factsRow, false);
    SetModesTouchable(false);
    _listWanted = false;
    UpdateListShown();
    SetPrimary(buttons.exitGame.get(), false);
    if (Engine::Text* t = views.title.get())
    {
        t->SetText("Paused");
        t->SetColor(Look::Text);
    }
    SetRewardUI(false);
}

void DialogUI::ShowFinished(bool isWin, bool hasRetry)
{
    if (DialogUIObjects* o = objects.get())
        o->ShowFinishedDialog(isWin);
    if (objects.get())
    {
        SetShown(objects->gameUITexts.noticeState, true);
        if (Engine::Text* t = ValueText(objects->gameUITexts.noticeState))
            t->SetColor(isWin ? Look::Good : Look::Bad);
    }
    ShowStyleButtons(false);
    ShowChooser(false);
    SetShown(buttons.exitGame, true);
    SetShown(buttons.retryGame, hasRetry);
    SetShown(buttons.nextLevel, isWin);
    SetShown(buttons.playGame, false);
    SetShown(buttons.newGame, false);
    SetShown(buttons.resumeGame, false);
    SetShown(_continueSlot, false);
    SetShown(_factsRow, true);
    _listWanted = false;
    UpdateListShown();
    // Exit leads when nothing else is offered (a lost Hardcore game).
    SetPrimary(buttons.exitGame.get(), !isWin && !hasRetry);
    if (Engine::Text* t = views.title.get())
    {
        t->SetText(isWin ? "Level cleared!" : "Game over");
        t->SetColor(isWin ? Look::Good : Look::Bad);
    }
    if (Engine::Text* t = views.facts.get())
        t->SetText(isWin ? "Well played: the next level is ready"
                         : hasRetry ? "Try the level again from its start" : "Hardcore: a new game starts at level 1");
    SetRewardUI(false);
}

void DialogUI::Show()
{
    UpdateView();
    Open();
}

void DialogUI::Open()
{
    // A show cancels a close still under way, so a dialog opened right after a hide stays up.
    StopClosing();
    SceneObject* root = dialogRoot.get();
    if (!root)
        return;
    bool wasOpen = root->activeSelf();
    root->SetActive(true);
    SetShown(_backdrop, true);
    SetDialogTouchable(true);
    Engine::Animator* a = _animator.get();
    if (a && (!wasOpen || a->currentState() == "Close"))
    {
        a->Play("Open");
        if (SceneObject* b = _backdrop.get())
            Engine::UITween::FadeTo(b, 1.0f, 0.2f);
    }
}

void DialogUI::StopClosing()
{
    StopRoutine(_closeRoutine);
}

void DialogUI::SetDialogTouchable(bool on)
{
    SceneObject* root = dialogRoot.get();
    if (!root)
        return;
    auto* group = root->GetComponent<Engine::CanvasGroup>();
    if (!group)
        group = root->AddComponent<Engine::CanvasGroup>();
    group->SetBlocksRaycasts(on);
}

void DialogUI::Hide()
{
    // A closing dialog takes no more touches: they go to the board it uncovers.
    SetDialogTouchable(false);
    if (Engine::Animator* a = _animator.get())
        if (a->GetCurrentAnimatorStateInfo(0).IsName("Open"))
        {
            a->Play("Close");
            if (SceneObject* b = _backdrop.get())
                Engine::UITween::FadeTo(b, 0.0f, 0.2f);
        }
    StopRoutine(_closeRoutine);
    _closeRoutine = StartRoutine(CloseRoutine());
}

Engine::Routine DialogUI::CloseRoutine()
{
    co_await Engine::WaitSeconds{CloseDelay};
    if (SceneObject* root = dialogRoot.get())
        root->SetActive(false);
    if (DialogUIObjects* o = objects.get())
        o->Hide();
}

bool DialogUI::IsOpen() const
{
    const SceneObject* root = dialogRoot.get();
    return root && root->activeSelf() && !IsRunning(_closeRoutine);
}

bool DialogUI::IsSettled() const
{
    const Engine::Animator* a = _animator.get();
    return IsOpen() && (!a || (a->currentState() == "Open" && a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f));
}

bool DialogUI::IsShowingReward() const
{
    const SceneObject* r = rewardContent.get();
    return IsOpen() && r && r->activeSelf();
}

// ---- Leaderboard ----

void DialogUI::ClearHighScore()
{
    for (const auto& row : views.listHighScore)
        SetShown(row, false);
    UpdateListShown();
}

void DialogUI::UpdateListShown()
{
    // The list keeps its room on the main dialog, filled or not; an empty one says why.
    bool any = false;
    for (const auto& row : views.listHighScore)
        any = any || (row.get() && row->activeSelf());
    SetShown(_list, _listWanted);
    if (Engine::Text* t = _listEmpty.get())
    {
        t->gameObject()->SetActive(!any);
        t->SetText(_signedIn == 0 ? "Sign in to see the top scores" : "No scores yet");
    }
}

void DialogUI::UpdateHighScore(int rank, const std::string& name, std::int64_t score)
{
    const int index = rank - 1;
    if (index < 0 || index >= static_cast<int>(views.listHighScore.size()))
        return;
    SceneObject* row = views.listHighScore[static_cast<size_t>(index)].get();
    if (!row)
        return;
    if (SceneObject* n = row->FindChild("Name"))
        if (auto* t = n->GetComponent<Engine::Text>())
            t->SetText(name);
    if (SceneObject* s = row->FindChild("Score"))
        if (auto* t = s->GetComponent<Engine::Text>())
            t->SetText(Grouped(score));
    row->SetActive(true);
    UpdateListShown();
}

void DialogUI::SetHighScores(const std::vector<HighScoreRow>& rows)
{
    ClearHighScore();
    for (size_t i = 0; i < rows.size(); ++i)
        UpdateHighScore(static_cast<int>(i) + 1, rows[i].name, rows[i].score);
}

void DialogUI::ShowLeaderboard(bool isAuthenticated)
{
    if (DialogUIObjects* o = objects.get())
        o->ShowLeaderboard(isAuthenticated);
    _signedIn = isAuthenticated ? 1 : 0;
    UpdateListShown();
    Arrange();
}

// ---- Building ----

Engine::Text* DialogUI::Label(SceneObject* parent, const std::string& name, const std::string& text, Size size,
                              Color color, TextAnchor align, float width)
{
    SceneObject* o = UIKit::Node(name, parent);
    UIKit::Fill(o);
    Engine::Text* t = UIKit::AddLabel(o, text, 16, color, align);
    _texts.push_back({t, size, width});
    return t;
}

SceneObject* DialogUI::Row(const std::string& name, SceneObject* parent, float height)
{
    SceneObject* o = UIKit::Node(name, parent);
    _rows.push_back({o, height});
    return o;
}

Engine::PushButton* DialogUI::MakeButton(const std::string& name, SceneObject* parent, const std::string& label,
                                         const char* eventName, bool primary)
{
    Engine::PushButton* pb =
        Engine::PushButton::Create(name, parent, label, primary ? Look::Primary() : Look::Secondary(), 12);
    auto* ev = pb->gameObject()->AddComponent<UIButtonEvent>();
    ev->eventName = eventName;
    _pushButtons.push_back(pb);
    if (pb->label())
        _texts.push_back({pb->label(), Size::Button, 0.9f});
    _rows.push_back({pb->gameObject(), 0.085f});
    return pb;
}

namespace
{
// A segmented control: a raised track with equal segments side by side.
SceneObject* SegmentRow(SceneObject* row)
{
    UIKit::AddRounded(row, Look::Hex(0x1B2033), 12);
    return row;
}

} // namespace

void DialogUI::BuildMain(SceneObject* content)
{
    SceneObject* titleRow = Row("Title", content, 0.085f);
    views.title = Label(titleRow, "Text", "velk", Size::Title, Look::Text, TextAnchor::MiddleCenter, 1.0f);
    // A tile picture beside the title, changing now and then.
    SceneObject* picture = UIKit::Node("RandomChar", titleRow);
    Engine::Image* image = picture->AddComponent<Engine::Image>();
    image->SetPreserveAspect(true);
    image->SetSprite(Engine::Fonts::EmojiSprite("\xF0\x9F\x8D\x8E"));
    picture->AddComponent<RandomChar>();
    _titlePicture = picture;
    // The summary panels: the last play (its notice, style and mode, rounds), or a note for a
    // new game or a pause. The last play and the new-game note are of one height, so the main
    // dialog keeps its size whichever the style shows.
    SceneObject* summary = UIKit::Node("Summary", content);
    summary->AddComponent<Engine::VerticalList>();
    _summary = summary;
    DialogUIObjects* o = gameObject()->AddComponent<DialogUIObjects>();
    objects = o;
    SceneObject* finished = Row("FinishedGameBox", summary, 0.045f);
    UIKit::AddRounded(finished, Look::Hex(0x1B2033), 10);
    o->finishedGameBox = finished;
    struct Part
    {
        const char* name;
        float from, to;
        Engine::Ref<SceneObject>* slot;
        Size size;
        Color color;
    };
    const Part parts[] = {{"NoticeState", 0.0f, 0.3f, &o->gameUITexts.noticeState, Size::Small, Look::Accent},
                          {"Mode", 0.3f, 0.64f, &o->gameUITexts.mode, Size::Small, Look::Text},
                          {"Level", 0.64f, 1.0f, &o->gameUITexts.level, Size::Small, Look::TextSecondary}};
    for (const Part& part : parts)
    {
        SceneObject* box = UIKit::Node(part.name, finished);
        box->rectTransform().SetAnchors({part.from, 0}, {part.to, 1});
        box->rectTransform().SetOffsetMin({0, 0});
        box->rectTransform().SetOffsetMax({0, 0});
        Engine::Text* t = Label(box, "Value", "", part.size, part.color, TextAnchor::MiddleCenter, part.to - part.from);
        if (part.slot == &o->gameUITexts.noticeState)
            _boldTexts.push_back(t);
        *part.slot = box;
    }
    SceneObject* newBox = Row("NewGameBox", summary, 0.045f);
    Label(newBox, "Text", "Join matching tiles with at most two turns", Size::Small, Look::TextSecondary,
          TextAnchor::MiddleCenter, 1.0f);
    o->newGameBox = newBox;
    SceneObject* pauseBox = Row("PauseGameBox", summary, 0.045f);
    Label(pauseBox, "Text", "The clock stops until you come back", Size::Small, Look::TextSecondary,
          TextAnchor::MiddleCenter, 1.0f);
    o->pauseGameBox = pauseBox;
    newBox->SetActive(false);
    pauseBox->SetActive(false);

    SceneObject* factsRow = Row("Facts", content, 0.04f);
    _factsRow = factsRow;
    views.facts = Label(factsRow, "Text", "", Size::Small, Look::TextSecondary, TextAnchor::MiddleCenter, 1.0f);

    // Style tabs.
    SceneObject* styles = SegmentRow(Row("Styles", content, 0.07f));
    _stylesRow = styles;
    UISpriteState* tabs[] = {&classicTab, &timingTab, &questTab};
    for (int i = 0; i < 3; ++i)
    {
        const GameStyle style = kStyles[i];
        Engine::PushButton* pb = Engine::PushButton::Create(std::string(StyleLabel(style)) + "Tab", styles,
                                                            StyleLabel(style), Look::Segment(), 10);
        PlaceSegment(pb->gameObject(), i, 3);
        // The face shows one of two pictures: clear (not selected) or accent-filled (selected).
        pb->SetColors({Color::white(), Color(0.9f, 0.9f, 0.9f, 1), Color::white(), Look::Text, Look::DisabledText});
        tabs[i]->on = UIKit::RoundedSprite(10, Color(1, 1, 1, 0));
        tabs[i]->off = UIKit::RoundedSprite(10, Look::Accent);
        tabs[i]->state = pb->face();
        auto* ev = pb->gameObject()->AddComponent<StyleUIButtonEvent>();
        ev->eventName = EventDefines::DidTouchStyleGame;
        ev->style = style;
        buttons.Style(style) = pb->button();
        _pushButtons.push_back(pb);
        _texts.push_back({pb->label(), Size::Button, 0.3f});
    }

    // Mode segments: the selected one shows its "Focus" fill and takes no touch.
    SceneObject* modes = SegmentRow(Row("Modes", content, 0.065f));
    _modesRow = modes;
    for (int i = 0; i < 4; ++i)
    {
        const GameMode mode = kModes[i];
        Engine::PushButton* pb = Engine::PushButton::Create(ToString(mode), modes, ToString(mode), Look::Segment(), 10);
        pb->showsDisabledLook = false;
        PlaceSegment(pb->gameObject(), i, 4);
        SceneObject* focus = UIKit::Node("Focus", pb->gameObject());
        UIKit::Fill(focus);
        UIKit::AddRounded(focus, Look::Accent, 10);
        focus->SetSiblingIndex(0);
        focus->SetActive(false);
        auto* ev = pb->gameObject()->AddComponent<ModeUIButtonEvent>();
        ev->eventName = EventDefines::DidTouchModeGame;
        ev->mode = mode;
        buttons.Mode(mode) = pb->button();
        _pushButtons.push_back(pb);
        _texts.push_back({pb->label(), Size::Small, 0.23f});
    }

    // Score, best score and level, side by side.
    SceneObject* stats = Row("Stats", content, 0.1f);
    const char* captions[] = {"Score", "Best", "Level"};
    Engine::Ref<Engine::Text>* values[] = {&views.score, &views.bestScore, &views.levels};
    for (int i = 0; i < 3; ++i)
    {
        SceneObject* cell = UIKit::Node(captions[i], stats);
        PlaceSegment(cell, i, 3);
        // The value is the cell's first child, so the cell is also the summary's label.
        SceneObject* val = UIKit::Node("Value", cell);
        if (i == 0)
        {
            // A best score just set is marked "New".
            SceneObject* mark = UIKit::Node("New", cell);
            mark->rectTransform().SetAnchors({0.78f, 0.55f}, {1, 1});
            mark->rectTransform().SetOffsetMin({0, 0});
            mark->rectTransform().SetOffsetMax({0, 0});
            _texts.push_back({UIKit::AddLabel(mark, "", 12, Look::Good, TextAnchor::MiddleLeft), Size::Small, 0.12f});
            o->gameUITexts.score = cell;
        }
        else if (i == 1)
            o->gameUITexts.bestScore = cell;
        SceneObject* cap = UIKit::Node("Caption", cell);
        Engine::RectTransform& ct = cap->rectTransform();
        ct.SetAnchors({0, 0.55f}, {1, 1});
        ct.SetOffsetMin({0, 0});
        ct.SetOffsetMax({0, 0});
        Engine::Text* c = UIKit::AddLabel(cap, captions[i], 12, Look::TextSecondary, TextAnchor::MiddleCenter);
        _texts.push_back({c, Size::Small, 0.3f});
        Engine::RectTransform& vt = val->rectTransform();
        vt.SetAnchors({0, 0}, {1, 0.6f});
        vt.SetOffsetMin({0, 0});
        vt.SetOffsetMax({0, 0});
        Engine::Text* v = UIKit::AddLabel(val, "0", 16, Look::Text, TextAnchor::MiddleCenter);
        _texts.push_back({v, Size::Counter, 0.3f});
        *values[i] = v;
    }

    // Progress through the level list.
    SceneObject* levelBar = Row("LevelBar", content, 0.014f);
    levelBar->AddComponent<Engine::Image>()->SetColor(Look::Track);
    SceneObject* levelFill = UIKit::Node("Fill", levelBar);
    levelFill->AddComponent<Engine::Image>()->SetColor(Look::Accent);
    levelFill->rectTransform().SetOffsetMin({0, 0});
    levelFill->rectTransform().SetOffsetMax({0, 0});
    auto* lb = levelBar->AddComponent<Engine::Slider>();
    lb->SetFillRect(levelFill);
    views.levelBar = lb;

    // Pictures beyond the base set: a caption, a thin bar and the count.
    SceneObject* extend = Row("Extend", content, 0.04f);
    Engine::Button* extendButton = extend->AddComponent<Engine::Button>();
    extendButton->SetTransition(Engine::Button::Transition::None);
    extendButton->SetInteractable(false);
    buttons.extendButton = extendButton;
    SceneObject* extCap = UIKit::Node("Caption", extend);
    extCap->rectTransform().SetAnchors({0, 0}, {0.42f, 1});
    extCap->rectTransform().SetOffsetMin({0, 0});
    extCap->rectTransform().SetOffsetMax({0, 0});
    _texts.push_back({UIKit::AddLabel(extCap, "New pictures", 12, Look::TextSecondary, TextAnchor::MiddleLeft), Size::Small, 0.4f});
    SceneObject* extBar = UIKit::Node("Bar", extend);
    extBar->rectTransform().SetAnchors({0.44f, 0.38f}, {0.8f, 0.62f});
    extBar->rectTransform().SetOffsetMin({0, 0});
    extBar->rectTransform().SetOffsetMax({0, 0});
    extBar->AddComponent<Engine::Image>()->SetColor(Look::Track);
    SceneObject* extFill = UIKit::Node("Fill", extBar);
    extFill->AddComponent<Engine::Image>()->SetColor(Look::Good);
    extFill->rectTransform().SetOffsetMin({0, 0});
    extFill->rectTransform().SetOffsetMax({0, 0});
    auto* eb = extBar->AddComponent<Engine::Slider>();
    eb->SetFillRect(extFill);
    views.extendBar = eb;
    SceneObject* extText = UIKit::Node("Count", extend);
    extText->rectTransform().SetAnchors({0.82f, 0}, {1, 1});
    extText->rectTransform().SetOffsetMin({0, 0});
    extText->rectTransform().SetOffsetMax({0, 0});
    Engine::Text* et = UIKit::AddLabel(extText, "00/00", 12, Look::TextSecondary, TextAnchor::MiddleRight);
    _texts.push_back({et, Size::Small, 0.18f});
    views.extendText = et;

    // The leaderboard list: a caption and five rows, each hidden until filled.
    SceneObject* list = UIKit::Node("Leaderboard", content);
    _list = list;
    auto* vl = list->AddComponent<Engine::VerticalList>();
    vl->spacing = 2;
    SceneObject* head = Row("Header", list, 0.036f);
    _texts.push_back({UIKit::AddLabel(head, "Top scores", 12, Look::TextSecondary, TextAnchor::MiddleLeft), Size::Small, 1.0f});
    for (int i = 0; i < 5; ++i)
    {
        // Each row has a slot of its own that keeps its room while the row is hidden.
        SceneObject* slot = Row("Slot" + std::to_string(i + 1), list, 0.036f);
        if (i == 0)
        {
            Engine::Text* empty = Label(slot, "Empty", "No scores yet", Size::Small, Look::TextSecondary,
                                        TextAnchor::MiddleCenter, 1.0f);
            _listEmpty = empty;
        }
        SceneObject* row = UIKit::Node("Row" + std::to_string(i + 1), slot);
        UIKit::Fill(row);
        UIKit::AddRounded(row, Look::Hex(0x1B2033), 8);
        SceneObject* rank = UIKit::Node("Rank", row);
        rank->rectTransform().SetAnchors({0, 0}, {0.12f, 1});
        rank->rectTransform().SetOffsetMin({0, 0});
        rank->rectTransform().SetOffsetMax({0, 0});
        _texts.push_back({UIKit::AddLabel(rank, std::to_string(i + 1), 12, Look::Accent), Size::Small, 0.12f});
        SceneObject* name = UIKit::Node("Name", row);
        name->rectTransform().SetAnchors({0.12f, 0}, {0.66f, 1});
        name->rectTransform().SetOffsetMin({0, 0});
        name->rectTransform().SetOffsetMax({0, 0});
        _texts.push_back({UIKit::AddLabel(name, "", 12, Look::Text, TextAnchor::MiddleLeft), Size::Small, 0.54f});
        SceneObject* score = UIKit::Node("Score", row);
        score->rectTransform().SetAnchors({0.66f, 0}, {1, 1});
        score->rectTransform().SetOffsetMin({0, 0});
        score->rectTransform().SetOffsetMax({-10, 0});
        _texts.push_back({UIKit::AddLabel(score, "", 12, Look::Text, TextAnchor::MiddleRight), Size::Small, 0.32f});
        views.listHighScore.push_back(row);
        row->SetActive(false);
    }
}

void DialogUI::BuildButtons(SceneObject* column)
{
    // Continue has a slot that keeps its room: without a game to continue it says so, and the
    // buttons below stay where they are as the player switches styles.
    SceneObject* slot = Row("ContinueSlot", column, 0.085f);
    _continueSlot = slot;
    Engine::Text* note = Label(slot, "Note", "No game to continue in this style", Size::Small, Look::TextSecondary,
                               TextAnchor::MiddleCenter, 1.0f);
    _continueNote = note;
    Engine::PushButton* cont = MakeButton("Continue", slot, "Continue", EventDefines::DidTouchContinueGame, true);
    _rows.pop_back(); // sized by its slot
    UIKit::Fill(cont->gameObject());
    buttons.playGame = cont->button();
    buttons.resumeGame = MakeButton("Resume", column, "Resume", EventDefines::DidTouchResumeGame, true)->button();
    buttons.nextLevel = MakeButton("NextLevel", column, "Next level", EventDefines::DidTouchNextLevel, true)->button();
    buttons.retryGame = MakeButton("Retry", column, "Retry level", EventDefines::DidTouchRetryGame, true)->button();
    buttons.newGame = MakeButton("NewGame", column, "New game", EventDefines::DidTouchNewGame, false)->button();
    buttons.exitGame = MakeButton("Exit", column, "Exit to menu", EventDefines::DidTouchQuitGame, false)->button();

    // Round icon buttons: music, sound, leaderboard, achievements.
    SceneObject* icons = Row("Icons", column, 0.085f);
    _iconRow = icons;
    struct IconButton
    {
        const char* name;
        Engine::SpritePtr icon;
        const char* eventName;
        UISpriteState* state;
        Engine::Ref<Engine::Button>* slot;
    };
    IconButton iconButtons[] = {
        {"Music", Look::MusicIcon(), EventDefines::DidTouchToggleMusic, &music, &buttons.toggleMusic},
        {"Sound", Look::SoundIcon(), EventDefines::DidTouchToggleSound, &sound, &buttons.toggleSound},
        {"Leaderboard", Look::TrophyIcon(), EventDefines::DidTouchShowLeaderboard, nullptr, &buttons.showLeaderboard},
        {"Achievements", Look::MedalIcon(), EventDefines::DidTouchShowAchievements, nullptr, &buttons.showAchievements},
        {"Login", Look::PlayerIcon(), EventDefines::DidTouchLoginLeaderboard, nullptr, &buttons.loginLeaderboard},
    };
    for (IconButton& entry : iconButtons)
    {
        Engine::PushButton* pb = Engine::PushButton::Create(entry.name, icons, "", Look::Secondary(), 32, entry.icon);
        auto* ev = pb->gameObject()->AddComponent<UIButtonEvent>();
        ev->eventName = entry.eventName;
        *entry.slot = pb->button();
        _pushButtons.push_back(pb);
        _iconButtons.push_back(pb->gameObject());
        // Shown once the games service says the player is signed out (ShowLeaderboard).
        if (entry.slot == &buttons.loginLeaderboard)
            pb->gameObject()->SetActive(false);
        if (Engine::Image* icon = pb->icon())
        {
            Engine::RectTransform& it = icon->rectTransform();
            it.SetAnchors({0.22f, 0.22f}, {0.78f, 0.78f});
            it.SetOffsetMin({0, 0});
            it.SetOffsetMax({0, 0});
        }
        if (entry.state)
        {
            // On: the picture as it is; off: the same picture, dimmed, under a red slash (the mask).
            entry.state->state = pb->icon();
            entry.state->on = entry.icon;
            entry.state->off = entry.icon;
            SceneObject* slash = UIKit::Node("Slash", pb->gameObject());
            UIKit::Fill(slash, UIKit::Insets::All(6));
            slash->AddComponent<Engine::Image>()->SetSprite(Look::SlashIcon());
            auto* mask = slash->AddComponent<Engine::Mask>();
            mask->SetShowMaskGraphic(false);
            entry.state->mask = mask;
        }
    }
}

void DialogUI::BuildReward(SceneObject* content)
{
    SceneObject* titleRow = Row("Title", content, 0.085f);
    _offerTitle = Label(titleRow, "Text", "Time is up", Size::Title, Look::Bad, TextAnchor::MiddleCenter, 1.0f);
    SceneObject* text = Row("Offer", content, 0.11f);
    Engine::Text* t = Label(text, "Text", "", Size::Button, Look::Text, TextAnchor::MiddleCenter, 1.0f);
    t->SetHorizontalOverflow(Engine::Text::HorizontalOverflow::Wrap);
    _offerText = t;
    buttons.watchReward = MakeButton("Watch", content, "Watch video", EventDefines::ShowRewardVideo, true)->button();
    // Why the watch button waits (an ad closed early, the next one still loading).
    SceneObject* noteRow = Row("Note", content, 0.04f);
    _offerNote = Label(noteRow, "Text", "", Size::Small, Look::TextSecondary, TextAnchor::MiddleCenter, 1.0f);
    buttons.declineReward = MakeButton("Decline", content, "No thanks", EventDefines::CloseRewardVideo, false)->button();
    SetOffer(OfferKind::TimeOut);
}

void DialogUI::SetOffer(OfferKind kind)
{
    if (Engine::Text* t = _offerTitle.get())
        t->SetText(kind == OfferKind::TimeOut ? "Time is up" : "No pair left and no shuffle");
    if (Engine::Text* t = _offerText.get())
        t->SetText(kind == OfferKind::TimeOut ? "Watch a short video to get\n60 more seconds on the clock."
                                              : "Watch a short video to get\none free shuffle of the board.");
    // The title's size depends on its text.
    _titlePlacedFor.clear();
    _laidOutW = 0; // laid out again for the new words
    SetRewardWatchable(true, "");
}

void DialogUI::SetRewardWatchable(bool canWatch, const std::string& note)
{
    SetTouchable(buttons.watchReward, canWatch);
    if (Engine::Text* t = _offerNote.get())
        if (t->text() != note)
            t->SetText(note);
}

DialogUI* DialogUI::Build(SceneObject* canvas)
{
    // The behaviour sits on an object that stays active, so that it keeps its layout and its
    // close routine while the dialog itself is hidden.
    SceneObject* holder = UIKit::Node("DialogUI", canvas);
    UIKit::Fill(holder);
    DialogUI* ui = holder->AddComponent<DialogUI>();
    SceneObject* root = UIKit::Node("Dialog", holder);
    UIKit::Fill(root);
    ui->dialogRoot = root;

    // Dimmed backdrop that takes every touch outside the card.
    SceneObject* backdrop = UIKit::Node("Backdrop", root);
    UIKit::Fill(backdrop);
    // It takes every touch; the board below is dimmed by the play screen (a full-screen blend every
    // frame would cost the software renderer most of its time while the demonstration board moves).
    Engine::Image* dim = backdrop->AddComponent<Engine::Image>();
    dim->SetColor(Engine::Color(0, 0, 0, 0));
    dim->SetRaycastTarget(true);
    ui->_backdrop = backdrop;

    // Fit scales the card down when a small window cannot hold it; Pop carries the animator, so
    // the shadow opens and closes with the card.
    SceneObject* fit = UIKit::Node("Fit", root);
    UIKit::Place(fit, UIKit::Anchor::Center, {0, 0});
    ui->_fit = fit;
    SceneObject* pop = UIKit::Node("Pop", fit);
    UIKit::Place(pop, UIKit::Anchor::Center, {0, 0});
    SceneObject* shadow = UIKit::Node("Shadow", pop);
    ui->_shadow = shadow;
    shadow->AddComponent<Engine::Image>()->SetType(Engine::Image::Type::Sliced);
    SceneObject* card = UIKit::Node("Card", pop);
    UIKit::Place(card, UIKit::Anchor::Center, {560, 400});
    ui->_card = card;
    // Opaque, so its middle is copied rather than blended.
    UIKit::AddRounded(card, Engine::Color(Look::Surface.r, Look::Surface.g, Look::Surface.b, 1), 16)->SetRaycastTarget(true);
    card->AddComponent<Engine::VerticalList>();

    Engine::Animator* animator = pop->AddComponent<Engine::Animator>();
    animator->AddState("Idle", Engine::AnimationClip{{{0, {1, 1}, 1}}, true, ""});
    // Ease-out from 0.9 and transparent, 0.2 s; closing runs it backwards.
    animator->AddState("Open", Engine::AnimationClip{{{0, {0.9f, 0.9f}, 0},
                                                      {0.05f, {0.958f, 0.958f}, 0.58f},
                                                      {0.1f, {0.988f, 0.988f}, 0.875f},
                                                      {0.2f, {1, 1}, 1}},
                                                     true, ""});
    animator->AddState("Close", Engine::AnimationClip{{{0, {1, 1}, 1},
                                                       {0.1f, {0.988f, 0.988f}, 0.875f},
                                                       {0.15f, {0.958f, 0.958f}, 0.58f},
                                                       {0.2f, {0.9f, 0.9f}, 0}},
                                                      true, ""});
    for (const char* t : {"Idle", "Open", "Close"})
        animator->AddTrigger(t, t);
    animator->SetDefaultState("Idle");
    ui->_animator = animator;

    SceneObject* main = UIKit::Node("MainContent", card);
    main->AddComponent<Engine::VerticalList>();
    ui->mainContent = main;
    ui->BuildMain(main);
    SceneObject* mainButtons = UIKit::Node("MainButtons", card);
    mainButtons->AddComponent<Engine::VerticalList>();
    ui->mainButtons = mainButtons;
    ui->BuildButtons(mainButtons);
    SceneObject* reward = UIKit::Node("RewardContent", card);
    reward->AddComponent<Engine::VerticalList>();
    ui->rewardContent = reward;
    ui->BuildReward(reward);
    // The summary panels' buttons are the dialog's own; the dialog's shape has the last word on
    // the ones both show and hide.
    GameUIButton& g = ui->objects->gameUIButtons;
    const UIButton& b = ui->buttons;
    g.newGame = b.newGame;
    g.continuteGame = b.playGame;
    g.retryGame = b.retryGame;
    g.nextGame = b.nextLevel;
    g.quitGame = b.exitGame;
    g.resume = b.resumeGame;
    g.toggleSound = b.toggleSound;
    g.toggleMusic = b.toggleMusic;
    g.loginLeaderboard = b.loginLeaderboard;
    g.showAchievements = b.showAchievements;
    g.showLeaderboard = b.showLeaderboard;
    g.classic = b.classic;
    g.timing = b.timing;
    g.quest = b.quest;
    g.easy = b.easy;
    g.normal = b.normal;
    g.hard = b.hard;
    g.hardcore = b.hardcore;
    ui->objects->blackBG = dim;
    ui->objects->gameUITexts.gameTitle = ui->views.title->gameObject()->parent();
    reward->SetActive(false);
    ui->Relayout();
    root->SetActive(false);
    return ui;
}

// ---- Layout ----

void DialogUI::Relayout()
{
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    _laidOutW = w;
    _laidOutH = h;
    // One size per window size: the scale is chosen for the tallest shape (the main dialog with
    // a full list), never for what the card holds now, so nothing in it moves as it fills.
    _fitFactor = 1;
    const float room = static_cast<float>(h) - BannerRoom() - 2 * CardMargin * Engine::Screen::pixelDensity();
    for (int pass = 0; pass < 4; ++pass)
    {
        LayOut();
        const float tallest = MainShapeHeight();
        if (tallest <= room + 0.5f || room <= 0)
            break;
        _fitFactor = std::max(0.3f, _fitFactor * room / tallest * 0.995f);
    }
    Arrange();
}

float DialogUI::MainShapeHeight() const
{
    // The main dialog's stack: every row of its content but the won/lost line and the pause
    // note, one summary box (the last play or the new-game note, of one height), the list at
    // its full height, and the continue slot, new game and the icons.
    auto height = [](const SceneObject* o) { return o ? o->rectTransform().sizeDelta().y : 0.0f; };
    float total = 2 * _pad;
    int rows = 0;
    if (const SceneObject* main = mainContent.get())
        for (int i = 0; i < main->childCount(); ++i)
        {
            const SceneObject* c = main->GetChild(i);
            if (c == _factsRow.get())
                continue;
            if (c == _summary.get())
            {
                const SceneObject* box = c->childCount() > 0 ? c->GetChild(0) : nullptr;
                total += height(box);
            }
            else if (c == _list.get())
            {
                for (int k = 0; k < c->childCount(); ++k)
                    total += height(c->GetChild(k));
                total += _listGap * static_cast<float>(std::max(0, c->childCount() - 1));
            }
            else
                total += height(c);
            ++rows;
        }
    total += _gap * static_cast<float>(std::max(0, rows - 1));
    total += _gap * 1.5f; // between the content and the buttons
    const SceneObject* column[] = {_continueSlot.get(), buttons.newGame.get() ? buttons.newGame->gameObject() : nullptr,
                                   _iconRow.get()};
    for (const SceneObject* c : column)
        total += height(c);
    total += 2 * _gap;
    return total;
}

void DialogUI::LayOut()
{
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
        if (SceneObject* o = r.row.get())
        {
            Engine::RectTransform& t = o->rectTransform();
            t.SetSizeDelta({t.sizeDelta().x, std::round(r.height * s)});
        }
    for (const SizedText& st : _texts)
    {
        Engine::Text* t = st.text.get();
        if (!t)
            continue;
        int size = st.size == Size::Title ? Look::TitleSize(s)
                 : st.size == Size::Counter ? Look::CounterSize(s)
                 : st.size == Size::Button ? Look::ButtonSize(s)
                                           : Look::SmallSize(s);
        // Titles and counters stand out in the bold face.
        if (t->font() != Engine::FontKind::Emoji)
            t->SetFont(st.size == Size::Title || st.size == Size::Counter ? Engine::FontKind::Bold : Engine::FontKind::Text);
        // Shrink a label that would not fit its room, down to the 12 px floor.
        if (st.width > 0 && t->horizontalOverflow() == Engine::Text::HorizontalOverflow::Overflow)
            size = UIKit::FitFontSize(st.size == Size::Counter ? std::string("00,000,000") : t->text(), size,
                                      st.width * innerW * 0.92f, 12, t->font());
        t->SetFontSize(size);
    }
    for (const auto& ref : _boldTexts)
        if (Engine::Text* t = ref.get())
            t->SetFont(Engine::FontKind::Bold);
    for (const auto& pb : _pushButtons)
        if (Engine::PushButton* p = pb.get())
        {
            // The style tabs show their own two pictures (chosen or not); a new face would hide which.
            const Engine::Image* face = p->face();
            if (face && (face == classicTab.state.get() || face == timingTab.state.get() || face == questTab.state.get()))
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
            if (auto* vl = part->GetComponent<Engine::VerticalList>())
                vl->spacing = gap;
    if (SceneObject* list = _list.get())
        if (auto* vl = list->GetComponent<Engine::VerticalList>())
            vl->spacing = _listGap;
    if (SceneObject* summary = _summary.get())
        if (auto* vl = summary->GetComponent<Engine::VerticalList>())
            vl->spacing = gap;

    SceneObject* card = _card.get();
    if (!card)
        return;
    if (auto* vl = card->GetComponent<Engine::VerticalList>())
    {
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
    for (SceneObject* part : {_list.get(), _summary.get(), mainContent.get(), mainButtons.get(), rewardContent.get(), card})
        if (part)
            if (auto* vl = part->GetComponent<Engine::VerticalList>())
                vl->Arrange();
}
