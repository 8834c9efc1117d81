// A real time-out on the board, paid by a rewarded ad through the ad manager and the local ad
// SDK: sixty seconds back, and the level can still be won with its time bonus.
#include "../AdsGrid/AdsBoardFixture.h"

#include <cmath>

using namespace AdsBoardTest;

namespace {

class GridTimerRewardTest : public AdsBoardFixture {
protected:
    bool Match() {
        const auto pair = grid().FindPathInMatrix();
        EXPECT_TRUE(pair.has_value());
        if (!pair) return false;
        const int before = Count(EventDefines::DidSwapGrid) + Count(EventDefines::DidCleanGrid);
        Touch((*pair)[0]);
        Touch((*pair)[1]);
        const bool ended = host->RunUntil(
            [&] {
                return Count(EventDefines::DidSwapGrid) + Count(EventDefines::DidCleanGrid) > before &&
                       (!grid().IsLocked() || Count(EventDefines::DidCleanGrid) > 0);
            },
            600);
        host->Step();
        return ended;
    }
};

TEST_F(GridTimerRewardTest, ATimeOutPaidByARewardGivesSixtySecondsAndTheLevelIsStillWon) {
    StartAds();
    auto level = std::make_shared<Level>(*PlainLevel(4, 2));
    level->timeToPlay = 2;
    UseLevels({level});
    setting->ChangeCurrentData(GameStyle::Quest, GameMode::Normal);
    levelConfig->CreateNew();
    raised.clear();
    StartGame();
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::PreGameOverTimeOut) > 0; }, 3 * 60));
    const float overshoot = setting->LevelData()->TimePlayed().Value() - 2.0f;
    EXPECT_GE(overshoot, 0.0f);
    EXPECT_LT(overshoot, 1.0f);
    EXPECT_TRUE(dialog->IsShowingReward());
    Watch();
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::OnRewardedTimeOut) > 0; }, 600));
    EXPECT_EQ(Count(EventDefines::GameOverTimeOut), 0);
    EXPECT_NEAR(setting->LevelData()->TimePlayed().Value(), 2.0f + overshoot - 60.0f, 1e-3);
    ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::canClose(); }, 300));
    ASSERT_TRUE(HouseAdScreen::PressClose());
    ASSERT_TRUE(host->RunUntil([] { return !HouseAdScreen::isFullScreenAdShowing(); }, 600));
    host->Run(60);
    EXPECT_EQ(Count(EventDefines::PreGameOverTimeOut), 1) << "the clock runs on the sixty seconds";

    int pairs = 0;
    while (Count(EventDefines::DidCleanGrid) == 0 && pairs < 10 && Match()) ++pairs;
    EXPECT_EQ(pairs, 4);
    // 3 pairs of 20 and 5, and the time left of the stored time: floor(60 - overshoot) x 2.5.
    EXPECT_EQ(setting->LevelData()->Score().Value(), 60 + 15 + static_cast<int>(std::floor(60.0f - overshoot) * 2.5f));
    if (overshoot > 0.0f) {
        EXPECT_EQ(setting->LevelData()->Score().Value(), 75 + 147);
    }
}

} // namespace
