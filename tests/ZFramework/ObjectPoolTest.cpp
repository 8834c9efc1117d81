/*
 * Checks the object pools behind ZF::GO(): how they are made, how members are handed out and taken
 * back, and what becomes of destroyed ones. Two ways of reuse are set against each other: strict
 * rotation returns a member even while it is in use, the resizing search takes a free one and adds
 * a member when there is none. Pool sizes are read through the concrete ObjectManager, and a
 * Destroy is followed by a host step before the pool is asked again.
 */
#include "FrameworkTestSupport.h"

#include "ZFramework/Implement/ObjectManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Prefab.h"
#include "Engine/Screen/Canvas.h"

#include <set>
#include <stdexcept>

using ZFramework::Implement::ObjectManager;

namespace {

// Sits on the tile's copies and counts per copy, so a test can tell how often one particular
// member was handed out or recycled.
struct PoolCounter : Engine::Behaviour, IPoolObject {
    int reused = 0, recycled = 0;
    void OnObjectReuse() override { ++reused; }
    void OnRecycle() override { ++recycled; }
};

class PoolTest : public FrameworkTests::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        StartHost();
        holder = Engine::SceneObject::Create("holder");
    }
    ObjectManager& Pools() { return *dynamic_cast<ObjectManager*>(ZF::GO().get()); }
    Engine::Prefab tile{"tile", [](Engine::SceneObject& root) { root.AddComponent<PoolCounter>(); }};
    Engine::SceneObject* holder = nullptr;
};

} // namespace

TEST_F(PoolTest, APoolIsMadeOnceWithInactiveMembersUnderItsHolder) {
    ZF::GO()->CreatePool(tile, 3, holder);
    // The pool already exists, so this call changes neither its size nor its holder: 3 members
    // stay, not 8 or 11.
    ZF::GO()->CreatePool(tile, 8, nullptr);
    EXPECT_EQ(Pools().PoolSize(tile), 3u);
    ASSERT_EQ(holder->childCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(holder->GetChild(i)->activeSelf());
    // A second template of the same build is a different template.
    Engine::Prefab twin{"tile", [](Engine::SceneObject& root) { root.AddComponent<PoolCounter>(); }};
    // Pools go by the template and not by its name: the same name and build still give the twin no
    // pool, and a template without one counts 0 members.
    EXPECT_NE(twin.id(), tile.id());
    EXPECT_EQ(Pools().PoolSize(twin), 0u);
}

TEST_F(PoolTest, StrictRotationHandsOutTheMemberUsedLongestAgo) {
    // With a single member, the second reuse has no choice but to take the one still in use.
    ZF::GO()->CreatePool(tile, 1, holder);
    Engine::SceneObject* a = ZF::GO()->ReuseObject(tile, {10, 20}, 0);
    Engine::LogCapture log;
    Engine::SceneObject* b = ZF::GO()->ReuseObject(tile, {30, 40}, 90);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(Engine::Layout::WorldPosition(b), (Engine::Vector2{30, 40}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "not drawn")) << "screen elements are never rotated";
    EXPECT_EQ(b->GetComponent<PoolCounter>()->reused, 2);

    Engine::Prefab lines{"line", [](Engine::SceneObject&) {}};
    ZF::GO()->CreatePool(lines, 3, nullptr);
    std::vector<Engine::SceneObject*> order;
    for (int i = 0; i < 6; ++i) order.push_back(ZF::GO()->ReuseObject(lines, {}, 0));
    EXPECT_EQ(std::set<Engine::SceneObject*>(order.begin(), order.end()).size(), 3u);
    // Three distinct members in six calls, so call 3 must repeat call 0, 4 repeat 1 and 5 repeat
    // 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(i + 3)]);
}

TEST_F(PoolTest, ResizingReuseGrowsOnlyWhenEveryMemberIsInUse) {
    ZF::GO()->CreatePool(tile, 144, holder);
    std::vector<Engine::SceneObject*> used;
    // 144 calls use up the members made at the start; call 145 finds none free and adds one.
    for (int i = 0; i < 145; ++i) used.push_back(ZF::GO()->ReuseObjectWithResizePool(tile, {}, 0));
    EXPECT_EQ(Pools().PoolSize(tile), 145u);
    EXPECT_EQ(std::set<Engine::SceneObject*>(used.begin(), used.end()).size(), 145u);
    EXPECT_EQ(used.back()->parent(), holder);

    ZF::GO()->RecyclePool(tile);
    for (auto* o : used) EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(used.front()->GetComponent<PoolCounter>()->recycled, 1);
    // After the recycle the members come back in the order they were used before.
    for (int i = 0; i < 145; ++i)
        EXPECT_EQ(ZF::GO()->ReuseObjectWithResizePool(tile, {}, 0), used[static_cast<std::size_t>(i)]);
    // 145 more calls found 145 free members, so the pool did not grow again.
    EXPECT_EQ(Pools().PoolSize(tile), 145u);
}

TEST_F(PoolTest, DestroyedMembersAreDroppedByTheResizingSearch) {
    ZF::GO()->CreatePool(tile, 3, holder);
    Engine::SceneObject* first = ZF::GO()->ReuseObjectWithResizePool(tile, {}, 0);
    Engine::SceneObject* second = ZF::GO()->ReuseObjectWithResizePool(tile, {}, 0);
    Engine::Destroy(first);
    _host->Step();
    // The free member is found first; the next search, with all in use, purges the destroyed
    // one on its way and grows by one.
    Engine::SceneObject* third = ZF::GO()->ReuseObjectWithResizePool(tile, {}, 0);
    EXPECT_NE(third, second);
    // Still 3: the destroyed member has not been dropped yet and counts along with second and
    // third.
    EXPECT_EQ(Pools().PoolSize(tile), 3u);
    Engine::SceneObject* fourth = ZF::GO()->ReuseObjectWithResizePool(tile, {}, 0);
    EXPECT_NE(fourth, second);
    EXPECT_NE(fourth, third);
    // Again 3, but now by one dropped and one added: second, third and fourth.
    EXPECT_EQ(Pools().PoolSize(tile), 3u);
    EXPECT_EQ(holder->childCount(), 3);
    // A pool whose holder went keeps working by growing at the top level.
    Engine::Destroy(holder);
    _host->Step();
    // The holder took its three children with it, so the search drops them and makes a single new
    // member without a parent.
    Engine::SceneObject* fresh = ZF::GO()->ReuseObjectWithResizePool(tile, {5, 5}, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->parent(), nullptr);
    EXPECT_EQ(Pools().PoolSize(tile), 1u);
}

TEST_F(PoolTest, ReusingWithoutAPoolFailsWithItsMessage) {
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { ZF::GO()->ReuseObject(tile, {}, 0); },
         "[ObjectManager.ReuseObject] Not reusable object when the object pool has not been created"},
        {[&] { ZF::GO()->ReuseObjectWithResizePool(tile, {}, 0); },
         "[ObjectManager.ReuseObjectWithResizePool] Not reusable object when the object pool has not been created"},
    };
    for (const auto& [call, message] : cases) {
        try {
            call();
            ADD_FAILURE() << "no failure for: " << message;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    // An empty pool: strict rotation fails, the resizing reuse makes the first member.
    ZF::GO()->CreatePool(tile, 0, holder);
    EXPECT_THROW(ZF::GO()->ReuseObject(tile, {}, 0), std::runtime_error);
    EXPECT_NE(ZF::GO()->ReuseObjectWithResizePool(tile, {}, 0), nullptr);
    EXPECT_EQ(Pools().PoolSize(tile), 1u);
}

TEST_F(PoolTest, AMemberMovedToAnotherParentKeepsItsPlaceOnScreen) {
    Engine::SceneObject* other = Engine::SceneObject::Create("other");
    // The offset makes the two parents differ, so keeping only the local position would show as a
    // moved copy.
    other->rectTransform().SetAnchoredPosition({200, -75});
    Engine::SceneObject* copy = Engine::Instantiate(tile, holder);
    ZFramework::Implement::ObjectInstance member(copy);
    EXPECT_FALSE(copy->activeSelf());
    member.Reuse({120, 60}, 0);
    member.SetParent(other);
    EXPECT_EQ(member.Parent(), other);
    EXPECT_EQ(Engine::Layout::WorldPosition(copy), (Engine::Vector2{120, 60}));
}
