/*
 * Turns a name into displayable text by decoding it one code point at a time and copying,
 * replacing or cutting as it goes; digit grouping is handed to the engine.
 */
#include "Platform/GamesServices/ServicesText.h"

#include <cstdint>

#include "Engine/Base/Strings.h"

namespace Platform::GamesServices {

std::string DisplayText(const std::string& name, size_t maxCodePoints) {
    std::string out;
    size_t points = 0;
    const std::string replacement = "\xEF\xBF\xBD";
    for (size_t i = 0; i < name.size();) {
        const Engine::Utf8Char ch = Engine::DecodeUtf8(name, i);
        const std::uint32_t cp = ch.codePoint;
        // Tested before appending, so at the default 24 a 24-point name stays whole while a 25th
        // point becomes the ellipsis.
        if (points == maxCodePoints) {
            out += "\xE2\x80\xA6";
            return out;
        }
        if (!ch.valid) {
            out += replacement;
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) {
            out += ' ';
        } else {
            out.append(name, i, ch.size);
        }
        i += ch.size;
        ++points;
    }
    return out;
}

std::string GroupDigits(long long value) { return Engine::GroupDigits(value); }

} // namespace Platform::GamesServices
