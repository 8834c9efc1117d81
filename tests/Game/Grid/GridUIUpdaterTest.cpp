/*
 * Checks that what the play screen shows follows the stored game when events are raised. Each test
 * writes counters straight into Data(), raises an event and then reads labels, buttons or the
 * updater's enabled state. The value has to be written before the event, because the event is what
 * carries it to the screen. The last test does the same on a board with no play screen, where only
 * the updater's own state can be checked.
 */
#include "Game/Grid/Components/GridUIUpdater.h"

#include "GridFlowTestSupport.h"

using namespace GridFlowTests;

namespace {

class GridUIUpdaterTest : public GridFlowTest {
protected:
    // Builds the screen before the updater and runs a frame before any game event is raised. The
    // mode is chosen before CreateNew, so the new game is made with that mode current. StartGame
    // is left to the caller, who can still set counters first.
    void Start(GameMode mode) {
        UseLevels(Levels());
        screen = PlayScreen::Build();
        updater = Board<GridUIUpdater>()->GetComponent<GridUIUpdater>();
        Frames(1);
        setting->ChangeCurrentData(GameStyle::Timing, mode);
        levelConfig->CreateNew();
    }

    PlayScreen screen;
    // Not owned here. The first test destroys the object behind it in each round, so the pointer
    // is stale until the next Start sets it.
    GridUIUpdater* updater = nullptr;
};

TEST_F(GridUIUpdaterTest, StartShowsScoreShufflesAndHintsAndTheHintButtonOutsideEasy) {
    for (GameMode mode : {GameMode::Easy, GameMode::Normal, GameMode::Hardcore}) {
        SCOPED_TRACE(ToString(mode));
        Start(mode);
        EXPECT_FALSE(updater->enabled()) << "off until a game starts";
        // Set before StartGame, so that event must fill the labels. Seven digits need two
        // separators: 1234567 becomes 1,234,567.
        Data().Score().SetValue(1234567);
        Data().Swap().SetValue(3);
        Data().Remind().SetValue(2);
        Raise(EventDefines::StartGame);
        EXPECT_TRUE(updater->enabled());
        EXPECT_EQ(screen.ui->scoreText->text(), "1,234,567");
        EXPECT_EQ(screen.ui->liveText->text(), "3");
        EXPECT_EQ(screen.hintLabel->text(), "2");
        EXPECT_TRUE(screen.ui->shuffleButton->interactable());
        EXPECT_TRUE(screen.ui->findButton->interactable());
        // Easy hides the hint button, yet its label and interactable state are still expected to
        // be filled in as in the other modes.
        EXPECT_EQ(screen.ui->findButton->gameObject()->activeSelf(), mode != GameMode::Easy);
        // Both objects go before the next mode builds its own, otherwise an old updater could
        // answer the same events as the new one.
        Engine::Destroy(updater->gameObject());
        Engine::Destroy(screen.ui->gameObject());
        Frames(1);
    }
}

TEST_F(GridUIUpdaterTest, CountsBelowOneShowZeroAndLockTheirButton) {
    Start(GameMode::Normal);
    Raise(EventDefines::StartGame);
    struct Case {
        int count;
        const char* shown;
        bool touchable;
    };
    // The label stops at zero: a count of -1 shows 0 and locks the button just as 0 does, while 1
    // is the lowest count that leaves it usable.
    for (const Case& c : {Case{2, "2", true}, Case{1, "1", true}, Case{0, "0", false}, Case{-1, "0", false}}) {
        SCOPED_TRACE(c.count);
        Data().Swap().SetValue(c.count);
        Data().Remind().SetValue(c.count);
        // Both events come before the checks, so the two counters are checked together and not
        // event by event.
        Raise(EventDefines::DidShuffleGrid);
        Raise(EventDefines::SearchPath);
        EXPECT_EQ(screen.ui->liveText->text(), c.shown);
        EXPECT_EQ(screen.ui->shuffleButton->interactable(), c.touchable);
        EXPECT_EQ(screen.hintLabel->text(), c.shown);
        EXPECT_EQ(screen.ui->findButton->interactable(), c.touchable);
    }
}

TEST_F(GridUIUpdaterTest, CountersShowTheValueAfterTheOtherHandlersOfTheEvent) {
    Start(GameMode::Normal);
    Raise(EventDefines::StartGame);
    // Handlers at the default priority change the stored values first, as the board does.
    ZF::GE()->AttachEvent(EventDefines::DidRemovedCells, EventHandler([this](const EventArgPtr&) {
                              Data().Score().SetValue(Data().Score().Value() + 20);
                          }));
    // Takes the last hint, 1 to 0, so a read made too early would show 1 and leave the button
    // usable.
    ZF::GE()->AttachEvent(EventDefines::SearchPath, EventHandler([this](const EventArgPtr&) {
                              Data().Remind().SetValue(Data().Remind().Value() - 1);
                          }));
    Data().Score().SetValue(1990);
    Raise(EventDefines::DidRemovedCells);
    EXPECT_EQ(screen.ui->scoreText->text(), "2,010");
    Data().Remind().SetValue(1);
    Raise(EventDefines::SearchPath);
    EXPECT_EQ(screen.hintLabel->text(), "0");
    EXPECT_FALSE(screen.ui->findButton->interactable());
}

// The shuffle that was just spent shows at once, so the button does not offer the last shuffle
// again while the shuffle is under way.
TEST_F(GridUIUpdaterTest, ASpentShuffleShowsAtOnce) {
    Start(GameMode::Normal);
    Data().Swap().SetValue(1);
    Raise(EventDefines::StartGame);
    ASSERT_TRUE(screen.ui->shuffleButton->interactable());
    Data().Swap().SetValue(0); // spent by the button
    // DidShuffleGrid is not raised in this test, so the label and the lock cannot wait for the end
    // of the shuffle.
    Raise(EventDefines::ShuffleGridSprite);
    EXPECT_FALSE(screen.ui->shuffleButton->interactable());
    EXPECT_EQ(screen.ui->liveText->text(), "0");
}

TEST_F(GridUIUpdaterTest, PauseResumeAndQuitSwitchItAndQuitFillsTheTimeBar) {
    Start(GameMode::Normal);
    Raise(EventDefines::StartGame);
    // Moved away from full, so the 1.0 expected at the end has to be written by a later event.
    screen.ui->timeImage->SetFillAmount(0.25f);
    Raise(EventDefines::PauseGame);
    EXPECT_FALSE(updater->enabled());
    Raise(EventDefines::ResumeGame);
    EXPECT_TRUE(updater->enabled());
    Raise(EventDefines::QuitGame);
    EXPECT_FALSE(updater->enabled());
    EXPECT_FLOAT_EQ(screen.ui->timeImage->fillAmount(), 1.0f);
}

TEST_F(GridUIUpdaterTest, NoPlayScreenNoHarm) {
    // Without a play screen every event is taken in stride: nothing to show, and the updater
    // still follows the game on and off so that a screen built later is served.
    UseLevels(Levels());
    // Start is not used because it would build a play screen.
    auto* lone = Board<GridUIUpdater>()->GetComponent<GridUIUpdater>();
    Frames(1);
    levelConfig->CreateNew();
    Raise(EventDefines::StartGame);
    EXPECT_TRUE(lone->enabled());
    for (const char* e : {EventDefines::DidShuffleGrid, EventDefines::ShuffleGridSprite, EventDefines::SearchPath,
                          EventDefines::DidRemovedCells})
        Raise(e);
    Raise(EventDefines::PauseGame);
    EXPECT_FALSE(lone->enabled());
    Raise(EventDefines::ResumeGame);
    EXPECT_TRUE(lone->enabled());
    Raise(EventDefines::QuitGame);
    EXPECT_FALSE(lone->enabled());
    Frames(1);
    EXPECT_TRUE(lone->gameObject()->activeSelf()) << "the board is not taken down for want of a screen";
}

} // namespace
