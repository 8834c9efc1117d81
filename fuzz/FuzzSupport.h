#pragma once
// Shared by the fuzz programs: quiet logging (a log line per input would be most of the time).
#include "Engine/Base/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace FuzzSupport {

inline void Quiet() { Engine::Log::SetStderr(false); }

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace FuzzSupport
