// The whole game played without a mouse: keys or controller buttons injected through the input
// path move the board's ring and pick tiles, and move through and press every dialog button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <vector>

#include "Engine/Runtime/Application.h"
#include "Engine/Runtime/SceneManager.h"
#include "Engine/Screen/FocusNavigator.h"
#include "Engine/Screen/Input.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Random.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Entities/CellObject.h"
#include "Game/Scene/GameScenes.h"
#include "Game/Scene/PlayScene.h"
#include "Game/Scene/WholeGame.h"
#include "Game/UI/BoardFocus.h"
#include "Game/UI/DialogUI.h"
#include "Game/UI/HowToPlay.h"
#include "Game/UI/PlaySceneUI.h"
#include "Platform/Ads/AdsSettings.h"
#include "ZFramework/Implement/ZF.h"

using Engine::Input;
using Engine::KeyCode;
using Engine::PadButton;

namespace {

class KeyboardPlayTest : public WholeGame, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Open(GetParam().first, GetParam().second));
        // No ads: a full-screen ad has keys of its own, tested with the ads.
        Platform::Ads::AdsSettings::Current().fill = 0;
        window->SetDrawing(false);
        // The same boards every run: a failure here can be played again.
        Engine::Random::InitState(1);
    }

    void Start(bool howToPlay = false) {
        GameScenesOptions options;
        options.howToPlayOnFirstStart = howToPlay;
        GameScenes::Register(options);
        Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
        ASSERT_TRUE(host->RunUntil(
            [] {
                DialogUI* d = ZF::GC()->Find<DialogUI>();
                return d && d->IsSettled() && ZF::GC()->Find<PlayScene>()->board();
            },
            60 * 30));
        dialog = ZF::GC()->Find<DialogUI>();
        nav = Engine::FocusNavigator::current();
        ui = ZF::GC()->Find<PlayScene>()->GetComponent<PlaySceneUI>();
        board = ZF::GC()->Find<PlayScene>()->GetComponent<BoardFocus>();
        ASSERT_TRUE(nav && ui && board);
    }

    void Key(KeyCode k) {
        Input::InjectKey(k, true);
        host->Step();
        Input::InjectKey(k, false);
        host->Step();
    }
    void Pad(PadButton b) {
        Input::InjectPadButton(b, true);
        host->Step();
        Input::InjectPadButton(b, false);
        host->Step();
    }
    void Settle() {
        ASSERT_TRUE(host->RunUntil([this] { return dialog->IsSettled(); }, 600));
        host->Run(2);
    }
    std::string Focused() const {
        Engine::Button* f = nav->focused();
        return f ? f->gameObject()->name() : "";
    }

    // Directions from one cell to another over the ring's own moves (the shortest way).
    static std::vector<BoardFocus::Direction> Route(Coord from, Coord to) {
        using D = BoardFocus::Direction;
        std::map<std::pair<int, int>, std::pair<Coord, D>> came;
        std::queue<Coord> open;
        open.push(from);
        came[{from.X, from.Y}] = {from, D::Up};
        while (!open.empty()) {
            Coord c = open.front();
            open.pop();
            if (c == to) break;
            for (D d : {D::Up, D::Down, D::Left, D::Right}) {
                Coord n = BoardFocus::Step(c, d);
                if (came.count({n.X, n.Y})) continue;
                came[{n.X, n.Y}] = {c, d};
                open.push(n);
            }
        }
        std::vector<D> route;
        if (!came.count({to.X, to.Y})) return route;
        for (Coord c = to; c != from;) {
            auto [prev, d] = came[{c.X, c.Y}];
            route.push_back(d);
            c = prev;
        }
        std::reverse(route.begin(), route.end());
        return route;
    }

    // Plays the level in play to its end with the given moves and pick; true when it was won.
    bool PlayLevel(const std::function<void(BoardFocus::Direction)>& move, const std::function<void()>& pick) {
        GridData& grid = GridData::Instance();
        for (int moves = 0; moves < 400; ++moves) {
            if (!host->RunUntil([&] { return !grid.IsLocked() || dialog->IsOpen(); }, 600)) return false;
            host->Run(10); // tiles that slide come to rest
            if (dialog->IsOpen()) return dialog->buttons.nextLevel->gameObject()->activeSelf();
            const auto pair = grid.FindPathInMatrix();
            if (!pair) return false;
            if (!board->focus().IsValid())
                move(BoardFocus::Direction::Right); // the first key shows the ring on the first tile
            for (Coord target : *pair) {
                for (int tries = 0; tries < 3 && board->focus() != target; ++tries)
                    for (BoardFocus::Direction d : Route(board->focus(), target)) move(d);
                if (board->focus() != target) return false;
                pick();
                host->Run(3);
                // The pick's own touch does not count as the mouse: the ring stays.
                if (!dialog->IsOpen()) {
                    EXPECT_TRUE(board->isRingShown());
                }
            }
        }
        return false;
    }

    void MoveKey(BoardFocus::Direction d) {
        using D = BoardFocus::Direction;
        // Arrows and WASD, taken in turn.
        static int turn = 0;
        const bool wasd = ++turn % 2 == 0;
        Key(d == D::Up     ? (wasd ? KeyCode::W : KeyCode::Up)
            : d == D::Down ? (wasd ? KeyCode::S : KeyCode::Down)
            : d == D::Left ? (wasd ? KeyCode::A : KeyCode::Left)
                           : (wasd ? KeyCode::D : KeyCode::Right));
    }
    void MovePad(BoardFocus::Direction d) {
        using D = BoardFocus::Direction;
        if (d == D::Up || d == D::Down) {
            Pad(d == D::Up ? PadButton::DpadUp : PadButton::DpadDown);
            return;
        }
        // Sideways with the left stick.
        Input::InjectPadStick(d == D::Left ? -1.0f : 1.0f, 0);
        host->Step();
        Input::InjectPadStick(0, 0);
        host->Step();
    }

    bool HasDialogTargets() const {
        for (Engine::Button* b : nav->Targets())
            if (b->GetComponentInParent<DialogUI>()) return true;
        return false;
    }

    DialogUI* dialog = nullptr;
    Engine::FocusNavigator* nav = nullptr;
    PlaySceneUI* ui = nullptr;
    BoardFocus* board = nullptr;
};

TEST_P(KeyboardPlayTest, AWholeLevelWithKeyPressesOnly) {
    Start();
    // Enter on the main dialog presses its main action: a new game.
    Key(KeyCode::Return);
    ASSERT_TRUE(host->RunUntil([this] { return ui->isPlayingGame() && !dialog->IsOpen(); }, 600));
    EXPECT_TRUE(PlayLevel([this](BoardFocus::Direction d) { MoveKey(d); }, [this] { Key(KeyCode::Return); }));
    EXPECT_TRUE(board->isRingShown() || dialog->IsOpen());
    Settle();
    // The won dialog opens with focus on Next level (the keyboard is in use: the ring is up).
    EXPECT_TRUE(nav->isRingShown());
    EXPECT_EQ(Focused(), "NextLevel");
    Key(KeyCode::Space); // Space picks like Enter without the screenshot key
    ASSERT_TRUE(host->RunUntil([this] { return ui->isPlayingGame() && !dialog->IsOpen(); }, 600));
    EXPECT_EQ(GameData::GameSetting()->LevelData()->LevelIndex().Value(), 1);
    // The shortcuts: pause, then the back key quits to the main dialog.
    host->Run(60);
    Key(KeyCode::P);
    Settle();
    EXPECT_TRUE(GridData::Instance().IsPaused());
    // The ring was up already: focus is on Resume as the dialog opens.
    EXPECT_EQ(Focused(), "Resume");
    Key(KeyCode::Return);
    ASSERT_TRUE(host->RunUntil([] { return !GridData::Instance().IsPaused(); }, 600));
}

TEST_P(KeyboardPlayTest, AWholeLevelWithAGameController) {
    Start();
    Pad(PadButton::A);
    ASSERT_TRUE(host->RunUntil([this] { return ui->isPlayingGame() && !dialog->IsOpen(); }, 600));
    EXPECT_TRUE(PlayLevel([this](BoardFocus::Direction d) { MovePad(d); }, [this] { Pad(PadButton::A); }));
    Settle();
    Pad(PadButton::A); // next level
    ASSERT_TRUE(host->RunUntil([this] { return ui->isPlayingGame() && !dialog->IsOpen(); }, 600));
    host->Run(60);
    Pad(PadButton::Start);
    Settle();
    EXPECT_TRUE(GridData::Instance().IsPaused());
    // B is the back key: from the pause, back to the main dialog.
    Pad(PadButton::B);
    host->Run(60);
    EXPECT_FALSE(ui->isPlayingGame());
    EXPECT_TRUE(dialog->IsOpen());
}

// Every dialog shape: Tab goes round all its buttons from the main action, and Enter presses
// each of them (the click a touch delivers).
TEST_P(KeyboardPlayTest, TabReachesAndEnterPressesEveryButtonOfEachDialog) {
    Start();
    struct Shape {
        const char* name;
        std::function<void()> show;
        const char* main; // where focus starts
    };
    DialogUI* d = dialog;
    PlaySceneUI* p = ui;
    auto toMenu = [p] {
        if (p->isPlayingGame()) p->OnQuitGame({});
    };
    const Shape shapes[] = {
        {"main",
         [=] {
             toMenu();
             d->ShowNotInPlaying(p->HasResume());
             d->Show();
         },
         nullptr},
        {"paused",
         [=, this] {
             if (!p->isPlayingGame()) {
                 p->OnNewGame({});
                 host->RunUntil([d] { return !d->IsOpen(); }, 600);
             }
             p->OnPauseGame({});
         },
         "Resume"},
        {"won",
         [=] {
             toMenu();
             d->ShowFinished(true, false);
             d->Show();
         },
         "NextLevel"},
        {"lost",
         [=] {
             toMenu();
             d->ShowFinished(false, true);
             d->Show();
         },
         "Retry"},
        {"offer", [=] { d->SetRewardUI(true); }, "Watch"},
    };
    std::map<Engine::Button*, int> clicks;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        shape.show();
        Settle();
        std::vector<Engine::Button*> targets;
        for (Engine::Button* b : nav->Targets())
            if (b->GetComponentInParent<DialogUI>()) targets.push_back(b);
        ASSERT_GE(targets.size(), 2u);
        // With the ring up focus is on the main action as the dialog opens; else the first key shows it there.
        if (!nav->isRingShown()) Key(KeyCode::Tab);
        const std::string start = Focused();
        if (shape.main)
            EXPECT_EQ(start, shape.main);
        else
            EXPECT_TRUE(start == "NewGame" || start == "Continue") << start;
        // Once round: every button, each once, back to the start.
        std::set<Engine::Button*> seen;
        for (size_t i = 0; i < nav->Targets().size(); ++i) {
            seen.insert(nav->focused());
            Key(KeyCode::Tab);
        }
        EXPECT_EQ(Focused(), start);
        for (Engine::Button* b : targets) EXPECT_TRUE(seen.count(b)) << b->gameObject()->name();
        for (Engine::Button* b : targets) {
            const std::string name = b->gameObject()->name();
            SCOPED_TRACE(name);
            shape.show();
            Settle();
            // An earlier press may have changed what is shown (signing in hides the sign-in button).
            const std::vector<Engine::Button*> now = nav->Targets();
            if (std::find(now.begin(), now.end(), b) == now.end()) continue;
            for (size_t i = 0; i <= now.size() && nav->focused() != b; ++i) Key(KeyCode::Tab);
            ASSERT_EQ(nav->focused(), b);
            clicks[b] = 0;
            const int id = b->onClick().AddListener([&clicks, b] { ++clicks[b]; });
            Key(KeyCode::Return);
            EXPECT_EQ(clicks[b], 1);
            b->onClick().RemoveListener(id);
            host->Run(40);
            // The "?" opens the card over the dialog; its own button (focus starts there) closes it.
            if (HowToPlay* card = HowToPlay::current(); card && card->IsOpen()) {
                Key(KeyCode::Tab);
                EXPECT_EQ(Focused(), "GotIt");
                Key(KeyCode::Return);
                host->Run(20);
                EXPECT_FALSE(card->IsOpen());
            }
            // The games services' screens come over the dialog; the back key closes them.
            for (int tries = 0; tries < 3 && d->IsOpen() && !HasDialogTargets(); ++tries) {
                Key(KeyCode::Escape);
                host->Run(40);
            }
        }
    }
}

TEST_P(KeyboardPlayTest, TheHowToPlayCardOpensByItselfOnceAndTheBackKeyOnlyClosesIt) {
    Start(true);
    HowToPlay* card = HowToPlay::current();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->IsOpen());
    EXPECT_EQ(Engine::KeyValueStore::Default().GetInt(HowToPlay::ShownKey, 0), 1);
    Key(KeyCode::Escape);
    EXPECT_FALSE(card->IsOpen());
    host->Run(30);
    EXPECT_FALSE(Engine::Application::isQuitRequested()); // the back key was the card's
    EXPECT_TRUE(dialog->IsOpen());
    // The "?" opens it again.
    Key(KeyCode::Tab);
    for (size_t i = 0; i < nav->Targets().size() && Focused() != "HowToPlayButton"; ++i) Key(KeyCode::Tab);
    Key(KeyCode::Return);
    host->Run(30);
    EXPECT_TRUE(card->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Orientations, KeyboardPlayTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(720, 1280)));

} // namespace
