#pragma once
// The two ad networks the configuration can choose from.
#include <cstdint>
#include <string>

namespace ZAdService {

enum class AdNetworks : std::int32_t { Admob = 0, Zelvo = 1 };

// A member's name in any letter case ("admob", "ZELVO") or a decimal number ("0", "2"); blanks
// around it are allowed. A number need not name a member: "2" gives AdNetworks(2), which starts
// no network. False for empty or unrecognised text; value is then left as it was.
bool TryParseAdNetworks(const std::string& text, AdNetworks& value);

// "Admob", "Zelvo", or the number for any other value.
std::string ToString(AdNetworks network);

} // namespace ZAdService
