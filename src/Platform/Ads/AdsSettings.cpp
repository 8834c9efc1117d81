/*
 * Builds the ad settings in layers: built-in defaults, then a JSON file, then command-line
 * overrides. Configure drives this on the one shared object from Current(): it resets it, has
 * ReadFile pass the text to ReadJson, and ends with Apply. TakeCommandLine changes no settings; it
 * collects an AdsOverrides, so it has to run before the Configure call that is given the result.
 * The two sources treat bad input differently: a bad JSON member is logged and skipped, while a
 * bad option stops the parsing with an error message.
 */
#include "Platform/Ads/AdsSettings.h"
#include "Engine/Base/ProcessState.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/JsonText.h"
#include "Engine/Services/Resources.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace Platform::Ads {

namespace {

using nlohmann::json;

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Returns true when out was written. False covers both an absent member and a bad one; ok tells
// them apart, as it is cleared for a bad one and otherwise left alone, so one flag can gather the
// result of many calls.
bool ReadNumber(const std::string& where, const json& doc, const char* name, double lo, double hi, double& out,
                bool& ok) {
    auto it = doc.find(name);
    if (it == doc.end()) return false;
    // The type test has to come first: get<double>() throws on a string, and the short circuit
    // keeps it from being reached. Both bounds are allowed values.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
        Engine::Log::Warning(where + name + " must be a number from " + Num(lo) + " to " + Num(hi) + "; keeping " +
                             Num(out));
        ok = false;
        return false;
    }
    out = it->get<double>();
    return true;
}

bool ReadBool(const std::string& where, const json& doc, const char* name, bool& out, bool& ok) {
    auto it = doc.find(name);
    if (it == doc.end()) return false;
    if (!it->is_boolean()) {
        Engine::Log::Warning(where + name + " must be true or false; keeping the value");
        ok = false;
        return false;
    }
    out = it->get<bool>();
    return true;
}

// Accepts the text when strtod consumes it to the last character, so "0.5" passes and "0.5s" does
// not. "inf" and "nan", which strtod can read, are turned away by isfinite.
std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

bool AdsSettings::ReadJson(const std::string& text, const std::string& source) {
    std::string why;
    const json doc = Engine::ParseJson(text, why);
    const std::string from = source.empty() ? std::string("the settings") : source;
    if (doc.is_discarded()) {
        Engine::Log::Warning("Ads settings: " + from + " is " + why + "; keeping the defaults");
        return false;
    }
    if (!doc.is_object()) {
        Engine::Log::Warning("Ads settings: " + from + " is not a JSON object (wrong kind); keeping the defaults");
        return false;
    }
    // Member lines name the file too, when there is one.
    const std::string where = "Ads settings: " + (source.empty() ? std::string() : source + ": ");
    // Members are read one by one into the live fields, so a bad one does not undo those before it
    // or stop those after it.
    bool ok = true;
    ReadNumber(where, doc, "fill", 0, 1, fill, ok);
    ReadNumber(where, doc, "loadLatency", 0, 600, loadLatency, ok);
    ReadNumber(where, doc, "loadFailure", 0, 1, loadFailure, ok);
    ReadNumber(where, doc, "interstitialCountdown", 0, 600, interstitialCountdown, ok);
    ReadNumber(where, doc, "rewardedCountdown", 0, 600, rewardedCountdown, ok);
    ReadNumber(where, doc, "startupLatency", 0, 600, startupLatency, ok);
    ReadBool(where, doc, "consentGiven", consentGiven, ok);
    ReadBool(where, doc, "startupFails", startupFails, ok);
    bool noAds = false;
    // Read after "fill", so "noAds": true wins whatever fill the file gives. With false, fill
    // keeps its value.
    if (ReadBool(where, doc, "noAds", noAds, ok) && noAds) fill = 0;
    double seedValue = seed;
    // The upper bound is 2^32 - 1, which a double holds exactly, so the cast stays in range for a
    // 32-bit unsigned. A fraction is cut off: 7.9 becomes 7.
    if (ReadNumber(where, doc, "seed", 0, 4294967295.0, seedValue, ok)) seed = static_cast<unsigned>(seedValue);
    if (auto it = doc.find("rewardTiming"); it != doc.end()) {
        if (it->is_string() && it->get<std::string>() == "beforeClose") {
            rewardTiming = RewardTiming::BeforeClose;
        } else if (it->is_string() && it->get<std::string>() == "afterClose") {
            rewardTiming = RewardTiming::AfterClose;
        } else {
            Engine::Log::Warning(where + "rewardTiming must be \"beforeClose\" or \"afterClose\"; keeping the value");
            ok = false;
        }
    }
    return ok;
}

bool AdsSettings::ReadFile(const std::string& path) {
    Engine::FileReadError error;
    std::optional<std::string> text = Engine::ReadTextFile(path, &error);
    if (!text) {
        // The file is optional: a missing one counts as success and logs nothing, while one that
        // exists but can't be read is reported.
        if (error.problem == Engine::FileProblem::Missing) return true;
        Engine::Log::Warning("Ads settings: " + path + " is " + error.reason + "; keeping the defaults");
        return false;
    }
    return ReadJson(*text, path);
}

// Walks args once, moving what it does not know into rest. args is replaced at the very end, so
// after a failure it is still complete, though o may already hold options read before the bad one.
bool AdsSettings::TakeCommandLine(std::vector<std::string>& args, AdsOverrides& o, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i], value;
        bool inlineValue = false;
        // Splits "--ads-fill=0.5" into the option and "0.5". Other options keep their "=" because
        // they go back to the caller whole.
        if (size_t eq = arg.find('='); arg.rfind("--ads-", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        if (arg == "--no-ads") {
            // The same field as --ads-fill, so the later of the two on the command line wins.
            o.fill = 0.0;
            continue;
        }
        if (arg.rfind("--ads-", 0) != 0) {
            rest.push_back(args[i]);
            continue;
        }
        if (!inlineValue) {
            // A following word that starts with "--" is taken as the next option, not as the
            // value. "-1" has a single dash, so it is taken and then fails the range check with a
            // clearer message.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                return fail("option " + arg + " needs a value");
            value = args[++i];
        }
        auto number = [&](double lo, double hi) -> std::optional<double> {
            auto v = ParseNumber(value);
            if (!v || *v < lo || *v > hi) return std::nullopt;
            return v;
        };
        if (arg == "--ads-fill") {
            // The test asks whether the optional holds a number, not whether that number is
            // non-zero, so a share of 0 is accepted.
            if (!(o.fill = number(0, 1))) return fail("--ads-fill: '" + value + "' is not a share from 0 to 1");
        } else if (arg == "--ads-fail") {
            if (!(o.loadFailure = number(0, 1))) return fail("--ads-fail: '" + value + "' is not a share from 0 to 1");
        } else if (arg == "--ads-latency") {
            if (!(o.loadLatency = number(0, 600)))
                return fail("--ads-latency: '" + value + "' is not a number of seconds (0 to 600)");
        } else if (arg == "--ads-countdown") {
            if (!(o.countdown = number(0, 600)))
                return fail("--ads-countdown: '" + value + "' is not a number of seconds (0 to 600)");
        } else if (arg == "--ads-reward") {
            if (value == "before")
                o.rewardTiming = RewardTiming::BeforeClose;
            else if (value == "after")
                o.rewardTiming = RewardTiming::AfterClose;
            else
                return fail("--ads-reward: '" + value + "' is not 'before' or 'after'");
        } else {
            return fail("unknown option " + arg);
        }
    }
    args = std::move(rest);
    return true;
}

std::string AdsSettings::CommandLineUsage() {
    return "  --no-ads          serve no ads (every ad load finds no fill)\n"
           "  --ads-fill F      share of ad loads that fill, 0 to 1 (default 1)\n"
           "  --ads-fail F      share of ad loads that fail with a network error, 0 to 1 (default 0)\n"
           "  --ads-latency S   seconds an ad load takes (default 0.8)\n"
           "  --ads-countdown S seconds before a full-screen ad can be closed or pays its reward\n"
           "  --ads-reward before|after  the rewarded ad's reward arrives before or after it closes\n";
}

AdsSettings& AdsSettings::Current() {
    static AdsSettings s;
    return s;
}

void AdsSettings::Apply(const AdsOverrides& o) {
    if (o.fill) fill = *o.fill;
    if (o.loadLatency) loadLatency = *o.loadLatency;
    if (o.loadFailure) loadFailure = *o.loadFailure;
    // One option drives both countdowns, replacing whatever the file set for either.
    if (o.countdown) interstitialCountdown = rewardedCountdown = *o.countdown;
    if (o.rewardTiming) rewardTiming = *o.rewardTiming;
}

void AdsSettings::Configure(const AdsOverrides& overrides) {
    AdsSettings& s = Current();
    // Starting from fresh defaults keeps values of an earlier Configure from showing through where
    // the file and the overrides are silent.
    s = AdsSettings{};
    // The result is not needed here: problems have been logged, and the members that were good
    // stay in force.
    s.ReadFile(Engine::DataFolder::FilePath(kFileName));
    s.Apply(overrides);
}

} // namespace Platform::Ads

namespace {
// The variable exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool registeredReset = Engine::ProcessState::Register(
    "Platform::Ads::AdsSettings", [] { Platform::Ads::AdsSettings::Current() = Platform::Ads::AdsSettings{}; },
    Engine::ProcessState::Layer::Platform);
} // namespace
