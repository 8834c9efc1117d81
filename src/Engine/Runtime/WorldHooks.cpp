// Frame hooks of the screen, audio and web layers, by phase and order.
#include "Engine/Runtime/World.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Engine::detail {

// Keeps one hook list per phase, sorted by order and then by time of adding. AddHook only queues a
// record and RemoveHook only flags one; RunHooks applies both at the start of a phase, so a list
// keeps its shape while its hooks run.
int World::AddHook(FramePhase phase, FrameHooks::Callback fn, int order) {
    if (!fn) return 0;
    HookRecord h;
    h.id = _nextHookId++;
    h.order = order;
    h.seq = _nextHookSeq++;
    h.fn = std::move(fn);
    _newHooks.emplace_back(phase, std::move(h));
    _hooksDirty = true;
    return _newHooks.back().second.id;
}

void World::RemoveHook(int id) {
    for (auto& list : _hooks)
        for (auto& h : list)
            if (h.id == id) {
                // Flagging rather than erasing lets a hook remove itself while its function is
                // running, and a hook later in the same phase is skipped at once.
                h.removed = true;
                _hooksDirty = true;
                return;
            }
    for (auto& [phase, h] : _newHooks)
        if (h.id == id) h.removed = true;
}

void World::RunHooks(FramePhase phase) {
    if (_hooksDirty) {
        for (auto& [p, h] : _newHooks) {
            if (h.removed) continue;
            auto& list = _hooks[static_cast<int>(p)];
            // The seq tie-break keeps equal orders in the order they were added: orders 0, -10, 0
            // run as second, first, third.
            auto at = std::upper_bound(list.begin(), list.end(), h, [](const HookRecord& a, const HookRecord& b) {
                return a.order != b.order ? a.order < b.order : a.seq < b.seq;
            });
            list.insert(at, std::move(h));
        }
        _newHooks.clear();
        for (auto& list : _hooks)
            list.erase(std::remove_if(list.begin(), list.end(), [](const HookRecord& h) { return h.removed; }),
                       list.end());
        _hooksDirty = false;
    }
    // Hooks added while this phase runs are merged before the next phase.
    auto& list = _hooks[static_cast<int>(phase)];
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].removed) continue;
        try {
            list[i].fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Frame hook threw: ") + e.what());
        } catch (...) {
            Log::Error("Frame hook threw an unknown exception");
        }
    }
}

} // namespace Engine::detail
