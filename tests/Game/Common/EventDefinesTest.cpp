#include "Game/Common/EventDefines.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Every constant whose text is its own identifier; a typo in one would silently cut a handler off.
#define VELK_SAME_NAMES(X)                                                                          \
    X(DidTouchNewGame) X(DidTouchRetryGame) X(DidTouchNextLevel) X(DidTouchModeGame)                \
    X(DidTouchStyleGame) X(DidTouchToggleMusic) X(DidTouchToggleSound) X(DidTouchSwapMatrix)        \
    X(DidTouchPauseGame) X(DidTouchResumeGame) X(DidTouchSearchPath) X(DidTouchQuitGame)            \
    X(ShowRewardVideo) X(CloseRewardVideo) X(DidTouchShowLeaderboard) X(DidTouchShowAchievements)   \
    X(DidTouchLoginLeaderboard) X(DidTouchLogoutLeaderboard) X(StartGame) X(StartRandomGame)        \
    X(PauseGame) X(ResumeGame) X(QuitGame) X(PreGameOverTimeOut) X(PreGameOverOutOfSwap)            \
    X(GameOverTimeOut) X(GameOverOutOfSwap) X(GameOverVictory) X(OnRewardedTimeOut)                 \
    X(OnRewardedOutOfSwap) X(SearchPath) X(DidMutedMusic) X(DidMutedSound) X(OnCellClicked)         \
    X(DidSelected2Cell) X(DidNotFoundLine) X(DidFoundLine) X(DidRemovedCells) X(DidCleanGrid)       \
    X(DidMovedCells) X(DidSwapGrid) X(ShuffleGridSprite) X(DidShuffleGrid) X(DidInitedIndex)        \
    X(DidInitedCellObject) X(DidShowSprite) X(ShowBannerAd) X(DidAuthenticatedLeaderboard)          \
    X(DidAdBannerLoaded) X(DidAdInterstitialLoaded)

TEST(EventDefinesTest, IdentifierAndTextAgreeExceptTwo)
{
#define VELK_EXPECT_SAME(n) EXPECT_STREQ(EventDefines::n, #n);
    VELK_SAME_NAMES(VELK_EXPECT_SAME)
#undef VELK_EXPECT_SAME
    EXPECT_STREQ(EventDefines::DidResizeUILayout, "DidReizeUILayout");
    EXPECT_STREQ(EventDefines::DidTouchContinueGame, "DidTouchContinuteGame");
}

TEST(EventDefinesTest, FiftyTwoDistinctNames)
{
    std::set<std::string> names{EventDefines::DidResizeUILayout, EventDefines::DidTouchContinueGame};
#define VELK_INSERT(n) names.insert(EventDefines::n);
    VELK_SAME_NAMES(VELK_INSERT)
#undef VELK_INSERT
    EXPECT_EQ(names.size(), 52u);
}

} // namespace
