#include "Platform/Ads/Internal/Dispatch.h"

#include "Platform/Ads/AdsSettings.h"

#include <chrono>
#include <random>

#if __has_include("Engine/Runtime/Timers.h")
#include "Engine/Runtime/Timers.h"
#define VELK_ADS_HAVE_TIMERS 1
#else
#include "Engine/Runtime/FrameHooks.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/Time.h"
#include <map>
#endif

namespace Platform::Ads::detail {

#ifdef VELK_ADS_HAVE_TIMERS

CallId Later(double seconds, std::function<void()> fn) {
    return Engine::Timers::After(seconds, std::move(fn), Engine::TimerClock::Realtime);
}

void Cancel(CallId id) {
    if (id) Engine::Timers::Cancel(id);
}

#else

namespace {
struct Pending {
    double due;
    int frame;
    std::function<void()> fn;
};
struct Queue {
    std::uint64_t host = 0;
    int hook = 0;
    CallId next = 1;
    std::map<CallId, Pending> calls;
};
Queue& TheQueue() {
    static Queue q;
    return q;
}
void RunDue() {
    Queue& q = TheQueue();
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    const int frame = Engine::Time::frameCount();
    std::vector<CallId> due;
    for (auto& [id, p] : q.calls)
        if (p.frame < frame && p.due <= now + 1e-9) due.push_back(id);
    for (CallId id : due) {
        auto it = q.calls.find(id);
        if (it == q.calls.end()) continue;
        auto fn = std::move(it->second.fn);
        q.calls.erase(it);
        if (fn) fn();
    }
}
} // namespace

CallId Later(double seconds, std::function<void()> fn) {
    Queue& q = TheQueue();
    Engine::Host* host = Engine::Host::Current();
    if (!host) return 0;
    if (q.host != host->generation()) {
        q.calls.clear();
        q.host = host->generation();
        q.hook = Engine::FrameHooks::Add(Engine::FramePhase::PlatformEvents, RunDue, 100);
    }
    CallId id = q.next++;
    q.calls[id] = Pending{Engine::Time::realtimeSinceStartupAsDouble() + seconds, Engine::Time::frameCount(), std::move(fn)};
    return id;
}

void Cancel(CallId id) { TheQueue().calls.erase(id); }

#endif

namespace {
std::mt19937& Generator() {
    static std::mt19937 gen([] {
        unsigned seed = AdsSettings::Current().seed;
        if (!seed) seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
        return seed;
    }());
    return gen;
}
} // namespace

double NextShare() { return std::uniform_real_distribution<double>(0.0, 1.0)(Generator()); }

void ReseedForTesting(unsigned seed) { Generator().seed(seed); }

} // namespace Platform::Ads::detail
