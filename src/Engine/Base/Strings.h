#pragma once
// Walking UTF-8 text by characters, and digit grouping ("1,234,567"): the one copy of each.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// One character of UTF-8 text as DecodeUtf8 finds it.
struct Utf8Char {
    std::uint32_t codePoint = 0; // 0 when not valid
    std::size_t size = 1;        // bytes it takes; an invalid byte is one
    bool valid = false;          // false for a stray or cut-short byte, an overlong form, a surrogate or past U+10FFFF
};

// The bytes a character takes by its first byte; 0 for a byte that cannot start one.
std::size_t Utf8Length(char lead);

// The character that starts at byte `at` (at < text.size()).
Utf8Char DecodeUtf8(std::string_view text, std::size_t at);

// The characters in text: every byte that does not continue one counts.
std::size_t CountUtf8(std::string_view text);

// The nearest character boundary at or before byte `at`: a cut there splits no character.
// `at` at or past the end is the end.
std::size_t Utf8Boundary(std::string_view text, std::size_t at);

// "1,234,567" for 1234567, with a leading '-' for a negative value.
std::string GroupDigits(long long value);
// The same for a run of decimal digits without a sign ("1234" -> "1,234").
std::string GroupDigits(std::string_view digits);

} // namespace Engine
