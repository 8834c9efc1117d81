/*
 * Checks that a Ref follows the life of its target, not just its address: it reads null once the
 * target is gone, and Refs converted to a base or cast down share that fate.
 */
#include "Engine/Runtime/Engine.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct Base : Behaviour {};
struct Derived : Base {
    int value = 7;
};
struct Other : Behaviour {};
} // namespace

TEST(Ref, ReadsNullOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
    Host host;
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent);
    Derived* d = child->AddComponent<Derived>();
    Ref<SceneObject> rp = parent, rc = child;
    Ref<Derived> rd = d;
    Destroy(parent);
    EXPECT_TRUE(rp && rc && rd) << "a destroyed object is still usable for the rest of the frame";
    host.Step();
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc) << "children go with their parent";
    EXPECT_FALSE(rd) << "components go with their object";
    EXPECT_EQ(rd.get(), nullptr);
    EXPECT_TRUE(rd == nullptr);
    EXPECT_THROW(static_cast<void>(rd->value), std::runtime_error) << "no access through a stale pointer";
}

TEST(Ref, ConvertsToBaseAndDowncastsChecked) {
    Host host;
    SceneObject* o = SceneObject::Create("o");
    Derived* d = o->AddComponent<Derived>();
    Other* other = o->AddComponent<Other>();
    Ref<Derived> rd = d;
    Ref<Base> rb = rd;
    Ref<Component> rc = rb;
    EXPECT_EQ(rb.get(), d);
    EXPECT_TRUE(rd == d);
    EXPECT_TRUE(rc == rd);
    EXPECT_EQ(rc.As<Derived>()->value, 7);
    EXPECT_FALSE(rc.As<Other>());
    EXPECT_FALSE(Ref<Component>(other).As<Derived>());
    EXPECT_FALSE(Ref<Derived>());

    // Taken while d is alive, to test a Ref that outlasts its target; the cast made after the
    // destroy starts from an rc that is already null.
    Ref<Derived> down = rc.As<Derived>();
    DestroyImmediate(d);
    EXPECT_FALSE(down) << "a downcast Ref shares the liveness of the original";
    EXPECT_FALSE(rc.As<Derived>());
    // Destroying one component leaves its neighbour on the same object alone.
    EXPECT_TRUE(Ref<Other>(other));
}

TEST(Ref, InstanceIdsAreUniqueAcrossHosts) {
    int first;
    {
        // This host is gone before the next one is made, so ids counted afresh in each host could
        // give "a" and "b" the same number.
        Host host;
        first = SceneObject::Create("a")->GetInstanceID();
    }
    Host host;
    SceneObject* b = SceneObject::Create("b");
    Component* c = b->AddComponent<Other>();
    EXPECT_NE(b->GetInstanceID(), first);
    EXPECT_NE(c->GetInstanceID(), b->GetInstanceID());
}
