#pragma once
// Which pixels of a kept picture must be drawn again. A frame is first walked without drawing:
// every drawing call leaves a record (a hash of all it depends on and the pixels it may touch).
// Comparing those records with the last drawn frame's gives the changed area, so a screen where
// one tile moves redraws and presents that tile's pixels instead of the whole window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Runtime/Math.h"
#include "Engine/Screen/Color.h"

namespace Engine {

// A running hash of drawing inputs (FNV-1a): of a whole frame, so that a window can skip a frame
// that would look exactly like the one on screen, and of each drawing call.
class FrameHash {
public:
    void Add(const void* data, size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) _v = (_v ^ b[i]) * 1099511628211ull;
    }
    template <class T> void Value(const T& v) { Add(&v, sizeof v); }
    void Text(const std::string& s) {
        Value(s.size());
        Add(s.data(), s.size());
    }
    unsigned long long value() const { return _v; }

private:
    unsigned long long _v = 1469598103934665603ull;
};

// A pixel box with a top-left origin, half-open; empty when x1 <= x0 or y1 <= y0.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    constexpr bool operator==(const PixelBox&) const = default;
};

// One drawing call: the pixel box it may touch (already clipped to the clip rectangle and the
// target), a hash of everything that decides its pixels, and the box whose pixels it replaces
// whatever lies below (empty unless it is opaque there).
struct DrawRecord {
    std::uint64_t hash = 0;
    PixelBox box;
    PixelBox opaque;
};

class FrameDamage {
public:
    // At most this many boxes come back; nearer ones are merged first.
    static constexpr int kMaxBoxes = 4;

    // The target's frame: its size, its identity (a new target holds nothing of the old one),
    // the colour under everything, and whether the walk could tell everything that is drawn.
    struct Frame {
        int width = 0, height = 0;
        std::uint64_t target = 0;
        Color clear;
        bool known = true;
    };

    // Compares this frame's records with the last one's and keeps them for the next comparison.
    // Returns the boxes to draw again: none when the frame would look like the last, the whole
    // target when the last picture cannot be relied on. A change wholly under an unchanged opaque
    // call drawn after it (a board moving under a dialog's card) changes no pixel and is left out.
    std::vector<PixelBox> Update(const Frame& frame, std::vector<DrawRecord>& records);
    // The next Update draws everything (the kept picture was lost or spoilt).
    void Invalidate() { _valid = false; }

private:
    bool _valid = false;
    Frame _last;
    std::vector<DrawRecord> _records;
};

} // namespace Engine
