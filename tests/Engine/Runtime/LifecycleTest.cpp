/*
 * Checks when behaviours get their callbacks, from creation through frames to destruction and the
 * end of the host. Probes write each callback to a journal, and a test can hang its own action on
 * one of them to add, destroy or throw from inside it. Awake, OnEnable and OnDisable come at once
 * from the call that causes them, except while a prefab is being built; Start and the updates come
 * from Step or Run. Destroy waits for the end of the frame, while DestroyImmediate acts inside the
 * call. A journal is declared before its host because the host's end still writes to it.
 */
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Engine.h"
#include "Probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace Engine;
using RuntimeTest::Journal;
using RuntimeTest::Probe;

namespace {

// Keeps the order of the lines left over. The match is on any part of a line, so "Update" drops
// the LateUpdate lines as well.
Journal Without(const Journal& j, const std::string& fragment) {
    Journal out;
    for (auto& line : j)
        if (line.find(fragment) == std::string::npos) out.push_back(line);
    return out;
}

} // namespace

TEST(Lifecycle, FullOrderFromCreationToDestroy) {
    Journal j; // outlives the host: teardown still writes to it
    Host host;
    SceneObject* o = SceneObject::Create("o");
    o->AddComponent<Probe>(j, "a");
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"})) << "Awake and OnEnable run inside AddComponent";
    host.Step();
    host.Step();
    Destroy(o);
    EXPECT_EQ(j.back(), "a:LateUpdate") << "Destroy waits for the end of the frame";
    // The third frame still gives the object its Update and LateUpdate; OnDisable and OnDestroy
    // follow only after them.
    host.Step();
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate",
                          "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST(Lifecycle, BehaviourAddedDuringUpdateStartsNextFrame) {
    Journal j;
    Host host;
    SceneObject* o = SceneObject::Create("o");
    Probe* a = o->AddComponent<Probe>(j, "a");
    a->logUpdates = false;
    int frameOfStart = -1;
    a->onUpdate = [&] {
        // Without this check a new probe would be added in each frame, not just the first.
        if (Time::frameCount() != 1) return;
        Probe* b = o->AddComponent<Probe>(j, "b");
        b->logUpdates = false;
        // Setting this after AddComponent is early enough because Start is put off to the next
        // frame. An onAwake set here would come too late.
        b->onStart = [&] { frameOfStart = Time::frameCount(); };
    };
    host.Run(3);
    EXPECT_EQ(frameOfStart, 2);
    EXPECT_EQ(o->GetComponents<Probe>()[1]->updates, 2) << "updated in frames 2 and 3";
}

TEST(Lifecycle, UpdateRunsInCreationOrderAndSkipsDisabled) {
    Journal j;
    Host host;
    SceneObject* o1 = SceneObject::Create("o1");
    // The probes are created in the order b, a, c, against the order of their objects, so the
    // journal shows that the components' creation order counts. All the Updates come before the
    // first LateUpdate.
    SceneObject* o2 = SceneObject::Create("o2");
    Probe* b = o2->AddComponent<Probe>(j, "b");
    Probe* a = o1->AddComponent<Probe>(j, "a");
    Probe* c = o1->AddComponent<Probe>(j, "c");
    // The probe is enabled when it is added and switched off before any frame, so its Start stays
    // owed. It comes in the step after SetEnabled(true), while OnEnable is written inside that
    // call.
    c->SetEnabled(false);
    host.Step();
    j.clear();
    host.Step();
    EXPECT_EQ(j, (Journal{"b:Update", "a:Update", "b:LateUpdate", "a:LateUpdate"}));
    EXPECT_FALSE(c->isActiveAndEnabled());
    j.clear();
    c->SetEnabled(true);
    host.Step();
    EXPECT_EQ(j, (Journal{"c:OnEnable", "c:Start", "b:Update", "a:Update", "c:Update", "b:LateUpdate", "a:LateUpdate",
                          "c:LateUpdate"}))
        << "a behaviour created disabled starts in the first frame it is enabled";
    (void)a;
    (void)b;
}

TEST(Lifecycle, InactiveObjectDefersAwakeUntilFirstActivation) {
    Journal j;
    Host host;
    SceneObject* o = SceneObject::Create("o");
    o->SetActive(false);
    Probe* p = o->AddComponent<Probe>(j, "p");
    host.Run(2);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(p->updates, 0);
    o->SetActive(true);
    EXPECT_EQ(j, (Journal{"p:Awake", "p:OnEnable"}));
    // Switching off and on again repeats OnDisable and OnEnable but not Awake, which runs once per
    // component. No frame has run since the first activation, so Start is still to come and also
    // runs once.
    o->SetActive(false);
    o->SetActive(true);
    host.Step();
    EXPECT_EQ(Without(j, "Update"), (Journal{"p:Awake", "p:OnEnable", "p:OnDisable", "p:OnEnable", "p:Start"}));
}

TEST(Lifecycle, TreeActivationCallsInHierarchyOrder) {
    Journal j;
    Host host;
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = SceneObject::Create("a", root);
    SceneObject* a1 = SceneObject::Create("a1", a);
    SceneObject* b = SceneObject::Create("b", root);
    // Added out of hierarchy order on purpose.
    b->AddComponent<Probe>(j, "b");
    a1->AddComponent<Probe>(j, "a1");
    root->AddComponent<Probe>(j, "root");
    a->AddComponent<Probe>(j, "a");
    j.clear();

    // The callbacks go parent first and then by sibling, root, a, a1, b, for switching off as well
    // as on. a1 keeps its own flag; it is inactive only through its ancestor.
    root->SetActive(false);
    EXPECT_EQ(j, (Journal{"root:OnDisable", "a:OnDisable", "a1:OnDisable", "b:OnDisable"}));
    EXPECT_FALSE(a1->activeInHierarchy());
    EXPECT_TRUE(a1->activeSelf());

    j.clear();
    // Nothing is written here because a is already inactive through root. Its own flag then keeps
    // a and a1 out when root comes back.
    a->SetActive(false); // stays off when the root comes back
    root->SetActive(true);
    EXPECT_EQ(j, (Journal{"root:OnEnable", "b:OnEnable"}));
    EXPECT_FALSE(a1->activeInHierarchy());
}

TEST(Lifecycle, CallbacksSeeFinalHierarchyState) {
    Journal j;
    Host host;
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child", root);
    Probe* p = root->AddComponent<Probe>(j, "root");
    // Starts as true so that the test also fails if OnDisable never runs. The flags of the whole
    // subtree must be settled before the first callback, or the parent would still see an active
    // child.
    bool childActiveSeen = true;
    p->onDisable = [&] { childActiveSeen = child->activeInHierarchy(); };
    root->SetActive(false);
    EXPECT_FALSE(childActiveSeen);
}

TEST(Lifecycle, InstantiateWakesAfterTheBuilderSetTheFields) {
    Journal j;
    Host host;
    int seenValue = -1;
    struct Holder : Probe {
        using Probe::Probe;
        int value = 0;
    };
    Prefab prefab("thing", [&](SceneObject& root) {
        auto* h = root.AddComponent<Holder>(j, "h");
        // h is captured by value because it is a local of the builder, which has returned by the
        // time Awake runs. seenValue belongs to the test and can be held by reference.
        h->onAwake = [&seenValue, h] { seenValue = h->value; };
        // Set after AddComponent, yet Awake sees 42 and not 0, because waking waits until the
        // builder returns.
        h->value = 42;
        SceneObject::Create("child", &root)->AddComponent<Probe>(j, "child");
        EXPECT_TRUE(j.empty()) << "nothing wakes while the template is being built";
    });
    SceneObject* made = Instantiate(prefab);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "thing");
    EXPECT_EQ(seenValue, 42);
    EXPECT_EQ(j, (Journal{"h:Awake", "h:OnEnable", "child:Awake", "child:OnEnable"}));
}

TEST(Lifecycle, PrefabIdsAreStableAndDistinct) {
    Host host;
    Prefab a("x", [](SceneObject&) {});
    Prefab b("x", [](SceneObject&) {});
    // The id belongs to the constructed prefab and not to its name: two built as "x" differ, while
    // a copy keeps the id of its source.
    Prefab copy = a;
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(copy.id(), a.id());
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* one = a.Instantiate(parent);
    SceneObject* two = a.Instantiate(parent);
    EXPECT_NE(one->GetInstanceID(), two->GetInstanceID());
    EXPECT_EQ(one->parent(), parent);
    EXPECT_EQ(parent->childCount(), 2);
}

TEST(Lifecycle, PrefabBuilderThatThrowsLeavesNothing) {
    Journal j;
    Host host;
    LogCapture log;
    Prefab bad("bad", [&](SceneObject& root) {
        root.AddComponent<Probe>(j, "p");
        throw std::runtime_error("broken template");
    });
    // The exception does not reach the caller. It is logged, the unfinished tree is removed and
    // the result is null, which is also what an empty prefab gives.
    EXPECT_EQ(bad.Instantiate(), nullptr);
    EXPECT_EQ(RootObjectCount(), 0);
    EXPECT_TRUE(j.empty()) << "a half-built tree never wakes, so it never gets OnDestroy either";
    EXPECT_TRUE(log.Contains(LogType::Error, "broken template"));
    EXPECT_EQ(Prefab().Instantiate(), nullptr);
}

TEST(Lifecycle, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    Journal j;
    Host host;
    LogCapture log;
    SceneObject* o = SceneObject::Create("o");
    // The failing probe is created first, so the good one's two updates show that the rest of the
    // frame goes on after the throw.
    Probe* bad = o->AddComponent<Probe>(j, "bad");
    bad->onUpdate = [] { throw std::runtime_error("boom"); };
    Probe* good = o->AddComponent<Probe>(j, "good");
    host.Run(2);
    EXPECT_EQ(good->updates, 2);
    EXPECT_EQ(good->lateUpdates, 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "boom"));
}

TEST(Lifecycle, DestroyComponentKeepsTheObject) {
    Journal j;
    Host host;
    SceneObject* o = SceneObject::Create("o");
    Probe* a = o->AddComponent<Probe>(j, "a");
    Probe* b = o->AddComponent<Probe>(j, "b");
    a->logUpdates = b->logUpdates = false;
    host.Step();
    // A Ref turns false once its target is destroyed, so it can be tested afterwards, which the
    // plain pointer a cannot.
    Ref<Probe> ra = a;
    Destroy(a);
    EXPECT_TRUE(ra) << "still there until the end of the frame";
    host.Step();
    EXPECT_FALSE(ra);
    EXPECT_EQ(o->GetComponent<Probe>(), b);
    EXPECT_EQ(o->componentCount(), 1);
    EXPECT_EQ(Without(j, "Update"), (Journal{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start",
                                             "a:OnDisable", "a:OnDestroy"}));
}

TEST(Lifecycle, DestroyQueuedDuringOnDestroyHappensInTheSameFrame) {
    Journal j;
    Host host;
    SceneObject* first = SceneObject::Create("first");
    SceneObject* second = SceneObject::Create("second");
    Probe* p = first->AddComponent<Probe>(j, "first");
    second->AddComponent<Probe>(j, "second");
    // This queues second while the queue is already being worked through. It must still go in the
    // same Step and not wait for another frame.
    p->onDestroy = [&] { Destroy(second); };
    Ref<SceneObject> r2 = second;
    Destroy(first);
    host.Step();
    EXPECT_FALSE(r2);
    EXPECT_EQ(RootObjectCount(), 0);
}

TEST(Lifecycle, ApplicationPauseReachesBehavioursOnActiveObjects) {
    Journal j;
    Host host;
    SceneObject* on = SceneObject::Create("on");
    SceneObject* off = SceneObject::Create("off");
    on->AddComponent<Probe>(j, "on")->SetEnabled(false); // disabled still hears it
    off->AddComponent<Probe>(j, "off");
    off->SetActive(false);
    j.clear();
    Application::SetInBackground(true);
    // The repeated call changes nothing, so the journal holds one Pause(true). The probe on the
    // inactive object gets neither message.
    Application::SetInBackground(true);
    EXPECT_TRUE(Application::isInBackground());
    EXPECT_TRUE(Application::isPaused());
    Application::SetInBackground(false);
    EXPECT_EQ(j, (Journal{"on:Pause(true)", "on:Pause(false)"}));
}

TEST(Lifecycle, LosingTheFocusAlonePausesNothing) {
    Journal j;
    Host host;
    SceneObject::Create("on")->AddComponent<Probe>(j, "on");
    j.clear();
    Application::SetFocused(false);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_FALSE(Application::isPaused());
    EXPECT_FALSE(Application::isInBackground());
    Application::SetFocused(true);
    EXPECT_TRUE(j.empty());
}

TEST(Lifecycle, QuitStopsRun) {
    Journal j;
    Host host;
    Probe* p = SceneObject::Create("o")->AddComponent<Probe>(j, "p");
    // Quitting in frame 3 of the 100 asked for ends Run after that frame, so three updates are
    // counted.
    p->onUpdate = [] {
        if (Time::frameCount() == 3) Application::Quit();
    };
    host.Run(100);
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_EQ(p->updates, 3);
}

TEST(Lifecycle, HostTeardownDestroysEverythingAndAllowsANewHost) {
    Journal j;
    {
        Host host;
        SceneObject* o = SceneObject::Create("o");
        SceneObject::Create("child", o)->AddComponent<Probe>(j, "p");
        // This spares an object from scene loads, not from the end of the host: its child still
        // gets OnDestroy.
        DontDestroyOnLoad(o);
        // Only one host can exist at a time. The failed attempt must leave the first one working,
        // as the Step after it shows.
        EXPECT_THROW(Host second, std::logic_error);
        host.Step();
    }
    EXPECT_EQ(j.back(), "p:OnDestroy");
    EXPECT_EQ(Host::current(), nullptr);
    EXPECT_THROW(SceneObject::Create("nobody"), std::logic_error);
    Host next;
    EXPECT_EQ(RootObjectCount(), 0);
    // A new host starts counting from 0, so the first frame is number 1.
    EXPECT_EQ(Time::frameCount(), 0);
    next.Step();
    EXPECT_EQ(Time::frameCount(), 1);
}

TEST(Lifecycle, HostTeardownGoesNewestRootFirst) {
    Journal j;
    {
        Host host;
        SceneObject* settings = SceneObject::Create("settings");
        settings->AddComponent<Probe>(j, "settings");
        DontDestroyOnLoad(settings);
        SceneObject* board = SceneObject::Create("board");
        Ref<SceneObject> kept(settings);
        Probe* p = board->AddComponent<Probe>(j, "board");
        // What is built on an older object still finds it while it goes.
        p->onDestroy = [&] { j.push_back(kept ? "settings still there" : "settings gone"); };
        host.Step();
        j.clear();
    }
    // The roots go in the reverse of their creation, the board before the settings, and
    // DontDestroyOnLoad does not change that order.
    EXPECT_EQ(Without(j, "OnDisable"), (Journal{"board:OnDestroy", "settings still there", "settings:OnDestroy"}));
}

TEST(Lifecycle, ObjectActivatedWhileATemplateIsBuiltWakesWithIt) {
    Journal j;
    Host host;
    SceneObject* sleeper = SceneObject::Create("sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Probe>(j, "sleeper");
    Prefab prefab("p", [&](SceneObject& root) {
        root.AddComponent<Probe>(j, "new");
        // The sleeper is no part of the template, but while a builder runs, waking is held back
        // for it too. It became due after "new" and so wakes after it.
        sleeper->SetActive(true);
        SceneObject* hidden = SceneObject::Create("hidden", &root);
        hidden->AddComponent<Probe>(j, "hidden");
        // The hidden probe was due as soon as it was added. Switching its object off before the
        // builder returns takes it out again, so it gets no Awake.
        hidden->SetActive(false);
    });
    prefab.Instantiate();
    EXPECT_EQ(j, (Journal{"new:Awake", "new:OnEnable", "sleeper:Awake", "sleeper:OnEnable"}))
        << "woken in the order they became due; the child deactivated by the builder stays asleep";
}

// The object is freed while the engine is still inside the call that led to the callback, with a
// second probe and a child still waiting for their turn. That call must stop without touching
// them.
TEST(Lifecycle, ACallbackMayDestroyItsOwnObjectAtOnce) {
    enum class When { Awake, OnEnable, OnDisableByDeactivation, OnDisableByDestroyingTheComponent };
    for (When when :
         {When::Awake, When::OnEnable, When::OnDisableByDeactivation, When::OnDisableByDestroyingTheComponent}) {
        SCOPED_TRACE(static_cast<int>(when));
        Journal j;
        Host host;
        SceneObject* o = SceneObject::Create("o");
        bool activate = when == When::Awake || when == When::OnEnable;
        // On an active object Awake and OnEnable would run inside AddComponent, before the
        // callback could be set. Switching the object off first puts them off until
        // SetActive(true) below.
        if (activate) o->SetActive(false);
        Probe* a = o->AddComponent<Probe>(j, "a");
        o->AddComponent<Probe>(j, "b");
        SceneObject::Create("child", o)->AddComponent<Probe>(j, "child");
        Ref<SceneObject> ref = o;
        auto kill = [o] { DestroyImmediate(o); };
        if (when == When::Awake)
            a->onAwake = kill;
        else if (when == When::OnEnable)
            a->onEnable = kill;
        else
            a->onDisable = kill;
        if (activate)
            o->SetActive(true);
        else if (when == When::OnDisableByDeactivation)
            o->SetActive(false);
        else
            DestroyImmediate(a);
        EXPECT_FALSE(ref);
        EXPECT_EQ(RootObjectCount(), 0);
        // One more frame runs after the object has gone, to show that the host can go on without
        // it.
        host.Step();
    }
}

TEST(Lifecycle, DestroyingAgainFromADestroyCallbackRunsEachOnDestroyOnce) {
    // Who the callback destroys at once, from which callback, while what is being destroyed.
    enum class Target { Itself, ItsObject, Parent, Grandparent };
    struct Case {
        const char* name;
        bool componentOnly; // the child's probe "a" alone is being destroyed
        bool fromOnDisable;
        Target target;
    };
    const Case cases[] = {
        {"component, OnDestroy, itself", true, false, Target::Itself},
        {"component, OnDestroy, its object", true, false, Target::ItsObject},
        {"component, OnDisable, its object", true, true, Target::ItsObject},
        {"component, OnDestroy, parent", true, false, Target::Parent},
        {"object, OnDestroy, parent", false, false, Target::Parent},
        {"object, OnDisable, parent", false, true, Target::Parent},
        {"object, OnDestroy, grandparent", false, false, Target::Grandparent},
    };
    for (const Case& k : cases) {
        // Each of the seven cases runs twice, once with DestroyImmediate and once with the queued
        // Destroy, because the callback then comes from a different place: inside the call, or at
        // the end of the Step.
        for (bool deferred : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (deferred ? ", deferred" : ", at once"));
            Journal j;
            Host host;
            SceneObject* top = SceneObject::Create("top");
            top->AddComponent<Probe>(j, "top");
            SceneObject* parent = SceneObject::Create("parent", top);
            parent->AddComponent<Probe>(j, "parent");
            SceneObject* child = SceneObject::Create("child", parent);
            Probe* a = child->AddComponent<Probe>(j, "a");
            child->AddComponent<Probe>(j, "b");
            SceneObject::Create("grandchild", child)->AddComponent<Probe>(j, "grandchild");
            // Called from a callback of "a", so it destroys something whose destruction has
            // already begun, or an ancestor of it. The nested call must not give a second
            // OnDestroy to what is on its way out.
            std::function<void()> again = [&] {
                switch (k.target) {
                case Target::Itself: DestroyImmediate(a); break;
                case Target::ItsObject: DestroyImmediate(child); break;
                case Target::Parent: DestroyImmediate(parent); break;
                case Target::Grandparent: DestroyImmediate(top); break;
                }
            };
            (k.fromOnDisable ? a->onDisable : a->onDestroy) = again;
            if (k.componentOnly)
                deferred ? Destroy(a) : DestroyImmediate(a);
            else
                deferred ? Destroy(child) : DestroyImmediate(child);
            // The queued runs do their destroying in this frame. The others are finished by now,
            // and for them it is just one more frame.
            host.Step();
            // Everything under the highest thing destroyed goes, each OnDestroy once.
            Journal gone = {"a:OnDestroy"};
            // Destroying only the component leaves its neighbour b and the grandchild alive. Any
            // higher target takes the child object with it, and so both of them.
            if (k.target != Target::Itself) gone.insert(gone.end(), {"b:OnDestroy", "grandchild:OnDestroy"});
            if (k.target == Target::Parent || k.target == Target::Grandparent) gone.push_back("parent:OnDestroy");
            if (k.target == Target::Grandparent) gone.push_back("top:OnDestroy");
            for (const char* tag : {"top", "parent", "a", "b", "grandchild"}) {
                std::string line = std::string(tag) + ":OnDestroy";
                // A tag missing from the list is expected 0 times, so the check also catches
                // destroying too much. With the parent as target, a, b, grandchild and parent are
                // expected once and top not at all, as the host is still alive here.
                long expected = std::count(gone.begin(), gone.end(), line);
                EXPECT_EQ(std::count(j.begin(), j.end(), line), expected) << line;
            }
        }
    }
}

// The throw comes after the behaviour has been freed, so whatever catches and logs it can no
// longer ask the behaviour or its object for anything.
TEST(Lifecycle, ACallbackThatFreesItsObjectAndThenThrowsIsLogged) {
    for (bool inUpdate : {true, false}) {
        SCOPED_TRACE(inUpdate ? "Update" : "OnDisable");
        Journal j;
        Host host;
        LogCapture log;
        SceneObject* o = SceneObject::Create("o");
        Probe* p = o->AddComponent<Probe>(j, "p");
        (inUpdate ? p->onUpdate : p->onDisable) = [o] {
            DestroyImmediate(o);
            throw std::runtime_error("failed after freeing");
        };
        host.Step();
        // In the Update round the object is already gone after Step and must not be touched. In
        // the other round the frame passes quietly and this call sets off OnDisable.
        if (!inUpdate) o->SetActive(false);
        EXPECT_EQ(RootObjectCount(), 0);
        EXPECT_TRUE(log.Contains(LogType::Error, "failed after freeing"));
    }
}
