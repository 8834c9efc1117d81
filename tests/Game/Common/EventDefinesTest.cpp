/*
 * Checks the text of the event name constants, because handlers and raisers on the event bus meet
 * only through that text. One macro list of identifiers feeds two tests: the first compares each
 * constant with its own identifier, the second puts them all in a set to catch two events sharing
 * a name. Two constants are spelled differently from their identifiers and stay outside the list.
 * The last test attaches handlers under those two and raises near misses before the real
 * spellings.
 */
#include "Game/Common/EventDefines.h"

#include <gtest/gtest.h>

#include "Game/Level/GameStateFixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Every constant whose text is its own identifier; a typo in one would silently cut a handler off.
#define VELK_SAME_NAMES(X)                                                                                             \
    X(DidTouchNewGame)                                                                                                 \
    X(DidTouchRetryGame) X(DidTouchNextLevel) X(DidTouchModeGame) X(DidTouchStyleGame) X(DidTouchToggleMusic)          \
        X(DidTouchToggleSound) X(DidTouchSwapMatrix) X(DidTouchPauseGame) X(DidTouchResumeGame) X(DidTouchSearchPath)  \
            X(DidTouchQuitGame) X(ShowRewardVideo) X(CloseRewardVideo) X(DidTouchShowLeaderboard)                      \
                X(DidTouchShowAchievements) X(DidTouchLoginLeaderboard) X(DidTouchLogoutLeaderboard) X(StartGame)      \
                    X(StartRandomGame) X(PauseGame) X(ResumeGame) X(QuitGame) X(PreGameOverTimeOut)                    \
                        X(PreGameOverOutOfSwap) X(GameOverTimeOut) X(GameOverOutOfSwap) X(GameOverVictory)             \
                            X(OnRewardedTimeOut) X(OnRewardedOutOfSwap) X(SearchPath) X(DidMutedMusic)                 \
                                X(DidMutedSound) X(OnCellClicked) X(DidSelected2Cell) X(DidNotFoundLine)               \
                                    X(DidFoundLine) X(DidRemovedCells) X(DidCleanGrid) X(DidMovedCells) X(DidSwapGrid) \
                                        X(ShuffleGridSprite) X(DidShuffleGrid) X(DidInitedIndex)                       \
                                            X(DidInitedCellObject) X(DidShowSprite) X(ShowBannerAd)                    \
                                                X(DidAuthenticatedLeaderboard) X(DidAdBannerLoaded)                    \
                                                    X(DidAdInterstitialLoaded)

// The # operator turns the identifier into a string, so a new constant needs only an entry in the
// list. EXPECT_STREQ compares characters, not pointers.
TEST(EventDefinesTest, IdentifierAndTextAgreeExceptTwo) {
#define VELK_EXPECT_SAME(n) EXPECT_STREQ(EventDefines::n, #n);
    VELK_SAME_NAMES(VELK_EXPECT_SAME)
#undef VELK_EXPECT_SAME
    EXPECT_STREQ(EventDefines::DidResizeUILayout, "DidReizeUILayout");
    // The odd spelling is pinned on purpose: correcting the constant alone would cut off code that
    // uses the literal text.
    EXPECT_STREQ(EventDefines::DidTouchContinueGame, "DidTouchContinuteGame");
}

// The list has 50 names and the set starts with the 2 odd ones. Two constants with the same text
// would collapse into one entry and give 51. A new event must change this count as well as the
// list.
TEST(EventDefinesTest, FiftyTwoDistinctNames) {
    std::set<std::string> names{EventDefines::DidResizeUILayout, EventDefines::DidTouchContinueGame};
#define VELK_INSERT(n) names.insert(EventDefines::n);
    VELK_SAME_NAMES(VELK_INSERT)
#undef VELK_INSERT
    EXPECT_EQ(names.size(), 52u);
}

using EventBusNamesTest = GameStateFixture;

// Handlers attached under the two odd constants answer only to the odd spellings; the identifier
// spellings, and the two names nothing handles, reach nobody.
TEST_F(EventBusNamesTest, OnlyTheSpellingsOnTheBusReachTheHandlers) {
    // The handlers write here by reference, but each keeps its own copy of the name pointer, as
    // the loop variable changes between the two.
    std::vector<std::string> heard;
    for (const char* name : {EventDefines::DidResizeUILayout, EventDefines::DidTouchContinueGame})
        ZF::GE()->AttachEvent(name, [&heard, name](const EventArgPtr&) { heard.emplace_back(name); });
    // The third name differs from the real text only in the case of its first letter, so matching
    // must be case-sensitive.
    for (const char* raised : {"DidResizeUILayout", "DidTouchContinueGame", "didReizeUILayout",
                               EventDefines::DidAdBannerLoaded, EventDefines::DidAdInterstitialLoaded})
        ZF::GE()->RaiseEvent(raised);
    // Checked before the real spellings are raised, so a wrong match can't hide among the right
    // ones.
    EXPECT_TRUE(heard.empty());
    ZF::GE()->RaiseEvent("DidReizeUILayout");
    ZF::GE()->RaiseEvent("DidTouchContinuteGame");
    // Comparing the whole list also proves that each handler ran exactly once and in the order of
    // raising.
    EXPECT_EQ(heard, (std::vector<std::string>{"DidReizeUILayout", "DidTouchContinuteGame"}));
}

} // namespace
