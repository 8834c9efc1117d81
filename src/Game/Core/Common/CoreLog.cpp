/*
 * Sends each line to the installed sink, or to std::clog with a prefix while none is set.
 */
#include "Game/Core/Common/CoreLog.h"

#include <iostream>
#include <utility>

namespace ZGame::Velk::Core {

namespace {
CoreLog::Sink& CurrentSink() {
    // Built on first use, so logging also works during static initialisation.
    static CoreLog::Sink sink;
    return sink;
}
} // namespace

void CoreLog::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void CoreLog::Write(std::string_view text) {
    if (const Sink& sink = CurrentSink()) {
        sink(text);
    } else {
        std::clog << "[velk_core] " << text << '\n';
    }
}

} // namespace ZGame::Velk::Core
