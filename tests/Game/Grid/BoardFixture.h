#pragma once

// The board on a headless screen: the test world's store, host and window, the settings, level
// list and pictures, and the board built by GridBoard. Events of the board are recorded with the frame they were raised in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Runtime/Engine.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Screen.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Random.h"
#include "Game/Common/EventDefines.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Entities/CellObject.h"
#include "Game/Grid/GridBoard.h"
#include "Game/UI/PlayBoardUILayout.h"
#include "Game/UI/PlayScreen.h"
#include "Support/World.h"
#include "ZFramework/Implement/ZF.h"

class BoardFixture : public Support::WindowTest {
protected:
    struct Raised {
        std::string name;
        int frame;
    };

    // Every board event the tests look at.
    static std::vector<const char*> Watched() {
        return {EventDefines::StartGame,         EventDefines::StartRandomGame,
                EventDefines::DidInitedIndex,    EventDefines::DidInitedCellObject,
                EventDefines::DidShowSprite,     EventDefines::OnCellClicked,
                EventDefines::DidSelected2Cell,  EventDefines::DidNotFoundLine,
                EventDefines::DidFoundLine,      EventDefines::DidRemovedCells,
                EventDefines::DidCleanGrid,      EventDefines::DidMovedCells,
                EventDefines::DidSwapGrid,       EventDefines::ShuffleGridSprite,
                EventDefines::DidShuffleGrid,    EventDefines::PreGameOverOutOfSwap,
                EventDefines::DidResizeUILayout, EventDefines::QuitGame};
    }

    void SetUp() override { Open(1280, 720); }

    // A fresh world of this size: an empty store in the test's folder, and the board on it.
    void Open(int width, int height) {
        storeDurability = Engine::StoreDurability::Normal; // the many board writes of a test stay quick
        Support::StoreTest::SetUp();
        Build(width, height);
    }

    // A fresh host and window of this size over the store as it is, and the board on it.
    void Build(int width, int height) {
        Engine::Random::InitState(7);
        drawing = false;
        OpenWindow(width, height);

        settings = Engine::SceneObject::Create("Settings");
        setting = settings->AddComponent<GameSetting>();
        levelConfig = settings->AddComponent<LevelConfig>(std::vector<std::shared_ptr<const Level>>{PlainLevel(6, 4)});
        assets = settings->AddComponent<SpriteAssets>();
        assets->listSprites = Pictures(40);
        assets->baseNumberSprites = 8;
        assets->cellThemes = {CellThemeStyle::BuiltIn().Draw()};

        canvasObject = Engine::SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        // With the play screen around it when a test looks at what the screen shows.
        board = withScreen ? PlayScreen::Build(canvasObject)->boardArea.get() : GridBoard::Build(canvasObject);
        layout = GridBoard::Layout(board);

        WatchEvents(Watched());
    }

    // Records these events too, with the frame they were raised in.
    void WatchEvents(const std::vector<const char*>& names) {
        for (const char* name : names) {
            const std::string kept = name;
            ZF::GE()->AttachEvent(name, 1000, EventHandler([this, kept](const EventArgPtr&) {
                                      raised.push_back({kept, Engine::Time::frameCount()});
                                  }));
        }
    }

    LevelInfoStorage& Data() { return *setting->LevelData(); }

    // A new game as the play screen starts one.
    void NewGame(GameStyle style, GameMode mode) {
        setting->ChangeCurrentData(style, mode);
        levelConfig->CreateNew();
        Play();
    }
    // Plays the stored game (a continue, or the next level after a victory).
    void Play() {
        raised.clear();
        levelConfig->CalExtend();
        StartGame(40);
    }

    static std::shared_ptr<const Level> PlainLevel(int columns, int rows,
                                                   std::vector<MovingDirection> directions = {}) {
        auto level = std::make_shared<Level>();
        level->name = "Test " + std::to_string(columns) + "x" + std::to_string(rows);
        level->columns = columns;
        level->rows = rows;
        level->movingDirection = std::move(directions);
        return level;
    }

    // All cells of a columns x rows board with one direction.
    static std::shared_ptr<const Level> SlidingLevel(int columns, int rows, MovingDirection direction) {
        return PlainLevel(columns, rows,
                          std::vector<MovingDirection>(static_cast<std::size_t>(columns * rows), direction));
    }

    void UseLevels(std::vector<std::shared_ptr<const Level>> levels, int index = 0) {
        levelConfig->levels = std::move(levels);
        setting->LevelData()->LevelIndex().SetValue(index);
    }

    static std::vector<Engine::SpritePtr> Pictures(int count) {
        std::vector<Engine::SpritePtr> list;
        for (int i = 0; i < count; ++i) {
            const float hue = static_cast<float>(i) / static_cast<float>(count);
            list.push_back(Engine::Sprite::Draw(
                16, 16, [hue](Engine::Pixmap& p) { p.Fill(Engine::Color(hue, 1 - hue, 0.5f, 1)); },
                "picture " + std::to_string(i)));
        }
        return list;
    }

    // Starts a real game on the current level and runs until its tiles are unlocked.
    void StartGame(int maxFrames = 20) {
        ZF::GE()->RaiseEvent(EventDefines::StartGame);
        ASSERT_TRUE(host->RunUntil([this] { return Count(EventDefines::DidShowSprite) > 0; }, maxFrames));
    }

    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& r : raised) n += r.name == name ? 1 : 0;
        return n;
    }
    // Frame of the first (or nth) time the event was raised; -1 when it was not.
    int FrameOf(const std::string& name, int nth = 0) const {
        for (const auto& r : raised)
            if (r.name == name && nth-- == 0) return r.frame;
        return -1;
    }

    GridData& grid() { return GridData::Instance(); }
    CellObject* Cell(Coord c) { return grid().Cells(c.X, c.Y).get(); }

    Engine::Vector2 ScreenPosition(Coord c) { return Engine::Layout::WorldPosition(Cell(c)->gameObject()); }

    // A touch through the input path: a press and release at the tile's centre, handled at the
    // start of the next frame.
    void Touch(Coord c) {
        Engine::Input::InjectClick(ScreenPosition(c));
        host->Step();
    }

    // Writes a board (rows given top row first) as the stored board of the current game.
    void StoreBoard(int columns, const std::vector<std::vector<int>>& rowsTopFirst) {
        const int rows = static_cast<int>(rowsTopFirst.size());
        ZGame::Velk::Core::Array2D<int> data(columns + 2, rows + 2, -1);
        for (int r = 0; r < rows; ++r)
            for (int x = 0; x < columns; ++x)
                data(x + 1, rows - r) = rowsTopFirst[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
        std::string text;
        for (int y = 0; y < data.Height(); ++y)
            for (int x = 0; x < data.Width(); ++x) text += (text.empty() ? "" : ",") + std::to_string(data(x, y));
        setting->LevelData()->MatrixSavedData().SetValue(text);
    }

    Engine::SceneObject* settings = nullptr;
    GameSetting* setting = nullptr;
    LevelConfig* levelConfig = nullptr;
    SpriteAssets* assets = nullptr;
    Engine::SceneObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::SceneObject* board = nullptr;
    PlayBoardUILayout* layout = nullptr;
    std::vector<Raised> raised;
    bool withScreen = false;
};
