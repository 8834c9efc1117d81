// The composite formatter: the input holds the format text, then the arguments' kinds and values.
#include "ZFramework/Core/CompositeFormat.h"

#include <cstring>
#include <stdexcept>
#include <vector>

using ZFramework::FormatArg;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // format \0 argument bytes; the format is kept short, as a text of the game would be.
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t formatSize = end ? static_cast<std::size_t>(end - data) : size;
    if (formatSize > 200) return 0;
    const std::string_view format(reinterpret_cast<const char*>(data), formatSize);
    std::vector<FormatArg> args;
    std::size_t i = end ? formatSize + 1 : size;
    while (i < size && args.size() < 8) {
        const std::uint8_t kind = data[i++];
        std::uint64_t bits = 0;
        const std::size_t n = std::min<std::size_t>(8, size - i);
        std::memcpy(&bits, data + i, n);
        i += n;
        double real;
        float single;
        std::memcpy(&real, &bits, sizeof real);
        std::uint32_t low = static_cast<std::uint32_t>(bits);
        std::memcpy(&single, &low, sizeof single);
        switch (kind % 7) {
        case 0: args.emplace_back(static_cast<std::int64_t>(bits)); break;
        case 1: args.emplace_back(bits); break;
        case 2: args.emplace_back(real); break;
        case 3: args.emplace_back(single); break;
        case 4: args.emplace_back((bits & 1) != 0); break;
        case 5: args.emplace_back(nullptr); break;
        default: args.emplace_back(std::string(reinterpret_cast<const char*>(data + i - n), n)); break;
        }
    }
    try {
        const std::string out = ZFramework::FormatComposite(format, args);
        // Precision and width are bounded, so the text is bounded by the format's length.
        if (out.size() > formatSize * 1000100 + 64) __builtin_trap();
    } catch (const std::runtime_error&) {
        // a malformed format; anything else escaping is a fault
    }
    return 0;
}
