/*
 * Checks that the ZF facade hands out the managers of one container, that a manager can be swapped
 * and a reset undoes the swap, and how an event's handlers are grouped by priority. The first two
 * tests go through the facade, while the last builds an EventManager of its own and calls the
 * holder's handlers directly as well as through a raise.
 */
#include "FrameworkTestSupport.h"

#include "ZFramework/Implement/AdManager.h"
#include "ZFramework/Implement/AssetManager.h"
#include "ZFramework/Implement/ComponentManager.h"
#include "ZFramework/Implement/EventManager.h"
#include "ZFramework/Implement/GameSetting.h"
#include "ZFramework/Implement/LoggerManager.h"
#include "ZFramework/Implement/Media/MediaManager.h"
#include "ZFramework/Implement/ObjectManager.h"
#include "ZFramework/Implement/SocialManager.h"
#include "ZFramework/Implement/UIManager.h"
#include "ZFramework/Implement/ZFrame.h"

namespace Impl = ZFramework::Implement;

namespace {
class ContainerTest : public FrameworkTests::FrameworkTest {};

// The cast looks at the dynamic type and yields null for an empty pointer, so a true result means
// both that a manager is present and that it has the expected class.
template <class T, class I> bool Is(const std::shared_ptr<I>& p) { return dynamic_cast<T*>(p.get()) != nullptr; }
} // namespace

TEST_F(ContainerTest, TheFacadeReachesTheTenManagersOfOneContainer) {
    const auto& frame = ZF::Frame();
    EXPECT_EQ(ZF::Frame(), frame);
    EXPECT_TRUE(Is<Impl::ComponentManager>(ZF::GC()));
    EXPECT_TRUE(Is<Impl::AssetManager>(ZF::GA()));
    EXPECT_TRUE(Is<Impl::EventManager>(ZF::GE()));
    EXPECT_TRUE(Is<Impl::ObjectManager>(ZF::GO()));
    EXPECT_TRUE(Is<Impl::GameSetting>(ZF::GS()));
    EXPECT_TRUE(Is<Impl::LoggerManager>(ZF::LG()));
    EXPECT_TRUE(Is<Impl::UIManager>(ZF::UI()));
    EXPECT_TRUE(Is<Impl::AdManager>(ZF::AD()));
    EXPECT_TRUE(Is<Impl::SocialManager>(ZF::SO()));
    EXPECT_TRUE(Is<Impl::MediaManager>(ZF::MA()));
    EXPECT_EQ(ZF::GE(), frame->EventManager());
    EXPECT_EQ(ZF::LogLevel(), ZF::LogMode::None);
    EXPECT_FALSE(ZF::IsDebug());
}

TEST_F(ContainerTest, AManagerCanBeReplacedAndAResetStartsAfresh) {
    auto* frame = dynamic_cast<Impl::ZFrame*>(ZF::Frame().get());
    ASSERT_NE(frame, nullptr);
    auto logger = std::make_shared<Impl::LoggerManager>();
    frame->SetLoggerManager(logger);
    EXPECT_EQ(ZF::LG(), logger);
    // The flag has to reach the replacement logger, which is checked through the local pointer and
    // not through the facade.
    ZF::SetIsDebug(true);
    EXPECT_TRUE(logger->EnableLogWarning());

    ZF::GE()->AttachEvent("E", [](const EventArgPtr&) {});
    ZF::Reset();
    // The local `logger` keeps the old object alive, so a new logger cannot reuse its address and
    // the inequality really shows a different object.
    EXPECT_NE(ZF::LG(), logger);
    EXPECT_FALSE(ZF::IsDebug());
    // A fresh EventManager gives the default holder for "E", so the reset also emptied the event
    // table.
    EXPECT_EQ(Impl::EventManager().GetEventHolder("E"), Impl::EventHolder::Default());
}

TEST_F(ContainerTest, AHolderListsOneCombinedHandlerPerGroupInPriorityOrder) {
    std::vector<int> calls;
    Impl::EventManager bus;
    bus.AttachEvent("E", 10, [&](const EventArgPtr&) { calls.push_back(10); });
    bus.AttachEvent(
        "E", -99,
        {[&](const EventArgPtr&) { calls.push_back(-99); }, [&](const EventArgPtr&) { calls.push_back(-98); }});
    // Three handlers in two groups give two entries, since one entry runs its whole group: -99
    // logs -99 and -98, then 10 logs 10. The group attached second comes first because its
    // priority is lower.
    auto handlers = bus.GetEventHolder("E")->GetHandlers();
    ASSERT_EQ(handlers.size(), 2u);
    for (auto& h : handlers) h(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{-99, -98, 10}));
    // Clearing one priority empties that group; the group stays.
    bus.GetEventHolder("E")->RemoveHandler(-99);
    calls.clear();
    bus.RaiseEvent("E");
    EXPECT_EQ(calls, (std::vector<int>{10}));
    EXPECT_EQ(bus.GetEventHolder("E")->EventHandlers().size(), 2u);
}
