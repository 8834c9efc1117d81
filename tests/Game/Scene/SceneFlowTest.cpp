// The game's scenes from the shipped data: the start-up scene waits three seconds of real time
// and loads the play scene, whose settings and level list came along from the start-up scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneManager.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Resources.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Scene/GameScenes.h"
#include "Game/Scene/PlayScene.h"
#include "Game/Scene/StartupSceneUI.h"
#include "Game/UI/DialogUI.h"
#include "Game/UI/PlaySceneUIObject.h"
#include "ZFramework/Implement/ZF.h"

namespace
{

class SceneFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/velk-sceneflow-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        Engine::KeyValueStore::UseFolderForDefault(_folder);
        Engine::Resources::SetAssetsFolder(std::string(VELK_SOURCE_DIR) + "/assets");
        ZF::Reset();
        GridData::Instance().Clear();
        host = std::make_unique<Engine::Host>();
        Engine::ScreenOptions o;
        o.headless = true;
        window = std::make_unique<Engine::GameWindow>(o);
    }
    void TearDown() override
    {
        window.reset();
        host.reset();
        ZF::Reset();
        GridData::Instance().Clear();
        Engine::KeyValueStore::SetDefault(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    std::unique_ptr<Engine::Host> host;
    std::unique_ptr<Engine::GameWindow> window;

private:
    std::string _folder;
};

TEST_F(SceneFlowTest, StartupWaitsThreeSecondsThenPlaysWithTheLastPlayedGame)
{
    Engine::KeyValueStore::Default().SetString("LastStylePlayed", "Quest");
    Engine::KeyValueStore::Default().SetString("LastModePlayed", "Hard");
    GameScenes::Register({});
    Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
    host->Step();
    ASSERT_EQ(Engine::SceneManager::activeSceneIndex(), GameScenes::StartupIndex);
    ASSERT_NE(ZF::GC()->Find<StartupSceneUI>(), nullptr);
    EXPECT_EQ(ZF::GC()->Find<StartupSceneUI>()->loadingTextObj->text(), "Load Configs...");
    host->Step();
    host->Step();
    EXPECT_EQ(ZF::GC()->Find<StartupSceneUI>()->loadingTextObj->text(), "Load Game..");
    // The last played style and mode are current before the play scene is built.
    EXPECT_EQ(GameData::GameSetting()->LevelData()->Style(), GameStyle::Quest);
    EXPECT_EQ(GameData::GameSetting()->LevelData()->Mode(), GameMode::Hard);

    for (int i = 0; i < 170; ++i)
        host->Step();
    EXPECT_EQ(Engine::SceneManager::activeSceneIndex(), GameScenes::StartupIndex);
    for (int i = 0; i < 20; ++i)
        host->Step();
    ASSERT_EQ(Engine::SceneManager::activeSceneIndex(), GameScenes::PlayIndex);
    EXPECT_EQ(ZF::GC()->Find<StartupSceneUI>(), nullptr);
    ASSERT_NE(GameData::GameSetting(), nullptr);
    ASSERT_NE(GameData::LevelConfig(), nullptr);
    EXPECT_FALSE(GameData::LevelConfig()->levels.empty());
    ASSERT_NE(GameData::SpriteAsset(), nullptr);
    EXPECT_GE(GameData::SpriteAsset()->listSprites.size(), 36u);
    ASSERT_NE(ZF::GC()->Find<PlayScene>(), nullptr);
    ASSERT_NE(ZF::GC()->Find<PlaySceneUIObject>(), nullptr);
    DialogUI* dialog = ZF::GC()->Find<DialogUI>();
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 3; ++i)
        host->Step();
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->views.levels->text(), "01/" + std::to_string(GameData::LevelConfig()->levels.size() * 10));
}

} // namespace
