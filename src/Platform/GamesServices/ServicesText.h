#pragma once
// Names and numbers as the services' screens show them.
#include <cstddef>
#include <string>

namespace Platform::GamesServices {

// A name as one line of plain text: bad UTF-8 becomes U+FFFD, control characters spaces, and a
// name longer than maxCodePoints ends in an ellipsis.
std::string DisplayText(const std::string& name, size_t maxCodePoints = 24);
// 1234567 -> "1,234,567".
std::string GroupDigits(long long value);

} // namespace Platform::GamesServices
