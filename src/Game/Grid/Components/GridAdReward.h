#pragma once

#include <string>

#include "Engine/Runtime/Behaviour.h"
#include "ZFramework/Core/IEventArg.h"

// A pending loss (time-out or out of shuffles) becomes an offer: watch a rewarded ad to go on,
// or decline and lose. One offer at a time; every offer ends as a continue or a lost game,
// whatever the ad does (fails, closes early, answers late or twice). An ad that ends without its
// reward leaves the offer waiting for the player: only the player declines.
class GridAdReward : public Engine::Behaviour {
public:
    void PreGameOverOutOfSwap(const EventArgPtr& a);
    void PreGameOverTimeOut(const EventArgPtr& a);
    void OnCloseReward(const EventArgPtr& a);
    // A quit leaves the offer unanswered: the slot is cleared, so no late answer touches the next game.
    void OnQuitGame();
    void OnShowRewardVideo();

    // The loss waiting on the offer ("GameOverTimeOut", "GameOverOutOfSwap"), empty when none.
    const std::string& GameOverEvent() const { return _gameOverEvent; }
    bool IsOfferOpen() const { return !_gameOverEvent.empty(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void OnPendingLoss(const char* preEvent, const char* lossEvent, const EventArgPtr& a);
    void OnCompleted(unsigned show, bool success);
    void StartPlayOnRewarded();

    std::string _gameOverEvent;
    bool _rewaredSucess = false;
    EventArgPtr _pendingArg;
    unsigned _show = 0; // the offer's ad; a callback of an earlier one grants nothing
    bool _watching = false;
    bool _pausedForOffer = false;
    bool _endedWithoutReward = false; // the last ad of this offer closed without paying
};
