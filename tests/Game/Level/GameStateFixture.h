#pragma once

// A fresh game state for each test: the test world's store and host, and the settings and level
// list behaviours on one object.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Runtime/SceneObject.h"
#include "Engine/Services/KeyValueStore.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Support/World.h"
#include "ZFramework/Implement/ZF.h"

class GameStateFixture : public Support::HostTest {
protected:
    void SetUp() override {
        Support::HostTest::SetUp();
        root = Engine::SceneObject::Create("Settings");
    }

    // Ten default levels (600 s, 480 s in Timing), unless the test gives its own.
    static std::vector<std::shared_ptr<const Level>> Levels(int count = 10) {
        std::vector<std::shared_ptr<const Level>> list;
        for (int i = 0; i < count; ++i) list.push_back(std::make_shared<const Level>());
        return list;
    }

    GameSetting* AddSetting() { return root->AddComponent<GameSetting>(); }
    LevelConfig* AddLevelConfig(std::vector<std::shared_ptr<const Level>> levels = Levels()) {
        return root->AddComponent<LevelConfig>(std::move(levels));
    }

    static Engine::KeyValueStore& Store() { return Engine::KeyValueStore::Default(); }

    Engine::SceneObject* root = nullptr;
};
