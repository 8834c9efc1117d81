#pragma once

// A fresh game state for each test: a store in a temp folder, a fresh framework and engine host,
// and the settings and level list behaviours on one object.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneObject.h"
#include "Engine/Services/KeyValueStore.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "ZFramework/Implement/ZF.h"

class GameStateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/velk-gamestate-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        Engine::KeyValueStore::UseFolderForDefault(_folder);
        ZF::Reset();
        _host = std::make_unique<Engine::Host>();
        root = Engine::SceneObject::Create("Settings");
    }

    void TearDown() override
    {
        _host.reset();
        ZF::Reset();
        Engine::KeyValueStore::SetDefault(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // Ten default levels (600 s, 480 s in Timing), unless the test gives its own.
    static std::vector<std::shared_ptr<const Level>> Levels(int count = 10)
    {
        std::vector<std::shared_ptr<const Level>> list;
        for (int i = 0; i < count; ++i)
            list.push_back(std::make_shared<const Level>());
        return list;
    }

    GameSetting* AddSetting() { return root->AddComponent<GameSetting>(); }
    LevelConfig* AddLevelConfig(std::vector<std::shared_ptr<const Level>> levels = Levels())
    {
        return root->AddComponent<LevelConfig>(std::move(levels));
    }

    static Engine::KeyValueStore& Store() { return Engine::KeyValueStore::Default(); }

    Engine::SceneObject* root = nullptr;

private:
    std::string _folder;
    std::unique_ptr<Engine::Host> _host;
};
