// The services' own screens: shown only while signed in, the leaderboard per tab with the
// player's row marked, the achievements with their state, closing, and names as plain text.
#include "GamesServicesFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "Engine/Screen/Button.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Screen.h"
#include "Platform/GamesServices/ServicesScreens.h"

using namespace Platform::GamesServices;
using GamesServicesTest::GamesServicesFixture;

namespace {

// Opens the services' own screens in a headless window, works them with injected clicks, keys and
// text, and checks what they show. A test usually signs in, shows a screen and steps the host,
// then reads the contents back through Shown or looks up named objects under the screen for their
// places. Injected input takes effect in a host step, so each injection is followed by one before
// anything is checked. Two pure text functions are tested without a window, and the last test adds
// a banner to see that the card makes room for it.
class ServicesScreensTest : public GamesServicesFixture {
protected:
    void SetUp() override {
        GamesServicesFixture::SetUp();
        Engine::ScreenOptions o;
        o.headless = true;
        o.width = 1280;
        o.height = 720;
        window = std::make_unique<Engine::GameWindow>(o);
    }
    void TearDown() override {
        // The screen is closed and a frame is run while the window still exists; then the window
        // goes, before the base class tears down, in the reverse order of SetUp.
        GamesPlatform::CloseScreen();
        host->Step();
        window.reset();
        GamesServicesFixture::TearDown();
    }
    // A snapshot taken at the moment of the call: it does not follow later changes, so tests call
    // this again after every action.
    static detail::ScreenContents Shown() { return detail::ReadScreen(GamesPlatform::screen()); }
    // The centre of a named object of the screen, for a click.
    static Engine::Vector2 CenterOf(const char* path) {
        Engine::SceneObject* o = GamesPlatform::screen()->FindChild(path);
        EXPECT_TRUE(o) << path;
        const Engine::Rect& r = o->rectTransform().worldRect();
        // The rectangle's x and y are its lowest corner, so half the size is added to reach the
        // middle.
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    std::unique_ptr<Engine::GameWindow> window;
};

TEST_F(ServicesScreensTest, NothingIsShownWhileSignedOut) {
    Engine::LogCapture log;
    // SetUp has configured the platform but nobody has signed in, so both calls must leave the
    // screen closed and say why in the log.
    GamesPlatform::ShowLeaderboardUI();
    GamesPlatform::ShowAchievementsUI();
    EXPECT_FALSE(GamesPlatform::isScreenShown());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "needs a signed-in player"));
}

TEST_F(ServicesScreensTest, TheLeaderboardMarksThePlayersRowAndTheirRankBelowTheBest) {
    // The nine players get 1000 to 9000 in order, so p9 leads, and ada's 500 puts her tenth.
    std::int64_t score = 1000;
    for (const char* login : {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"}) {
        SignInAs(login);
        Report(score, "leaderboard_timing");
        score += 1000;
    }
    SignInAs("ada");
    Report(500, "leaderboard_timing"); // tenth: below the eight best
    GamesPlatform::ShowLeaderboardUI();
    ASSERT_TRUE(GamesPlatform::isScreenShown());
    host->Step();
    auto c = Shown();
    EXPECT_EQ(c.title, "Leaderboards");
    EXPECT_EQ(c.tab, "Timing"); // opens on the board reported to last
    // The eight best and, because the player is not among them, her own row as a ninth. The ranks
    // jump there: row 7 is p2 in eighth place, p1 in ninth is not shown, and row 8 is ada with
    // rank 10.
    ASSERT_EQ(c.rows.size(), 9u);
    EXPECT_EQ(c.rows[0].rank, "1");
    EXPECT_EQ(c.rows[0].name, "p9");
    EXPECT_EQ(c.rows[0].value, "9,000");
    EXPECT_EQ(c.rows[8].rank, "10");
    EXPECT_EQ(c.rows[8].name, "ada");
    EXPECT_TRUE(c.rows[8].own);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(c.rows[static_cast<size_t>(i)].own);

    // A new best while the screen is up shows at once, in its place.
    Report(9500, "leaderboard_timing");
    c = Shown();
    // With 9500 against p9's 9000 she is first and so among the eight best; the extra row is no
    // longer needed and goes.
    ASSERT_EQ(c.rows.size(), 8u);
    EXPECT_EQ(c.rows[0].name, "ada");
    EXPECT_EQ(c.rows[0].value, "9,500");
    EXPECT_TRUE(c.rows[0].own);

    // Another tab, by a click on it.
    Engine::Input::InjectClick(CenterOf("Card/Tabs/Tab0"));
    host->Step();
    c = Shown();
    // The tabs follow the order of the catalog, so tab 0 is Classic. Nobody has reported there,
    // and a player without a score gets no row of her own.
    EXPECT_EQ(c.tab, "Classic");
    EXPECT_TRUE(c.rows.empty());
}

TEST_F(ServicesScreensTest, TheAchievementsListEveryAchievementWithItsState) {
    SignInAs("ada");
    bool done = false;
    GamesPlatform::ReportProgress("achievement_champion", 100, [&](bool) {});
    GamesPlatform::IncrementAchievement("achievement_to_begin_legend", 3, [&](bool) { done = true; });
    // Only the second answer is waited for; both requests were made in the same frame with the
    // same latency.
    StepUntil([&] { return done; });
    GamesPlatform::ShowAchievementsUI();
    host->Step();
    auto c = Shown();
    EXPECT_EQ(c.title, "Achievements");
    ASSERT_EQ(c.rows.size(), 5u);
    // Rows keep the catalog's order, whatever the state: the unlocked champion stays at index 2
    // and the incremental one at index 3.
    EXPECT_EQ(c.rows[0].name, "Good Job");
    EXPECT_EQ(c.rows[0].value, "Locked");
    EXPECT_EQ(c.rows[2].value, "Unlocked");
    // An incremental achievement still under way shows its steps, 3 of 10, where a plain one says
    // "Locked".
    EXPECT_EQ(c.rows[3].value, "3 / 10");
    // A picture is written only when this variable names a folder; no check depends on it.
    if (const char* dir = std::getenv("VELK_SCREENSHOT_DIR")) {
        host->Step();
        IMG_SavePNG(window->ReadFrame().get(), (std::string(dir) + "/achievements.png").c_str());
    }
}

TEST_F(ServicesScreensTest, TheCloseButtonAndTheBackKeyCloseIt) {
    SignInAs("ada");
    GamesPlatform::ShowLeaderboardUI();
    host->Step();
    Engine::Input::InjectClick(CenterOf("Card/Close"));
    host->Step();
    EXPECT_FALSE(GamesPlatform::isScreenShown());

    // The second half opens the other screen, so the back key is tried on a screen that has not
    // been closed before.
    GamesPlatform::ShowAchievementsUI();
    host->Step();
    Engine::Input::InjectKey(SDLK_ESCAPE, true);
    host->Step();
    // The release is sent too, so the key does not stay held for whatever runs next.
    Engine::Input::InjectKey(SDLK_ESCAPE, false);
    host->Step();
    EXPECT_FALSE(GamesPlatform::isScreenShown());
}

// A game behaviour that reads the back key, updated after the screen closed itself in the same
// frame, still sees that the key was the screen's.
class BackKeyProbe : public Engine::Behaviour {
public:
    // Counts the presses that a game would take as meant for itself.
    int gameBackKeys = 0;

protected:
    void Update() override {
        // Asking isScreenShown here would not do: the screen has already closed in this very
        // frame, and the press would count for the game as well. hasBackKey still claims the key
        // for that frame.
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape) && !GamesPlatform::hasBackKey()) ++gameBackKeys;
    }
};

TEST_F(ServicesScreensTest, TheBackKeyThatClosesTheScreenIsNotTheGames) {
    SignInAs("ada");
    GamesPlatform::ShowLeaderboardUI();
    // Created after the screen was shown, to get the harder order, in which the screen has handled
    // the key before the probe looks.
    auto* probe = Engine::SceneObject::Create("Game")->AddComponent<BackKeyProbe>(); // updated after the screen
    host->Step();
    Engine::Input::InjectKey(SDLK_ESCAPE, true);
    host->Step();
    EXPECT_FALSE(GamesPlatform::isScreenShown());
    EXPECT_EQ(probe->gameBackKeys, 0);
    // Without a release in between, the next injection would not be a fresh press, and GetKeyDown
    // reports only those.
    Engine::Input::InjectKey(SDLK_ESCAPE, false);
    host->Step();
    Engine::Input::InjectKey(SDLK_ESCAPE, true); // the next press is the game's
    host->Step();
    // The screen's claim on the key ended with its own press; this one reaches the probe and is
    // counted once.
    EXPECT_EQ(probe->gameBackKeys, 1);
    Engine::Input::InjectKey(SDLK_ESCAPE, false);
}

TEST_F(ServicesScreensTest, ItTakesTheTouchesOverTheGame) {
    int gameClicks = 0;
    Engine::SceneObject* below = Engine::SceneObject::Create("GameButton");
    below->AddComponent<Engine::Canvas>();
    Engine::SceneObject* b = Engine::SceneObject::Create("Button", below);
    // Larger than the window of 1280 by 720, so the point clicked below lies on the button unless
    // something above takes the click.
    b->rectTransform().SetSizeDelta({2000, 2000});
    b->AddComponent<Engine::Image>();
    b->AddComponent<Engine::Button>()->onClick().AddListener([&] { ++gameClicks; });
    SignInAs("ada");
    GamesPlatform::ShowLeaderboardUI();
    host->Step();
    Engine::Input::InjectClick({20, 20}); // on the dimmed backdrop
    host->Step();
    EXPECT_EQ(gameClicks, 0);
    GamesPlatform::CloseScreen();
    host->Step();
    // The same click once the screen is gone. It reaches the button, which proves that the zero
    // above was the screen's doing and not a click that missed.
    Engine::Input::InjectClick({20, 20});
    host->Step();
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(ServicesScreensTest, NamesAreShownAsPlainText) {
    SignInAs("ada");
    // Holds what a careless display would interpret: a format placeholder, a printf code, a markup
    // tag, a control character, a byte that is not valid UTF-8 and a proper two-byte letter.
    GamesPlatform::SetDisplayName("{0} %s <b>\x01\xFF Zo\xC3\xAB");
    Report(10, "leaderboard_classic");
    GamesPlatform::ShowLeaderboardUI();
    host->Step();
    auto c = Shown();
    ASSERT_EQ(c.rows.size(), 1u);
    // Placeholder, code and tag come out letter for letter. The control character has become a
    // space, the bad byte the replacement character U+FFFD, and the two-byte letter is untouched.
    EXPECT_EQ(c.rows[0].name, "{0} %s <b> \xEF\xBF\xBD Zo\xC3\xAB");
}

TEST_F(ServicesScreensTest, ThePlayerChangesTheirNameOnTheScreensKeyboard) {
    SignInAs("ada");
    Report(700, "leaderboard_classic");
    GamesPlatform::ShowLeaderboardUI();
    host->Step();
    // The path is looked up anew for each click, so it must exist at that moment: the editor's
    // keys can be clicked only while the editor is open.
    auto click = [&](const std::string& path) {
        Engine::Input::InjectClick(CenterOf(path.c_str()));
        host->Step();
    };
    click("Card/Rename");
    EXPECT_TRUE(Shown().editing);
    // Editing starts from the present name, so three presses of the back key are needed to empty
    // it.
    EXPECT_EQ(Shown().draft, "ada");
    for (int i = 0; i < 3; ++i) click("Card/Editor/Key back");
    // Saving an empty draft keeps the editor open and shows a hint; the stored name is not
    // touched.
    click("Card/Editor/Save"); // empty: refused
    EXPECT_TRUE(Shown().editing);
    EXPECT_FALSE(Shown().hint.empty());
    // One press of shift holds for one letter: z becomes Z, while o and e stay small, which gives
    // "Zoe 9".
    click("Card/Editor/Key shift");
    for (const char* k : {"z", "o", "e", "space", "9"}) click(std::string("Card/Editor/Key ") + k);
    EXPECT_EQ(Shown().draft, "Zoe 9");
    if (const char* dir = std::getenv("VELK_SCREENSHOT_DIR"))
        IMG_SavePNG(window->ReadFrame().get(), (std::string(dir) + "/rename.png").c_str());
    click("Card/Editor/Save");
    auto c = Shown();
    EXPECT_FALSE(c.editing);
    // Saving changes the profile and also the row on the board behind the editor, without opening
    // the screen again.
    EXPECT_EQ(GamesPlatform::localUser().userName, "Zoe 9");
    ASSERT_EQ(c.rows.size(), 1u);
    EXPECT_EQ(c.rows[0].name, "Zoe 9");

    // Cancel and the back key leave the name as it was; the back key then closes the screen.
    click("Card/Rename");
    // Changes the draft first, so that Cancel has something to throw away; the name is checked at
    // the end.
    click("Card/Editor/Key back");
    click("Card/Editor/Cancel");
    EXPECT_FALSE(Shown().editing);
    click("Card/Rename");
    Engine::Input::InjectKey(SDLK_ESCAPE, true);
    host->Step();
    Engine::Input::InjectKey(SDLK_ESCAPE, false);
    host->Step();
    // While the editor is open the back key ends only the editing; the screen underneath stays.
    EXPECT_TRUE(GamesPlatform::isScreenShown());
    EXPECT_FALSE(Shown().editing);
    EXPECT_EQ(GamesPlatform::localUser().userName, "Zoe 9");
}

// The name field takes the keyboard: typed text (any script, as the input method gives it),
// Backspace by whole characters, Enter saves, Escape cancels; outside the field typing does
// nothing.
TEST_F(ServicesScreensTest, TheNameFieldTakesTheKeyboard) {
    SignInAs("ada");
    Report(700, "leaderboard_classic");
    GamesPlatform::ShowLeaderboardUI();
    host->Step();
    // Press and release go into the same frame, and the press must still be noticed.
    auto key = [&](SDL_Keycode k) {
        Engine::Input::InjectKey(k, true);
        Engine::Input::InjectKey(k, false);
        host->Step();
    };
    auto type = [&](const std::string& text) {
        Engine::Input::InjectText(text);
        host->Step();
    };
    // Typed before the editor is open, so it must go nowhere. The draft below confirms it: three
    // backspaces empty it only if it holds just "ada".
    type("ignored");
    EXPECT_FALSE(Engine::Input::IsTextInputActive());
    Engine::Input::InjectClick(CenterOf("Card/Rename"));
    host->Step();
    ASSERT_TRUE(Shown().editing);
    EXPECT_TRUE(Engine::Input::IsTextInputActive());
    for (int i = 0; i < 3; ++i) key(SDLK_BACKSPACE);
    EXPECT_EQ(Shown().draft, "");
    type("Zo\xC3\xAB ");              // a two-byte letter
    type("\xE5\xB0\x8F\xE9\xBE\x99"); // two three-byte ones from an input method
    EXPECT_EQ(Shown().draft, "Zo\xC3\xAB \xE5\xB0\x8F\xE9\xBE\x99");
    // Takes away the last character with all its three bytes; removing a single byte would leave
    // invalid UTF-8 behind.
    key(SDLK_BACKSPACE);
    EXPECT_EQ(Shown().draft, "Zo\xC3\xAB \xE5\xB0\x8F") << "one whole character goes";
    // Far more than fits. The draft has five characters, so 15 of the 40 are taken to reach
    // twenty. The size compared below is in bytes, and the five characters take 8 of them, which
    // makes 23.
    type(std::string(40, 'x'));
    EXPECT_EQ(Shown().draft.size(), std::string("Zo\xC3\xAB \xE5\xB0\x8F").size() + 15) << "twenty characters at most";
    // Removes the 15 added letters again, so that the name saved is the one with characters of
    // several bytes.
    for (int i = 0; i < 15; ++i) key(SDLK_BACKSPACE);
    key(SDLK_RETURN);
    EXPECT_FALSE(Shown().editing);
    EXPECT_FALSE(Engine::Input::IsTextInputActive());
    EXPECT_EQ(GamesPlatform::localUser().userName, "Zo\xC3\xAB \xE5\xB0\x8F");

    // Escape leaves the name as it was, and the screen open.
    Engine::Input::InjectClick(CenterOf("Card/Rename"));
    host->Step();
    // Added to the draft and then dropped by Escape, which shows that the draft is kept apart from
    // the profile until it is saved.
    type("Bob");
    key(SDLK_ESCAPE);
    EXPECT_FALSE(Shown().editing);
    EXPECT_TRUE(GamesPlatform::isScreenShown());
    EXPECT_EQ(GamesPlatform::localUser().userName, "Zo\xC3\xAB \xE5\xB0\x8F");
}

TEST(ServicesDisplayText, OneLineOfValidText) {
    // The limit counts characters, not bytes, and the ellipsis comes on top of it: "abcdef" with a
    // limit of 3 gives three letters and the ellipsis, while "abc" fits exactly and stays as it
    // is.
    struct Case {
        std::string in, out;
        size_t max;
    } cases[] = {
        {"ada", "ada", 24},
        {"line\nbreak\ttab", "line break tab", 24},
        {"\xC3\x28", "\xEF\xBF\xBD(", 24},                            // a lead byte without its follower
        {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 24}, // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 24}, // a surrogate
        {"\xF0\x9F\x98\x80 smile", "\xF0\x9F\x98\x80 smile", 24},
        {"abcdef", "abc\xE2\x80\xA6", 3},
        {"abc", "abc", 3},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xE2\x80\xA6", 2},
        {"", "", 24},
    };
    // Line breaks and tabs become spaces. Bytes that form no valid character are replaced one by
    // one, so the overlong form and the surrogate give three marks each, while a bracket after a
    // lone lead byte survives as itself.
    for (const Case& c : cases) EXPECT_EQ(DisplayText(c.in, c.max), c.out) << c.in;
    EXPECT_EQ(GroupDigits(0), "0");
    EXPECT_EQ(GroupDigits(999), "999");
    EXPECT_EQ(GroupDigits(1000), "1,000");
    EXPECT_EQ(GroupDigits(-1234567), "-1,234,567");
    EXPECT_EQ(GroupDigits(9'223'372'036'854'775'807LL), "9,223,372,036,854,775,807");
    // The smallest 64-bit value has no positive counterpart, so digits cannot be had by simply
    // negating it. The literal is written as a subtraction for the same reason.
    EXPECT_EQ(GroupDigits(-9'223'372'036'854'775'807LL - 1), "-9,223,372,036,854,775,808");
}

// The look, at the sizes the game runs at: the card stays on screen and the rows fit in it.
TEST_F(ServicesScreensTest, TheCardFitsEveryWindowSize) {
    SignInAs("ada");
    // Long and full of wide letters, to force the name cell to shrink its text.
    GamesPlatform::SetDisplayName("Bartholomew Wolfeschlegelsteinhausen WWWWWWWW");
    Report(123456, "leaderboard_classic");
    GamesPlatform::ShowLeaderboardUI();
    // Wide, tall and small windows in turn, with the same screen left open, so the layout must
    // follow each resize.
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {720, 1280}, {800, 600}, {480, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        window->Resize(w, h);
        host->Step();
        host->Step();
        Engine::SceneObject* card = GamesPlatform::screen()->FindChild("Card");
        const Engine::Rect& r = card->rectTransform().worldRect();
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        // Half a pixel is allowed for rounding, here and in the comparisons below.
        EXPECT_LE(r.x + r.w, w + 0.5f);
        EXPECT_LE(r.y + r.h, h + 0.5f);
        // The card stops growing at 560 wide, even in a window of 1920.
        EXPECT_LE(r.w, 560.5f);
        // Row7 is the last of the eight rows. Since y grows upwards, its lower edge is y and the
        // footer's upper edge is y plus height.
        const Engine::Rect& last = card->FindChild("Row7")->rectTransform().worldRect();
        const Engine::Rect& footer = card->FindChild("Footer")->rectTransform().worldRect();
        EXPECT_GE(last.y, footer.y + footer.h - 0.5f); // the rows end above the footer
        EXPECT_GE(footer.y, r.y);
        // A long name is made to fit its cell: smaller, then shortened.
        auto* name = card->FindChild("Row0/Name")->GetComponent<Engine::Text>();
        // The text may shrink down to size 12 and no further; if it is still too wide, it has to
        // be shortened. What is measured next is the final text at its final size.
        EXPECT_GE(name->fontSize(), 12);
        EXPECT_LE(Engine::Fonts::MeasureText(name->font(), name->text(), name->fontSize()).x,
                  name->gameObject()->rectTransform().worldRect().w + 0.5f);
        if (const char* dir = std::getenv("VELK_SCREENSHOT_DIR")) {
            auto frame = window->ReadFrame();
            IMG_SavePNG(
                frame.get(),
                (std::string(dir) + "/leaderboard-" + std::to_string(w) + "x" + std::to_string(h) + ".png").c_str());
        }
    }
}

} // namespace

#include "Platform/Ads/Ads.h"
#include "Platform/Ads/MobileAds.h"

namespace {

// Every text of the leaderboard fits its place, with the same size on every tab, and a banner at
// the top of the window hides neither the title nor the close button.
TEST_F(ServicesScreensTest, TheTitleTabsAndCloseButtonStayReadableAndClearOfTheBanner) {
    // The ads keep static state, so it is cleared both before the test and after it, and no banner
    // carries over from one test to another.
    Platform::Ads::MobileAds::ResetForTesting();
    Platform::Ads::HouseAdScreen::ResetForTesting();
    Platform::Ads::MobileAds::Start();
    // The ads get ready over several frames. The loop stops as soon as they are, or after 600
    // frames, so a failure cannot hang the test.
    for (int i = 0; i < 600 && !Platform::Ads::MobileAds::isInitialized(); ++i) host->Step();
    Platform::Ads::BannerView banner("banner", Platform::Ads::AdSize::Banner(), Platform::Ads::AdPosition::Top);
    banner.LoadAd(Platform::Ads::AdRequest{});
    for (int i = 0; i < 600 && !Platform::Ads::HouseAdScreen::isBannerShowing(); ++i) host->Step();
    // Without a banner on show the checks below would prove nothing, so the test ends here if it
    // has not come.
    ASSERT_TRUE(Platform::Ads::HouseAdScreen::isBannerShowing());
    SignInAs("ada");
    GamesPlatform::ShowLeaderboardUI();
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {720, 1280}, {800, 600}, {480, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        window->Resize(w, h);
        host->Step();
        host->Step();
        Engine::SceneObject* card = GamesPlatform::screen()->FindChild("Card");
        // The banner sits at the top and y grows upwards, so its lower edge is the window's height
        // less its own: a banner 50 pixels high in a window of 720 would end at 670. The upper
        // edges of title and close button must stay at or below that.
        const float bannerBottom = static_cast<float>(h - banner.pixelSize().Height);
        for (const char* path : {"Title", "Close"}) {
            const Engine::Rect& r = card->FindChild(path)->rectTransform().worldRect();
            EXPECT_LE(r.y + r.h, bannerBottom + 0.5f) << path;
        }
        // Making room for the banner must not push the card out at the bottom of the window.
        EXPECT_GE(card->rectTransform().worldRect().y, -0.5f);
        const Engine::Rect& title = card->FindChild("Title")->rectTransform().worldRect();
        const Engine::Rect& close = card->FindChild("Close")->rectTransform().worldRect();
        // Nobody has reported a score here, so the board has no rows and its "Empty" text is
        // checked along with the title.
        for (const char* path : {"Title", "Empty"}) {
            auto* t = card->FindChild(path)->GetComponent<Engine::Text>();
            const float inkW = static_cast<float>(Engine::Fonts::MeasureText(t->font(), t->text(), t->fontSize()).x);
            EXPECT_LE(inkW, t->gameObject()->rectTransform().worldRect().w + 0.5f) << t->text();
            if (std::string(path) == "Title") {
                // What counts is the width of the drawn letters from the title's left edge, not
                // the width of its box.
                EXPECT_LE(title.x + inkW, close.x + 0.5f) << "the title runs under the close button";
            }
        }
        int tabFont = 0;
        for (int i = 0; i < 4; ++i) {
            auto* t = card->FindChild(("Tabs/Tab" + std::to_string(i) + "/Text").c_str())->GetComponent<Engine::Text>();
            // The first tab sets the size that the other three must match, so a longer tab name
            // cannot shrink on its own.
            if (i == 0) tabFont = t->fontSize();
            EXPECT_EQ(t->fontSize(), tabFont) << t->text();
        }
    }
    // The banner is destroyed before the ads it belongs to are reset.
    banner.Destroy();
    Platform::Ads::HouseAdScreen::ResetForTesting();
    Platform::Ads::MobileAds::ResetForTesting();
}

} // namespace
