// What the house ads look like, drawn offscreen in landscape and portrait. The pictures are
// written to the test's temp folder, or to $VELK_AD_SHOTS when set (to look at them).
#include "AdsFixture.h"

#include <SDL.h>

#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Gui.h"
#include "Engine/Screen/Texture.h"

#include <cstdlib>
#include <filesystem>

using namespace Platform::Ads;
using AdsTest::AdsFixture;

namespace {

// Signed channels, so that Near can subtract them in either order.
struct Rgb {
    int r, g, b;
};

// The parameter is the window's width and height, so each picture is drawn and checked in both
// orientations.
class HouseAdLookTest : public AdsFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        const auto [w, h] = GetParam();
        // Set before OpenWindow, which hands the flag to the new window. The scene is built after
        // that call because it also replaces the host.
        drawing = true;
        OpenWindow(w, h);
        const char* keep = std::getenv("VELK_AD_SHOTS");
        // A variable that is set but empty counts as unset, and the pictures go to the temp
        // folder.
        out = keep && *keep ? keep : folder.Path();
        // Something of the game behind the ads: its background and a dialog card.
        Engine::SceneObject* game = Engine::SceneObject::Create("Game");
        game->AddComponent<Engine::Canvas>();
        Engine::SceneObject* bg = Engine::SceneObject::Create("Background", game);
        bg->rectTransform().SetAnchors({0, 0}, {1, 1});
        bg->rectTransform().SetOffsetMin({0, 0});
        bg->rectTransform().SetOffsetMax({0, 0});
        // The colour is given in bytes over 255 so that the pixel checks can name the same bytes,
        // 0x16, 0x1A, 0x28.
        bg->AddComponent<Engine::Image>()->SetColor(Engine::Color(0x16 / 255.0f, 0x1A / 255.0f, 0x28 / 255.0f, 1));
        Engine::SceneObject* card = Engine::SceneObject::Create("Card", game);
        card->rectTransform().SetSizeDelta({520, 420});
        card->AddComponent<Engine::Image>()->SetColor(Engine::Color(0x26 / 255.0f, 0x2D / 255.0f, 0x45 / 255.0f, 1));
    }
    std::string Name(const char* what) const {
        const auto [w, h] = GetParam();
        return out + "/house-ad-" + what + "-" + (w > h ? "landscape" : "portrait") + ".png";
    }
    // Draws a frame, saves it, and gives its pixels back.
    std::shared_ptr<Engine::Sprite> Shoot(const char* what) {
        const std::string path = Name(what);
        // The capture is asked for first and happens in the frame that Step runs. The file is then
        // loaded back, so the checks see the saved picture itself.
        Engine::ScreenCapture::CaptureScreenshot(path);
        host->Step();
        return Engine::Sprite::Load(path);
    }
    static Rgb At(const std::shared_ptr<Engine::Sprite>& shot, int x, int yFromTop) {
        SDL_Surface* s = shot->GetTexture()->surface();
        // The pitch is a row's length in bytes, so the row is found on a byte pointer and only
        // then indexed in 32-bit pixels. The point must lie inside the picture.
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                       yFromTop * s->pitch)[x];
        // Red is read from bits 16 to 23 and the top byte is ignored: 0xFF161A28 gives 0x16, 0x1A,
        // 0x28.
        return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
    }
    static bool Near(Rgb p, int r, int g, int b, int tol = 14) {
        // Each channel must be within the tolerance by itself. The default 14 still tells the ads'
        // surface from the game's background: their reds, 0x26 and 0x16, are 16 apart.
        return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
    }

    std::string out;
};

TEST_P(HouseAdLookTest, TheBannerIsAStripOfTheGamesOwnAtTheTop) {
    StartSdk();
    BannerView banner("banner", AdSize::Banner(), AdPosition::Top);
    banner.LoadAd(AdRequest{});
    ASSERT_TRUE(RunUntil([&] { return banner.isLoaded(); }));
    auto shot = Shoot("banner");
    ASSERT_TRUE(shot);
    const AdSize px = banner.pixelSize();
    const int w = Engine::Screen::width();
    // The strip is centred, so half of the width left over lies to its left: one of 640 pixels in
    // a window of 1280 starts at 320.
    const int left = (w - px.Width) / 2;
    // The surface colour inside the strip between its text and its button, the game's background below it.
    EXPECT_TRUE(Near(At(shot, left + px.Width / 2, px.Height - 4), 0x26, 0x2D, 0x45));
    // Even with the wider tolerance of 40, red must be at least 215, far from the surface's 38.
    EXPECT_TRUE(Near(At(shot, left + 2, px.Height / 2), 0xFF, 0x9F, 0x1C, 40)) << "the accent edge";
    EXPECT_TRUE(Near(At(shot, 4, px.Height + 8), 0x16, 0x1A, 0x28));
}

TEST_P(HouseAdLookTest, TheInterstitialCoversTheGameWithItsCountdownThenItsCloseButton) {
    StartSdk();
    std::shared_ptr<InterstitialAd> ad;
    InterstitialAd::Load("i", AdRequest{}, [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ad = a; });
    ASSERT_TRUE(RunUntil([&] { return ad != nullptr; }));
    // The countdown is shortened before Show, so that the wait for the close button below is
    // brief.
    AdsSettings::Current().interstitialCountdown = 0.5;
    ad->Show();
    Frames(3);
    auto counting = Shoot("interstitial-countdown");
    ASSERT_TRUE(counting);
    EXPECT_TRUE(Near(At(counting, 2, 2), 0x16, 0x1A, 0x28, 10)) << "nothing of the game shows through";
    ASSERT_TRUE(RunUntil([] { return HouseAdScreen::canClose(); }));
    auto shot = Shoot("interstitial");
    ASSERT_TRUE(shot);
    // Countdown and Close are both children of the overlay throughout, and which one is active
    // tells the state of the ad.
    EXPECT_FALSE(Engine::FindObject("HouseAdOverlay")->FindChild("Countdown")->activeSelf());
    EXPECT_TRUE(Engine::FindObject("HouseAdOverlay")->FindChild("Close")->activeSelf());
}

TEST_P(HouseAdLookTest, TheRewardedAdSaysWhatItPaysAndWhen) {
    StartSdk();
    std::shared_ptr<RewardedAd> ad;
    RewardedAd::Load("r", AdRequest{}, [&](std::shared_ptr<RewardedAd> a, std::optional<AdError>) { ad = a; });
    ASSERT_TRUE(RunUntil([&] { return ad != nullptr; }));
    AdsSettings::Current().rewardedCountdown = 12;
    // The reward callback does nothing, since this test looks at the text and the picture and not
    // at the payment.
    ad->Show([](Reward) {});
    Frames(20);
    auto shot = Shoot("rewarded");
    ASSERT_TRUE(shot);
    Engine::SceneObject* overlay = Engine::FindObject("HouseAdOverlay");
    ASSERT_TRUE(overlay);
    auto* line = overlay->FindChild("RewardLine")->GetComponent<Engine::Text>();
    // Only this part of the line is required, so other words may stand around it.
    EXPECT_NE(line->text().find("Watch to the end to continue your game"), std::string::npos);
    EXPECT_TRUE(overlay->FindChild("Skip")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Orientations, HouseAdLookTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(720, 1280)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                             // The same comparison as in Name, so a test's suffix matches the file
                             // name of its picture.
                             return p.param.first > p.param.second ? "Landscape" : "Portrait";
                         });

} // namespace
