#include "Game/Scene/AutoPlay.h"
#include "Engine/Base/ProcessState.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Application.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Input.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Entities/CellObject.h"
#include "Game/UI/DialogUI.h"
#include "ZFramework/Implement/ZF.h"

namespace {
// Kept outside the component so that the result can still be read after the scene and this object
// are gone.
int g_exitCode = 0;

// Long enough for a press's event (0.1 s) and the start of the dialog's close to follow it.
constexpr float DialogPressRest = 0.2f;
// How long an accepted offer waits for its ad to load before it is declined after all.
constexpr float OfferWaitSeconds = 3.0f;
} // namespace

int AutoPlay::ExitCode() { return g_exitCode; }
void AutoPlay::ResetExitCode() { g_exitCode = 0; }

void AutoPlay::Awake() {
    const auto& ge = ZF::GE();
    ge->AttachEvent(EventDefines::GameOverVictory, this, &AutoPlay::OnVictory);
    ge->AttachEvent(EventDefines::GameOverTimeOut, this, &AutoPlay::OnLoss);
    ge->AttachEvent(EventDefines::GameOverOutOfSwap, this, &AutoPlay::OnLoss);
    // Signs that the game moves on; presses alone are not (a press may reach nothing).
    for (const char* e : {EventDefines::StartGame, EventDefines::ResumeGame, EventDefines::QuitGame,
                          EventDefines::OnCellClicked, EventDefines::DidSelected2Cell, EventDefines::DidMovedCells,
                          EventDefines::DidSwapGrid, EventDefines::DidShuffleGrid, EventDefines::DidNotFoundLine,
                          EventDefines::DidShowSprite, EventDefines::DidTouchModeGame, EventDefines::DidTouchStyleGame,
                          EventDefines::OnRewardedTimeOut, EventDefines::OnRewardedOutOfSwap})
        ge->AttachEvent(e, this, &AutoPlay::OnProgress);
}

void AutoPlay::OnProgress(const EventArgPtr&) { _idle = 0; }

void AutoPlay::OnVictory(const EventArgPtr&) {
    ++_cleared;
    _idle = 0;
    _selecting = false;
    GameSetting* setting = GameData::GameSetting();
    if (setting) {
        const auto data = setting->LevelData();
        std::printf("autoplay: level %d cleared (%s %s, turn %d), score %d\n", data->LevelIndex().Value() + 1,
                    ToString(data->Style()), ToString(data->Mode()), data->Turn().Value() + 1, data->Score().Value());
        std::fflush(stdout);
    }
    // The stored game moves to the next level a frame after the victory; stop once it has.
    if (settings.levels > 0 && _cleared >= settings.levels) _quitFrame = Engine::Time::frameCount() + 3;
}

void AutoPlay::OnLoss(const EventArgPtr&) {
    _idle = 0;
    _selecting = false;
    std::printf("autoplay: level lost, playing it again\n");
    std::fflush(stdout);
}

void AutoPlay::Fail(const std::string& why) {
    std::fprintf(stderr, "autoplay: stuck: %s\n", why.c_str());
    Engine::Log::Error("Autoplay: stuck: " + why);
    g_exitCode = 1;
    _quitFrame = Engine::Time::frameCount();
    Engine::Application::Quit();
}

void AutoPlay::Update() {
    if (_quitFrame >= 0) {
        if (Engine::Time::frameCount() >= _quitFrame) Engine::Application::Quit();
        return;
    }
    _idle += Engine::Time::unscaledDeltaTime();
    if (_idle > settings.stuckSeconds) {
        Fail("nothing could be pressed and nothing happened for " +
             std::to_string(static_cast<int>(settings.stuckSeconds)) + " s of game time");
        return;
    }
    if (Engine::Time::realtimeSinceStartup() < _next) return;
    if (CloseFullScreenAd()) {
        _next = Engine::Time::realtimeSinceStartup() + DialogPressRest;
        return;
    }
    if (!DriveDialog()) PlayMove();
}

bool AutoPlay::Press(Engine::Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->interactable()) return false;
    Engine::Input::InjectClick(button->gameObject()->rectTransform().worldRect().center());
    return true;
}

namespace {
Engine::SceneObject* FindNamed(Engine::SceneObject* o, const std::string& name) {
    if (!o->activeSelf()) return nullptr;
    if (o->name() == name) return o;
    for (int i = 0; i < o->childCount(); ++i)
        if (Engine::SceneObject* f = FindNamed(o->GetChild(i), name)) return f;
    return nullptr;
}
} // namespace

bool AutoPlay::CloseFullScreenAd() {
    // A full-screen ad sits on a canvas above the dialog's, with a countdown; a player closes it
    // with its close button once that appears.
    for (Engine::SceneObject* root : Engine::GetRootObjects()) {
        const auto* canvas = root->GetComponent<Engine::Canvas>();
        if (!canvas || !root->activeInHierarchy() || canvas->sortingOrder() <= DialogUI::SortingOrder) continue;
        // Pressed where it is drawn: once it has been laid out, a frame after it appeared.
        Engine::SceneObject* close = FindNamed(root, "Close");
        if (!close && !FindNamed(root, "Countdown")) continue;
        _closeSeenFrames = close ? _closeSeenFrames + 1 : 0;
        // A counting-down ad is progress: the rewarded one takes longer than the stuck limit.
        if (!close) _idle = 0;
        if (close && _closeSeenFrames > 2) Press(close->GetComponent<Engine::Button>());
        return true;
    }
    return false;
}

bool AutoPlay::DriveDialog() {
    DialogUI* dialog = ZF::GC()->Find<DialogUI>();
    if (!dialog || !dialog->IsOpen()) return false;
    // Its buttons are pressed where they are drawn once it has finished opening.
    if (!dialog->IsSettled()) return true;
    const DialogUI::UIButton& b = dialog->buttons;
    bool pressed = false;
    if (dialog->IsShowingReward()) {
        // A player who wants to go on watches the ad; its button waits while an ad loads, and a
        // player declines when none comes.
        Engine::Button* watch = b.watchReward.get();
        const bool canWatch = watch && watch->gameObject()->activeInHierarchy() && watch->interactable();
        if (settings.acceptOffers && canWatch) {
            _offerWait = 0;
            pressed = Press(watch);
        } else if (settings.acceptOffers && watch && watch->gameObject()->activeInHierarchy() &&
                   (_offerWait += Engine::Time::unscaledDeltaTime()) < OfferWaitSeconds)
            return true;
        else {
            _offerWait = 0;
            pressed = Press(b.declineReward.get());
        }
    } else if (Press(b.nextLevel.get()) || Press(b.retryGame.get()) || Press(b.resumeGame.get()))
        pressed = true;
    else if (b.newGame.get() && b.newGame->gameObject()->activeInHierarchy()) {
        // The main dialog: pick the asked style and mode, then start a game.
        GameSetting* setting = GameData::GameSetting();
        const auto data = setting ? setting->LevelData() : nullptr;
        if (data && !settings.style.empty() && settings.style != ToString(data->Style())) {
            const GameStyle s = ParseGameStyle(settings.style);
            pressed = Press(b.Style(s).get());
        } else if (data && !settings.mode.empty() && settings.mode != ToString(data->Mode())) {
            const GameMode m = ParseGameMode(settings.mode);
            pressed = Press(b.Mode(m).get());
        } else
            pressed = (settings.continueGame && Press(b.playGame.get())) || Press(b.newGame.get());
    } else
        pressed = Press(b.exitGame.get()); // a lost Hardcore game: back to the main dialog
    if (pressed) _next = Engine::Time::realtimeSinceStartup() + std::max(settings.pace, DialogPressRest);
    return pressed;
}

bool AutoPlay::PressTile(Coord coord) {
    GridData& grid = GridData::Instance();
    if (coord.X < 0 || coord.Y < 0 || coord.X >= grid.Cells.Width() || coord.Y >= grid.Cells.Height()) return false;
    CellObject* cell = grid.Cells(coord.X, coord.Y).get();
    if (!cell || cell->IsHidden || cell->IsLocked() || !cell->gameObject()->activeInHierarchy()) return false;
    Engine::Input::InjectClick(cell->gameObject()->rectTransform().worldRect().center());
    return true;
}

bool AutoPlay::PlayMove() {
    GridData& grid = GridData::Instance();
    if (grid.IsLocked() || grid.IsPaused()) return false;
    if (_selecting) {
        _selecting = false;
        if (!PressTile(_second)) return false;
        _next = Engine::Time::realtimeSinceStartup() + settings.pace;
        return true;
    }
    const auto pair = grid.FindPathInMatrix();
    if (!pair) return false;
    if (!PressTile((*pair)[0])) return false;
    _second = (*pair)[1];
    _selecting = true;
    _next = Engine::Time::realtimeSinceStartup() + settings.pace;
    return true;
}

namespace {
[[maybe_unused]] const bool registeredReset =
    Engine::ProcessState::Register("AutoPlay", &AutoPlay::ResetExitCode, Engine::ProcessState::Layer::Game);
} // namespace
