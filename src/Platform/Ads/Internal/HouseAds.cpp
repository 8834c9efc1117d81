/*
 * Turns houseads.json into a list of ads and hands them out in rotation. The first call to
 * HouseAds() runs Read(), and the result stays in a process-wide cache until the testing reset
 * empties it. Read() returns at least one ad, falling back to a built-in one, and NextHouseAd()
 * depends on that when it wraps its counter. What NextHouseAd() returns is an index into that
 * list, not an ad.
 */
#include "Platform/Ads/Internal/HouseAds.h"
#include "Engine/Base/ProcessState.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/JsonText.h"
#include "Engine/Services/Resources.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Platform::Ads::detail {

namespace {

// Takes #RRGGBB or #RRGGBBAA in either letter case; alpha stays 255 when it is not given. Each
// round reads the two digits after position i, so i = 0, 2, 4 fill v[0] to v[2]: "#FF8000" gives
// 255, 128, 0, 255 and comes out as about (1, 0.502, 0, 1).
std::optional<Engine::Color> ParseColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        unsigned byte = 0;
        for (size_t k = 1; k <= 2; ++k) {
            char c = text[i + k];
            byte <<= 4;
            if (c >= '0' && c <= '9')
                byte |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                byte |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                byte |= static_cast<unsigned>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        v[i / 2] = byte;
    }
    return Engine::Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
}

HouseAd BuiltIn() {
    HouseAd ad;
    ad.id = "more-levels";
    ad.headline = "More levels are waiting";
    ad.body = "Fresh boards every day, from calm to fiendish.";
    ad.cta = "Play on";
    ad.action = "play";
    ad.bannerLine = "More levels are waiting";
    ad.pictures = {"\xF0\x9F\x8D\x8E", "\xF0\x9F\x8D\x87", "\xF0\x9F\x8D\x93",
                   "\xF0\x9F\x8D\x8D", "\xF0\x9F\xA5\x9D", "\xF0\x9F\x8D\x92"};
    return ad;
}

std::vector<HouseAd> Read() {
    const char* name = "houseads.json";
    if (!Engine::Resources::Exists(name)) {
        Engine::Log::Warning("House ads: houseads.json is missing; serving the built-in ad");
        return {BuiltIn()};
    }
    auto text = Engine::Resources::ReadText(name);
    std::vector<HouseAd> out;
    try {
        std::string why;
        const auto doc = Engine::ParseJson(text.value_or(""), why);
        if (doc.is_discarded()) throw std::runtime_error(why);
        // The list is taken whole or not at all: an exception from one ad, such as a missing id or
        // a bad colour, also drops the ads already read.
        for (const auto& a : doc.at("ads")) {
            HouseAd ad;
            ad.id = a.at("id").get<std::string>();
            ad.headline = a.at("headline").get<std::string>();
            ad.body = a.value("body", std::string());
            ad.cta = a.at("cta").get<std::string>();
            ad.bannerLine = a.value("bannerLine", ad.headline);
            ad.action = a.value("action", std::string());
            ad.pictures = a.at("pictures").get<std::vector<std::string>>();
            if (ad.pictures.empty()) throw std::runtime_error("ad " + ad.id + " has no pictures");
            // The pointers lead into the local ad, so the colours must be set before it is moved
            // into the list. An absent key keeps the default colour of HouseAd.
            for (auto [key, field] : {std::pair<const char*, Engine::Color*>{"accent", &ad.accent},
                                      {"tileFace", &ad.tileFace},
                                      {"tileEdge", &ad.tileEdge}}) {
                if (!a.contains(key)) continue;
                auto c = ParseColor(a.at(key).get<std::string>());
                if (!c) throw std::runtime_error(std::string("ad ") + ad.id + ": " + key + " is not #RRGGBB");
                *field = *c;
            }
            out.push_back(std::move(ad));
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("House ads: houseads.json is damaged (") + e.what() +
                             "); serving the built-in ad");
        return {BuiltIn()};
    }
    // An empty "ads" array raises no exception, so it needs its own check to keep the list from
    // being empty.
    if (out.empty()) {
        Engine::Log::Warning("House ads: houseads.json lists no ads; serving the built-in ad");
        return {BuiltIn()};
    }
    return out;
}

std::optional<std::vector<HouseAd>>& Catalogue() {
    static std::optional<std::vector<HouseAd>> c;
    return c;
}

int& Turn() {
    static int turn = 0;
    return turn;
}

} // namespace

const std::vector<HouseAd>& HouseAds() {
    auto& c = Catalogue();
    if (!c) c = Read();
    return *c;
}

int NextHouseAd() {
    const int n = static_cast<int>(HouseAds().size());
    // With three ads the results run 0, 1, 2, 0; an empty list would make this a division by zero.
    return Turn()++ % n;
}

void ReloadHouseAdsForTesting() {
    // Destroys the cached vector, so references obtained from HouseAds() before this are no longer
    // valid.
    Catalogue().reset();
    Turn() = 0;
}

} // namespace Platform::Ads::detail

namespace {
[[maybe_unused]] const bool registeredReset = Engine::ProcessState::Register(
    "Platform::Ads::HouseAds", &Platform::Ads::detail::ReloadHouseAdsForTesting, Engine::ProcessState::Layer::Platform);
} // namespace
