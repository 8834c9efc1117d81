/*
 * Turns configuration text into a network value and back. Parsing trims the text, tries the two
 * names, then falls back to a signed decimal number that must fit in 32 bits. The output is
 * written only on success, which lets callers keep a default in it.
 */
#include "Game/AdsConfigs/AdNetworks.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace ZAdService {

namespace {

// The range is half-open, so text made up of blanks alone ends with b equal to e and gives an
// empty string. The casts matter because isspace is undefined for negative char values.
std::string Trimmed(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

bool SameIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together: "Admo" matches four letters of "Admob" but leaves the "b" over, so
    // it is refused.
    return i == a.size() && !b[i];
}

} // namespace

bool TryParseAdNetworks(const std::string& text, AdNetworks& value) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    if (SameIgnoringCase(t, "Admob")) {
        value = AdNetworks::Admob;
        return true;
    }
    if (SameIgnoringCase(t, "Zelvo")) {
        value = AdNetworks::Zelvo;
        return true;
    }
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // A sign with no digits after it is not a number.
    if (i == t.size()) return false;
    for (size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
    // Ten digits are enough for 2147483647, and the limit keeps strtoll far from overflow. Leading
    // zeros count, so 00000000001 is refused.
    if (t.size() - i > 10) return false;
    const long long n = std::strtoll(t.c_str(), nullptr, 10);
    // Ten digits can still be too large: 3000000000 passes the length test and is refused here.
    if (n < INT32_MIN || n > INT32_MAX) return false;
    value = static_cast<AdNetworks>(static_cast<std::int32_t>(n));
    return true;
}

std::string ToString(AdNetworks network) {
    switch (network) {
    case AdNetworks::Admob: return "Admob";
    case AdNetworks::Zelvo: return "Zelvo";
    }
    // Reached for values outside the enum, such as AdNetworks(2), which gives "2";
    // TryParseAdNetworks turns that back into the same value.
    return std::to_string(static_cast<std::int32_t>(network));
}

} // namespace ZAdService
