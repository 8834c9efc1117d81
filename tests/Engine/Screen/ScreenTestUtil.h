#pragma once
// Pixel reading for the screen tests.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace ScreenTest {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Pixel of an ARGB8888 surface in its own rows (top-left origin).
inline Rgba Px(SDL_Surface* s, int x, int y) {
    uint32_t v = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
    return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), int(v >> 24)};
}

// Pixel at a world position (origin bottom-left), as the engine draws.
inline Rgba At(SDL_Surface* s, float x, float y) { return Px(s, static_cast<int>(x), s->h - 1 - static_cast<int>(y)); }

// A frame read back, with colour checks at world positions.
struct SurfacePixels {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    template <class P> explicit SurfacePixels(P p) : surface(p.release(), SDL_FreeSurface) {}
    Rgba at(float x, float y) const { return At(surface.get(), x, y); }
    // Within tolerance of an 8-bit colour.
    bool Is(float x, float y, int r, int g, int b, int tol = 8) const {
        Rgba p = at(x, y);
        return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
    }
};

} // namespace ScreenTest
