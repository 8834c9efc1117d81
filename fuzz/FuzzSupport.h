#pragma once
// Shared by the fuzz programs: quiet logging (a log line per input would be most of the time).
#include "Engine/Base/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace FuzzSupport {

inline void Quiet() { Engine::Log::SetStderr(false); }

// A folder of the fuzz run's own, in memory-backed files where the machine has them (syncs cost
// nothing there); gone when the run ends.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string made = "/dev/shm/velk-fuzz-XXXXXX";
        if (!::mkdtemp(made.data())) {
            made = "/tmp/velk-fuzz-XXXXXX";
            if (!::mkdtemp(made.data())) __builtin_trap();
        }
        return made;
    }();
    // Registered once the name is made, so the removal runs before the name itself goes.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ec;
                                          std::filesystem::remove_all(folder, ec);
                                      }) == 0;
    (void)removedAtExit;
    return folder;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace FuzzSupport
