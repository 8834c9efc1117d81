#include "Engine/Screen/FrameDamage.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace Engine {

namespace {

PixelBox Union(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Touching counts: two boxes side by side are drawn as well in one pass as in two.
bool Meet(const PixelBox& a, const PixelBox& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

// Folds the changed boxes into a few that do not overlap, each drawn in one pass.
std::vector<PixelBox> Gather(const std::vector<PixelBox>& changed) {
    std::vector<PixelBox> out;
    for (const PixelBox& b : changed) {
        auto hit = std::find_if(out.begin(), out.end(), [&](const PixelBox& o) { return Meet(o, b); });
        if (hit != out.end()) {
            *hit = Union(*hit, b);
            continue;
        }
        if (static_cast<int>(out.size()) < FrameDamage::kMaxBoxes) {
            out.push_back(b);
            continue;
        }
        // Full: grow the box that grows least.
        auto best = std::min_element(out.begin(), out.end(), [&](const PixelBox& x, const PixelBox& y) {
            return Union(x, b).area() - x.area() < Union(y, b).area() - y.area();
        });
        *best = Union(*best, b);
    }
    // Grown boxes may now meet each other.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < out.size() && !merged; ++i)
            for (size_t j = i + 1; j < out.size(); ++j)
                if (Meet(out[i], out[j])) {
                    out[i] = Union(out[i], out[j]);
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    return out;
}

} // namespace

std::vector<PixelBox> FrameDamage::Update(const Frame& frame, std::vector<DrawRecord>& records) {
    const PixelBox whole{0, 0, frame.width, frame.height};
    const bool comparable = _valid && frame.known && frame.width == _last.width && frame.height == _last.height &&
                            frame.target == _last.target && frame.clear == _last.clear;
    std::vector<PixelBox> changed;
    if (comparable) {
        // Each record of this frame takes an equal one of the last frame, first come first
        // served. Pixels that only matched records touch are drawn the same as before, provided
        // the matched records keep their order: if two swapped, what overlaps may differ.
        std::vector<std::pair<std::uint64_t, int>> last;
        last.reserve(_records.size());
        for (size_t i = 0; i < _records.size(); ++i) last.emplace_back(_records[i].hash, static_cast<int>(i));
        std::sort(last.begin(), last.end());
        std::unordered_map<std::uint64_t, size_t> next; // hash -> its next unused place in last
        std::vector<char> taken(_records.size(), 0);
        // A change, and where its call stood: in this frame's order, or (gone) in the last one's.
        struct Change {
            PixelBox box;
            int now = -1, before = -1;
        };
        std::vector<Change> changes;
        // Unchanged opaque calls, with their places in both frames.
        struct Cover {
            PixelBox opaque;
            int now, before;
        };
        std::vector<Cover> covers;
        int previous = -1;
        bool reordered = false;
        for (size_t n = 0; n < records.size(); ++n) {
            const DrawRecord& r = records[n];
            auto [it, fresh] = next.try_emplace(r.hash, 0);
            if (fresh)
                it->second = static_cast<size_t>(
                    std::lower_bound(last.begin(), last.end(), std::make_pair(r.hash, -1)) - last.begin());
            size_t& at = it->second;
            if (at < last.size() && last[at].first == r.hash) {
                const int index = last[at].second;
                ++at;
                taken[static_cast<size_t>(index)] = 1;
                if (index < previous) reordered = true;
                previous = index;
                if (!r.opaque.empty() && r.opaque == _records[static_cast<size_t>(index)].opaque)
                    covers.push_back({r.opaque, static_cast<int>(n), index});
            } else {
                changes.push_back({r.box, static_cast<int>(n), -1});
            }
        }
        for (size_t i = 0; i < _records.size(); ++i)
            if (!taken[i]) changes.push_back({_records[i].box, -1, static_cast<int>(i)});
        auto inside = [](const PixelBox& b, const PixelBox& c) {
            return b.x0 >= c.x0 && b.y0 >= c.y0 && b.x1 <= c.x1 && b.y1 <= c.y1;
        };
        for (const Change& c : changes) {
            // Under a cover drawn after it in its own frame, a change showed in neither frame.
            const bool hidden = std::any_of(covers.begin(), covers.end(), [&](const Cover& k) {
                return (c.now >= 0 ? k.now > c.now : k.before > c.before) && inside(c.box, k.opaque);
            });
            if (!hidden) changed.push_back(c.box);
        }
        if (reordered) changed.assign(1, whole);
    } else {
        changed.assign(1, whole);
    }
    _valid = frame.known;
    _last = frame;
    _records.swap(records);
    records.clear();

    std::vector<PixelBox> boxes = Gather(changed);
    long long area = 0;
    for (PixelBox& b : boxes) {
        b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, frame.width), std::min(b.y1, frame.height)};
        area += b.area();
    }
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const PixelBox& b) { return b.empty(); }), boxes.end());
    // Most of the screen changed: one pass over all of it costs less than several.
    if (area * 10 > whole.area() * 6) boxes.assign(1, whole);
    return boxes;
}

} // namespace Engine
