#pragma once

// The names of every event that travels on the game's event bus. Names are compared exactly;
// code refers to these constants and never retypes the text.
class EventDefines {
public:
    // Touch buttons of the play screen and the dialog; the sender is the button.
    static constexpr const char* DidTouchContinueGame = "DidTouchContinuteGame"; // this spelling is the name on the bus
    // Here the constant and its text agree, unlike the line above. Renaming a constant is a matter
    // for the compiler, while changing a text also affects any place that holds the name as data.
    static constexpr const char* DidTouchNewGame = "DidTouchNewGame";
    static constexpr const char* DidTouchRetryGame = "DidTouchRetryGame";
    static constexpr const char* DidTouchNextLevel = "DidTouchNextLevel";
    static constexpr const char* DidTouchModeGame = "DidTouchModeGame";
    static constexpr const char* DidTouchStyleGame = "DidTouchStyleGame";
    static constexpr const char* DidTouchToggleMusic = "DidTouchToggleMusic";
    static constexpr const char* DidTouchToggleSound = "DidTouchToggleSound";
    static constexpr const char* DidTouchSwapMatrix = "DidTouchSwapMatrix";
    // A different text from PauseGame in the game flow group, so a listener on one does not hear
    // the other. The same holds for the resume, quit and search path pairs.
    static constexpr const char* DidTouchPauseGame = "DidTouchPauseGame";
    static constexpr const char* DidTouchResumeGame = "DidTouchResumeGame";
    static constexpr const char* DidTouchSearchPath = "DidTouchSearchPath";
    static constexpr const char* DidTouchQuitGame = "DidTouchQuitGame";
    // This name and CloseRewardVideo lack the DidTouch prefix of the rest of the group, so code
    // that sorted events by that prefix would miss them.
    static constexpr const char* ShowRewardVideo = "ShowRewardVideo";
    static constexpr const char* CloseRewardVideo = "CloseRewardVideo";
    static constexpr const char* DidTouchShowLeaderboard = "DidTouchShowLeaderboard";
    static constexpr const char* DidTouchShowAchievements = "DidTouchShowAchievements";
    static constexpr const char* DidTouchLoginLeaderboard = "DidTouchLoginLeaderboard";
    static constexpr const char* DidTouchLogoutLeaderboard = "DidTouchLogoutLeaderboard";

    // Game flow.
    static constexpr const char* StartGame = "StartGame";
    static constexpr const char* StartRandomGame = "StartRandomGame";
    static constexpr const char* PauseGame = "PauseGame";
    static constexpr const char* ResumeGame = "ResumeGame";
    static constexpr const char* QuitGame = "QuitGame";
    // Time-out and out-of-swap have separate names here, under GameOver and under OnRewarded. A
    // listener that handles both causes has to register for both names.
    static constexpr const char* PreGameOverTimeOut = "PreGameOverTimeOut";
    static constexpr const char* PreGameOverOutOfSwap = "PreGameOverOutOfSwap";
    static constexpr const char* GameOverTimeOut = "GameOverTimeOut";
    static constexpr const char* GameOverOutOfSwap = "GameOverOutOfSwap";
    static constexpr const char* GameOverVictory = "GameOverVictory";
    static constexpr const char* OnRewardedTimeOut = "OnRewardedTimeOut";
    static constexpr const char* OnRewardedOutOfSwap = "OnRewardedOutOfSwap";
    static constexpr const char* SearchPath = "SearchPath";
    static constexpr const char* DidMutedMusic = "DidMutedMusic";
    static constexpr const char* DidMutedSound = "DidMutedSound";

    // Board.
    static constexpr const char* OnCellClicked = "OnCellClicked";
    static constexpr const char* DidSelected2Cell = "DidSelected2Cell";
    // Differs from DidFoundLine only by "Not", and the two are unrelated as far as the exact
    // comparison goes.
    static constexpr const char* DidNotFoundLine = "DidNotFoundLine";
    static constexpr const char* DidFoundLine = "DidFoundLine";
    static constexpr const char* DidRemovedCells = "DidRemovedCells";
    static constexpr const char* DidCleanGrid = "DidCleanGrid";
    static constexpr const char* DidMovedCells = "DidMovedCells";
    static constexpr const char* DidSwapGrid = "DidSwapGrid";
    // Not the same event as DidShuffleGrid on the next line; neither text stands in for the other.
    static constexpr const char* ShuffleGridSprite = "ShuffleGridSprite";
    static constexpr const char* DidShuffleGrid = "DidShuffleGrid";
    static constexpr const char* DidInitedIndex = "DidInitedIndex";
    static constexpr const char* DidInitedCellObject = "DidInitedCellObject";
    static constexpr const char* DidShowSprite = "DidShowSprite";

    // Layout, advertising and leaderboard.
    static constexpr const char* DidResizeUILayout = "DidReizeUILayout"; // this spelling is the name on the bus
    static constexpr const char* ShowBannerAd = "ShowBannerAd";
    static constexpr const char* DidAuthenticatedLeaderboard = "DidAuthenticatedLeaderboard";
    static constexpr const char* DidAdBannerLoaded = "DidAdBannerLoaded";
    static constexpr const char* DidAdInterstitialLoaded = "DidAdInterstitialLoaded";
};
