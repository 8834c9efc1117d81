#include "Game/Configs/GameTuning.h"

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Engine/Base/Log.h"
#include "Engine/Services/JsonText.h"
#include "Engine/Services/Resources.h"

namespace {

using nlohmann::json;

struct Field {
    const char* name;
    // Takes the value when it is acceptable; otherwise returns what is wrong with it.
    std::function<std::string(const json&)> take;
};

std::string Describe(const json& value) { return Engine::DescribeJson(value); }

std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::function<std::string(const json&)> IntField(int& target, int minimum) {
    return [&target, minimum](const json& value) -> std::string {
        if (!value.is_number_integer()) return "must be a whole number, not " + Describe(value);
        const auto number = value.get<long long>();
        if (number < minimum || number > std::numeric_limits<int>::max())
            return "must be at least " + std::to_string(minimum) + ", not " + Describe(value);
        target = static_cast<int>(number);
        return {};
    };
}

// minimum is inclusive unless positive is set, then the value must be above it.
std::function<std::string(const json&)> FloatField(float& target, float minimum, float maximum, bool positive) {
    return [&target, minimum, maximum, positive](const json& value) -> std::string {
        if (!value.is_number()) return "must be a number, not " + Describe(value);
        const double wide = value.get<double>();
        // Checked as the float it is kept as: 1e-50 is above 0 but is stored as 0.
        const bool fits = std::isfinite(wide) && std::fabs(wide) <= std::numeric_limits<float>::max();
        const float number = fits ? static_cast<float>(wide) : 0.0f;
        const bool low = positive ? number <= minimum : number < minimum;
        if (!fits || low || number > maximum)
            return std::string("must be ") + (positive ? "above " : "at least ") + Number(minimum) +
                   (maximum < std::numeric_limits<float>::max() ? " and at most " + Number(maximum) : "") + ", not " +
                   Describe(value);
        target = number;
        return {};
    };
}

template <class T>
std::function<std::string(const json&)> ListField(std::vector<T>& target, std::function<bool(const json&)> accept,
                                                  const char* what) {
    return [&target, accept, what](const json& value) -> std::string {
        if (!value.is_array() || value.empty())
            return std::string("must be a non-empty list of ") + what + ", not " + Describe(value);
        std::vector<T> list;
        for (const auto& item : value) {
            if (!accept(item)) return std::string("must be a non-empty list of ") + what + ", not " + Describe(value);
            list.push_back(item.get<T>());
        }
        target = std::move(list);
        return {};
    };
}

} // namespace

GameTuning::Messages GameTuning::Apply(const std::string& text, const std::string& source) {
    Messages messages;
    std::string why;
    const json document = Engine::ParseJson(text, why);
    if (document.is_discarded() || !document.is_object()) {
        messages.errors.push_back(source + ": expected a JSON object of tuning values" +
                                  (why.empty() ? "" : " (" + why + ")"));
        return messages;
    }
    messages.read = true;
    constexpr float big = std::numeric_limits<float>::max();
    const Field fields[] = {
        {"maxTurn", IntField(maxTurn, 0)},
        {"maxSwap", IntField(maxSwap, 0)},
        {"maxRemind", IntField(maxRemind, 0)},
        {"timeToRemind", FloatField(timeToRemind, 0.0f, big, true)},
        {"scoreSize", IntField(scoreSize, 0)},
        {"scorePerSecond", FloatField(scorePerSecond, 0.0f, big, false)},
        {"scorePerEat", FloatField(scorePerEat, 0.0f, big, false)},
        {"lessTimePerTurn", FloatField(lessTimePerTurn, 0.0f, big, false)},
        // The picture extension divides by it.
        {"levelPerExt", FloatField(levelPerExt, 1.0f, big, false)},
        {"bonusTime", ListField<int>(
                          bonusTime,
                          [](const json& v) {
                              return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < 100000;
                          },
                          "whole seconds (0 or more)")},
        {"waitTimeToNextBonus", ListField<float>(
                                    waitTimeToNextBonus,
                                    [](const json& v) {
                                        return v.is_number() && std::isfinite(v.get<double>()) &&
                                               v.get<double>() < 100000.0 && v.get<float>() > 0.0f;
                                    },
                                    "seconds above 0")},
        {"MaxMusicVolume", FloatField(MaxMusicVolume, 0.0f, 1.0f, false)},
        {"MaxSoundVolume", FloatField(MaxSoundVolume, 0.0f, 1.0f, false)},
    };
    for (const auto& item : document.items()) {
        const Field* field = nullptr;
        for (const auto& f : fields)
            if (item.key() == f.name) field = &f;
        if (field == nullptr) {
            messages.warnings.push_back(source + ": unknown tuning value \"" + item.key() + "\" ignored");
            continue;
        }
        const std::string fault = field->take(item.value());
        if (!fault.empty())
            messages.errors.push_back(source + ": \"" + item.key() + "\" " + fault + "; the value stays as it was");
    }
    return messages;
}

bool GameTuning::Load(const std::string& resourceName) {
    const auto text = Engine::Resources::ReadText(resourceName);
    if (!text) return false;
    const Messages messages = Apply(*text, resourceName);
    for (const auto& line : messages.warnings) Engine::Log::Warning(line);
    for (const auto& line : messages.errors) Engine::Log::Error(line);
    return messages.read;
}
