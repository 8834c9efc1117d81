/*
 * Moves the play screen between the main dialog, play, pause and the end of a game, in answer to
 * events, house ad actions and the back key. Awake connects the handlers, and Start takes the
 * style and mode from the stored game and opens the main dialog. The handlers share
 * _isPlayingGame, which stays true through a pause and turns false on a win, a loss or a quit; the
 * back key and the frame rate both depend on it. The board's visibility is kept as a flag, from
 * which Update works out the opacity again each frame.
 */
#include "Game/UI/PlaySceneUI.h"

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Application.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Input.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Scene/PlayScene.h"
#include "Game/Social/GameSocial.h"
#include "Game/UI/DialogUI.h"
#include "Game/UI/HowToPlay.h"
#include "Game/UI/PlayBoardUILayout.h"
#include "Game/UI/UIButtonEvent.h"
#include "Platform/Ads/Ads.h"
#include "Platform/GamesServices/GamesPlatform.h"
#include "ZFramework/Implement/ZF.h"

void PlaySceneUI::Awake() {
    const auto& ge = ZF::GE();
    ge->AttachEvent(EventDefines::DidTouchContinueGame, this, &PlaySceneUI::OnContinuteGame);
    ge->AttachEvent(EventDefines::DidTouchNextLevel, this, &PlaySceneUI::OnContinuteGame);
    ge->AttachEvent(EventDefines::DidTouchNewGame, this, &PlaySceneUI::OnNewGame);
    ge->AttachEvent(EventDefines::DidTouchRetryGame, this, &PlaySceneUI::OnRetryGame);
    ge->AttachEvent(EventDefines::DidTouchSearchPath, this, &PlaySceneUI::OnSearchPath);
    ge->AttachEvent(EventDefines::DidTouchModeGame, this, &PlaySceneUI::OnSelectMode);
    ge->AttachEvent(EventDefines::DidTouchStyleGame, this, &PlaySceneUI::OnSelectStyle);
    ge->AttachEvent(EventDefines::DidTouchToggleMusic, this, &PlaySceneUI::OnToggleMusic);
    ge->AttachEvent(EventDefines::DidTouchToggleSound, this, &PlaySceneUI::OnToggleSound);
    ge->AttachEvent(EventDefines::DidTouchPauseGame, this, &PlaySceneUI::OnPauseGame);
    ge->AttachEvent(EventDefines::DidTouchResumeGame, this, &PlaySceneUI::OnResumeGame);
    ge->AttachEvent(EventDefines::DidTouchQuitGame, this, &PlaySceneUI::OnQuitGame);
    ge->AttachEvent(EventDefines::GameOverVictory, this, &PlaySceneUI::OnGameVictory);
    // After the board's own loss handlers (priority 0), so that the dialog shows the stored game
    // as it is after the roll-back, not before.
    ge->AttachEvent(EventDefines::GameOverOutOfSwap, 99, this, &PlaySceneUI::OnGameOver);
    ge->AttachEvent(EventDefines::GameOverTimeOut, 99, this, &PlaySceneUI::OnGameOver);
    // The ad screen's handler is not tied to this object's lifetime, so it holds a Ref and looks
    // the object up at each call instead of capturing a bare pointer.
    Engine::Ref<PlaySceneUI> self(this);
    Platform::Ads::HouseAdScreen::SetActionHandler([self](const std::string& action) {
        if (PlaySceneUI* ui = self.get()) ui->OnHouseAdAction(action);
    });
}

// An empty handler replaces the one set in Awake, so the ad screen keeps no callback into a screen
// that is gone.
void PlaySceneUI::OnDestroy() { Platform::Ads::HouseAdScreen::SetActionHandler({}); }

// The main dialog is told from the paused, won and lost ones by its active new-game button. When
// it is already up with no game in play, nothing is raised; a paused game still counts as in play
// and is quit.
void PlaySceneUI::ToMainDialog() {
    // Out of a game (in play, paused, won or lost) the way the exit button goes.
    DialogUI* d = Dialog();
    if (_isPlayingGame || !d || !d->IsOpen() || !d->buttons.newGame.get() ||
        !d->buttons.newGame->gameObject()->activeSelf())
        ZF::GE()->RaiseEvent(EventDefines::DidTouchQuitGame, this, {});
}

void PlaySceneUI::OnHouseAdAction(const std::string& action) {
    Engine::Log::Info("House ad: the player took \"" + action + "\"");
    DialogUI* d = Dialog();
    if (d && d->IsShowingReward()) return; // the offer is answered on its own buttons
    if (action == "play") {
        if (!d || !d->IsOpen()) return; // already playing
        const DialogUI::UIButton& b = d->buttons;
        // The first button in this order that is visible gets pressed, so a stored game or a next
        // level comes before a new game. Pressing the button takes the same path as the player's
        // touch, with the event and state changes that follow from it.
        for (const auto& button : {b.playGame, b.nextLevel, b.retryGame, b.resumeGame, b.newGame})
            if (Engine::Button* p = button.get(); p && p->gameObject()->activeInHierarchy()) {
                p->Press();
                return;
            }
        return;
    }
    // "mode:Easy" splits into "mode" and "Easy". Without a colon the whole action becomes the kind
    // and the value stays empty, so a bare "style" still goes through, with an empty value to
    // parse.
    const auto colon = action.find(':');
    const std::string kind = action.substr(0, colon),
                      value = colon == std::string::npos ? "" : action.substr(colon + 1);
    if (kind != "style" && kind != "mode") {
        Engine::Log::Warning("House ad: unknown action \"" + action + "\"; nothing done");
        return;
    }
    // The running game is quit before the choice changes, so that the quit still acts on the game
    // it belongs to and not on the one selected below.
    ToMainDialog();
    if (kind == "style") {
        _style = ParseGameStyle(value);
        SelectCurrent();
        if (GameSocial* social = ZF::GC()->Find<GameSocial>()) social->UpdateLeaderboardChanged();
    } else {
        _mode = ParseGameMode(value);
        SelectCurrent();
    }
    // Shown again because HasResume now answers for the newly selected game, not for the one
    // ToMainDialog left.
    if (DialogUI* dialog = Dialog()) dialog->ShowNotInPlaying(HasResume());
}

void PlaySceneUI::Start() {
    _playScene = GetComponent<PlayScene>();
    _dialogUI = ZF::GC()->Find<DialogUI>();
    if (GameSetting* setting = GameData::GameSetting()) {
        _style = setting->LevelData()->Style();
        _mode = setting->LevelData()->Mode();
    }
    if (DialogUI* d = Dialog()) {
        d->UpdateToggleSound();
        d->ShowNotInPlaying(HasResume());
    }
    UpdateDialogView();
}

// Falls back to the registry while the reference taken in Start is empty; callers still have to
// check for null.
DialogUI* PlaySceneUI::Dialog() const {
    if (DialogUI* d = _dialogUI.get()) return d;
    return ZF::GC()->Find<DialogUI>();
}

bool PlaySceneUI::HasResume() const {
    GameSetting* setting = GameData::GameSetting();
    if (!setting) return false;
    const auto data = setting->LevelData();
    return !data->MatrixSavedData().Value().empty() || data->LevelIndex().Value() > 0 || data->Turn().Value() > 0 ||
           data->Score().Value() > 0;
}

void PlaySceneUI::UpdateDialogView() {
    DialogUI* d = Dialog();
    if (!d) return;
    d->UpdateTab(_style);
    d->UpdateMode(_mode);
    d->UpdateResume(HasResume());
    d->UpdateView();
}

void PlaySceneUI::ShowBoard(bool shown) {
    // The board is made a frame after the scene starts, so its layout is found when first needed.
    if (!_playBoardUI.get())
        if (auto* layout = ZF::GC()->Find<PlayBoardUILayout>()) _playBoardUI = layout->gameObject();
    // Hidden from sight and touch, not switched off: the board's own behaviours live on the same
    // object and must go on (the next level is prepared a frame after a victory, with the won
    // dialog already up).
    Engine::SceneObject* board = _playBoardUI.get();
    if (!board) return;
    auto* group = board->GetComponent<Engine::CanvasGroup>();
    if (!group) group = board->AddComponent<Engine::CanvasGroup>();
    // Kept as a flag because Update sets the opacity from BoardAlpha each frame: an alpha written
    // straight to the group would be undone on the next one.
    _boardShown = shown;
    group->SetAlpha(BoardAlpha());
    group->SetBlocksRaycasts(shown);
}

float PlaySceneUI::BoardAlpha() const {
    if (!_boardShown) return 0.0f;
    // Under an open dialog (the main dialog, the offer) the board is dimmed.
    const DialogUI* d = _dialogUI.get();
    return d && d->IsOpen() ? DimmedBoardAlpha : 1.0f;
}

bool PlaySceneUI::IsBoardShown() const {
    const Engine::SceneObject* board = _playBoardUI.get();
    if (!board || !board->activeInHierarchy()) return false;
    const auto* group = board->GetComponent<Engine::CanvasGroup>();
    return !group || group->alpha() > 0;
}

// The stored game is switched first, since the dialog's resume state is read from the level data
// that is current afterwards.
void PlaySceneUI::SelectCurrent() {
    if (GameSetting* setting = GameData::GameSetting()) setting->ChangeCurrentData(_style, _mode);
    UpdateDialogView();
}

void PlaySceneUI::OnContinuteGame(const EventArgPtr&) {
    if (DialogUI* d = Dialog()) d->Hide();
    ShowBoard(true);
    GameSetting* setting = GameData::GameSetting();
    // Also serves the next-level button. A stored score of 0, or no settings at all, starts the
    // game as new; otherwise PlayGame gets false and goes on from the stored game.
    const bool isNew = !setting || setting->LevelData()->Score().Value() == 0;
    if (PlayScene* scene = _playScene.get()) scene->PlayGame(isNew);
    _isPlayingGame = true;
}

void PlaySceneUI::OnNewGame(const EventArgPtr&) {
    if (DialogUI* d = Dialog()) d->Hide();
    if (PlayScene* scene = _playScene.get()) scene->PlayGame(true);
    _isPlayingGame = true;
}

void PlaySceneUI::OnRetryGame(const EventArgPtr&) {
    // The level data must be restored before PlayGame(false), which would otherwise start from the
    // state the lost game left behind.
    if (GameSetting* setting = GameData::GameSetting()) setting->RestoreLevelData();
    if (DialogUI* d = Dialog()) d->Hide();
    ShowBoard(true);
    if (PlayScene* scene = _playScene.get()) scene->PlayGame(false);
    _isPlayingGame = true;
}

void PlaySceneUI::OnSearchPath(const EventArgPtr&) {
    if (PlayScene* scene = _playScene.get()) scene->RemindGame();
}

void PlaySceneUI::OnSelectMode(const EventArgPtr& arg) {
    // A sender that is not a mode button leaves the mode as it was, and the current pair is simply
    // selected again.
    if (auto* button = EventSender<ModeUIButtonEvent>(arg)) _mode = button->mode;
    SelectCurrent();
}

void PlaySceneUI::OnSelectStyle(const EventArgPtr& arg) {
    if (auto* button = EventSender<StyleUIButtonEvent>(arg)) _style = button->style;
    SelectCurrent();
    // Comes after SelectCurrent, so the new style is already the current one when the leaderboard
    // is told.
    if (GameSocial* social = ZF::GC()->Find<GameSocial>()) social->UpdateLeaderboardChanged();
}

void PlaySceneUI::OnToggleMusic(const EventArgPtr&) {
    // The value is flipped before the dialog and the event's listeners are told, so both read the
    // new state.
    if (GameSetting* setting = GameData::GameSetting()) setting->MusicState().SetValue(!setting->MusicState().Value());
    if (DialogUI* d = Dialog()) d->UpdateToggleSound();
    ZF::GE()->RaiseEvent(EventDefines::DidMutedMusic);
}

void PlaySceneUI::OnToggleSound(const EventArgPtr&) {
    if (GameSetting* setting = GameData::GameSetting()) setting->SoundState().SetValue(!setting->SoundState().Value());
    if (DialogUI* d = Dialog()) d->UpdateToggleSound();
    ZF::GE()->RaiseEvent(EventDefines::DidMutedSound);
}

// _isPlayingGame is left true on purpose: a paused game can be resumed, and the back key quits it
// to the main dialog instead of closing the app.
void PlaySceneUI::OnPauseGame(const EventArgPtr&) {
    if (PlayScene* scene = _playScene.get()) scene->PauseGame();
    ShowBoard(false);
    if (DialogUI* d = Dialog()) d->ShowPaused();
}

void PlaySceneUI::OnResumeGame(const EventArgPtr&) {
    if (DialogUI* d = Dialog()) d->Hide();
    if (PlayScene* scene = _playScene.get()) scene->ResumeGame();
    ShowBoard(true);
}

void PlaySceneUI::OnQuitGame(const EventArgPtr&) {
    if (DialogUI* d = Dialog()) d->ShowNotInPlaying(HasResume());
    ShowBoard(true);
    if (PlayScene* scene = _playScene.get()) scene->QuitGame();
    // From here on Update drops to the menu frame rate while the dialog is open, and the back key
    // closes the app.
    _isPlayingGame = false;
}

void PlaySceneUI::OnGameVictory(const EventArgPtr&) {
    ShowBoard(false);
    if (DialogUI* d = Dialog()) d->ShowFinished(true, false);
    _isPlayingGame = false;
}

void PlaySceneUI::OnGameOver(const EventArgPtr&) {
    ShowBoard(false);
    GameSetting* setting = GameData::GameSetting();
    // Without settings the loss is reported as one whose level data is not kept.
    if (DialogUI* d = Dialog()) d->ShowFinished(false, setting && setting->IsKeepLevelData());
    _isPlayingGame = false;
}

void PlaySceneUI::Update() {
    if (!_playBoardUI.get())
        if (auto* layout = ZF::GC()->Find<PlayBoardUILayout>()) _playBoardUI = layout->gameObject();
    if (Engine::SceneObject* board = _playBoardUI.get()) {
        auto* group = board->GetComponent<Engine::CanvasGroup>();
        if (!group) group = board->AddComponent<Engine::CanvasGroup>();
        // Worked out each frame because the dialog can open or close without ShowBoard being
        // called: 0 when hidden, 0.4 under an open dialog, 1 otherwise. The group is written to
        // only on a change.
        const float alpha = BoardAlpha();
        if (group->alpha() != alpha) group->SetAlpha(alpha);
    }
    // Behind the main dialog only the demonstration board moves: a third of the frame rate is
    // plenty for it and cuts what a window without a GPU spends on drawing frames.
    const int rate = !_isPlayingGame && Dialog() && Dialog()->IsOpen() ? MenuFrameRate : 60;
    const PlayScene* scene = _playScene.get();
    if (Engine::Time::targetFrameRate() != rate && (!scene || !scene->isTargetFrameRate()))
        Engine::Time::SetTargetFrameRate(rate);
    // The press, not the hold: a long press must not pause, quit and close in turn. While the
    // games services' own screen or a full-screen ad is up, the back key is theirs.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape) && !Platform::GamesServices::GamesPlatform::hasBackKey() &&
        !Platform::Ads::HouseAdScreen::hasBackKey() && !HowToPlay::HasBackKey())
        OnBackKey();
}

// The order of the checks matters: an open offer is answered first, then a game in play is paused
// or, if paused already, quit. The app closes only when neither applies, so leaving from the
// middle of a game takes three presses.
void PlaySceneUI::OnBackKey() {
    DialogUI* d = Dialog();
    if (d && d->IsShowingReward()) {
        // Backing out of the offer declines it; the loss and its dialog follow.
        ZF::GE()->RaiseEvent(EventDefines::CloseRewardVideo, this, {});
        return;
    }
    if (_isPlayingGame) {
        if (GridData::Instance().IsPaused())
            OnQuitGame({});
        else
            OnPauseGame({});
        // Update, which reads the key, rests for half a second after a pause or a quit, so that a
        // hurried second press does not carry straight on to the next step.
        SetEnabled(false);
        Invoke([this] { SetEnabled(true); }, BackKeyRest);
        return;
    }
    Engine::Application::Quit();
}
