#include "Platform/GamesServices/ServicesText.h"

#include <cstdint>

namespace Platform::GamesServices {

namespace detail {
size_t Utf8Length(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 0;
}

} // namespace detail

std::string DisplayText(const std::string& name, size_t maxCodePoints) {
    std::string out;
    size_t points = 0;
    const std::string replacement = "\xEF\xBF\xBD";
    for (size_t i = 0; i < name.size();) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        size_t n = detail::Utf8Length(c);
        bool valid = n > 0 && i + n <= name.size();
        std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; valid && k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(name[i + k]);
            if ((cc >> 6) != 0x2) valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text either.
        if (valid && ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) ||
                      (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            valid = false;
        if (points == maxCodePoints) {
            out += "\xE2\x80\xA6";
            return out;
        }
        if (!valid) {
            out += replacement;
            i += 1;
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) {
            out += ' ';
            i += n;
        } else {
            out.append(name, i, n);
            i += n;
        }
        ++points;
    }
    return out;
}

std::string GroupDigits(long long value) {
    bool negative = value < 0;
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(v);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

} // namespace Platform::GamesServices
