// Delayed and repeating calls of behaviours (Invoke), on game time.
#include "Engine/Runtime/World.h"

#include <algorithm>
#include <utility>

namespace Engine::detail {

// Keeps delayed calls as records in one vector, each tied to its behaviour by a serial, with
// b->_invokes counting those not yet done. RunInvokes makes the due calls once per frame; a record
// added meanwhile is reached by the same loop, but its minFrame holds it back until the next
// frame. Finished and cancelled records are only marked done, and CompactLists erases them.
InvokeHandle World::Invoke(Behaviour* b, std::function<void()> fn, double delay, double rate, bool repeating) {
    SceneObject* o = b->_object;
    if (!fn) return {};
    if (_shuttingDown || b->_destroyed || !o || o->_destroying || !o->_activeInHierarchy) {
        Log::Warning("Invoke refused: the object is inactive or being destroyed");
        return {};
    }
    InvokeRecord r;
    r.owner = b;
    r.serial = _nextSerial++;
    r.fn = std::move(fn);
    r.minFrame = _frameCount + 1;
    r.deadline = _time + (delay > 0.0 ? delay : 0.0);
    r.rate = rate;
    r.repeating = repeating;
    _invokes.push_back(std::move(r));
    ++b->_invokes;
    return InvokeHandle(_invokes.back().serial);
}

void World::CancelInvoke(Behaviour* b, std::uint64_t serial) {
    if (b->_invokes <= 0) return;
    for (auto& r : _invokes) {
        if (r.done || r.owner != b) continue;
        if (serial != 0 && r.serial != serial) continue;
        r.done = true;
        --b->_invokes;
        _invokesDirty = true;
        if (serial != 0) return;
    }
}

bool World::IsInvoking(const Behaviour* b, std::uint64_t serial) const {
    if (b->_invokes <= 0) return false;
    // The early return above has shown a nonzero count, so some call is pending.
    if (serial == 0) return true;
    for (auto& r : _invokes)
        if (!r.done && r.owner == b && r.serial == serial) return true;
    return false;
}

void World::RunInvokes() {
    for (size_t i = 0; i < _invokes.size(); ++i) {
        InvokeRecord& r = _invokes[i];
        if (r.done || _frameCount < r.minFrame || _time + kTimeEpsilon < r.deadline) continue;
        Behaviour* b = r.owner;
        // The record stays untouched, so an overdue call runs once its object is no longer staged.
        if (!_stagedRoots.empty() && IsStaged(b->_object)) continue;
        std::uint64_t serial = r.serial;
        bool repeating = r.repeating;
        // Moved to a local so the function outlives its record if the call adds records and the
        // vector reallocates.
        std::function<void()> fn = std::move(r.fn);
        if (!repeating) {
            r.done = true;
            --b->_invokes;
            _invokesDirty = true;
        } else {
            r.minFrame = _frameCount + 1;
            // Missed repeats are not made up: with deadline 1.0, rate 0.5 and time 2.2, the next
            // deadline is 2.2, not 1.5.
            r.deadline = r.rate > 0.0 ? std::max(r.deadline + r.rate, _time) : _time;
        }
        Guarded("Invoke", b, [&] { fn(); });
        // The call may have added records (the vector may have moved) or cancelled this one.
        if (repeating) {
            InvokeRecord& again = _invokes[i];
            if (!again.done && again.serial == serial) again.fn = std::move(fn);
        }
    }
}

} // namespace Engine::detail
