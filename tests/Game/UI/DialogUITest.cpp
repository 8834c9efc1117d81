// The dialog's counters, its leaderboard rows, its shapes and its open and close timing.
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Fonts.h"
#include "Game/UI/PlaySceneUIObject.h"
#include "PlayScreenFixture.h"

namespace
{

using DialogUITest = PlayScreenFixture;

TEST_F(DialogUITest, TheLevelCounterCountsEveryTurnOfTheList)
{
    BuildScreen();
    // The index counts from zero, so 4 is shown as 05 and fills the bar to 5 / 100 = 0.05. A turn
    // of 3 does not change either value.
    Data()->LevelIndex().SetValue(4);
    Data()->Turn().SetValue(3);
    dialog->UpdateView();
    EXPECT_EQ(dialog->views.levels->text(), "05/100");
    EXPECT_FLOAT_EQ(dialog->views.levelBar->value(), 0.05f);
}

TEST_F(DialogUITest, WithoutExtraPicturesTheExtendBarIsLeftAsItWas)
{
    BuildScreen();
    // A marker value. With a total of 0 there is no fraction to work out for 3/00, so the update
    // must leave the bar alone and 0.4 has to survive it.
    dialog->views.extendBar->SetValue(0.4f);
    Data()->Extends().SetValue(3);
    dialog->UpdateView();
    EXPECT_EQ(dialog->views.extendText->text(), "03/00");
    EXPECT_FLOAT_EQ(dialog->views.extendBar->value(), 0.4f);
}

TEST_F(DialogUITest, ScoresAreWrittenWithDigitGrouping)
{
    BuildScreen();
    // Values with one and with two separators, so the grouping has to repeat and not just split
    // off the last three digits.
    Data()->Score().SetValue(12345);
    Data()->BestScore().SetValue(1234567);
    dialog->UpdateView();
    EXPECT_EQ(dialog->views.score->text(), "12,345");
    EXPECT_EQ(dialog->views.bestScore->text(), "1,234,567");
}

TEST_F(DialogUITest, LeaderboardRowsFillByRankAndIgnoreRanksOutsideTheList)
{
    BuildScreen();
    const auto& rows = dialog->views.listHighScore;
    ASSERT_EQ(rows.size(), 5u);
    // Ranks count from 1 and select rows[rank - 1]. With five rows, 0 and 6 are the nearest ranks
    // outside, and each of these must be dropped before it is used as an index.
    for (int rank : {0, -1, 6, 100})
        dialog->UpdateHighScore(rank, "nobody", 1);
    for (const auto& row : rows)
        EXPECT_FALSE(row->activeSelf());
    // The score is too big for 32 bits, so it has to stay 64 bits wide all the way to the text.
    // Filling rank 2 shows that row alone and leaves the first one hidden.
    dialog->UpdateHighScore(2, "Ada", 9876543210LL);
    EXPECT_TRUE(rows[1]->activeSelf());
    EXPECT_EQ(rows[1]->FindChild("Name")->GetComponent<Engine::Text>()->text(), "Ada");
    EXPECT_EQ(rows[1]->FindChild("Score")->GetComponent<Engine::Text>()->text(), "9,876,543,210");
    EXPECT_FALSE(rows[0]->activeSelf());

    // The position in the list gives the rank, so Cy takes over the second row from Ada. Rows past
    // the end of the list stay hidden.
    dialog->SetHighScores({{"Bo", 30}, {"Cy", 20}});
    EXPECT_TRUE(rows[0]->activeSelf() && rows[1]->activeSelf());
    EXPECT_FALSE(rows[2]->activeSelf());
    EXPECT_EQ(rows[1]->FindChild("Name")->GetComponent<Engine::Text>()->text(), "Cy");
    dialog->ClearHighScore();
    for (const auto& row : rows)
        EXPECT_FALSE(row->activeSelf());
}

TEST_F(DialogUITest, HideClosesHalfASecondLaterEvenWhenNotOpenNow)
{
    BuildScreen();
    // Takes the animator out of its open state, so the close cannot depend on a closing animation
    // that starts from there.
    dialog->animator()->Play("Idle");
    dialog->Hide();
    // The two waits stand on either side of the half second: still active at 0.45 s, closed at
    // 0.55 s.
    Wait(0.45f);
    EXPECT_TRUE(dialog->dialogRoot->activeSelf());
    Wait(0.1f);
    EXPECT_FALSE(dialog->dialogRoot->activeSelf());
}

// A dialog opened within the close delay of a hide stays open (a loss right after a resume
// must not leave a blank screen).
TEST_F(DialogUITest, AShowStopsAPendingClose)
{
    BuildScreen();
    // One round for each way to show the dialog. Each show comes 0.2 s into the 0.5 s close delay,
    // and the 1 s wait then runs well past the moment the old close was due.
    for (int shape = 0; shape < 4; ++shape)
    {
        dialog->Hide();
        Wait(0.2f);
        switch (shape)
        {
        case 0: dialog->ShowFinished(false, true); break;
        case 1: dialog->ShowPaused(); break;
        case 2: dialog->ShowNotInPlaying(false); break;
        default: dialog->SetRewardUI(true); break;
        }
        Wait(1.0f);
        EXPECT_TRUE(dialog->dialogRoot->activeSelf()) << shape;
        EXPECT_TRUE(dialog->IsOpen()) << shape;
        EXPECT_EQ(dialog->animator()->currentState(), "Open") << shape;
    }
}

TEST_F(DialogUITest, TheOfferReplacesTheNormalContentAndEveryShowBringsItBack)
{
    BuildScreen();
    dialog->SetRewardUI(true);
    EXPECT_TRUE(dialog->rewardContent->activeSelf());
    EXPECT_FALSE(dialog->mainContent->activeSelf());
    EXPECT_FALSE(dialog->mainButtons->activeSelf());
    EXPECT_TRUE(dialog->IsShowingReward());
    // Turning the offer off by hand restores the content too, without a show call.
    dialog->SetRewardUI(false);
    EXPECT_FALSE(dialog->rewardContent->activeSelf());
    EXPECT_TRUE(dialog->mainContent->activeSelf());

    // Both show methods have to take the offer down themselves, since they can be called while it
    // is still up.
    dialog->SetRewardUI(true);
    dialog->ShowPaused();
    EXPECT_FALSE(dialog->IsShowingReward());
    EXPECT_TRUE(dialog->mainButtons->activeSelf());
    dialog->SetRewardUI(true);
    dialog->ShowFinished(false, true);
    EXPECT_FALSE(dialog->rewardContent->activeSelf());
}

TEST_F(DialogUITest, OpeningFadesAndScalesInWithinAFifthOfASecond)
{
    BuildScreen();
    // The screen is built with its dialog open, so it is closed first. 0.6 s outlasts the close
    // delay and makes the next show a real opening.
    dialog->Hide();
    Wait(0.6f);
    dialog->ShowPaused();
    Engine::SceneObject* pop = dialog->animator()->gameObject();
    // One frame in, the scale must already be moving from its start, which is not below 0.9, and
    // not yet have reached 1.
    host->Step();
    EXPECT_LT(pop->rectTransform().localScale().x, 1.0f);
    EXPECT_GE(pop->rectTransform().localScale().x, 0.9f);
    // A little more than the fifth of a second, after which scale and alpha must have landed on
    // exactly 1 and not merely near it.
    Wait(0.25f);
    EXPECT_FLOAT_EQ(pop->rectTransform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(pop->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);
}

// Every size the game is played at: the card stays inside the window, and no label of a shown
// button is wider than its button.
TEST_F(DialogUITest, TheDialogFitsEveryWindowSize)
{
    BuildScreen();
    // All five rows are filled, with a long name and a nine-digit score in the first, so the card
    // is measured with its list full.
    dialog->SetHighScores({{"A very long player name", 123456789}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}});
    // The first size is spelled out as std::pair to give the list its element type. The others can
    // then be plain braces.
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {720, 1280}, {800, 600}, {480, 800}})
    {
        window->Resize(w, h);
        dialog->ShowNotInPlaying(true);
        // Longer than the opening animation, so the card is measured at full scale and not while
        // it is still growing.
        Wait(0.3f);
        const Engine::Rect card = dialog->animator()->gameObject()->GetChild(1)->rectTransform().worldRect();
        EXPECT_GE(card.x, 0) << w << "x" << h;
        EXPECT_GE(card.y, 0) << w << "x" << h;
        EXPECT_LE(card.xMax(), static_cast<float>(w)) << w << "x" << h;
        EXPECT_LE(card.yMax(), static_cast<float>(h)) << w << "x" << h;
        for (const auto& b : {dialog->buttons.easy, dialog->buttons.hardcore, dialog->buttons.classic,
                              dialog->buttons.newGame, dialog->buttons.playGame})
        {
            // MeasureText() knows nothing of the button's scale, while worldRect() includes it.
            // The text width is therefore multiplied by the local scale before the two are
            // compared.
            const auto* label = b->gameObject()->FindChild("Label")->GetComponent<Engine::Text>();
            const Engine::Vector2Int size = Engine::Fonts::MeasureText(label->font(), label->text(), label->fontSize());
            EXPECT_LE(static_cast<float>(size.x) * b->gameObject()->rectTransform().localScale().x,
                      b->gameObject()->rectTransform().worldRect().w)
                << label->text() << " at " << w << "x" << h;
            // Labels may not be made to fit by shrinking the font below 12.
            EXPECT_GE(label->fontSize(), 12);
        }
    }
}

// The offer's two lines each fit the card, so wrapping never leaves a lone word on a line of its
// own, at every size the game is played at.
TEST_F(DialogUITest, TheOfferTextKeepsToItsTwoLines)
{
    BuildScreen();
    const Engine::Text* text = dialog->rewardContent->FindChild("Offer")->FindChild("Text")->GetComponent<Engine::Text>();
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {720, 1280}, {800, 600}, {480, 800}})
    {
        window->Resize(w, h);
        // ShowFinished() brings the normal content back, so the offer is switched on again after
        // it. The first call makes each round go through a change from the offer to the result and
        // back.
        dialog->SetRewardUI(true);
        dialog->ShowFinished(false, true);
        dialog->SetRewardUI(true);
        Wait(0.3f);
        const std::string all = text->text();
        const float room = text->gameObject()->rectTransform().worldRect().w;
        int lines = 0;
        // Splits the text at line breaks. For "ab\ncd" start goes 0, 3, 6 and stops after two
        // lines. The <= lets an empty piece after a final break count as a line, and for the last
        // piece start ends at size + 1, which ends the loop.
        for (std::size_t start = 0; start <= all.size(); ++lines)
        {
            std::size_t end = all.find('\n', start);
            if (end == std::string::npos)
                end = all.size();
            const std::string line = all.substr(start, end - start);
            // A piece wider than the label would be wrapped, and the text would then take more
            // lines than the breaks in it.
            EXPECT_LE(static_cast<float>(Engine::Fonts::MeasureText(text->font(), line, text->fontSize()).x), room)
                << line << " at " << w << "x" << h;
            start = end + 1;
        }
        EXPECT_LE(lines, 2);
    }
}

// A live resize keeps the style tabs' two pictures: the chosen style filled, the others clear.
TEST_F(DialogUITest, AResizeKeepsTheStyleTabsPictures)
{
    BuildScreen();
    dialog->ShowNotInPlaying(false);
    Wait(0.3f);
    const DialogUI::UISpriteState* tabs[] = {&dialog->classicTab, &dialog->timingTab, &dialog->questTab};
    // Checks first that each tab shows one of its own two pictures, so the comparisons after a
    // resize start from a known state.
    for (const auto* tab : tabs)
        ASSERT_TRUE(tab->state->sprite() == tab->on || tab->state->sprite() == tab->off);
    // The chosen style's tab holds the picture named off, and the tabs that can still be picked
    // hold on.
    EXPECT_EQ(dialog->classicTab.state->sprite(), dialog->classicTab.off);
    for (auto [w, h] : {std::pair{800, 600}, {720, 1280}, {1920, 1080}})
    {
        window->Resize(w, h);
        Wait(0.3f);
        // The expected pictures are read from the tab again at each size, so a resize may replace
        // them as long as the shown one follows.
        EXPECT_EQ(dialog->classicTab.state->sprite(), dialog->classicTab.off) << w << "x" << h;
        EXPECT_EQ(dialog->timingTab.state->sprite(), dialog->timingTab.on) << w << "x" << h;
        EXPECT_EQ(dialog->questTab.state->sprite(), dialog->questTab.on) << w << "x" << h;
    }
}

} // namespace
