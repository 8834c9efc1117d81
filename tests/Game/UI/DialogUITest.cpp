// The dialog's counters, its leaderboard rows, its shapes and its open and close timing.
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Fonts.h"
#include "Game/UI/DialogUIObjects.h"
#include "Game/UI/PlaySceneUIObject.h"
#include "Platform/Ads/Ads.h"
#include "Platform/Ads/AdsSettings.h"
#include "Platform/Ads/MobileAds.h"

#include "PlayScreenFixture.h"
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using DialogUITest = PlayScreenFixture;

// The index counts from 0, so 4 is written as 05 and fills the bar to 5/100 = 0.05. The turn is
// set to a different number, 3, to show that neither the text nor the bar follows it.
TEST_F(DialogUITest, TheLevelCounterCountsEveryTurnOfTheList) {
    BuildScreen();
    Data()->LevelIndex().SetValue(4);
    Data()->Turn().SetValue(3);
    dialog->UpdateView();
    EXPECT_EQ(dialog->views.levels->text(), "05/100");
    EXPECT_FLOAT_EQ(dialog->views.levelBar->value(), 0.05f);
}

// With a total of 0 there is no ratio to show for 3 of 0. The bar starts at 0.4, which is neither
// empty nor full, so a write of either would be noticed.
TEST_F(DialogUITest, WithoutExtraPicturesTheExtendBarIsLeftAsItWas) {
    BuildScreen();
    dialog->views.extendBar->SetValue(0.4f);
    Data()->Extends().SetValue(3);
    dialog->UpdateView();
    EXPECT_EQ(dialog->views.extendText->text(), "03/00");
    EXPECT_FLOAT_EQ(dialog->views.extendBar->value(), 0.4f);
}

TEST_F(DialogUITest, ScoresAreWrittenWithDigitGrouping) {
    BuildScreen();
    Data()->Score().SetValue(12345);
    Data()->BestScore().SetValue(1234567);
    dialog->UpdateView();
    EXPECT_EQ(dialog->views.score->text(), "12,345");
    EXPECT_EQ(dialog->views.bestScore->text(), "1,234,567");
}

// Ranks count from 1 and rows from 0, so rank 2 lands in rows[1].
TEST_F(DialogUITest, LeaderboardRowsFillByRankAndIgnoreRanksOutsideTheList) {
    BuildScreen();
    const auto& rows = dialog->views.listHighScore;
    ASSERT_EQ(rows.size(), 5u);
    // With five rows, 0 and 6 are the first ranks outside the list at either end; -1 and 100 lie
    // further out. None of them may show a row or index past the vector.
    for (int rank : {0, -1, 6, 100}) dialog->UpdateHighScore(rank, "nobody", 1);
    for (const auto& row : rows) EXPECT_FALSE(row->activeSelf());
    // This score does not fit in 32 bits, so a narrowing anywhere on the way to the label would
    // change the digits.
    dialog->UpdateHighScore(2, "Ada", 9876543210LL);
    EXPECT_TRUE(rows[1]->activeSelf());
    EXPECT_EQ(rows[1]->FindChild("Name")->GetComponent<Engine::Text>()->text(), "Ada");
    EXPECT_EQ(rows[1]->FindChild("Score")->GetComponent<Engine::Text>()->text(), "9,876,543,210");
    EXPECT_FALSE(rows[0]->activeSelf());

    // The new list takes over from the top: Cy replaces Ada in the second row, and rows beyond the
    // two entries stay hidden.
    dialog->SetHighScores({{"Bo", 30}, {"Cy", 20}});
    EXPECT_TRUE(rows[0]->activeSelf() && rows[1]->activeSelf());
    EXPECT_FALSE(rows[2]->activeSelf());
    EXPECT_EQ(rows[1]->FindChild("Name")->GetComponent<Engine::Text>()->text(), "Cy");
    dialog->ClearHighScore();
    for (const auto& row : rows) EXPECT_FALSE(row->activeSelf());
}

// The animator is put in Idle first, so the close can't depend on the dialog being in its Open
// state. The two checks, at about 0.45 s and 0.55 s, bracket the half second.
TEST_F(DialogUITest, HideClosesHalfASecondLaterEvenWhenNotOpenNow) {
    BuildScreen();
    dialog->animator()->Play("Idle");
    dialog->Hide();
    Wait(0.45f);
    EXPECT_TRUE(dialog->dialogRoot->activeSelf());
    Wait(0.1f);
    EXPECT_FALSE(dialog->dialogRoot->activeSelf());
}

// A dialog opened within the close delay of a hide stays open (a loss right after a resume
// must not leave a blank screen).
TEST_F(DialogUITest, AShowStopsAPendingClose) {
    BuildScreen();
    // The shapes share one screen. Each pass leaves the dialog open, so the next Hide has
    // something to close.
    for (int shape = 0; shape < 4; ++shape) {
        dialog->Hide();
        // 0.2 s is inside the half-second close delay, so the close is still pending when the show
        // comes.
        Wait(0.2f);
        switch (shape) {
        case 0: dialog->ShowFinished(false, true); break;
        case 1: dialog->ShowPaused(); break;
        case 2: dialog->ShowNotInPlaying(false); break;
        default: dialog->SetRewardUI(true); break;
        }
        // By now 1.2 s have passed since the hide, well beyond the time at which the pending close
        // would have fired.
        Wait(1.0f);
        EXPECT_TRUE(dialog->dialogRoot->activeSelf()) << shape;
        EXPECT_TRUE(dialog->IsOpen()) << shape;
        EXPECT_EQ(dialog->animator()->currentState(), "Open") << shape;
    }
}

// The offer and the normal content share the dialog, and just one of them is visible at a time.
// SetRewardUI switches both ways, and the ordinary shows must also switch back.
TEST_F(DialogUITest, TheOfferReplacesTheNormalContentAndEveryShowBringsItBack) {
    BuildScreen();
    dialog->SetRewardUI(true);
    EXPECT_TRUE(dialog->rewardContent->activeSelf());
    EXPECT_FALSE(dialog->mainContent->activeSelf());
    EXPECT_FALSE(dialog->mainButtons->activeSelf());
    EXPECT_TRUE(dialog->IsShowingReward());
    dialog->SetRewardUI(false);
    EXPECT_FALSE(dialog->rewardContent->activeSelf());
    EXPECT_TRUE(dialog->mainContent->activeSelf());

    // Here nothing calls SetRewardUI(false): ShowPaused and ShowFinished have to take the offer
    // away themselves, or a pause or a result would be hidden behind it.
    dialog->SetRewardUI(true);
    dialog->ShowPaused();
    EXPECT_FALSE(dialog->IsShowingReward());
    EXPECT_TRUE(dialog->mainButtons->activeSelf());
    dialog->SetRewardUI(true);
    dialog->ShowFinished(false, true);
    EXPECT_FALSE(dialog->rewardContent->activeSelf());
}

TEST_F(DialogUITest, OpeningFadesAndScalesInWithinAFifthOfASecond) {
    BuildScreen();
    dialog->Hide();
    // Longer than the half-second close delay, so the dialog is fully closed and ShowPaused has to
    // play the opening from its start.
    Wait(0.6f);
    dialog->ShowPaused();
    Engine::SceneObject* pop = dialog->animator()->gameObject();
    // One frame in, the scale must have started below 1 but not under 0.9, so the card grows
    // slightly instead of popping up from nothing.
    host->Step();
    EXPECT_LT(pop->rectTransform().localScale().x, 1.0f);
    EXPECT_GE(pop->rectTransform().localScale().x, 0.9f);
    // Slightly more than the fifth of a second, so both scale and alpha must have reached exactly
    // their final 1.
    Wait(0.25f);
    EXPECT_FLOAT_EQ(pop->rectTransform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(pop->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);
}

// Every size the game is played at: the card stays inside the window, and no label of a shown
// button is wider than its button.
TEST_F(DialogUITest, TheDialogFitsEveryWindowSize) {
    BuildScreen();
    // A long name and a nine-digit score, with all five rows filled, put the list under the most
    // strain for the card's size.
    dialog->SetHighScores({{"A very long player name", 123456789}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}});
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {720, 1280}, {800, 600}, {480, 800}}) {
        window->Resize(w, h);
        dialog->ShowNotInPlaying(true);
        // The opening scales the card, so its rectangle is read only after that has ended.
        Wait(0.3f);
        // The card is the second child of the animated object. A change in the order of those
        // children would make this measure something else; CardRect relies on the same order.
        const Engine::Rect card = dialog->animator()->gameObject()->GetChild(1)->rectTransform().worldRect();
        EXPECT_GE(card.x, 0) << w << "x" << h;
        EXPECT_GE(card.y, 0) << w << "x" << h;
        EXPECT_LE(card.xMax(), static_cast<float>(w)) << w << "x" << h;
        EXPECT_LE(card.yMax(), static_cast<float>(h)) << w << "x" << h;
        for (const auto& b : {dialog->buttons.easy, dialog->buttons.hardcore, dialog->buttons.classic,
                              dialog->buttons.newGame, dialog->buttons.playGame}) {
            const auto* label = b->gameObject()->FindChild("Label")->GetComponent<Engine::Text>();
            const Engine::Vector2Int size = Engine::Fonts::MeasureText(label->font(), label->text(), label->fontSize());
            // MeasureText gives the size for the font size alone, while worldRect is in screen
            // pixels. The button's scale is multiplied in so that both sides are in the same
            // units.
            EXPECT_LE(static_cast<float>(size.x) * b->gameObject()->rectTransform().localScale().x,
                      b->gameObject()->rectTransform().worldRect().w)
                << label->text() << " at " << w << "x" << h;
            // Stops a label from passing the width check merely by shrinking until it can't be
            // read.
            EXPECT_GE(label->fontSize(), 12);
        }
    }
}

// The offer's two lines each fit the card, so wrapping never leaves a lone word on a line of its
// own, at every size the game is played at.
TEST_F(DialogUITest, TheOfferTextKeepsToItsTwoLines) {
    BuildScreen();
    const Engine::Text* text =
        dialog->rewardContent->FindChild("Offer")->FindChild("Text")->GetComponent<Engine::Text>();
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {720, 1280}, {800, 600}, {480, 800}}) {
        window->Resize(w, h);
        // The offer is raised, replaced by a lost game and raised again, so its text is measured
        // after a switch of content at this size and not only on first use.
        dialog->SetRewardUI(true);
        dialog->ShowFinished(false, true);
        dialog->SetRewardUI(true);
        Wait(0.3f);
        const std::string all = text->text();
        const float room = text->gameObject()->rectTransform().worldRect().w;
        int lines = 0;
        // Walks the text line by line. For "ab\ncd", start goes 0, 3, 6 and lines ends at 2. The
        // <= lets a text that ends in a line break count its empty last line, and the last pass
        // sets start to size + 1, which ends the loop.
        for (std::size_t start = 0; start <= all.size(); ++lines) {
            std::size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            const std::string line = all.substr(start, end - start);
            EXPECT_LE(static_cast<float>(Engine::Fonts::MeasureText(text->font(), line, text->fontSize()).x), room)
                << line << " at " << w << "x" << h;
            start = end + 1;
        }
        // The width check covers the lines between breaks, so this one also limits how many breaks
        // the text may hold.
        EXPECT_LE(lines, 2);
    }
}

// A live resize keeps the style tabs' two pictures: the chosen style filled, the others clear.
TEST_F(DialogUITest, AResizeKeepsTheStyleTabsPictures) {
    BuildScreen();
    dialog->ShowNotInPlaying(false);
    Wait(0.3f);
    const DialogUI::UISpriteState* tabs[] = {&dialog->classicTab, &dialog->timingTab, &dialog->questTab};
    // Each tab must carry one of its own two pictures before the resizes, so a later mismatch
    // points to the resize.
    for (const auto* tab : tabs) ASSERT_TRUE(tab->state->sprite() == tab->on || tab->state->sprite() == tab->off);
    // The chosen tab carries the picture named off, and the two others carry on. The checks in the
    // loop below expect the same.
    EXPECT_EQ(dialog->classicTab.state->sprite(), dialog->classicTab.off);
    for (auto [w, h] : {std::pair{800, 600}, {720, 1280}, {1920, 1080}}) {
        window->Resize(w, h);
        Wait(0.3f);
        EXPECT_EQ(dialog->classicTab.state->sprite(), dialog->classicTab.off) << w << "x" << h;
        EXPECT_EQ(dialog->timingTab.state->sprite(), dialog->timingTab.on) << w << "x" << h;
        EXPECT_EQ(dialog->questTab.state->sprite(), dialog->questTab.on) << w << "x" << h;
    }
}

} // namespace

namespace {

using Engine::Rect;

// Where every shown button of the card is, in screen pixels.
std::vector<std::pair<std::string, Rect>> ButtonRects(DialogUI* d) {
    // The buttons are visited in a fixed order, so two results can be compared index by index. A
    // button counts only if it and all its parents are active, and an unset reference is skipped.
    // playGame is not in the list; the test of the main dialog checks it separately.
    std::vector<std::pair<std::string, Rect>> out;
    const DialogUI::UIButton& b = d->buttons;
    for (const auto& ref : {b.newGame, b.exitGame, b.resumeGame, b.nextLevel, b.retryGame, b.classic, b.timing, b.quest,
                            b.easy, b.normal, b.hard, b.hardcore, b.toggleMusic, b.toggleSound})
        if (Engine::Button* p = ref.get(); p && p->gameObject()->activeInHierarchy())
            out.push_back({p->gameObject()->name(), p->gameObject()->rectTransform().worldRect()});
    return out;
}

Rect CardRect(DialogUI* d) { return d->animator()->gameObject()->GetChild(1)->rectTransform().worldRect(); }

// Compares position, size and name pairwise, so two buttons that swapped places are reported as
// well as one that moved.
void ExpectSameRects(const std::vector<std::pair<std::string, Rect>>& a,
                     const std::vector<std::pair<std::string, Rect>>& b, const std::string& what) {
    // Guards the indexing below. An ASSERT in a helper leaves only the helper, so the calling test
    // goes on to its next check.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].first, b[i].first) << what;
        EXPECT_FLOAT_EQ(a[i].second.x, b[i].second.x) << a[i].first << ": " << what;
        EXPECT_FLOAT_EQ(a[i].second.y, b[i].second.y) << a[i].first << ": " << what;
        EXPECT_FLOAT_EQ(a[i].second.w, b[i].second.w) << a[i].first << ": " << what;
        EXPECT_FLOAT_EQ(a[i].second.h, b[i].second.h) << a[i].first << ": " << what;
    }
}

struct WindowSize {
    int w, h;
};
// One wide, one tall and one small window; shared by the tests that compare a layout before and
// after a change.
const WindowSize kSizes[] = {{1280, 720}, {720, 1280}, {800, 600}};

// The main dialog under the pointer: sign-in filling the list, signing out, and a switch to a
// style without a game or scores move none of its buttons and change neither its width nor its
// height, at every window size.
TEST_F(DialogUITest, TheMainDialogsButtonsStayPutThroughSignInAndAStyleChange) {
    BuildScreen();
    for (const WindowSize size : kSizes) {
        const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
        window->Resize(size.w, size.h);
        // The starting layout is taken with an empty list, so filling it below would move the
        // buttons if the rows did not have their space reserved.
        dialog->ClearHighScore();
        dialog->ShowNotInPlaying(true);
        Wait(0.3f);
        const auto before = ButtonRects(dialog);
        const Rect card = CardRect(dialog);
        // Two empty lists would compare as equal, so the test first makes sure there are enough
        // buttons for the comparison to mean something.
        ASSERT_GE(before.size(), 9u) << at;

        dialog->ShowLeaderboard(true);
        dialog->SetHighScores({{"Ada", 12000}, {"Bo", 9000}, {"Cy", 40}, {"Di", 30}, {"Ed", 20}});
        Wait(0.1f);
        ExpectSameRects(before, ButtonRects(dialog), "signed in, the list filled at " + at);
        // Compared exactly, not within a tolerance: the card is expected to keep its size, not to
        // be laid out to nearly the same one.
        EXPECT_EQ(CardRect(dialog).h, card.h) << at;
        EXPECT_EQ(CardRect(dialog).w, card.w) << at;

        // Another style, with no game to continue and no scores.
        dialog->UpdateTab(GameStyle::Quest);
        dialog->UpdateResume(false);
        dialog->ClearHighScore();
        dialog->ShowNotInPlaying(false);
        Wait(0.1f);
        ExpectSameRects(before, ButtonRects(dialog), "a style without a game at " + at);
        EXPECT_EQ(CardRect(dialog).h, card.h) << at;
        EXPECT_FALSE(dialog->buttons.playGame->gameObject()->activeSelf());
        // Puts the first style back, so the next window size starts from the same state as this
        // one.
        dialog->UpdateTab(GameStyle::PCClassic);
    }
}

// The card rule: min(560, 90 % of the width), 24 px clear of the edges and of the banner's
// strip, one width for every shape of a window size.
TEST_F(DialogUITest, EveryCardOfAWindowSizeIsAsWideAndClearOfTheEdgesAndTheBanner) {
    BuildScreen();
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {720, 1280}, {800, 600}, {480, 800}}) {
        window->Resize(w, h);
        // At 1280 wide the limits are 560, 1152 and 1232, so the card is 560. At 480 the limits
        // are 560, 432 and 432, so it is 432. The floor keeps the width on whole pixels.
        const float width = std::floor(std::min({560.0f, 0.9f * w, w - 48.0f}));
        for (int shape = 0; shape < 5; ++shape) {
            switch (shape) {
            case 0: dialog->ShowNotInPlaying(true); break;
            case 1: dialog->ShowPaused(); break;
            case 2: dialog->ShowFinished(true, false); break;
            case 3: dialog->ShowFinished(false, true); break;
            default: dialog->SetRewardUI(true); break;
            }
            Wait(0.3f);
            const Rect card = CardRect(dialog);
            const std::string what = std::to_string(w) + "x" + std::to_string(h) + " shape " + std::to_string(shape);
            EXPECT_FLOAT_EQ(card.w, width) << what;
            EXPECT_GE(card.x, 24.0f) << what;
            // Half a pixel is allowed up and down because a centred card of odd height starts
            // between two pixels.
            EXPECT_GE(card.y, 24.0f - 0.5f) << what;
            // BannerRoom is taken off although this test shows no banner: the strip stays
            // reserved, which is what lets a banner appear later without moving the card.
            EXPECT_LE(card.yMax(), h - DialogUI::BannerRoom() - 24.0f + 0.5f) << what;
        }
    }
}

// The pause, won and lost cards do not change when the banner comes or goes.
TEST_F(DialogUITest, ThePauseWonAndLostCardsKeepTheirPlaceWhenTheBannerComesAndGoes) {
    using Platform::Ads::HouseAdScreen;
    BuildScreen();
    // The ads keep static state that outlives a test, so it is cleared before the start and again
    // at the end.
    Platform::Ads::MobileAds::ResetForTesting();
    HouseAdScreen::ResetForTesting();
    // Short delays keep the waits brief, and a fill of 1 with a load failure of 0 leaves nothing
    // to chance in the load below. They are set before Start so that the start-up uses them too.
    Platform::Ads::AdsSettings::Current().startupLatency = 0.1;
    Platform::Ads::AdsSettings::Current().loadLatency = 0.1;
    Platform::Ads::AdsSettings::Current().fill = 1;
    Platform::Ads::AdsSettings::Current().loadFailure = 0;
    Platform::Ads::MobileAds::Start();
    ASSERT_TRUE(host->RunUntil([] { return Platform::Ads::MobileAds::isInitialized(); }, 600));
    auto banner = std::make_unique<Platform::Ads::BannerView>("banner", Platform::Ads::AdSize::Banner(),
                                                              Platform::Ads::AdPosition::Top);
    banner->Hide();
    std::string failure;
    banner->OnBannerAdLoadFailed.Add([&](Platform::Ads::AdError e) { failure = e.ToString(); });
    banner->LoadAd({});
    // Stops on a failure as well as on success, so a failed load is reported with its own text at
    // once and not as a bare timeout.
    host->RunUntil([&] { return banner->isLoaded() || !failure.empty(); }, 600);
    ASSERT_EQ(failure, "");
    // Passes at once if the banner loaded above. It fails only when neither an ad nor an error
    // came in time.
    ASSERT_TRUE(host->RunUntil([&] { return banner->isLoaded(); }, 600));
    for (const WindowSize size : kSizes) {
        window->Resize(size.w, size.h);
        for (int shape = 0; shape < 3; ++shape) {
            const std::string what =
                std::to_string(size.w) + "x" + std::to_string(size.h) + " shape " + std::to_string(shape);
            // Shape 0 is the pause, 1 the won game and 2 the lost one.
            if (shape == 0)
                dialog->ShowPaused();
            else
                dialog->ShowFinished(shape == 1, true);
            banner->Hide();
            // Long enough for the opening to end; a card still growing would differ from the later
            // measurement even without a banner.
            Wait(0.4f);
            ASSERT_FALSE(HouseAdScreen::isBannerShowing());
            const Rect card = CardRect(dialog);
            const auto rects = ButtonRects(dialog);
            banner->Show();
            Wait(0.1f);
            ASSERT_TRUE(HouseAdScreen::isBannerShowing()) << what;
            EXPECT_EQ(CardRect(dialog).y, card.y) << what;
            EXPECT_EQ(CardRect(dialog).h, card.h) << what;
            ExpectSameRects(rects, ButtonRects(dialog), "with the banner, " + what);
        }
    }
    // The banner goes before the ads' static state is reset, and the settings return to their
    // defaults so that later tests don't inherit these delays.
    banner.reset();
    HouseAdScreen::ResetForTesting();
    Platform::Ads::MobileAds::ResetForTesting();
    Platform::Ads::AdsSettings::Current() = Platform::Ads::AdsSettings{};
}

// The summary panels: the main dialog with a game to continue names its last play, the won and
// lost dialogs say so, and a best score just set is marked.
TEST_F(DialogUITest, TheSummaryPanelsNameTheLastPlayAndTheOutcome) {
    BuildScreen();
    DialogUIObjects* o = dialog->objects.get();
    ASSERT_NE(o, nullptr);
    // Looking the panels up through ZF must give the same object the dialog holds, or callers of
    // the two would change different panels.
    EXPECT_EQ(ZF::GC()->Find<DialogUIObjects>(), o);
    // Score and best are equal, which is how the panel knows that the best was just set; the
    // second text beside the score then reads "New".
    Data()->Score().SetValue(5000);
    Data()->BestScore().SetValue(5000);
    Data()->LevelIndex().SetValue(2);
    dialog->ShowNotInPlaying(true);
    EXPECT_EQ(ValueText(o->gameUITexts.noticeState)->text(), "Last play");
    EXPECT_TRUE(o->finishedGameBox->activeSelf());
    EXPECT_FALSE(o->newGameBox->activeSelf());
    // The level index counts from 0, so 2 is named as round 3, and the last round is maxTurn + 1.
    EXPECT_EQ(ValueText(o->gameUITexts.level)->text(), "3 / " + std::to_string(setting->maxTurn + 1) + " Rounds");
    EXPECT_EQ(ValueText(o->gameUITexts.mode)->text(), "Classic / Easy");
    EXPECT_EQ(ValueText(o->gameUITexts.score, 1)->text(), "New");
    EXPECT_EQ(ValueText(o->gameUITexts.bestScore)->text(), "5,000");

    dialog->ShowNotInPlaying(false);
    EXPECT_FALSE(o->finishedGameBox->activeSelf());
    EXPECT_TRUE(o->newGameBox->activeSelf());

    // With the best at 9000 and the score still 5000, the mark must be cleared and not left over
    // from the earlier show.
    Data()->BestScore().SetValue(9000);
    dialog->ShowFinished(true, false);
    EXPECT_EQ(ValueText(o->gameUITexts.noticeState)->text(), "Victory!!");
    EXPECT_EQ(ValueText(o->gameUITexts.score, 1)->text(), "");
    // The dialog's own shape decides the buttons both set: a won level offers the next.
    EXPECT_TRUE(Shown(dialog->buttons.nextLevel));
    EXPECT_FALSE(Shown(dialog->buttons.newGame));
    dialog->ShowFinished(false, true);
    EXPECT_EQ(ValueText(o->gameUITexts.noticeState)->text(), "Loose!!!");
    EXPECT_TRUE(Shown(dialog->buttons.retryGame));
    dialog->ShowPaused();
    EXPECT_TRUE(o->pauseGameBox->activeSelf());
    // The pause panel is shown along with the finished-game panel, not in place of it.
    EXPECT_TRUE(o->finishedGameBox->activeSelf());
    // Inert controls are not drawn as controls: the style and mode are named in the summary.
    EXPECT_FALSE(dialog->buttons.Style(GameStyle::PCClassic)->gameObject()->activeInHierarchy());
    // Looks at the whole chain of parents, so the check holds whether the button itself or a panel
    // above it is hidden.
    EXPECT_FALSE(dialog->buttons.easy->gameObject()->activeInHierarchy());
}

// The operations on panels and buttons of their own, as a scene would bind them.
TEST_F(DialogUITest, TheSummaryPanelsOperationsShowAndHideTheirButtons) {
    BuildScreen();
    // A second set of panels, apart from the dialog's own, so that no dialog shape overrides which
    // buttons these operations show.
    Engine::SceneObject* root = Engine::SceneObject::Create("Panels");
    auto* o = root->AddComponent<DialogUIObjects>();
    auto make = [root](const char* name) {
        Engine::SceneObject* b = Engine::SceneObject::Create(name, root);
        return Engine::Ref<Engine::Button>(b->AddComponent<Engine::Button>());
    };
    // A reference into the component, not a copy. The cases below keep pointers to these fields,
    // which stay valid as long as the component lives.
    GameUIButton& b = o->gameUIButtons;
    b.newGame = make("new");
    b.playGame = make("play");
    b.continuteGame = make("continue");
    b.retryGame = make("retry");
    b.nextGame = make("next");
    b.quitGame = make("quit");
    b.back = make("back");
    b.resume = make("resume");
    b.loginLeaderboard = make("login");
    b.logoutLeaderboard = make("logout");
    b.showAchievements = make("achievements");
    b.showLeaderboard = make("leaderboard");
    for (const char* panel : {"pause", "finished", "new"}) {
        Engine::SceneObject* p = Engine::SceneObject::Create(panel, root);
        (std::string(panel) == "pause"      ? o->pauseGameBox
         : std::string(panel) == "finished" ? o->finishedGameBox
                                            : o->newGameBox) = p;
    }
    Engine::SceneObject* bg = Engine::SceneObject::Create("bg", root);
    o->blackBG = bg->AddComponent<Engine::Image>();
    Engine::SceneObject* notice = Engine::SceneObject::Create("notice", root);
    // The text sits on a child of the notice object, and ValueText is handed the parent.
    Engine::SceneObject::Create("value", notice)->AddComponent<Engine::Text>();
    o->gameUITexts.noticeState = notice;

    // Reads the button's own flag and ignores its parents, since these buttons hang directly under
    // the root and not inside the panels.
    auto shown = [](const Engine::Ref<Engine::Button>& r) { return r->gameObject()->activeSelf(); };
    // One operation and what it must show and hide. A null notice means the text isn't checked for
    // that case, and a button or panel in neither list isn't checked either.
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<const Engine::Ref<Engine::Button>*> on, off;
        std::vector<const Engine::Ref<Engine::SceneObject>*> panelsOn, panelsOff;
        const char* notice;
    };
    // The lost case expects newGame here, while the full dialog shows retryGame after a loss:
    // there the dialog's own shape has the last word.
    const std::vector<Case> cases = {
        {"continue",
         [o] { o->ShowContinuteDialog(); },
         {&b.continuteGame, &b.newGame},
         {&b.retryGame, &b.nextGame, &b.back, &b.resume, &b.quitGame, &b.playGame},
         {&o->finishedGameBox},
         {&o->newGameBox, &o->pauseGameBox},
         "Last play"},
        {"new",
         [o] { o->ShowNewDialog(); },
         {&b.back, &b.playGame},
         {&b.continuteGame, &b.newGame, &b.retryGame, &b.resume, &b.quitGame},
         {&o->newGameBox},
         {&o->finishedGameBox, &o->pauseGameBox},
         nullptr},
        {"won",
         [o] { o->ShowFinishedDialog(true); },
         {&b.quitGame, &b.nextGame},
         {&b.continuteGame, &b.playGame, &b.back, &b.resume, &b.retryGame, &b.newGame},
         {&o->finishedGameBox},
         {&o->newGameBox, &o->pauseGameBox},
         "Victory!!"},
        {"lost",
         [o] { o->ShowFinishedDialog(false); },
         {&b.quitGame, &b.newGame},
         {&b.continuteGame, &b.playGame, &b.back, &b.resume, &b.retryGame, &b.nextGame},
         {&o->finishedGameBox},
         {&o->newGameBox},
         "Loose!!!"},
        {"pause",
         [o] { o->ShowPauseDialog(); },
         {&b.quitGame, &b.resume},
         {&b.continuteGame, &b.newGame, &b.back, &b.retryGame, &b.playGame},
         {&o->finishedGameBox, &o->pauseGameBox},
         {&o->newGameBox},
         nullptr},
    };
    for (const Case& c : cases) {
        // Hiding first proves that the dark background comes from the operation under test and was
        // not left on by the case before.
        o->Hide();
        EXPECT_FALSE(bg->activeSelf());
        c.run();
        EXPECT_TRUE(bg->activeSelf()) << c.what;
        for (const auto* r : c.on) EXPECT_TRUE(shown(*r)) << c.what << " " << (*r)->gameObject()->name();
        for (const auto* r : c.off) EXPECT_FALSE(shown(*r)) << c.what << " " << (*r)->gameObject()->name();
        for (const auto* p : c.panelsOn) EXPECT_TRUE((*p)->activeSelf()) << c.what << " " << (*p)->name();
        for (const auto* p : c.panelsOff) EXPECT_FALSE((*p)->activeSelf()) << c.what << " " << (*p)->name();
        if (c.notice) {
            EXPECT_EQ(ValueText(o->gameUITexts.noticeState)->text(), c.notice) << c.what;
        }
    }
    // Signed out, only the login button is offered; signed in, it gives way to logout,
    // achievements and leaderboard. Both directions are checked on the same buttons.
    o->ShowLeaderboard(false);
    EXPECT_TRUE(shown(b.loginLeaderboard));
    EXPECT_FALSE(shown(b.logoutLeaderboard) || shown(b.showAchievements) || shown(b.showLeaderboard));
    o->ShowLeaderboard(true);
    EXPECT_FALSE(shown(b.loginLeaderboard));
    EXPECT_TRUE(shown(b.logoutLeaderboard) && shown(b.showAchievements) && shown(b.showLeaderboard));
}

// The offer says why it came and what watching gives.
TEST_F(DialogUITest, TheOfferSaysWhyItCameAndWhatWatchingGives) {
    BuildScreen();
    // Reads the label anew on each call, so the checks see the text as it stands after the latest
    // change.
    auto text = [this](const char* row) {
        return dialog->rewardContent->FindChild(row)->FindChild("Text")->GetComponent<Engine::Text>()->text();
    };
    dialog->SetOffer(DialogUI::OfferKind::TimeOut);
    dialog->SetRewardUI(true);
    EXPECT_EQ(text("Title"), "Time is up");
    // Looks only for the reward inside the sentence, so the words around it may change without
    // breaking the test.
    EXPECT_NE(text("Offer").find("60 more seconds"), std::string::npos);
    // The reason changes while the offer is already open, and the title and text must follow
    // without another SetRewardUI.
    dialog->SetOffer(DialogUI::OfferKind::OutOfShuffles);
    EXPECT_EQ(text("Title"), "No pair left and no shuffle");
    EXPECT_NE(text("Offer").find("one free shuffle"), std::string::npos);
    // When no video can be watched the button can't be pressed, and the given message appears in
    // the note to say why.
    dialog->SetRewardWatchable(false, "Loading a video...");
    EXPECT_FALSE(dialog->buttons.watchReward->interactable());
    EXPECT_EQ(text("Note"), "Loading a video...");
}

} // namespace
