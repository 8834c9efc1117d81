/*
 * Switches a dialog between its continue, new-game, finished and pause forms by turning panels and
 * buttons on and off. Each form sets its panels and buttons and ends in Show, which adds the
 * dimming image; Hide takes the image and the three panels away. The continue and finished forms
 * also fill the labels from the game's settings through UpdateInfo. No field records which form is
 * up: that lives only in which objects are active.
 */
#include "Game/UI/DialogUIObjects.h"

#include "Engine/Runtime/SceneObject.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "ZFramework/Core/CompositeFormat.h"
#include "ZFramework/Implement/ZF.h"

namespace {
void SetShown(const Engine::Ref<Engine::Button>& b, bool on) {
    if (Engine::Button* p = b.get()) p->gameObject()->SetActive(on);
}

void SetShown(const Engine::Ref<Engine::SceneObject>& o, bool on) {
    if (Engine::SceneObject* p = o.get()) p->SetActive(on);
}

void SetValue(const Engine::Ref<Engine::SceneObject>& container, const std::string& text, int child = 0) {
    if (Engine::Text* t = ValueText(container, child)) t->SetText(text);
}

// The names the player reads; the stored keys keep the enumeration's names.
const char* StyleName(GameStyle s) {
    switch (s) {
    case GameStyle::Timing: return "Timing";
    case GameStyle::Quest: return "Quest";
    // PCClassic has no case of its own, so it reads as "Classic" here, as would a style added
    // without a case.
    default: return "Classic";
    }
}
} // namespace

Engine::Text* ValueText(const Engine::Ref<Engine::SceneObject>& container, int child) {
    Engine::SceneObject* c = container.get();
    // The bounds check lets a label without a second child go without the mark: asking for child 1
    // of a one-child container gives nullptr, and SetValue then writes nothing.
    if (!c || child >= c->childCount()) return nullptr;
    Engine::SceneObject* value = c->GetChild(child);
    return value ? value->GetComponent<Engine::Text>() : nullptr;
}

void DialogUIObjects::Awake() { ZF::GC()->Attach<DialogUIObjects>(this, false); }

// Turns on only the backdrop and this panel; the caller has to switch off the panels that must not
// stay visible beside it.
void DialogUIObjects::Show(const Engine::Ref<Engine::SceneObject>& panel) {
    if (Engine::Image* bg = blackBG.get()) bg->gameObject()->SetActive(true);
    SetShown(panel, true);
}

void DialogUIObjects::Hide() {
    if (Engine::Image* bg = blackBG.get()) bg->gameObject()->SetActive(false);
    SetShown(pauseGameBox, false);
    SetShown(finishedGameBox, false);
    SetShown(newGameBox, false);
}

void DialogUIObjects::UpdateInfo() {
    GameSetting* setting = GameData::GameSetting();
    // Without settings the labels keep their former text, and the calling form still opens.
    if (!setting) return;
    const auto data = setting->LevelData();
    const std::int64_t score = data->Score().Value(), best = data->BestScore().Value();
    SetValue(gameUITexts.bestScore, ZFramework::Format("{0:N0}", best));
    // The level index counts from zero and maxTurn is the last index, so both get one added: index
    // 0 with maxTurn 8 reads "1 / 9 Rounds".
    SetValue(gameUITexts.level,
             std::to_string(data->LevelIndex().Value() + 1) + " / " + std::to_string(setting->maxTurn + 1) + " Rounds");
    SetValue(gameUITexts.score, ZFramework::Format("{0:N0}", score));
    // An equal score counts as a best one: 500 against 500 shows "New". The test for a positive
    // score keeps 0 against 0 unmarked, and the empty text clears a mark left by an earlier
    // update.
    SetValue(gameUITexts.score, score > 0 && score >= best ? "New" : "", 1);
    SetValue(gameUITexts.mode, std::string(StyleName(data->Style())) + " / " + ToString(data->Mode()));
}

void DialogUIObjects::ShowContinuteDialog() {
    SetShown(newGameBox, false);
    SetShown(pauseGameBox, false);
    SetValue(gameUITexts.noticeState, "Last play");
    UpdateInfo();
    const GameUIButton& b = gameUIButtons;
    for (const auto* hidden : {&b.retryGame, &b.nextGame, &b.back, &b.resume, &b.quitGame, &b.playGame})
        SetShown(*hidden, false);
    SetShown(b.continuteGame, true);
    SetShown(b.newGame, true);
    SetShown(finishedGameBox, true);
    Show(finishedGameBox);
}

void DialogUIObjects::ShowNewDialog() {
    SetShown(finishedGameBox, false);
    SetShown(pauseGameBox, false);
    const GameUIButton& b = gameUIButtons;
    for (const auto* hidden : {&b.continuteGame, &b.newGame, &b.retryGame, &b.resume, &b.quitGame})
        SetShown(*hidden, false);
    SetShown(b.back, true);
    SetShown(b.playGame, true);
    SetShown(newGameBox, true);
    Show(newGameBox);
}

void DialogUIObjects::ShowFinishedDialog(bool isWin) {
    SetShown(newGameBox, false);
    SetShown(pauseGameBox, false);
    const GameUIButton& b = gameUIButtons;
    for (const auto* hidden : {&b.continuteGame, &b.playGame, &b.back, &b.resume, &b.retryGame})
        SetShown(*hidden, false);
    SetShown(b.quitGame, true);
    UpdateInfo();
    SetValue(gameUITexts.noticeState, isWin ? "Victory!!" : "Loose!!!");
    // A win offers the next game and a loss a new one, so exactly one of these two is switched on.
    SetShown(b.nextGame, isWin);
    SetShown(b.newGame, !isWin);
    SetShown(finishedGameBox, true);
    Show(finishedGameBox);
}

void DialogUIObjects::ShowPauseDialog() {
    // The summary panel stays on beside the pause note, with whatever its labels last held, since
    // UpdateInfo is not called here.
    SetShown(finishedGameBox, true);
    SetShown(newGameBox, false);
    const GameUIButton& b = gameUIButtons;
    for (const auto* hidden : {&b.continuteGame, &b.newGame, &b.back, &b.retryGame, &b.playGame})
        SetShown(*hidden, false);
    SetShown(b.quitGame, true);
    SetShown(b.resume, true);
    SetShown(pauseGameBox, true);
    Show(pauseGameBox);
}

void DialogUIObjects::ShowLeaderboard(bool isAuthenticated) {
    const GameUIButton& b = gameUIButtons;
    // Login is the opposite of the other three, so signing in or out swaps the whole group in one
    // call. The panels and the backdrop are left as they are.
    SetShown(b.loginLeaderboard, !isAuthenticated);
    SetShown(b.logoutLeaderboard, isAuthenticated);
    SetShown(b.showAchievements, isAuthenticated);
    SetShown(b.showLeaderboard, isAuthenticated);
}
