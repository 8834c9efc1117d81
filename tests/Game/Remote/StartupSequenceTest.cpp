// The shipped start-up scene with its configuration host: without a network and without a cache
// the game still reaches the play scene after the three-second wait, and the loading screen shows
// each status line as the sequence passes it; a marked configuration fetched at start-up switches
// the play scene's pictures in the same launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Runtime/FrameHooks.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneManager.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Resources.h"
#include "Engine/Services/WebRequests.h"
#include "Game/AdsConfigs/AppRemotedConfigs.h"
#include "Game/Common/AssetUpdater.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/AppConfigs.h"
#include "Game/Configs/PictureSet.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/RSA/CypherUtil.h"
#include "Game/RSA/RSAUtils.h"
#include "Game/Remote/HttpsTestServer.h"
#include "Game/Scene/GameScenes.h"
#include "Game/Scene/StartupSceneUI.h"
#include "Support/World.h"
#include "ZFramework/Implement/ZF.h"

namespace {

class StartupSequenceTest : public Support::WindowTest {
protected:
    void SetUp() override {
        Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
        Support::WindowTest::SetUp();
        Engine::FrameHooks::Add(Engine::FramePhase::PlatformEvents, [] {
            Engine::WebRequests::Default().Poll();
            Engine::WebRequests::Default().WaitForActivity(1);
        });
    }

    // The operator's settings file in the data folder, pointing at the test server.
    void WriteSettings(const std::string& pin) {
        Support::WriteWholeFile(folder.File("remote.json"), R"({"initialConfiguration": {"RemotedConfigsUri": [")" +
                                                                server.Url("/config") + R"("], "DelayFetchConfig": 0},
            "pinnedCertificate": ")" + pin + R"(", "cipherKeyFile": "config-key.xml"})");
    }

    // Steps until the play scene is active; the status lines as the loading screen showed them.
    std::vector<std::string> RunToPlayScene(int& frames) {
        GameScenes::Register({});
        Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
        std::vector<std::string> seen;
        frames = 0;
        while (Engine::SceneManager::activeSceneIndex() != GameScenes::PlayIndex && frames < 5000) {
            host->Step();
            ++frames;
            if (auto* ui = ZF::GC()->Find<StartupSceneUI>())
                if (Engine::Text* t = ui->loadingTextObj.get())
                    if (seen.empty() || seen.back() != t->text()) seen.push_back(t->text());
        }
        return seen;
    }

    RemoteTests::HttpsTestServer server;
};

TEST_F(StartupSequenceTest, NoNetworkAndNoCacheReachesThePlaySceneAfterTheWait) {
    Engine::Network::SetReachabilityOverride(Engine::NetworkReachability::NotReachable);
    WriteSettings(server.Identity().keyPin);
    int frames = 0;
    const std::vector<std::string> seen = RunToPlayScene(frames);
    ASSERT_EQ(Engine::SceneManager::activeSceneIndex(), GameScenes::PlayIndex);
    // One second before the fetch is tried, three of waiting after the sequence (60 frames a second).
    EXPECT_GE(frames, 240);
    // "Load Configs..." is on the screen from its build and is replaced within the first frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"Load New Configs...", "Install Config...", "Load Game.."}));
    auto* configs = Engine::FindObjectOfType<ZAdService::AppConfigs>();
    ASSERT_NE(configs, nullptr);
    EXPECT_EQ(configs->shownStatusLines(),
              (std::vector<std::string>{"Load Configs...", "Load New Configs...", "Install Config...", "Load Game.."}));
    EXPECT_EQ(server.Requests("/config"), 0);
    EXPECT_FALSE(Engine::KeyValueStore::Default().HasKey("_lastConfigsLoaded"));
}

TEST_F(StartupSequenceTest, MarkedConfigurationSwitchesThePicturesOfThisLaunch) {
    Engine::Network::SetReachabilityOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(Cryptography::RSAUtils::GenerateKey());
    Support::WriteWholeFile(folder.File("config-key.xml"), Cryptography::RSAUtils::ExportKeyToXml(true));
    ZAdService::AppRemotedConfigs served;
    served.RemotedConfigsUri = {server.Url("/config")};
    served.DelayFetchConfig = 3600;
    server.Set("/config", 200, "$" + Cryptography::CypherUtil::Encrypt(served.ToJson()));
    WriteSettings(server.Identity().keyPin);

    int frames = 0;
    RunToPlayScene(frames);
    ASSERT_EQ(Engine::SceneManager::activeSceneIndex(), GameScenes::PlayIndex);
    EXPECT_EQ(server.Requests("/config"), 1);
    EXPECT_EQ(Engine::KeyValueStore::Default().GetInt(AssetUpdater::UpdateStateKey, -1), 1);

    const PictureSet set = PictureSet::Load();
    auto* updater = Engine::FindObjectOfType<AssetUpdater>();
    ASSERT_NE(updater, nullptr);
    ASSERT_EQ(updater->_listSprites.size(), set.alternative.size());
    ASSERT_FALSE(set.alternative.empty());
    const std::vector<Engine::SpritePtr> pictures = GameData::SpriteAsset()->listSprites;
    ASSERT_EQ(pictures.size(), set.pictures.size());
    const size_t switched = std::min(pictures.size(), set.alternative.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const bool isAlternative = std::find(updater->_listSprites.begin(), updater->_listSprites.end(), pictures[i]) !=
                                   updater->_listSprites.end();
        EXPECT_EQ(isAlternative, i < switched) << i;
        if (i < switched) {
            EXPECT_EQ(pictures[i], updater->_listSprites[i]) << i;
        }
    }
}

} // namespace
