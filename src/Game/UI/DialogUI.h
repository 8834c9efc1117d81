#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Animation.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/UIKit.h"
#include "Game/Level/GameMode.h"
#include "Game/Level/GameStyle.h"

class DialogUIObjects;

// The one dialog over the play screen, in four shapes: main (styles, modes, new game,
// continue), pause (resume, exit), finished (next level or retry, exit) and the reward offer.
// It shows the stored game's progress, the music and sound switches and a leaderboard list.
// Registers itself in the component registry; Build() makes the whole dialog under a canvas.
class DialogUI : public Engine::Behaviour {
public:
    static constexpr float CloseDelay = 0.5f;
    // The dialog's canvas is drawn and touched over the board's.
    static constexpr int SortingOrder = 10;

    struct UISpriteState {
        Engine::SpritePtr on, off;
        Engine::Ref<Engine::Image> state;
        Engine::Ref<Engine::Mask> mask;
        void TurnOn();
        void TurnOff();
    };

    struct UIButton {
        Engine::Ref<Engine::Button> playGame, newGame, resumeGame, retryGame, nextLevel, exitGame;
        Engine::Ref<Engine::Button> classic, timing, quest;
        Engine::Ref<Engine::Button> easy, normal, hard, hardcore; // each with a child "Focus"
        Engine::Ref<Engine::Button> toggleMusic, toggleSound, extendButton;
        // Touch buttons of the offer and the games services.
        Engine::Ref<Engine::Button> watchReward, declineReward, showLeaderboard, showAchievements;
        Engine::Ref<Engine::Button> loginLeaderboard; // shown instead of the two above while signed out

        // The tab of a style and the segment of a mode.
        Engine::Ref<Engine::Button>& Style(GameStyle s) {
            return s == GameStyle::Timing ? timing : s == GameStyle::Quest ? quest : classic;
        }
        Engine::Ref<Engine::Button>& Mode(GameMode m) {
            return m == GameMode::Normal     ? normal
                   : m == GameMode::Hard     ? hard
                   : m == GameMode::Hardcore ? hardcore
                                             : easy;
        }
        const Engine::Ref<Engine::Button>& Style(GameStyle s) const { return const_cast<UIButton*>(this)->Style(s); }
        const Engine::Ref<Engine::Button>& Mode(GameMode m) const { return const_cast<UIButton*>(this)->Mode(m); }
    };

    struct UIView {
        Engine::Ref<Engine::Text> score, bestScore, levels;
        Engine::Ref<Engine::Slider> levelBar, extendBar;
        Engine::Ref<Engine::Text> extendText;
        std::vector<Engine::Ref<Engine::SceneObject>> listHighScore; // children "Rank", "Name", "Score"
        Engine::Ref<Engine::Text> title, facts;
    };

    // Why an offer came: it says so, and what watching gives.
    enum class OfferKind { TimeOut, OutOfShuffles };

    UISpriteState music, sound;
    UISpriteState classicTab, timingTab, questTab;
    Engine::Ref<Engine::SceneObject> mainContent, mainButtons, rewardContent;
    UIButton buttons;
    UIView views;
    Engine::Ref<Engine::SceneObject> dialogRoot;
    // The summary panels in the card (the last play, the pause and new-game notes).
    Engine::Ref<DialogUIObjects> objects;

    // The dialog under the canvas, closed, with every button wired to its touch event.
    static DialogUI* Build(Engine::SceneObject* canvas);

    void UpdateToggleSound();
    void SetRewardUI(bool visibility);
    // The offer's reason and reward; set before SetRewardUI(true).
    void SetOffer(OfferKind kind);
    // The watch button takes touches only while an ad can show; the note says why it waits.
    void SetRewardWatchable(bool canWatch, const std::string& note);
    void UpdateView();
    void ShowPaused();
    void ShowFinished(bool isWin, bool hasRetry);
    void ShowNotInPlaying(bool hasResume);
    void UpdateResume(bool hasResume);
    void ClearHighScore();
    void UpdateHighScore(int rank, const std::string& name, std::int64_t score);
    // Fills the leaderboard list from the top: rows beyond the given ones are hidden.
    struct HighScoreRow {
        std::string name;
        std::int64_t score = 0;
    };
    void SetHighScores(const std::vector<HighScoreRow>& rows);
    // The games services' buttons: sign in while signed out, leaderboard and achievements once
    // signed in. Until the games service says, the login button stays hidden.
    void ShowLeaderboard(bool isAuthenticated);
    void Show();
    void Hide();
    void UpdateTab(GameStyle style);
    void UpdateMode(GameMode mode);

    bool IsOpen() const;
    // Open and done opening: its buttons are where they are drawn.
    bool IsSettled() const;
    // The offer's content is up.
    bool IsShowingReward() const;
    Engine::Animator* animator() const { return _animator.get(); }

    // The buttons and rows of one shape of the dialog (main, paused, finished).
    enum class When;
    struct Shape;

    // Lays the dialog out for the screen size now (done by itself when the size changes).
    void Relayout();
    // Screen pixels kept free at the top for the banner strip, whether or not one shows now,
    // so that a card never moves when the banner comes or goes.
    static float BannerRoom();
    // The least room between a card and the window's edges or the banner.
    static constexpr float CardMargin = 24;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Open();
    void ApplyShape(const Shape& shape, bool hasResume, bool hasRetry, bool isWin);
    void Arrange();
    void LayOut();
    float MainShapeHeight() const;
    void PlaceTitlePicture();
    void PlaceIcons();
    void UpdateListShown();
    void StopClosing();
    void SetDialogTouchable(bool on);
    void ShowStyleButtons(bool all);
    void SetPrimary(Engine::Button* b, bool primary);
    Engine::Routine CloseRoutine();

    enum class Size { Title, Counter, Button, Small };
    struct SizedText {
        Engine::Ref<Engine::Text> text;
        Size size;
        float width; // the label's room as a fraction of the card's inner width; 0 = no limit
    };
    struct SizedRow {
        Engine::Ref<Engine::SceneObject> row;
        float height; // fraction of the shorter window side
    };
    Engine::Text* Label(Engine::SceneObject* parent, const std::string& name, const std::string& text, Size size,
                        Engine::Color color, Engine::TextAnchor align, float width);
    Engine::SceneObject* Row(const std::string& name, Engine::SceneObject* parent, float height);
    Engine::PushButton* MakeButton(const std::string& name, Engine::SceneObject* parent, const std::string& label,
                                   const char* eventName, bool primary);
    void BuildMain(Engine::SceneObject* content);
    void BuildButtons(Engine::SceneObject* column);
    void BuildReward(Engine::SceneObject* content);

    std::vector<SizedText> _texts;
    std::vector<Engine::Ref<Engine::Text>> _boldTexts; // small labels that stand out
    std::vector<SizedRow> _rows;
    std::vector<Engine::Ref<Engine::PushButton>> _pushButtons;
    std::vector<Engine::Ref<Engine::SceneObject>> _iconButtons;
    Engine::Ref<Engine::SceneObject> _iconRow, _shadow, _titlePicture;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::SceneObject> _card, _fit, _backdrop, _list;
    Engine::Ref<Engine::SceneObject> _summary, _factsRow, _stylesRow, _modesRow, _continueSlot, _iconsRowMain;
    Engine::Ref<Engine::Text> _continueNote, _listEmpty, _offerTitle, _offerText, _offerNote;
    float _pad = 0, _gap = 0, _listGap = 0;
    int _signedIn = -1; // -1 until the games service says
    Engine::RoutineHandle _closeRoutine;
    GameStyle _style = GameStyle::PCClassic;
    GameMode _mode = GameMode::Easy;
    int _laidOutW = 0, _laidOutH = 0;
    int _blur = 8;
    bool _listWanted = true;
    float _fitFactor = 1;
    float _iconSide = 48, _iconGap = 16;
    int _iconMask = -1;
    std::string _titlePlacedFor;
};
