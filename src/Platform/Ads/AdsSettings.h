#pragma once
// How our ad SDK stand-in behaves: how often a load fills, how long it takes, how often it fails,
// when a rewarded ad sends its reward, and how long the house ads' countdowns run. Read from
// "ads.json" in the data folder, then the command line's ad options on top; tests set them
// directly.
#include <optional>
#include <string>
#include <vector>

namespace Platform::Ads {

enum class RewardTiming {
    BeforeClose, // the reward arrives when the countdown ends, before the player closes the ad
    AfterClose,  // the reward arrives just after the ad has closed (as some phones send it)
};

// The ad options of the command line; what is set wins over the file.
struct AdsOverrides {
    std::optional<double> fill, loadLatency, loadFailure, countdown;
    std::optional<RewardTiming> rewardTiming;
};

struct AdsSettings {
    double fill = 1.0;        // share of loads that return an ad, 0..1 (0: every load is "no fill")
    double loadLatency = 0.8; // seconds (real time) a load takes
    double loadFailure = 0.0; // share of loads that fail with a network error, 0..1
    RewardTiming rewardTiming = RewardTiming::BeforeClose;
    double interstitialCountdown = 5; // seconds before the close button of an interstitial or app-open ad
    double rewardedCountdown = 15;    // seconds a rewarded ad runs before it grants its reward
    double startupLatency = 0.5;      // seconds the consent step and the start-up take
    bool consentGiven = true;         // false: the consent step fails and no ad is ever served
    bool startupFails = false;        // the SDK's start-up reports a failure
    unsigned seed = 0;                // 0: from the clock; otherwise repeatable fills and failures

    // Reads the JSON object (members by these names; "rewardTiming" is "beforeClose" or
    // "afterClose"; "noAds": true is fill 0). Absent members keep the values already here; a
    // member out of range or of the wrong kind is skipped with a log line naming it. A text that is
    // not a JSON object leaves everything as it is and logs. False when anything was skipped.
    bool ReadJson(const std::string& text, const std::string& source = "");
    // The file in the data folder, if it exists ("ads.json").
    bool ReadFile(const std::string& path);

    // Takes the ad options out of args, leaving the others for the engine's command line:
    //   --no-ads, --ads-fill F, --ads-latency S, --ads-fail F, --ads-reward before|after,
    //   --ads-countdown S (both countdowns). "--ads-x=value" works too.
    // False with error set when a value is missing or bad.
    static bool TakeCommandLine(std::vector<std::string>& args, AdsOverrides& out, std::string* error);
    static std::string CommandLineUsage();
    void Apply(const AdsOverrides& overrides);

    // The settings in use by the SDK (process-wide).
    static AdsSettings& Current();
    // Current() = defaults, then <data folder>/ads.json when present, then the overrides.
    static void Configure(const AdsOverrides& overrides);
    static constexpr const char* kFileName = "ads.json";
};

} // namespace Platform::Ads
