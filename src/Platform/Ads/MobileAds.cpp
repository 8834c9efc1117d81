/*
 * Simulates the start-up of an ad SDK as two timed steps, consent and initialisation, and keeps
 * one process-wide status with a queue of callbacks. Start() queues the callback, and Finish()
 * sets the status before it runs the queue. State() is the way in to the shared data and first
 * drops a start-up whose Host is gone, so even reading the status can change it. Each delayed step
 * compares its own run number with the current one and does nothing when they differ.
 */
#include "Platform/Ads/MobileAds.h"
#include "Engine/Base/ProcessState.h"

#include "Platform/Ads/AdsSettings.h"
#include "Platform/Ads/Internal/Dispatch.h"

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Host.h"

#include <vector>

namespace Platform::Ads {

namespace {

struct StartupState {
    InitializationStatus status = InitializationStatus::NotStarted;
    std::vector<std::function<void(bool)>> waiting;
    unsigned run = 0;       // tells a start-up in flight from one dropped by a reset
    std::uint64_t host = 0; // the Host whose timers carry a start-up in progress
};

StartupState& State() {
    static StartupState s;
    // A start-up in progress goes with its Host's timers: a later Host starts over.
    if (s.status == InitializationStatus::InProgress) {
        // Without this check a start-up whose timers went with their Host would stay InProgress,
        // and Start() would go on queueing callbacks that nothing answers.
        Engine::Host* h = Engine::Host::current();
        if (!h || h->generation() != s.host) {
            s.status = InitializationStatus::NotStarted;
            s.waiting.clear();
            ++s.run;
        }
    }
    return s;
}

void Finish(bool ok) {
    StartupState& s = State();
    s.status = ok ? InitializationStatus::Finished : InitializationStatus::NotStarted;
    // The queue is moved out before the callbacks run, so one that calls Start() again after a
    // failure adds to a fresh queue and not to the list being walked.
    auto waiting = std::move(s.waiting);
    s.waiting.clear();
    for (auto& fn : waiting)
        if (fn) fn(ok);
}

} // namespace

const char* ToString(InitializationStatus status) {
    switch (status) {
    case InitializationStatus::NotStarted: return "NotStarted";
    case InitializationStatus::InProgress: return "InProgress";
    case InitializationStatus::Finished: return "Finished";
    }
    return "NotStarted";
}

InitializationStatus MobileAds::status() { return State().status; }

void MobileAds::Start(std::function<void(bool)> onDone) {
    StartupState& s = State();
    if (s.status == InitializationStatus::Finished) {
        if (onDone) detail::Later(0, [onDone] { onDone(true); });
        return;
    }
    if (onDone) s.waiting.push_back(std::move(onDone));
    if (s.status == InitializationStatus::InProgress) return;
    Engine::Host* h = Engine::Host::current();
    if (!h) return; // nothing could carry it
    s.status = InitializationStatus::InProgress;
    s.host = h->generation();
    const unsigned run = ++s.run;
    const AdsSettings& settings = AdsSettings::Current();
    // Each step gets half the latency: 3 seconds make 1.5 for consent and 1.5 for initialisation.
    // The latency is fixed here, while consentGiven and startupFails are read when their step
    // runs.
    const double half = settings.startupLatency / 2;
    // The consent step first, then the SDK's own initialisation.
    detail::Later(half, [run, half] {
        if (State().run != run) return;
        if (!AdsSettings::Current().consentGiven) {
            Engine::Log::Warning("Ads start-up: consent was not given; no ads will be served");
            Finish(false);
            return;
        }
        Engine::Log::Info("Ads start-up: consent gathered; starting the ad SDK");
        detail::Later(half, [run] {
            if (State().run != run) return;
            if (AdsSettings::Current().startupFails) {
                Engine::Log::Error("Ads start-up: the ad SDK failed to start; no ads will be served");
                Finish(false);
                return;
            }
            Engine::Log::Info("Ads start-up: the ad SDK is ready");
            Finish(true);
        });
    });
}

void MobileAds::ResetForTesting() {
    StartupState& s = State();
    s.status = InitializationStatus::NotStarted;
    s.waiting.clear();
    // Steps already scheduled are not cancelled; the new run number makes them return without
    // effect.
    ++s.run;
}

void AdsStartup::Awake() { MobileAds::Start(); }

} // namespace Platform::Ads

namespace {
[[maybe_unused]] const bool registeredReset = Engine::ProcessState::Register(
    "Platform::Ads::MobileAds", &Platform::Ads::MobileAds::ResetForTesting, Engine::ProcessState::Layer::Platform);
} // namespace
