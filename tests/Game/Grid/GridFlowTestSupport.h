#pragma once

// Level flow, clock, counters and hints on the headless host: the settings and level list of
// GameStateFixture, a board object carrying the behaviours under test, a play screen with the
// elements they write, and a record of the events raised on the bus.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Animation.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Graphic.h"
#include "Game/Common/EventDefines.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Level/GameStateFixture.h"
#include "Game/UI/PlaySceneUIObject.h"
#include "ZFramework/Implement/ZF.h"

namespace GridFlowTests {

// Every raise of the watched names, with the frame it happened in.
class EventLog {
public:
    struct Entry {
        std::string name;
        int frame;
    };

    void Watch(std::initializer_list<const char*> names, int priority = 100) {
        for (const char* name : names) {
            std::string n = name;
            ZF::GE()->AttachEvent(name, priority, EventHandler([this, n](const EventArgPtr&) {
                                      entries.push_back({n, Engine::Time::frameCount()});
                                  }));
        }
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : entries)
            if (e.name == name) ++n;
        return n;
    }
    // The frame of the last raise of name, or -1.
    int LastFrame(const std::string& name) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->name == name) return it->frame;
        return -1;
    }
    void Clear() { entries.clear(); }

    std::vector<Entry> entries;
};

// The play screen elements of PlaySceneUIObject, built the way the scene builds them: the combo
// bar sits in a panel with a "Combo" label that carries a looping animation; the hint button has
// a label as its child.
struct PlayScreen {
    PlaySceneUIObject* ui = nullptr;
    Engine::SceneObject* comboPanel = nullptr;
    Engine::Text* comboLabel = nullptr;
    Engine::TweenAnimation* comboAnimation = nullptr;
    Engine::Text* hintLabel = nullptr;

    static PlayScreen Build() {
        PlayScreen s;
        Engine::SceneObject* root = Engine::SceneObject::Create("PlayScreen");
        auto text = [&](const char* name) {
            return Engine::SceneObject::Create(name, root)->AddComponent<Engine::Text>();
        };
        auto button = [&](const char* name) {
            return Engine::SceneObject::Create(name, root)->AddComponent<Engine::Button>();
        };
        s.ui = root->AddComponent<PlaySceneUIObject>();
        s.ui->pauseButton = button("Pause");
        s.ui->findButton = button("Find");
        s.hintLabel =
            Engine::SceneObject::Create("Count", s.ui->findButton->gameObject())->AddComponent<Engine::Text>();
        s.ui->shuffleButton = button("Shuffle");
        s.ui->gameTitleText = text("Title");
        s.ui->liveText = text("Lives");
        s.ui->scoreText = text("Score");
        s.ui->levelText = text("Level");
        s.ui->timeImage = Engine::SceneObject::Create("TimeBar", root)->AddComponent<Engine::Image>();
        s.comboPanel = Engine::SceneObject::Create("ComboPanel", root);
        s.ui->timingImage = Engine::SceneObject::Create("ComboBar", s.comboPanel)->AddComponent<Engine::Image>();
        Engine::SceneObject* combo = Engine::SceneObject::Create("Combo", s.comboPanel);
        s.comboLabel = combo->AddComponent<Engine::Text>();
        s.comboAnimation = combo->AddComponent<Engine::TweenAnimation>();
        return s;
    }
};

class GridFlowTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        setting = AddSetting();
    }

    void UseLevels(std::vector<std::shared_ptr<const Level>> levels) {
        levelConfig = AddLevelConfig(std::move(levels));
    }
    static std::shared_ptr<const Level> TimedLevel(int timeToPlay, int playInTimingMode, int columns = 4,
                                                   int rows = 2) {
        auto level = std::make_shared<Level>();
        level->columns = columns;
        level->rows = rows;
        level->timeToPlay = timeToPlay;
        level->playInTimingMode = playInTimingMode;
        return level;
    }

    // A board object with the behaviours T..., created the way the scene creates the board.
    template <class... T> Engine::SceneObject* Board() {
        Engine::SceneObject* board = Engine::SceneObject::Create("Grid");
        (board->AddComponent<T>(), ...);
        return board;
    }

    static void Raise(const char* name) { ZF::GE()->RaiseEvent(name); }
    static void Frames(int n) { Engine::Host::current()->Run(n); }
    static float Step() { return static_cast<float>(Engine::Host::current()->options().fixedDeltaTime); }

    LevelInfoStorage& Data() const { return *setting->LevelData(); }

    GameSetting* setting = nullptr;
    LevelConfig* levelConfig = nullptr;
    EventLog log;
};

} // namespace GridFlowTests
