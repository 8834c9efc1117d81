#pragma once
// Colour helpers for drawing: the 0..1 channels of Engine::Color as bytes.
#include <algorithm>
#include <cstdint>

#include "Engine/Runtime/Math.h"

namespace Engine {

inline uint8_t ColorByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
inline Color ColorFromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

} // namespace Engine
