#pragma once
// The start-up of our ad SDK stand-in: the consent step, then the SDK's initialisation, and the
// process-wide start-up status the ad networks wait on. No ad is served before "finished".
#include "Engine/Runtime/Behaviour.h"

#include <functional>

namespace Platform::Ads {

enum class InitializationStatus {
    NotStarted, // never asked, or the start-up failed
    InProgress, // from the request until the SDK reports completion
    Finished,   // ads may be requested
};
const char* ToString(InitializationStatus status);

class MobileAds {
public:
    static InitializationStatus status();
    static bool isInitialized() { return status() == InitializationStatus::Finished; }

    // Gathers consent, then initialises; the status reads InProgress at once, Finished (or
    // NotStarted after a failure) a few moments later. onDone(true when finished) follows on the
    // frame the status changes. A second call while in progress or finished only waits for the
    // same outcome.
    static void Start(std::function<void(bool)> onDone = {});

    // Back to "not started", with every pending start-up dropped (tests; a new Host).
    static void ResetForTesting();
};

// The start-up component a scene carries: starts the SDK when it wakes, so the status already
// reads "in progress" at the first frame of the ad networks.
class AdsStartup : public Engine::Behaviour {
protected:
    void Awake() override;
};

} // namespace Platform::Ads
