// The ads over the game's own screens, drawn offscreen in landscape and portrait: the banner over
// the main dialog and the rewarded offer on the dialog. Pictures go to the test's temp folder, or
// to $VELK_AD_SHOTS when set (to look at them).
#include "AdsBoardFixture.h"

#include "Engine/Screen/Gui.h"

#include <cstdlib>

using namespace AdsBoardTest;

namespace {

class AdLookInGameTest : public AdsBoardFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        AdsBoardFixture::SetUp();
        window->Resize(GetParam().first, GetParam().second);
        window->SetDrawing(true);
        const char* keep = std::getenv("VELK_AD_SHOTS");
        out = keep && *keep ? std::string(keep) : shots.Path();
    }
    bool Shoot(const char* what) {
        const auto [w, h] = GetParam();
        const std::string path = out + "/game-ad-" + what + "-" + (w > h ? "landscape" : "portrait") + ".png";
        Engine::ScreenCapture::CaptureScreenshot(path);
        host->Step();
        return std::filesystem::exists(path);
    }
    Support::TempFolder shots;
    std::string out;
};

TEST_P(AdLookInGameTest, TheBannerOverTheMainDialogAndTheOfferOnIt) {
    StartAds();
    ZF::GE()->RaiseEvent(EventDefines::QuitGame);
    dialog->ShowNotInPlaying(false);
    ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::isBannerShowing(); }, 60));
    host->Run(30);
    EXPECT_TRUE(Shoot("banner"));
    Lose(Loss::TimeOut);
    host->Run(30);
    ASSERT_TRUE(dialog->IsShowingReward());
    EXPECT_FALSE(HouseAdScreen::isBannerShowing()) << "the banner stays off the offer";
    EXPECT_TRUE(Shoot("offer"));
}

INSTANTIATE_TEST_SUITE_P(Orientations, AdLookInGameTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(720, 1280)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                             return p.param.first > p.param.second ? "Landscape" : "Portrait";
                         });

} // namespace
