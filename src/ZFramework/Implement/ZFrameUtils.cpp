/*
 * Cuts names out of paths and supplies the random numbers for the shuffles.
 */
#include "ZFramework/Implement/ZFrameUtils.h"

#include <chrono>
#include <random>

namespace ZFramework {

std::string ZFrameUtils::GetName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    // A dot before the last slash belongs to a folder: "a.b/c" has its dot at 1 and slash at 3, so
    // the whole path is returned.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
    return std::string(path.substr(start, dot - start));
}

double ZFrameUtils::NextDouble() {
    // Seeded once, on the first call; later calls continue the same sequence.
    static std::mt19937_64 random(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

} // namespace ZFramework
