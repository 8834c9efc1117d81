/*
 * Drives one card that is refitted for each state of the game. A call that shows a state lets the
 * summary objects change first, then ApplyShape turns a constant Shape into shown and hidden
 * buttons and rows, and SetRewardUI swaps the main content with the offer, refreshes the stored
 * numbers and ends in Open. Closing takes time: Hide starts a routine that switches the root off
 * later, and Open stops that routine. The style, mode and sign-in state are kept between calls,
 * and later shapes and list updates read them.
 */
#include "Game/UI/DialogUI.h"

#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Screen.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/UI/DialogUIObjects.h"
#include "Game/UI/DialogUIParts.h"
#include "Game/UI/Look.h"
#include "ZFramework/Core/CompositeFormat.h"
#include "ZFramework/Implement/ZF.h"

// The dialog's state: what it shows in each shape, opening and closing, the leaderboard rows.
// Its widget tree is built in DialogUIBuild.cpp and laid out in DialogUILayout.cpp.

using Engine::SceneObject;
using namespace DialogUIParts;

namespace {
std::string Grouped(std::int64_t v) { return ZFramework::Format("{0:N0}", v); }
} // namespace

// ---- Sprite state ----

void DialogUI::UISpriteState::TurnOn() {
    // The image and the mask are each optional: an unset reference is skipped, so a switch may use
    // just one of them.
    if (Engine::Image* i = state.get()) i->SetSprite(on);
    if (Engine::Mask* m = mask.get()) m->SetShowMaskGraphic(false);
}

void DialogUI::UISpriteState::TurnOff() {
    if (Engine::Image* i = state.get()) i->SetSprite(off);
    if (Engine::Mask* m = mask.get()) m->SetShowMaskGraphic(true);
}

// ---- Life cycle ----

void DialogUI::Awake() {
    ZF::GC()->Attach<DialogUI>(this, false);
    // Build names the animator; when a scene is built in one batch, Awake comes after it.
    if (!_animator.get()) _animator = GetComponent<Engine::Animator>();
    // An animator on the dialog's own object wins; the card's is the fallback.
    if (!_animator.get() && _card.get()) _animator = _card->GetComponent<Engine::Animator>();
}

void DialogUI::Start() { ClearHighScore(); }

void DialogUI::LateUpdate() {
    // Runs for a closed dialog too, so its layout already fits the window when it opens. SetOffer
    // zeroes _laidOutW to force this branch.
    if (Engine::Screen::width() != _laidOutW || Engine::Screen::height() != _laidOutH) Relayout();
    // A closed dialog is arranged again in the frame it opens.
    if (SceneObject* root = dialogRoot.get(); root && root->activeSelf()) Arrange();
}

// ---- What the dialog shows ----

void DialogUI::UpdateToggleSound() {
    GameSetting* setting = GameData::GameSetting();
    if (!setting) return;
    if (setting->MusicState().Value())
        music.TurnOn();
    else
        music.TurnOff();
    if (setting->SoundState().Value())
        sound.TurnOn();
    else
        sound.TurnOff();
}

void DialogUI::UpdateTab(GameStyle style) {
    _style = style;
    // All three tabs are turned on first and the chosen one is then turned off, so the "off"
    // sprite is the look of the selected tab. A style that is neither Quest nor Timing selects the
    // classic tab.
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
            if (auto* pb = p->GetComponent<Engine::PushButton>()) {
                // Works on a copy of the button's colours and replaces the label alone, so the
                // rest of its look survives the change.
                Engine::PushButtonColors c = pb->colors();
                c.label = s == style ? Look::Primary().label : Look::Text;
                pb->SetColors(c);
                pb->ApplyLook();
            }
}

void DialogUI::UpdateMode(GameMode mode) {
    _mode = mode;
    for (GameMode m : kModes) {
        Engine::Button* p = buttons.Mode(m).get();
        if (!p) continue;
        bool active = m == mode;
        if (SceneObject* focus = p->gameObject()->FindChild("Focus")) focus->SetActive(active);
        // The chosen mode can't be pressed again. That puts its button in the disabled state, so
        // disabledLabel below gets the same colour as label; otherwise the current mode would read
        // as unavailable.
        p->SetInteractable(!active);
        if (auto* pb = p->GetComponent<Engine::PushButton>()) {
            Engine::PushButtonColors c = pb->colors();
            c.label = active ? Look::Primary().label : Look::Text;
            c.disabledLabel = active ? Look::Primary().label : Look::DisabledText;
            pb->SetColors(c);
            pb->ApplyLook();
        }
    }
}

void DialogUI::UpdateView() {
    GameSetting* setting = GameData::GameSetting();
    LevelConfig* config = GameData::LevelConfig();
    if (!setting) return;
    const auto data = setting->LevelData();
    if (Engine::Text* t = views.score.get()) t->SetText(Grouped(data->Score().Value()));
    if (Engine::Text* t = views.bestScore.get()) t->SetText(Grouped(data->BestScore().Value()));
    const int levelCount = config ? static_cast<int>(config->levels.size()) : 0;
    // Each configured level is counted once per turn, and turns run from 0 to maxTurn. With 20
    // levels and a maxTurn of 2 the total is 60; a LevelIndex of 4 then shows as 05/060 and fills
    // 5/60 of the bar. Without a config the total is 0, and the bar is set empty instead of
    // dividing by it.
    const int total = levelCount * (setting->maxTurn + 1);
    if (Engine::Text* t = views.levels.get())
        t->SetText(ZFramework::Format("{0:00}/{1:000}", data->LevelIndex().Value() + 1, total));
    if (Engine::Slider* s = views.levelBar.get())
        s->SetValue(total > 0 ? static_cast<float>(data->LevelIndex().Value() + 1) / static_cast<float>(total) : 0.0f);
    const SpriteAssets* assets = GameData::SpriteAsset();
    const int extendSprite = assets ? assets->ExtendSprite() : 0;
    // A missing asset or a zero count would divide by zero, so the bar then keeps its last value
    // while the text below is still updated.
    if (extendSprite > 0)
        if (Engine::Slider* s = views.extendBar.get())
            s->SetValue(static_cast<float>(data->Extends().Value()) / static_cast<float>(extendSprite));
    if (Engine::Text* t = views.extendText.get())
        t->SetText(ZFramework::Format("{0:00}/{1:00}", data->Extends().Value(), extendSprite));
}

void DialogUI::UpdateResume(bool hasResume) {
    // The slot stays up in both cases: the continue button and the note take turns, one shown
    // exactly when the other is hidden.
    SetShown(_continueSlot, true);
    SetShown(buttons.playGame, hasResume);
    if (Engine::Text* note = _continueNote.get()) note->gameObject()->SetActive(!hasResume);
    // The first button of the stack is the primary one.
    SetPrimary(buttons.newGame.get(), !hasResume);
}

// Swaps the whole colour set, unlike UpdateTab and UpdateMode, which touch label colours only. A
// null button is ignored.
void DialogUI::SetPrimary(Engine::Button* b, bool primary) {
    if (!b) return;
    if (auto* pb = b->GetComponent<Engine::PushButton>()) {
        pb->SetColors(primary ? Look::Primary() : Look::Secondary());
        pb->ApplyLook();
    }
}

// The last step of each shape's show call, because it opens the dialog: buttons and texts must be
// set before it. It leaves the button choice of the last ApplyShape alone and only switches
// between the main parts and the offer.
void DialogUI::SetRewardUI(bool visibility) {
    SetShown(mainContent, !visibility);
    SetShown(mainButtons, !visibility);
    SetShown(rewardContent, visibility);
    UpdateView();
    Open();
}

void DialogUI::ShowStyleButtons(bool all) {
    // The shown tabs share the row: all three, or the current one across it.
    const int count = all ? 3 : 1;
    // Counts shown tabs only, so the places have no gaps. With all false and Timing current, the
    // classic and quest tabs are hidden and Timing gets place 0 of 1, the full row.
    int index = 0;
    for (GameStyle s : kStyles) {
        const Engine::Ref<Engine::Button>& b = buttons.Style(s);
        const bool shown = all || s == _style;
        SetShown(b, shown);
        SetTouchable(b, all);
        if (Engine::Button* p = b.get()) {
            // A lone tab is not touchable but still names the current style, so it must not be
            // drawn as disabled.
            if (auto* pb = p->GetComponent<Engine::PushButton>()) pb->showsDisabledLook = false;
            if (shown) PlaceSegment(p->gameObject(), index++, count);
        }
    }
}

// What each shape of the dialog holds. A button shows always, never, or when the shape's
// arguments say (a game to continue, a retry left, a level won).
enum class DialogUI::When { Never, Always, HasResume, HasRetry, IsWin };

// One shape as plain data. Each default means "not there", so a constant below names only what it
// holds.
struct DialogUI::Shape {
    enum class Modes { Respond, StopResponding, Unchanged };
    // The three style tabs, touchable, and the mode row; else the current style's tab alone.
    bool chooser = false;
    When continueGame = When::Never, newGame = When::Never, resumeGame = When::Never, retryGame = When::Never,
         nextLevel = When::Never, exitGame = When::Never;
    bool facts = false, list = false;
    Modes modes = Modes::Unchanged;
};

namespace {
using When = DialogUI::When;
using Modes = DialogUI::Shape::Modes;
constexpr DialogUI::Shape kMainShape{
    .chooser = true, .continueGame = When::HasResume, .newGame = When::Always, .list = true, .modes = Modes::Respond};
constexpr DialogUI::Shape kPausedShape{
    .resumeGame = When::Always, .exitGame = When::Always, .modes = Modes::StopResponding};
// Leaves the mode buttons as they are: without the chooser their row is hidden anyway.
constexpr DialogUI::Shape kFinishedShape{
    .retryGame = When::HasRetry, .nextLevel = When::IsWin, .exitGame = When::Always, .facts = true};
} // namespace

// Sets the shown state of every button named in Shape, so nothing lingers from the shape before.
// For a lost game without a retry, kFinishedShape gives no retry and no next level, and exit is
// shown as the primary button. The current style is read from _style, so UpdateTab has to come
// before a shape without the chooser.
void DialogUI::ApplyShape(const Shape& shape, bool hasResume, bool hasRetry, bool isWin) {
    auto holds = [&](When w) {
        return w == When::Always || (w == When::HasResume && hasResume) || (w == When::HasRetry && hasRetry) ||
               (w == When::IsWin && isWin);
    };
    ShowStyleButtons(shape.chooser);
    // Style and mode choosers only where they can be used; elsewhere the summary names them.
    SetShown(_stylesRow, shape.chooser);
    SetShown(_modesRow, shape.chooser);
    SetShown(buttons.newGame, holds(shape.newGame));
    // UpdateResume also decides whether new game is the primary button, so it runs for any shape
    // that may offer a continue, even when there is no game to continue.
    if (shape.continueGame != When::Never)
        UpdateResume(holds(shape.continueGame));
    else {
        SetShown(buttons.playGame, false);
        SetShown(_continueSlot, false);
    }
    SetShown(buttons.resumeGame, holds(shape.resumeGame));
    SetShown(buttons.retryGame, holds(shape.retryGame));
    SetShown(buttons.nextLevel, holds(shape.nextLevel));
    const bool exit = holds(shape.exitGame);
    SetShown(buttons.exitGame, exit);
    // Exit leads when nothing else is offered (a lost Hardcore game).
    if (exit)
        SetPrimary(buttons.exitGame.get(),
                   !holds(shape.resumeGame) && !holds(shape.retryGame) && !holds(shape.nextLevel));
    SetShown(_factsRow, shape.facts);
    if (shape.modes == Modes::Respond)
        UpdateMode(_mode);
    else if (shape.modes == Modes::StopResponding)
        for (const auto& b : {buttons.easy, buttons.normal, buttons.hard, buttons.hardcore}) SetTouchable(b, false);
    // Remembered because later score updates call UpdateListShown too, and must not bring the list
    // up on a paused or finished dialog.
    _listWanted = shape.list;
    UpdateListShown();
}

void DialogUI::ShowNotInPlaying(bool hasResume) {
    if (DialogUIObjects* o = objects.get()) {
        if (hasResume)
            o->ShowContinuteDialog();
        else
            o->ShowNewDialog();
    }
    if (objects.get()) {
        SetShown(objects->gameUITexts.noticeState, true);
        if (Engine::Text* t = ValueText(objects->gameUITexts.noticeState)) t->SetColor(Look::Accent);
    }
    ApplyShape(kMainShape, hasResume, false, false);
    if (Engine::Text* t = views.title.get()) {
        t->SetText("velk");
        t->SetColor(Look::Text);
    }
    SetRewardUI(false);
}

void DialogUI::ShowPaused() {
    if (DialogUIObjects* o = objects.get()) {
        o->UpdateInfo();
        o->ShowPauseDialog();
    }
    // The pause is not a last play: the summary shows the game's style, mode and rounds.
    SetShown(objects.get() ? objects->gameUITexts.noticeState : Engine::Ref<SceneObject>{}, false);
    ApplyShape(kPausedShape, false, false, false);
    if (Engine::Text* t = views.title.get()) {
        t->SetText("Paused");
        t->SetColor(Look::Text);
    }
    SetRewardUI(false);
}

// A win takes precedence over a retry in the texts, though both buttons show if both flags are
// set. Without a win, hasRetry picks between the retry text and the Hardcore one.
void DialogUI::ShowFinished(bool isWin, bool hasRetry) {
    if (DialogUIObjects* o = objects.get()) o->ShowFinishedDialog(isWin);
    if (objects.get()) {
        SetShown(objects->gameUITexts.noticeState, true);
        if (Engine::Text* t = ValueText(objects->gameUITexts.noticeState)) t->SetColor(isWin ? Look::Good : Look::Bad);
    }
    ApplyShape(kFinishedShape, false, hasRetry, isWin);
    if (Engine::Text* t = views.title.get()) {
        t->SetText(isWin ? "Level cleared!" : "Game over");
        t->SetColor(isWin ? Look::Good : Look::Bad);
    }
    if (Engine::Text* t = views.facts.get())
        t->SetText(isWin      ? "Well played: the next level is ready"
                   : hasRetry ? "Try the level again from its start"
                              : "Hardcore: a new game starts at level 1");
    SetRewardUI(false);
}

// Opens the dialog in whatever shape it was last given, with fresh numbers.
void DialogUI::Show() {
    UpdateView();
    Open();
}

void DialogUI::Open() {
    // A show cancels a close still under way, so a dialog opened right after a hide stays up.
    StopClosing();
    SceneObject* root = dialogRoot.get();
    if (!root) return;
    // Read before the root is switched on; afterwards it would be true every time and a closed
    // dialog would open without its animation.
    bool wasOpen = root->activeSelf();
    root->SetActive(true);
    SetShown(_backdrop, true);
    SetDialogTouchable(true);
    Engine::Animator* a = _animator.get();
    // A dialog that is already up changes shape without replaying the opening. One still closing
    // has an active root, so wasOpen is true for it and the check for "Close" is what makes it
    // open again.
    if (a && (!wasOpen || a->currentState() == "Close")) {
        a->Play("Open");
        if (SceneObject* b = _backdrop.get()) Engine::UITween::FadeTo(b, 1.0f, 0.2f);
    }
}

void DialogUI::StopClosing() { StopRoutine(_closeRoutine); }

void DialogUI::SetDialogTouchable(bool on) {
    SceneObject* root = dialogRoot.get();
    if (!root) return;
    // The group is added on first use, so the root needs none beforehand.
    auto* group = root->GetComponent<Engine::CanvasGroup>();
    if (!group) group = root->AddComponent<Engine::CanvasGroup>();
    group->SetBlocksRaycasts(on);
}

void DialogUI::Hide() {
    // A closing dialog takes no more touches: they go to the board it uncovers.
    SetDialogTouchable(false);
    // The closing animation plays only from the open state, but the routine below starts
    // regardless, so the root is switched off even when nothing was animated.
    if (Engine::Animator* a = _animator.get())
        if (a->GetCurrentAnimatorStateInfo(0).IsName("Open")) {
            a->Play("Close");
            if (SceneObject* b = _backdrop.get()) Engine::UITween::FadeTo(b, 0.0f, 0.2f);
        }
    // A second Hide restarts the wait: calls at 0 and 0.3 seconds switch the root off at 0.8, not
    // 0.5.
    StopRoutine(_closeRoutine);
    _closeRoutine = StartRoutine(CloseRoutine());
}

Engine::Routine DialogUI::CloseRoutine() {
    // Open stops the routine during this wait, so neither the root nor the summary objects are
    // hidden under a dialog that was shown again.
    co_await Engine::WaitSeconds{CloseDelay};
    if (SceneObject* root = dialogRoot.get()) root->SetActive(false);
    if (DialogUIObjects* o = objects.get()) o->Hide();
}

bool DialogUI::IsOpen() const {
    const SceneObject* root = dialogRoot.get();
    // The root stays active while the dialog closes, so the running routine is checked as well:
    // the dialog counts as closed from the moment Hide is called.
    return root && root->activeSelf() && !IsRunning(_closeRoutine);
}

// A normalizedTime of 1 means the opening clip has played through once. Without an animator
// nothing moves, so an open dialog is settled at once.
bool DialogUI::IsSettled() const {
    const Engine::Animator* a = _animator.get();
    return IsOpen() &&
           (!a || (a->currentState() == "Open" && a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f));
}

bool DialogUI::IsShowingReward() const {
    const SceneObject* r = rewardContent.get();
    // Closing switches off the root and not the offer's content, whose own flag can stay set;
    // IsOpen keeps a closed offer from counting.
    return IsOpen() && r && r->activeSelf();
}

// ---- Leaderboard ----

void DialogUI::ClearHighScore() {
    for (const auto& row : views.listHighScore) SetShown(row, false);
    UpdateListShown();
}

void DialogUI::UpdateListShown() {
    // The list keeps its room on the main dialog, filled or not; an empty one says why.
    bool any = false;
    // The rows' own active flags are the only record of whether there are scores, so this has to
    // run after rows are shown or hidden.
    for (const auto& row : views.listHighScore) any = any || (row.get() && row->activeSelf());
    SetShown(_list, _listWanted);
    if (Engine::Text* t = _listEmpty.get()) {
        t->gameObject()->SetActive(!any);
        // Only a known signed-out state asks for a sign-in; the initial -1 reads as "No scores
        // yet".
        t->SetText(_signedIn == 0 ? "Sign in to see the top scores" : "No scores yet");
    }
}

void DialogUI::UpdateHighScore(int rank, const std::string& name, std::int64_t score) {
    // Ranks start at 1. With 10 rows, rank 10 fills the last one, while ranks 0 and 11 are
    // ignored.
    const int index = rank - 1;
    if (index < 0 || index >= static_cast<int>(views.listHighScore.size())) return;
    SceneObject* row = views.listHighScore[static_cast<size_t>(index)].get();
    if (!row) return;
    if (SceneObject* n = row->FindChild("Name"))
        if (auto* t = n->GetComponent<Engine::Text>()) t->SetText(name);
    if (SceneObject* s = row->FindChild("Score"))
        if (auto* t = s->GetComponent<Engine::Text>()) t->SetText(Grouped(score));
    row->SetActive(true);
    UpdateListShown();
}

void DialogUI::SetHighScores(const std::vector<HighScoreRow>& rows) {
    ClearHighScore();
    // Cleared first, so a shorter list leaves no old rows behind. Entries beyond the rows that
    // exist are dropped by the range check in UpdateHighScore.
    for (size_t i = 0; i < rows.size(); ++i) UpdateHighScore(static_cast<int>(i) + 1, rows[i].name, rows[i].score);
}

void DialogUI::ShowLeaderboard(bool isAuthenticated) {
    if (DialogUIObjects* o = objects.get()) o->ShowLeaderboard(isAuthenticated);
    _signedIn = isAuthenticated ? 1 : 0;
    UpdateListShown();
    // Arranged right here because LateUpdate does it only while the dialog is open.
    Arrange();
}

void DialogUI::SetOffer(OfferKind kind) {
    if (Engine::Text* t = _offerTitle.get())
        t->SetText(kind == OfferKind::TimeOut ? "Time is up" : "No pair left and no shuffle");
    if (Engine::Text* t = _offerText.get())
        t->SetText(kind == OfferKind::TimeOut ? "Watch a short video to get\n60 more seconds on the clock."
                                              : "Watch a short video to get\none free shuffle of the board.");
    // The title's size depends on its text.
    _titlePlacedFor.clear();
    _laidOutW = 0; // laid out again for the new words
    // Also wipes the note left by an earlier offer. A caller that has to keep the button waiting
    // must call SetRewardWatchable after SetOffer.
    SetRewardWatchable(true, "");
}

void DialogUI::SetRewardWatchable(bool canWatch, const std::string& note) {
    SetTouchable(buttons.watchReward, canWatch);
    // Compared first, so repeated calls with the same note don't set the text again.
    if (Engine::Text* t = _offerNote.get())
        if (t->text() != note) t->SetText(note);
}
