#pragma once
// Small helpers of the framework: the name part of a path and in-place shuffles.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZFramework {

class ZFrameUtils {
public:
    // The part after the last '/' and before the last '.'; the whole path when the last '.' does
    // not come after the last '/'. "Sounds/Music/theme.ogg" -> "theme".
    static std::string GetName(std::string_view path);

    // Forward Fisher-Yates: every order equally likely.
    template <class T> static void Shuffle(T* array, std::size_t count) {
        const std::size_t n = count;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t r = i + static_cast<std::size_t>(NextDouble() * static_cast<double>(n - i));
            if (r >= n) r = n - 1;
            using std::swap;
            swap(array[i], array[r]);
        }
    }
    template <class T, std::size_t N> static void Shuffle(T (&array)[N]) { Shuffle(array, N); }
    template <class T, class A> static void Shuffle(std::vector<T, A>& list) {
        if (!list.empty()) Shuffle(list.data(), list.size());
    }

    // Uniform in [0, 1) from the process-wide generator, seeded from the clock.
    static double NextDouble();
};

} // namespace ZFramework
