/*
 * Turns the configuration record into JSON text and back. Reading goes from text to a parsed
 * document, then into a fresh record that replaces the caller's only once every member has been
 * accepted. The small readers signal a bad value by throwing, and TryFromJson turns that into a
 * false result with a message; FromJson turns the false into a warning and an empty record. ToJson
 * must write the same member names that TryFromJson looks up.
 */
#include "Game/AdsConfigs/AppRemotedConfigs.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/JsonText.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace ZAdService {

namespace {

using nlohmann::json;

// Carries the reason from the readers to the catch in TryFromJson, so it does not reach callers.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadText(const json& v, const char* name) {
    if (!v.is_string()) throw Unreadable(std::string(name) + " is not text");
    return v.get<std::string>();
}

// The unsigned case comes first because the library also counts unsigned values as integers, and
// one above the signed maximum would turn negative when read as int64. For AppVersion, 2147483648
// exceeds hi (2147483647) and is refused here. The low bound is not tested on this path, so lo
// must not be positive and hi must not be negative. A value such as 3.0 is a float and fails as
// not whole.
std::int64_t ReadInteger(const json& v, const char* name, std::int64_t lo, std::int64_t hi) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) throw Unreadable(std::string(name) + " is out of range");
        return static_cast<std::int64_t>(u);
    }
    if (!v.is_number_integer()) throw Unreadable(std::string(name) + " is not a whole number");
    const auto n = v.get<std::int64_t>();
    if (n < lo || n > hi) throw Unreadable(std::string(name) + " is out of range");
    return n;
}

} // namespace

bool AppRemotedConfigs::TryFromJson(const std::string& text, AppRemotedConfigs& out, std::string* error) {
    std::string why;
    const json doc = Engine::ParseJson(text, why);
    if (doc.is_discarded()) {
        if (error) *error = "not JSON (" + why + ")";
        return false;
    }
    return TryFromJson(doc, out, error);
}

bool AppRemotedConfigs::TryFromJson(const json& doc, AppRemotedConfigs& out, std::string* error) {
    try {
        if (!doc.is_object()) throw Unreadable("the text is not a JSON object");
        // Filled separately so that a failure halfway leaves out untouched. A member that is null
        // counts as absent and keeps its default.
        AppRemotedConfigs r;
        if (auto it = doc.find("AdNetWorkConfigs"); it != doc.end() && !it->is_null()) {
            if (!it->is_object()) throw Unreadable("AdNetWorkConfigs is not an object");
            if (auto a = it->find("ActivedNetwork"); a != it->end() && !a->is_null())
                r.AdNetWorkConfigs.ActivedNetwork = ReadText(*a, "AdNetWorkConfigs.ActivedNetwork");
        }
        if (auto it = doc.find("RemotedConfigsUri"); it != doc.end() && !it->is_null()) {
            if (!it->is_array()) throw Unreadable("RemotedConfigsUri is not a list");
            // Null gets no such leniency inside the list: one entry that is not text rejects the
            // whole record.
            for (const auto& u : *it) r.RemotedConfigsUri.push_back(ReadText(u, "RemotedConfigsUri"));
        }
        if (auto it = doc.find("DelayFetchConfig"); it != doc.end() && !it->is_null())
            r.DelayFetchConfig = ReadInteger(*it, "DelayFetchConfig", std::numeric_limits<std::int64_t>::min(),
                                             std::numeric_limits<std::int64_t>::max());
        if (auto it = doc.find("NewUpdateAppUri"); it != doc.end() && !it->is_null())
            r.NewUpdateAppUri = ReadText(*it, "NewUpdateAppUri");
        if (auto it = doc.find("AppVersion"); it != doc.end() && !it->is_null())
            r.AppVersion = static_cast<std::int32_t>(ReadInteger(
                *it, "AppVersion", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        out = std::move(r);
        return true;
    } catch (const json::exception& e) {
        if (error) *error = std::string("not JSON (") + e.what() + ")";
    } catch (const Unreadable& e) {
        if (error) *error = e.what();
    }
    return false;
}

AppRemotedConfigs AppRemotedConfigs::FromJson(const std::string& text) {
    AppRemotedConfigs r;
    std::string why;
    // A failed read does not touch r, so the defaults it was built with are what gets returned.
    if (!TryFromJson(text, r, &why))
        Engine::Log::Warning("Ad configuration: unreadable record (" + why + "); using the defaults");
    return r;
}

std::string AppRemotedConfigs::ToJson() const {
    json doc = json::object();
    doc["AdNetWorkConfigs"] = json{{"ActivedNetwork", AdNetWorkConfigs.ActivedNetwork}};
    doc["RemotedConfigsUri"] = RemotedConfigsUri;
    doc["DelayFetchConfig"] = DelayFetchConfig;
    doc["NewUpdateAppUri"] = NewUpdateAppUri;
    doc["AppVersion"] = AppVersion;
    // Text that is not UTF-8 is written with replacement characters rather than throwing.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace ZAdService
