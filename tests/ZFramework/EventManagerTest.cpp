/*
 * Exercises the event bus, where handlers attached to a named event sit in priority groups that a
 * raise walks in ascending order. Most tests attach Recorder methods or lambdas, raise the event
 * and compare the shared log with the expected sequence. The tests of changes during a raise rest
 * on one rule: a group's handlers are read when its turn comes, so changes to the running group
 * wait for the next raise while changes to later groups count at once. Recorders are attached by
 * address and therefore have to outlive the raises that reach them.
 */
#include "FrameworkTestSupport.h"

#include "ZFramework/Implement/EventManager.h"

#include "Engine/Runtime/Behaviour.h"

#include <stdexcept>
#include <string>
#include <vector>

using ZFramework::Implement::EventHolder;
using ZFramework::Implement::EventManager;

namespace {

// Records which of its methods ran, in order, into a shared log.
struct Recorder {
    // Points at the fixture's log, so the recorders of one test write into a single sequence and
    // their relative order can be compared.
    std::vector<std::string>* log;
    std::string name;
    // Kept after the raise, so that a test can inspect the argument or raise with it again.
    EventArgPtr last;
    void On(const EventArgPtr& arg) {
        last = arg;
        log->push_back(name);
    }
    // Takes no argument, and Peek below is const: together with On they cover three method shapes
    // that can be attached.
    void Other() { log->push_back(name + ".other"); }
    void Peek(const EventArgPtr&) const { log->push_back(name + ".peek"); }
};

class EventBusTest : public FrameworkTests::FrameworkTest {
protected:
    EventManager bus;
    std::vector<std::string> log;
    Recorder Make(const std::string& name) { return Recorder{&log, name, nullptr}; }
};

} // namespace

TEST_F(EventBusTest, GroupsRunInAscendingPriorityAndAttachmentOrderWithin) {
    Recorder late = Make("p99"), mid = Make("p10"), zeroA = Make("p0a"), zeroB = Make("p0b"), early = Make("n99");
    bus.AttachEvent("E", 99, &late, &Recorder::On);
    // Without a priority the handler lands in group 0, hence between -99 and 10 in the expected
    // log.
    bus.AttachEvent("E", &zeroA, &Recorder::On);
    bus.AttachEvent("E", 10, &mid, &Recorder::On);
    bus.AttachEvent("E", &zeroB, &Recorder::On);
    bus.AttachEvent("E", -99, &early, &Recorder::On);
    bus.RaiseEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"n99", "p0a", "p0b", "p10", "p99"}));

    // Attaching the first again moves it to the end of its group, without a second copy.
    log.clear();
    bus.AttachEvent("E", &zeroA, &Recorder::On);
    bus.RaiseEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"n99", "p0b", "p0a", "p10", "p99"}));
}

TEST_F(EventBusTest, HandlerIdentityIsReceiverAndMethod) {
    Recorder a = Make("a"), b = Make("b");
    EXPECT_EQ(EventHandler::Of(&a, &Recorder::On), EventHandler::Of(&a, &Recorder::On));
    EXPECT_NE(EventHandler::Of(&a, &Recorder::On), EventHandler::Of(&b, &Recorder::On));
    EXPECT_NE(EventHandler::Of(&a, &Recorder::On), EventHandler::Of(&a, &Recorder::Other));
    // A lambda has no receiver and method to compare. Copies of one EventHandler are equal, but a
    // second handler built from the same source text is a different one.
    EventHandler lambda = [this](const EventArgPtr&) { log.push_back("lambda"); };
    EventHandler copy = lambda;
    EventHandler another = [this](const EventArgPtr&) { log.push_back("lambda"); };
    EXPECT_EQ(lambda, copy);
    EXPECT_NE(lambda, another);

    // The same lambda twice is one handler; the same method at two priorities runs twice.
    bus.AttachEvent("E", {lambda, copy});
    bus.AttachEvent("E", 5, &a, &Recorder::Other);
    bus.AttachEvent("E", 6, &a, &Recorder::Other);
    // Duplicates are dropped per group: both attachments go to group 7, so Peek is logged once,
    // while Other sits in groups 5 and 6 and is logged twice.
    bus.AttachEvent("E", 7, &a, &Recorder::Peek);
    bus.AttachEvent("E", 7, &a, &Recorder::Peek);
    bus.RaiseEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"lambda", "a.other", "a.other", "a.peek"}));
}

TEST_F(EventBusTest, ArgumentsReachHandlersAsRaised) {
    Recorder r = Make("r");
    bus.AttachEvent("Named", &r, &Recorder::On);
    int sender = 0;
    bus.RaiseEvent("Named", &sender, std::string("payload"));
    const EventArg* arg = AsEventArg(r.last);
    ASSERT_NE(arg, nullptr);
    EXPECT_EQ(arg->Name(), "Named");
    // The sender comes back as the same address, not as a copy of the int.
    EXPECT_EQ(arg->SenderAs<int>(), &sender);
    ASSERT_NE(EventData<std::string>(r.last), nullptr);
    EXPECT_EQ(*EventData<std::string>(r.last), "payload");

    // An absent argument arrives absent; a kept argument can be passed on later.
    EventArgPtr kept = r.last;
    bus.RaiseEvent("Named", EventArgPtr{});
    EXPECT_EQ(r.last, nullptr);
    bus.RaiseEvent("Named", kept);
    EXPECT_EQ(r.last, kept);

    // A null sender or payload is none, as if not given.
    bus.RaiseEvent("Named", nullptr, nullptr);
    ASSERT_NE(AsEventArg(r.last), nullptr);
    EXPECT_FALSE(r.last->Sender().has_value());
    EXPECT_FALSE(AsEventArg(r.last)->Data().has_value());
    // A typed null pointer counts as no sender too, and the payload 3 still arrives.
    bus.RaiseEvent("Named", static_cast<Recorder*>(nullptr), 3);
    EXPECT_FALSE(r.last->Sender().has_value());
    EXPECT_EQ(*EventData<int>(r.last), 3);
}

TEST_F(EventBusTest, UnknownNamesAndClearedTablesDoNothing) {
    bus.RaiseEvent("Nobody");
    // An unknown name yields the shared default holder and not null, so callers can use the result
    // without a null check. The raise before it has not created an entry for the name.
    EXPECT_EQ(bus.GetEventHolder("Nobody"), EventHolder::Default());
    EXPECT_NE(bus.GetEventHolder("Nobody"), nullptr);

    Recorder r = Make("r");
    bus.AttachEvent("A", &r, &Recorder::On);
    bus.AttachEvent("B", 3, &r, &Recorder::On);
    bus.ClearAllEvent();
    bus.RaiseEvent("A");
    bus.RaiseEvent("B");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus.GetEventHolder("A"), EventHolder::Default());
}

TEST_F(EventBusTest, RemoveHandlersTakesAHandlerOutOfEveryGroupAndKeepsTheGroups) {
    Recorder gone = Make("gone"), stays = Make("stays");
    bus.AttachEvent("A", &gone, &Recorder::On);
    bus.AttachEvent("A", 10, &gone, &Recorder::On);
    bus.AttachEvent("B", {EventHandler::Of(&gone, &Recorder::On), EventHandler::Of(&stays, &Recorder::On)});
    // Without an event name the removal covers both events and, in "A", both groups 0 and 10.
    // Those groups stay behind empty, which is why the size below is still 2.
    bus.RemoveHandlers({EventHandler::Of(&gone, &Recorder::On)});
    bus.RaiseEvent("A");
    bus.RaiseEvent("B");
    EXPECT_EQ(log, (std::vector<std::string>{"stays"}));
    EXPECT_EQ(bus.GetEventHolder("A")->EventHandlers().size(), 2u);

    // By name only that event loses it; RemoveEvent drops the name.
    bus.AttachEvent("A", &stays, &Recorder::On);
    bus.AttachEvent("B", &gone, &Recorder::On);
    bus.RemoveHandlers("A", {EventHandler::Of(&stays, &Recorder::On)});
    log.clear();
    bus.RaiseEvent("A");
    bus.RaiseEvent("B");
    // Both entries come from "B": `stays` was left there by the first removal and `gone` was
    // attached again behind it. "A" adds nothing, since its last handler was removed by name.
    EXPECT_EQ(log, (std::vector<std::string>{"stays", "gone"}));
    bus.RemoveEvent("B");
    EXPECT_EQ(bus.GetEventHolder("B"), EventHolder::Default());
}

TEST_F(EventBusTest, AFailingHandlerEndsTheRaise) {
    Recorder before = Make("before"), after = Make("after"), later = Make("later");
    bus.AttachEvent("E", &before, &Recorder::On);
    bus.AttachEvent("E", [](const EventArgPtr&) { throw std::logic_error("handler failed"); });
    bus.AttachEvent("E", &after, &Recorder::On);
    bus.AttachEvent("E", 1, &later, &Recorder::On);
    // The exception passes through RaiseEvent to the raiser. `before` has already run by then,
    // while the rest of group 0 and the whole of group 1 are skipped.
    EXPECT_THROW(bus.RaiseEvent("E"), std::logic_error);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
}

TEST_F(EventBusTest, ChangesDuringARaiseFollowTheGroupRule) {
    Recorder running = Make("running"), later = Make("later"), added = Make("added");
    // A handler of group 0 attaches to group 0 (next raise only) and to the existing group 10
    // (this raise already).
    bus.AttachEvent("E", 10, &later, &Recorder::On);
    // Limits the attaching to the first raise, so the second one shows the resulting order
    // undisturbed.
    bool once = true;
    bus.AttachEvent("E", [&](const EventArgPtr&) {
        log.push_back("adder");
        if (!once) return;
        once = false;
        bus.AttachEvent("E", &running, &Recorder::On);
        bus.AttachEvent("E", 10, &added, &Recorder::On);
    });
    bus.RaiseEvent("E");
    // Group 0 was read before `running` joined it, so that handler is missing here; group 10 is
    // read after the adder ran, so `added` already follows `later`.
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "later", "added"}));
    log.clear();
    bus.RaiseEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "running", "later", "added"}));
}

TEST_F(EventBusTest, DetachingDuringARaiseFollowsTheGroupRule) {
    Recorder same = Make("same"), later = Make("later");
    // Taken out of the running group: still runs this time; out of a later group: already skipped.
    bus.AttachEvent("E", [&](const EventArgPtr&) {
        log.push_back("remover");
        bus.RemoveHandlers({EventHandler::Of(&same, &Recorder::On), EventHandler::Of(&later, &Recorder::On)});
    });
    bus.AttachEvent("E", &same, &Recorder::On);
    bus.AttachEvent("E", 10, &later, &Recorder::On);
    bus.RaiseEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "same"}));
    log.clear();
    bus.RaiseEvent("E");
    // By now the removal has taken effect in both groups, so `same` is gone as well.
    EXPECT_EQ(log, (std::vector<std::string>{"remover"}));
}

TEST_F(EventBusTest, ANewPriorityDuringItsOwnRaiseFailsTheRaise) {
    Recorder later = Make("later"), fresh = Make("fresh"), other = Make("other");
    // A new priority of another event is no change to the walk.
    bus.AttachEvent("E", -1, [&](const EventArgPtr&) { bus.AttachEvent("Other", 5, &other, &Recorder::On); });
    bus.AttachEvent("E", 10, &later, &Recorder::On);
    EXPECT_NO_THROW(bus.RaiseEvent("E"));
    EXPECT_EQ(log, (std::vector<std::string>{"later"}));
    log.clear();
    // This handler runs in group 0 and creates group 5 while the same event is being walked. The
    // raise then fails before it reaches group 10, so `later` is not logged.
    bus.AttachEvent("E", [&](const EventArgPtr&) { bus.AttachEvent("E", 5, &fresh, &Recorder::On); });
    EXPECT_THROW(bus.RaiseEvent("E"), std::runtime_error);
    EXPECT_TRUE(log.empty());
    // The next raise sees the new group and runs normally.
    EXPECT_NO_THROW(bus.RaiseEvent("E"));
    EXPECT_EQ(log, (std::vector<std::string>{"fresh", "later"}));
}

TEST_F(EventBusTest, RemovingTheEventDuringItsRaiseEmptiesTheRemainingGroups) {
    // Runs the same scenario once with RemoveEvent and once with ClearAllEvent. The recorders live
    // for one pass only, and the removal inside the raise leaves no handler pointing at them for
    // the next pass.
    for (bool all : {false, true}) {
        Recorder same = Make("same"), later = Make("later");
        bus.AttachEvent("E", [&](const EventArgPtr&) { all ? bus.ClearAllEvent() : bus.RemoveEvent("E"); });
        bus.AttachEvent("E", &same, &Recorder::On); // read with its group before the removal
        bus.AttachEvent("E", 10, &later, &Recorder::On);
        EXPECT_NO_THROW(bus.RaiseEvent("E"));
        EXPECT_EQ(log, (std::vector<std::string>{"same"})) << all;
        log.clear();
        bus.RaiseEvent("E");
        EXPECT_TRUE(log.empty()) << all;
    }
}

TEST_F(EventBusTest, NestedRaisesRunToCompletionFirst) {
    Recorder inner = Make("inner"), tail = Make("tail");
    int depth = 0;
    bus.AttachEvent("Outer", [&](const EventArgPtr&) {
        log.push_back("outer" + std::to_string(depth));
        // Only the first call nests, as depth is 0 just once; without the test the event would
        // raise itself endlessly. The nested raise logs outer1, inner and tail in full before the
        // first call goes on with its own inner and tail.
        if (depth++ == 0) bus.RaiseEvent("Outer"); // the same event, nested
        bus.RaiseEvent("Inner");
    });
    bus.AttachEvent("Outer", 1, &tail, &Recorder::On);
    bus.AttachEvent("Inner", &inner, &Recorder::On);
    bus.RaiseEvent("Outer");
    EXPECT_EQ(log, (std::vector<std::string>{"outer0", "outer1", "inner", "tail", "inner", "tail"}));
}

TEST_F(EventBusTest, TheFacadeBusIsTheSharedTable) {
    Recorder r = Make("r");
    // Attached through the facade but raised through the fixture's `bus`: two EventManager objects
    // work on one table.
    ZF::GE()->AttachEvent("Shared", &r, &Recorder::On);
    bus.RaiseEvent("Shared");
    EXPECT_EQ(log, (std::vector<std::string>{"r"}));
}

namespace {
struct ButtonEvent : Engine::Behaviour {
    // Here `this` has the static type ButtonEvent*, so the bus is handed a base pointer even when
    // the object is a ModeButtonEvent. The empty std::any stands for no payload.
    void Press() { ZF::GE()->RaiseEvent("DidTouchModeGame", this, std::any{}); }
};
struct ModeButtonEvent : ButtonEvent {
    int mode = 2;
};
} // namespace

TEST_F(EventBusTest, AComponentSenderReadsAsAnyClassOfItsHierarchy) {
    StartHost();
    auto* button = Engine::SceneObject::Create("hard")->AddComponent<ModeButtonEvent>();
    const ModeButtonEvent* read = nullptr;
    bool plainIsNone = false;
    ZF::GE()->AttachEvent("DidTouchModeGame", [&](const EventArgPtr& arg) {
        read = EventSender<ModeButtonEvent>(arg);
        // Asking for an unrelated type gives null and does not fail, so a handler can test the
        // sender's type this way.
        plainIsNone = EventSender<int>(arg) == nullptr;
    });
    button->Press(); // raised through the base class's `this`
    ASSERT_EQ(read, button);
    EXPECT_EQ(read->mode, 2);
    EXPECT_TRUE(plainIsNone);
}

namespace {
struct Listener : Engine::Behaviour {
    std::vector<std::string>* log = nullptr;
    void On(const EventArgPtr&) { log->push_back("listener"); }
};
} // namespace

TEST_F(EventBusTest, AHandlerOfADestroyedBehaviourDoesNothing) {
    Engine::Host& host = StartHost();
    auto* listener = Engine::SceneObject::Create("listener")->AddComponent<Listener>();
    // Has to be set before the first raise, because On dereferences the pointer.
    listener->log = &log;
    Recorder tail = Make("tail");
    bus.AttachEvent("E", listener, &Listener::On);
    bus.AttachEvent("E", &tail, &Recorder::On);
    bus.RaiseEvent("E");
    Engine::Destroy(listener->gameObject());
    // The host is stepped so that the destruction has gone through before the second raise. The
    // handler was not detached, yet it is passed over without an error and `tail` behind it still
    // runs.
    host.Step();
    bus.RaiseEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"listener", "tail", "tail"}));
}
