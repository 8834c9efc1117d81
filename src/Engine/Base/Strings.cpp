/*
 * Sorts UTF-8 bytes by their high bits to decode, count and cut text, and puts thousands commas
 * into numbers. DecodeUtf8 takes the length from the lead byte and checks the bytes after it,
 * while CountUtf8 and Utf8Boundary look just for continuation bytes and validate nothing. Grouping
 * a signed value sets the sign aside and hands the digits to the text overload.
 */
#include "Engine/Base/Strings.h"

namespace Engine {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::size_t Utf8Length(char lead) {
    const unsigned char c = static_cast<unsigned char>(lead);
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 0;
}

Utf8Char DecodeUtf8(std::string_view text, std::size_t at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    const std::size_t n = Utf8Length(text[at]);
    // Checked before the loop, so a character cut off by the end of the text does not lead to a
    // read past it.
    if (n == 0 || at + n > text.size()) return {};
    // The lead byte gives its payload bits and each further byte adds six: for C3 A9, 0x03 becomes
    // 0x03 << 6 | 0x29 = 0xE9.
    std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        if (!IsContinuation(text[at + k])) return {};
        cp = (cp << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text either.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) ||
        cp > 0x10FFFF)
        return {};
    return {cp, n, true};
}

std::size_t CountUtf8(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += !IsContinuation(c);
    return count;
}

std::size_t Utf8Boundary(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    while (at > 0 && IsContinuation(text[at])) --at;
    return at;
}

std::string GroupDigits(long long value) {
    // Negated as unsigned, since the lowest long long has no positive counterpart and negating it
    // as signed would overflow.
    const unsigned long long v =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string grouped = GroupDigits(std::to_string(v));
    return value < 0 ? "-" + grouped : grouped;
}

std::string GroupDigits(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: for 1234567 before i = 1
        // (six left) and i = 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace Engine
