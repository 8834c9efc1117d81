/*
 * Tests the registry that stores scene behaviours under type names or names of choice, the
 * framework's host object, and the debug switch set by a config component. Entries are shared
 * between the manager behind ZF::GC() and the one in the fixture: what one attaches, the other
 * finds. Two empty scenes stand ready, and loading the second shows which objects live through a
 * scene change.
 */
#include "FrameworkTestSupport.h"

#include "ZFramework/Implement/ComponentManager.h"
#include "ZFramework/Implement/LoggerManager.h"
#include "ZFramework/Implement/ZFConfig.h"
#include "ZFramework/Implement/ZFramework6.h"

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/SceneManager.h"

using ZFramework::Implement::ComponentManager;
using ZFramework::Implement::ZFramework6;

namespace RegistryTestTypes {
class Settings : public Engine::Behaviour {};
class Levels : public Engine::Behaviour {};
} // namespace RegistryTestTypes

using RegistryTestTypes::Levels;
using RegistryTestTypes::Settings;

namespace {

class RegistryTest : public FrameworkTests::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        StartHost();
        Engine::SceneManager::SetBuildList({{"first", [] {}}, {"second", [] {}}});
    }
    template <class T> T* Make(const std::string& name, Engine::SceneObject* parent = nullptr) {
        return Engine::SceneObject::Create(name, parent)->AddComponent<T>();
    }
    // The frame step carries out the load, so callers can check what survived as soon as this
    // returns.
    void LoadNextScene() {
        Engine::SceneManager::LoadScene(1);
        _host->Step();
    }
    ComponentManager registry;
};

} // namespace

TEST_F(RegistryTest, FindsTheLastAttachedBehaviourOfAType) {
    EXPECT_EQ(ZF::GC()->Find<Settings>(), nullptr);
    Settings* first = Make<Settings>("first");
    Settings* second = Make<Settings>("second");
    ZF::GC()->Attach(first, false);
    EXPECT_EQ(ZF::GC()->Find<Settings>(), first);
    EXPECT_EQ(ZF::GC()->Find<Levels>(), nullptr);
    ZF::GC()->Attach(second, false);
    // The later attach took over the key, and the fixture's manager sees it although it was made
    // through the facade.
    EXPECT_EQ(registry.Find<Settings>(), second);
}

TEST_F(RegistryTest, SurvivalIsGrantedOnlyWhenTheKeyIsNew) {
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    Settings* kept = Make<Settings>("child", root);
    Settings* replacement = Make<Settings>("other");
    ZF::GC()->Attach(kept, true);
    ZF::GC()->Attach(replacement, true); // the key exists: replaced, but not kept alive
    // The attached behaviour sits on a child, yet the mark is found on the root object.
    EXPECT_TRUE(root->survivesSceneLoad());
    EXPECT_FALSE(replacement->gameObject()->survivesSceneLoad());
    // These can still be asked after the load whether their object lives, which a raw pointer
    // cannot tell.
    Engine::Ref<Settings> keptRef(kept), replacementRef(replacement);
    LoadNextScene();
    EXPECT_TRUE(keptRef.alive());
    EXPECT_FALSE(replacementRef.alive());
    // The stale entry reads as none until a behaviour of the type is attached again.
    EXPECT_EQ(ZF::GC()->Find<Settings>(), nullptr);
    // At this point kept is still alive but no longer registered: replacement took its key and
    // died with the scene.
    Settings* fresh = Make<Settings>("fresh");
    ZF::GC()->Attach(fresh, false);
    EXPECT_EQ(ZF::GC()->Find<Settings>(), fresh);
}

TEST_F(RegistryTest, NamedEntriesTryFindAndRemove) {
    Levels* levels = Make<Levels>("levels");
    // A Levels stored under the key of Settings: TryFind says present but gives none.
    registry.Attach<Levels>(ZFramework::TypeName<Settings>(), levels, false);
    // Starts as a non-null pointer of the wrong type, to prove that TryFind overwrites it with
    // null. It must not be dereferenced before that.
    Settings* found = reinterpret_cast<Settings*>(levels);
    EXPECT_TRUE(registry.TryFind(found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(registry.Find<Settings>(), nullptr);
    Levels* asLevels = nullptr;
    // The key is what counts: the Levels object is registered, but not under the name of its own
    // type.
    EXPECT_FALSE(registry.TryFind(asLevels));
    EXPECT_EQ(registry.Find<Levels>(ZFramework::TypeName<Settings>()), levels);

    registry.Attach<Levels>("custom", levels, false);
    EXPECT_EQ(registry.Find<Levels>("custom"), levels);
    registry.Remove<Levels>("custom");
    // Removing a name that was never attached does nothing.
    registry.Remove<Levels>("never there");
    EXPECT_EQ(registry.Find<Levels>("custom"), nullptr);
}

TEST_F(RegistryTest, TheHostIsFoundOrMadeAndMadeAgainAfterItIsDestroyed) {
    ZFramework6* made = ZFramework6::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "ZFramework6");
    EXPECT_TRUE(made->gameObject()->survivesSceneLoad());
    EXPECT_EQ(ZFramework6::Instance(), made);
    LoadNextScene();
    EXPECT_EQ(ZFramework6::Instance(), made);

    Engine::Destroy(made->gameObject());
    _host->Step();
    ZFramework6* again = ZFramework6::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject()->name(), "ZFramework6");
    // A single object shows that the new host replaced the destroyed one and that the lookups made
    // no extra.
    EXPECT_EQ(Engine::FindObjectsOfType<ZFramework6>().size(), 1u);

    // One placed in the scene is taken as it is, without being kept across loads.
    Engine::Destroy(again->gameObject());
    _host->Step();
    ZFramework6* placed = Make<ZFramework6>("placed");
    EXPECT_EQ(ZFramework6::Instance(), placed);
    // Only a host that Instance() makes itself is marked to survive scene loads.
    EXPECT_FALSE(placed->gameObject()->survivesSceneLoad());
}

TEST_F(RegistryTest, ZFConfigSetsTheDebugSwitchWhenItsSceneIsBuilt) {
    // Both values are tried, so a switch that ignores the component would fail in one of the
    // passes.
    for (bool debug : {false, true}) {
        // The scene's builder sets the field after AddComponent has returned, so the value must
        // still be picked up by the end of the step below.
        Engine::SceneManager::SetBuildList(
            {{"config", [debug] { Engine::SceneObject::Create("cfg")->AddComponent<ZFConfig>()->debugMode = debug; }}});
        Engine::SceneManager::LoadScene(0);
        _host->Step();
        EXPECT_EQ(ZF::IsDebug(), debug);
        auto* lg = dynamic_cast<ZFramework::Implement::LoggerManager*>(ZF::LG().get());
        // Info logging follows the same switch, on or off.
        EXPECT_EQ(lg->EnableLogInfo(), debug);
    }
}
