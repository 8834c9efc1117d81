#pragma once
// The board core depends on nothing, so its few log lines go through a replaceable sink; the game
// points it at the engine log. Until then lines go to standard error.
#include <functional>
#include <string_view>

namespace ZGame::Velk::Core {

class CoreLog {
public:
    using Sink = std::function<void(std::string_view)>;

    // An empty sink restores the standard-error default.
    static void SetSink(Sink sink);
    static void Write(std::string_view text);
};

} // namespace ZGame::Velk::Core
