/*
 * Holds back a coming loss while the player is offered a rewarded video. A pre-loss event fills
 * one slot, _gameOverEvent, and a filled slot marks an offer as open. From there a completed video
 * raises a rewarded event, closing the offer raises the loss, and quitting drops it. Each of these
 * endings empties the slot and advances _show, so an answer from an earlier video no longer
 * counts. Update keeps the dialog's watch state and note in step with the ad layer.
 */
#include "Game/Grid/Components/GridAdReward.h"

#include "Engine/Runtime/Object.h"
#include "Game/Common/EventDefines.h"
#include "ZFramework/Implement/ZF.h"

#include "Game/UI/DialogUI.h"

namespace {

// The offer is shown on the play screen's dialog, with the reason it came.
bool ShowOffer(bool visible, const std::string& loss = {}) {
    // The result tells only whether a dialog was found, which is how OnPendingLoss learns that
    // nobody can see the offer.
    if (DialogUI* dialog = ZF::GC()->Find<DialogUI>()) {
        if (visible)
            dialog->SetOffer(loss == EventDefines::GameOverOutOfSwap ? DialogUI::OfferKind::OutOfShuffles
                                                                     : DialogUI::OfferKind::TimeOut);
        dialog->SetRewardUI(visible);
        return true;
    }
    return false;
}

void HideDialog() {
    if (DialogUI* dialog = ZF::GC()->Find<DialogUI>()) dialog->Hide();
}

} // namespace

void GridAdReward::Awake() {
    const auto& events = ZF::GE();
    events->AttachEvent(EventDefines::PreGameOverOutOfSwap, this, &GridAdReward::PreGameOverOutOfSwap);
    events->AttachEvent(EventDefines::PreGameOverTimeOut, this, &GridAdReward::PreGameOverTimeOut);
    events->AttachEvent(EventDefines::CloseRewardVideo, this, &GridAdReward::OnCloseReward);
    events->AttachEvent(EventDefines::ShowRewardVideo, this, &GridAdReward::OnShowRewardVideo);
    events->AttachEvent(EventDefines::QuitGame, this, &GridAdReward::OnQuitGame);
}

// Quitting raises neither the loss nor a resume; with no offer open the dialog is left alone.
void GridAdReward::OnQuitGame() {
    if (_gameOverEvent.empty()) return;
    ZF::LG()->I("Reward offer: the game was quit; the offer is withdrawn");
    _gameOverEvent.clear();
    _pendingArg.reset();
    _watching = false;
    _rewaredSucess = false;
    _pausedForOffer = false;
    ++_show;
    ShowOffer(false);
}

void GridAdReward::PreGameOverOutOfSwap(const EventArgPtr& a) {
    OnPendingLoss(EventDefines::PreGameOverOutOfSwap, EventDefines::GameOverOutOfSwap, a);
}

void GridAdReward::PreGameOverTimeOut(const EventArgPtr& a) {
    OnPendingLoss(EventDefines::PreGameOverTimeOut, EventDefines::GameOverTimeOut, a);
}

void GridAdReward::OnPendingLoss(const char* preEvent, const char* lossEvent, const EventArgPtr& a) {
    ZF::LG()->I(preEvent);
    if (!_gameOverEvent.empty()) {
        // One slot: the loss already offered decides this game.
        ZF::LG()->I("Reward offer: one is already open; this loss is left to it");
        return;
    }
    if (!ZF::AD()->IsLoadedRewardedVideo()) {
        ZF::LG()->I("IsRewardVideoAvaiable false");
        _gameOverEvent.clear();
        ZF::GE()->RaiseEvent(lossEvent, a);
        return;
    }
    ZF::LG()->I("Show Rewarded UI");
    // Must be set before ShowOffer: if no dialog is found, OnCloseReward raises the loss held
    // here, and with an empty slot it would return without raising one.
    _gameOverEvent = lossEvent;
    _pendingArg = a;
    _rewaredSucess = false;
    _watching = false;
    _endedWithoutReward = false;
    if (!ShowOffer(true, lossEvent)) {
        // Nobody can answer an offer that is not on screen: the game is lost now.
        ZF::LG()->I("Reward offer: no dialog to show it on; the game is lost");
        OnCloseReward(a);
        return;
    }
    if (_gameOverEvent == EventDefines::GameOverOutOfSwap) {
        // The clock stands still while the player decides (a time-out has stopped it already).
        _pausedForOffer = true;
        // The slot is already filled here, so a pause handler that asks whether an offer is open,
        // as GridAd does, can keep the banner away.
        ZF::GE()->RaiseEvent(EventDefines::PauseGame);
    }
}

void GridAdReward::OnShowRewardVideo() {
    ZF::LG()->I("OnShowRewardVideo");
    if (_gameOverEvent.empty() || _watching) return; // no offer open, or its ad is already running
    if (!ZF::AD()->IsLoadedRewardedVideo()) {
        OnCloseReward(EventArgPtr{});
        return;
    }
    // Numbers this showing. A video started as 4 that answers after a quit, a close or a granted
    // reward has moved _show to 5 is ignored by OnCompleted.
    const unsigned show = ++_show;
    _watching = true;
    _rewaredSucess = false;
    // The answer may come after this behaviour is gone, so the callback looks it up through a Ref
    // and does nothing if that yields null.
    Engine::Ref<GridAdReward> self(this);
    ZF::AD()->ShowRewardedVideo([self, show](bool success) {
        if (GridAdReward* reward = self.get()) reward->OnCompleted(show, success);
    });
}

void GridAdReward::OnCompleted(unsigned show, bool success) {
    // A late, repeated or stray answer finds the slot cleared and grants nothing.
    if (show != _show || _gameOverEvent.empty()) return;
    if (success) {
        _rewaredSucess = true;
        StartPlayOnRewarded();
        return;
    }
    _watching = false;
    if (_rewaredSucess) return;
    // The ad ended without a reward (closed early, or it could not open): the offer stays on
    // screen for the player to watch another ad or decline.
    ZF::LG()->I("Reward offer: the ad ended without a reward; the offer waits for the player");
    _endedWithoutReward = true;
}

void GridAdReward::Update() {
    if (_gameOverEvent.empty()) return;
    DialogUI* dialog = ZF::GC()->Find<DialogUI>();
    if (!dialog || !dialog->IsShowingReward()) return;
    const bool ready = ZF::AD()->IsLoadedRewardedVideo();
    const bool canWatch = ready && !_watching;
    // The note stays empty while a video runs or is ready, unless an earlier one of this offer
    // ended without a reward.
    std::string note;
    if (_endedWithoutReward)
        note = ready ? "The video was closed early: no reward yet"
                     : "No reward: the video was closed early. Loading another...";
    else if (!canWatch && !_watching)
        note = "Loading a video...";
    dialog->SetRewardWatchable(canWatch, note);
}

void GridAdReward::StartPlayOnRewarded() {
    ZF::LG()->I("StartPlayOnRewarded");
    _rewaredSucess = false;
    // Copied because the slot is emptied before any event goes out: a repeated answer then finds
    // no offer open and cannot grant the reward twice.
    const std::string loss = _gameOverEvent;
    _gameOverEvent.clear();
    _pendingArg.reset();
    _watching = false;
    ++_show;
    // Only a pause made for this offer is lifted; a time-out offer never raised one.
    if (_pausedForOffer) {
        _pausedForOffer = false;
        ZF::GE()->RaiseEvent(EventDefines::ResumeGame);
    }
    if (loss == EventDefines::GameOverTimeOut)
        ZF::GE()->RaiseEvent(EventDefines::OnRewardedTimeOut);
    else if (loss == EventDefines::GameOverOutOfSwap)
        ZF::GE()->RaiseEvent(EventDefines::OnRewardedOutOfSwap);
    ShowOffer(false);
    HideDialog();
}

void GridAdReward::OnCloseReward(const EventArgPtr& a) {
    ZF::LG()->I("OnCloseReward");
    ShowOffer(false);
    // The offer is hidden in any case, but with no loss pending there is nothing to raise, so a
    // second close cannot lose the game twice.
    if (_gameOverEvent.empty()) return;
    const std::string loss = _gameOverEvent;
    _gameOverEvent.clear();
    _pendingArg.reset();
    _watching = false;
    _pausedForOffer = false;
    ++_show;
    ZF::GE()->RaiseEvent(loss, a);
}
