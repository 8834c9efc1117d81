// The play screen and its dialog driven as a player drives them: presses at the buttons' screen
// positions, the back key, and the game events the board raises.
#include <SDL.h>
#include <map>

#include "Engine/Runtime/Application.h"
#include "Game/Common/EventDefines.h"
#include "Game/Scene/PlayScene.h"
#include "Game/UI/PlaySceneUIObject.h"
#include "Game/UI/UIButtonEvent.h"
#include "PlayScreenFixture.h"

namespace {

// Drives the play screen and its dialog through injected presses, the back key and raised game
// events, then checks the stored game, the dialog's buttons and the events that came out. A test
// first puts the stored game or the style and mode in place, then calls BuildScreen, so the screen
// comes up on that data. From there it presses, lets time pass with Wait or Steps, and reads the
// result. The fixture counts chosen events by name in one map, and the tests compare those counts
// to tell one reaction from two or none.
class PlaySceneUITest : public PlayScreenFixture {
protected:
    // The counters are attached before a test calls BuildScreen, so an event raised while the
    // screen is being built is counted too.
    void SetUp() override {
        PlayScreenFixture::SetUp();
        // Only the events in this list are counted. For another event the count stays 0 however
        // often it is raised, so a new check on a count needs its event added here.
        for (const char* e : {EventDefines::StartGame, EventDefines::PauseGame, EventDefines::ResumeGame,
                              EventDefines::QuitGame, EventDefines::CloseRewardVideo, EventDefines::DidMutedMusic,
                              EventDefines::DidTouchNewGame, EventDefines::SearchPath}) {
            // The handler keeps its own copy of the name, because it runs long after this loop
            // variable is gone.
            std::string name = e;
            ZF::GE()->AttachEvent(name, [this, name](const EventArgPtr&) { ++raised[name]; });
        }
    }
    // Reading a name that was never raised creates it with 0, so a test can compare with 0 without
    // looking the name up first.
    std::map<std::string, int> raised;
};

TEST_F(PlaySceneUITest, AFreshDeviceShowsTheMainDialogWithoutContinue) {
    BuildScreen();
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_FALSE(Shown(dialog->buttons.playGame));
    EXPECT_TRUE(Shown(dialog->buttons.newGame));
    // These four belong to a paused, lost or won game, so none of them may show before a first
    // game.
    for (const auto& b :
         {dialog->buttons.resumeGame, dialog->buttons.retryGame, dialog->buttons.nextLevel, dialog->buttons.exitGame})
        EXPECT_FALSE(Shown(b));
    EXPECT_TRUE(Shown(dialog->buttons.classic) && Shown(dialog->buttons.timing) && Shown(dialog->buttons.quest));
}

// The rows below fill this by position, so a field added or moved here shifts the meaning of each
// row.
struct ResumeCase {
    const char* what;
    std::string board;
    int levelIndex, turn, score;
    bool hasResume;
};

class HasResumeTest : public PlayScreenFixture, public ::testing::WithParamInterface<ResumeCase> {};

// A pass through every level ends at level index 0 with no board: the turn and the score carried
// over are still a game to continue.
TEST_P(HasResumeTest, ContinueIsOfferedForAnyGameInProgress) {
    const ResumeCase& c = GetParam();
    // The four values are stored before the screen is built, as a game left over from an earlier
    // run would be.
    Data()->MatrixSavedData().SetValue(c.board);
    Data()->LevelIndex().SetValue(c.levelIndex);
    Data()->Turn().SetValue(c.turn);
    Data()->Score().SetValue(c.score);
    BuildScreen();
    EXPECT_EQ(ui->HasResume(), c.hasResume) << c.what;
    // The button has to agree with HasResume: a game that can be continued but shows no Continue
    // would be lost to the player.
    EXPECT_EQ(Shown(dialog->buttons.playGame), c.hasResume) << c.what;
}

// Each row after the first sets exactly one value, so every sign of a game in progress is proved
// to be enough by itself.
INSTANTIATE_TEST_SUITE_P(StoredGames, HasResumeTest,
                         ::testing::Values(ResumeCase{"nothing stored", "", 0, 0, 0, false},
                                           ResumeCase{"a saved board", "1,2", 0, 0, 0, true},
                                           ResumeCase{"a later level", "", 3, 0, 0, true},
                                           ResumeCase{"a later turn at level 1", "", 0, 2, 0, true},
                                           ResumeCase{"points at level 1", "", 0, 0, 480, true}));

TEST_F(PlaySceneUITest, NewGameFromTheMainDialogStartsAtTheFirstLevel) {
    Data()->LevelIndex().SetValue(5);
    Data()->Score().SetValue(900);
    BuildScreen();
    Press(dialog->buttons.newGame.get());
    EXPECT_EQ(raised[EventDefines::DidTouchNewGame], 1);
    EXPECT_EQ(raised[EventDefines::StartGame], 1);
    EXPECT_EQ(Data()->LevelIndex().Value(), 0);
    EXPECT_EQ(Data()->Score().Value(), 0);
    EXPECT_TRUE(ui->isPlayingGame());
    // The dialog takes time to close. After 0.6 seconds it is closed and its root is switched off
    // as well.
    Wait(0.6f);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(dialog->dialogRoot->activeSelf());
    // The level is stored from 0 and shown from 1, so index 0 reads 01.
    EXPECT_EQ(screen->uiObject->levelText->text(), "01 / 01  PCClassic - Easy");
}

// Level index 2 is enough for Continue to be offered, but with a score of 0 pressing it goes back
// to index 0 as New game does.
TEST_F(PlaySceneUITest, ContinueWithoutPointsStartsANewGame) {
    Data()->LevelIndex().SetValue(2);
    BuildScreen();
    Press(dialog->buttons.playGame.get());
    EXPECT_EQ(Data()->LevelIndex().Value(), 0);
    EXPECT_EQ(raised[EventDefines::StartGame], 1);
}

// The counterpart with points: 300 points keep level index 4, which the label shows as 05.
TEST_F(PlaySceneUITest, ContinueWithPointsPlaysTheStoredLevel) {
    Data()->LevelIndex().SetValue(4);
    Data()->Score().SetValue(300);
    BuildScreen();
    Press(dialog->buttons.playGame.get());
    EXPECT_EQ(Data()->LevelIndex().Value(), 4);
    EXPECT_EQ(screen->uiObject->levelText->text(), "05 / 01  PCClassic - Easy");
}

TEST_F(PlaySceneUITest, PickingAModeUnderAnotherStyleSwitchesTheStoredGame) {
    BuildScreen();
    Press(dialog->buttons.timing.get());
    setting->ChangeCurrentData(GameStyle::Timing, GameMode::Easy);
    // The 6 goes into the Timing/Easy game. Each style and mode keeps its own progress, so after
    // the switch to Hard the counter must read 01/100; a level carried over would read 07/100 and
    // bring Continue back.
    setting->LevelData()->LevelIndex().SetValue(6);
    Press(dialog->buttons.hard.get());
    EXPECT_EQ(Data()->Style(), GameStyle::Timing);
    EXPECT_EQ(Data()->Mode(), GameMode::Hard);
    EXPECT_EQ(setting->LastModePlayed().Value(), "Hard");
    EXPECT_EQ(setting->LastStylePlayed().Value(), "Timing");
    // The selected mode takes no touch; the others do.
    EXPECT_FALSE(dialog->buttons.hard->interactable());
    EXPECT_TRUE(dialog->buttons.easy->interactable());
    EXPECT_TRUE(dialog->buttons.hard->gameObject()->FindChild("Focus")->activeSelf());
    EXPECT_FALSE(dialog->buttons.easy->gameObject()->FindChild("Focus")->activeSelf());
    // A fresh Timing/Hard game: nothing to continue, the counters read its values.
    EXPECT_FALSE(Shown(dialog->buttons.playGame));
    EXPECT_EQ(dialog->views.levels->text(), "01/100");
}

// During a pause only the style in play keeps its tab, and neither it nor the modes take a touch,
// so the game in play cannot be exchanged for another one under the pause.
TEST_F(PlaySceneUITest, PauseHidesTheBoardAndShowsResumeAndExitOnly) {
    BuildScreen();
    Press(dialog->buttons.newGame.get());
    Wait(0.6f);
    Press(screen->uiObject->pauseButton.get());
    EXPECT_EQ(raised[EventDefines::PauseGame], 1);
    EXPECT_TRUE(GridData::Instance().IsPaused());
    EXPECT_FALSE(ui->IsBoardShown());
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(Shown(dialog->buttons.resumeGame));
    EXPECT_TRUE(Shown(dialog->buttons.exitGame));
    EXPECT_FALSE(Shown(dialog->buttons.newGame));
    EXPECT_FALSE(Shown(dialog->buttons.playGame));
    EXPECT_TRUE(Shown(dialog->buttons.classic));
    EXPECT_FALSE(Shown(dialog->buttons.timing));
    EXPECT_FALSE(dialog->buttons.classic->interactable());
    for (const auto& m : {dialog->buttons.easy, dialog->buttons.normal, dialog->buttons.hard, dialog->buttons.hardcore})
        EXPECT_FALSE(m->interactable());

    Press(dialog->buttons.resumeGame.get());
    EXPECT_EQ(raised[EventDefines::ResumeGame], 1);
    EXPECT_FALSE(GridData::Instance().IsPaused());
    // The board is back as soon as the game resumes, while the dialog's root goes off only once
    // its closing has run.
    EXPECT_TRUE(ui->IsBoardShown());
    Wait(0.6f);
    EXPECT_FALSE(dialog->dialogRoot->activeSelf());
}

TEST_F(PlaySceneUITest, TheBackKeyActsOnThePressNotForAsLongAsItIsHeld) {
    BuildScreen();
    Press(dialog->buttons.newGame.get());
    Wait(0.6f);
    // Held for two seconds: one pause, no quit, the app stays.
    Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
    // The key is reported down again on every step, as a held key repeats. The 120 steps last far
    // longer than the half second the back key rests, so it is the press that counts and not the
    // rest: otherwise the pause would be followed by a quit.
    for (int i = 0; i < 120; ++i) {
        Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
        host->Step();
    }
    Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
    host->Step();
    EXPECT_EQ(raised[EventDefines::PauseGame], 1);
    EXPECT_EQ(raised[EventDefines::QuitGame], 0);
    EXPECT_FALSE(Engine::Application::isQuitRequested());

    // Paused: back quits to the main dialog; there, back closes the app.
    PressBack();
    EXPECT_EQ(raised[EventDefines::QuitGame], 1);
    EXPECT_FALSE(ui->isPlayingGame());
    EXPECT_TRUE(Shown(dialog->buttons.newGame));
    // This outlasts the back key's rest, so the next press is taken as a new one. It also shows
    // that the first press did not reach on and close the app.
    Wait(0.6f);
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    PressBack();
    EXPECT_TRUE(Engine::Application::isQuitRequested());
}

TEST_F(PlaySceneUITest, TheBackKeyRestsHalfASecondAfterActing) {
    BuildScreen();
    Press(dialog->buttons.newGame.get());
    Wait(0.6f);
    PressBack();
    EXPECT_EQ(raised[EventDefines::PauseGame], 1);
    PressBack(); // within the rest: ignored
    EXPECT_EQ(raised[EventDefines::QuitGame], 0);
    // With this wait the half second since the pause has passed, so the same key that was just
    // ignored now quits.
    Wait(0.5f);
    PressBack();
    EXPECT_EQ(raised[EventDefines::QuitGame], 1);
}

// The offer lies over a game in play and takes the back key first: one press closes the offer and
// neither pauses the game nor closes the app.
TEST_F(PlaySceneUITest, BackDuringTheOfferDeclinesIt) {
    BuildScreen();
    Press(dialog->buttons.newGame.get());
    Wait(0.6f);
    dialog->SetRewardUI(true);
    host->Step();
    ASSERT_TRUE(dialog->IsShowingReward());
    PressBack();
    EXPECT_EQ(raised[EventDefines::CloseRewardVideo], 1);
    EXPECT_EQ(raised[EventDefines::PauseGame], 0);
    EXPECT_FALSE(Engine::Application::isQuitRequested());
}

// Both losses, the time-out and the board without a move and without shuffles.
TEST_F(PlaySceneUITest, TheLostDialogShowsTheStoredGameAfterItsRollBack) {
    BuildScreen();
    const auto losses = {EventDefines::GameOverTimeOut, EventDefines::GameOverOutOfSwap};
    // Attached after the play screen, at the board's priority, as the board's roll-backs are.
    for (const char* loss : losses)
        ZF::GE()->AttachEvent(loss, [this](const EventArgPtr&) { Data()->Score().SetValue(120); });
    for (const char* loss : losses) {
        SCOPED_TRACE(loss);
        Press(dialog->buttons.newGame.get());
        Wait(0.6f);
        // 777 stands for the points of the lost level. The listener above sets the score to 120
        // during the same event, so the dialog shows 120 only if it takes the score after the
        // other listeners have run.
        Data()->Score().SetValue(777);
        ZF::GE()->RaiseEvent(loss);
        EXPECT_EQ(dialog->views.score->text(), "120");
        EXPECT_FALSE(ui->IsBoardShown());
        EXPECT_TRUE(Shown(dialog->buttons.retryGame));
        EXPECT_TRUE(Shown(dialog->buttons.exitGame));
        EXPECT_FALSE(Shown(dialog->buttons.nextLevel));
        // Leaving to the main dialog brings New game back, which the next loss in the loop starts
        // from.
        Press(dialog->buttons.exitGame.get());
        Wait(0.6f);
    }
}

TEST_F(PlaySceneUITest, AHardcoreLossOffersNoRetry) {
    // The mode is chosen before the screen is built, so New game starts a Hardcore game.
    setting->ChangeCurrentData(GameStyle::PCClassic, GameMode::Hardcore);
    BuildScreen();
    Press(dialog->buttons.newGame.get());
    Wait(0.6f);
    ZF::GE()->RaiseEvent(EventDefines::GameOverOutOfSwap);
    EXPECT_FALSE(Shown(dialog->buttons.retryGame));
    EXPECT_TRUE(Shown(dialog->buttons.exitGame));
}

TEST_F(PlaySceneUITest, VictoryOffersTheNextLevelWhichPlaysOn) {
    BuildScreen();
    Press(dialog->buttons.newGame.get());
    Wait(0.6f);
    Data()->Score().SetValue(500);
    ZF::GE()->RaiseEvent(EventDefines::GameOverVictory);
    EXPECT_FALSE(ui->isPlayingGame());
    EXPECT_TRUE(Shown(dialog->buttons.nextLevel));
    EXPECT_FALSE(Shown(dialog->buttons.retryGame));
    EXPECT_FALSE(ui->IsBoardShown());
    // The test moves the stored level on itself. Next level plays the stored index and does not
    // add to it, so 1 is still 1 at the end.
    Data()->LevelIndex().SetValue(1);
    Press(dialog->buttons.nextLevel.get());
    // One start came from New game and the second from Next level.
    EXPECT_EQ(raised[EventDefines::StartGame], 2);
    EXPECT_TRUE(ui->isPlayingGame());
    EXPECT_TRUE(ui->IsBoardShown());
    EXPECT_EQ(Data()->LevelIndex().Value(), 1);
}

TEST_F(PlaySceneUITest, RetryRestoresTheLevelBackup) {
    BuildScreen();
    Press(dialog->buttons.newGame.get());
    Wait(0.6f);
    // The level began with a score of 0, and that is what Retry must bring back: the 640 points
    // made since are dropped.
    Data()->Score().SetValue(640);
    ZF::GE()->RaiseEvent(EventDefines::GameOverTimeOut);
    Press(dialog->buttons.retryGame.get());
    EXPECT_EQ(Data()->Score().Value(), 0);
    EXPECT_EQ(raised[EventDefines::StartGame], 2);
}

TEST_F(PlaySceneUITest, TheMusicSwitchFlipsTheSettingAndShowsItsSlash) {
    BuildScreen();
    ASSERT_TRUE(setting->MusicState().Value());
    EXPECT_FALSE(dialog->music.mask->showMaskGraphic());
    Press(dialog->buttons.toggleMusic.get());
    EXPECT_FALSE(setting->MusicState().Value());
    EXPECT_EQ(raised[EventDefines::DidMutedMusic], 1);
    EXPECT_TRUE(dialog->music.mask->showMaskGraphic());
    // Music and sound are separate settings, so switching the music off leaves the sound on.
    EXPECT_TRUE(setting->SoundState().Value());
}

TEST_F(PlaySceneUITest, APressRaisesItsEventATenthOfASecondLaterAndEveryPressCounts) {
    // Easy has no hint button.
    setting->ChangeCurrentData(GameStyle::PCClassic, GameMode::Normal);
    BuildScreen();
    Press(dialog->buttons.newGame.get());
    Wait(0.6f);
    Engine::Button* hint = screen->uiObject->findButton.get();
    // The clicks are injected by hand at the button's centre, because they must land one step
    // apart, before the first one's event is due.
    const Engine::Vector2 at = hint->gameObject()->rectTransform().worldRect().center();
    Engine::Input::InjectClick(at);
    host->Step();
    Engine::Input::InjectClick(at);
    // At 60 steps a second only about 0.05 seconds have passed since the first click, so neither
    // event is due. The wait of 0.1 seconds then carries both past their delay, and the count goes
    // from 0 straight to 2.
    Steps(2);
    EXPECT_EQ(raised[EventDefines::SearchPath], 0);
    Wait(0.1f);
    EXPECT_EQ(raised[EventDefines::SearchPath], 2);
}

TEST_F(PlaySceneUITest, PauseQuitAndStartWithinASecondRunTheFrameRateRoutineOnce) {
    BuildScreen();
    ui->OnNewGame({});
    EXPECT_TRUE(scene->isTargetFrameRate());
    // No step runs between these calls, so each comes while the routine begun by New game is still
    // under way. The flag must drop and the rate must settle at 60, as after a single run.
    scene->PauseGame();
    scene->QuitGame();
    scene->PlayGame(true);
    Wait(1.2f);
    EXPECT_FALSE(scene->isTargetFrameRate());
    EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
}

TEST_F(PlaySceneUITest, TheMainDialogRunsAtHalfTheFrameRateAndPlayAtTheFull) {
    BuildScreen();
    Wait(0.1f);
    EXPECT_EQ(Engine::Time::targetFrameRate(), PlaySceneUI::MenuFrameRate);
    Press(dialog->buttons.newGame.get());
    // The full rate is set by a routine that runs for a while after the start, so the check waits
    // longer than the 0.1 seconds used for the menu.
    Wait(1.2f);
    EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
    // Under the open dialog the board is dimmed, not hidden; in play it is in full.
    EXPECT_TRUE(ui->IsBoardShown());
}

} // namespace

#include "Engine/Screen/Graphic.h"

// The timed style's "+N seconds." label pulses bigger; it grows from its right edge, so it never
// runs off the window's side, in landscape or portrait.
TEST_F(PlaySceneUITest, TheComboLabelStaysOnScreenWhileItPulses) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {720, 1280}, {480, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Each size gets a world of its own. The framework has already called SetUp once and will
        // call TearDown once at the end, so taking down first and setting up again keeps the two
        // in pairs.
        TearDown();
        SetUp();
        // The window gets its size before the screen is built, so the layout is made for that
        // size.
        window->Resize(w, h);
        BuildScreen();
        Engine::Text* label = nullptr;
        for (Engine::Text* t : Engine::FindObjectsOfType<Engine::Text>(true))
            if (t->gameObject()->name() == "Combo") label = t;
        ASSERT_NE(label, nullptr);
        label->gameObject()->parent()->SetActive(true);
        label->SetText("+12 seconds.");
        // Scaled about its right edge, a label 200 wide grows by 24, all of it to the left. About
        // its centre, 12 would go past the right edge.
        label->gameObject()->rectTransform().SetLocalScale({1.12f, 1.12f}); // the pulse at its widest
        // The layout needs steps to take in the new text and scale before the box is read.
        Steps(2);
        const Engine::Rect r = label->gameObject()->rectTransform().worldRect();
        EXPECT_LE(r.xMax(), static_cast<float>(w));
        EXPECT_GE(r.x, 0.0f);
    }
}

namespace {
// A house ad's button takes the player where it says: "play" takes the dialog's play action,
// a style or mode brings the main dialog with it chosen (out of a paused game too).
TEST_F(PlaySceneUITest, AHouseAdsButtonTakesThePlayerWhereItSays) {
    // Both values matter: without points Continue would start a new game, and the level index
    // checked after "play" would be 0 and not 2.
    Data()->LevelIndex().SetValue(2);
    Data()->Score().SetValue(300);
    BuildScreen();
    ui->OnHouseAdAction("style:Timing");
    Wait(0.2f);
    EXPECT_EQ(Data()->Style(), GameStyle::Timing);
    // The chosen tab carries the sprite named off and the others the one named on, so read these
    // checks the other way round from what the names suggest.
    EXPECT_EQ(dialog->classicTab.state->sprite(), dialog->classicTab.on);
    EXPECT_EQ(dialog->timingTab.state->sprite(), dialog->timingTab.off) << "the Timing tab is the chosen one";
    ui->OnHouseAdAction("mode:Hardcore");
    Wait(0.2f);
    EXPECT_EQ(Data()->Mode(), GameMode::Hardcore);
    EXPECT_FALSE(dialog->buttons.hardcore->interactable());

    // Back to the stored Classic/Easy game, then "play" continues it.
    ui->OnHouseAdAction("style:Classic");
    // Style and mode together select the stored game, so both are set back to reach the one with
    // level index 2 and 300 points.
    ui->OnHouseAdAction("mode:Easy");
    Wait(0.2f);
    ASSERT_TRUE(Shown(dialog->buttons.playGame));
    ui->OnHouseAdAction("play");
    Wait(0.3f);
    EXPECT_TRUE(ui->isPlayingGame());
    EXPECT_EQ(Data()->LevelIndex().Value(), 2);

    // From a paused game: out to the main dialog with the ad's style.
    Wait(0.6f);
    Press(screen->uiObject->pauseButton.get());
    ASSERT_TRUE(GridData::Instance().IsPaused());
    ui->OnHouseAdAction("style:Quest");
    Wait(0.6f);
    EXPECT_FALSE(ui->isPlayingGame());
    EXPECT_EQ(Data()->Style(), GameStyle::Quest);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(Shown(dialog->buttons.newGame));
    EXPECT_EQ(dialog->questTab.state->sprite(), dialog->questTab.off);
    ui->OnHouseAdAction("open:somewhere"); // unknown: nothing happens
    EXPECT_EQ(Data()->Style(), GameStyle::Quest);
}
} // namespace
