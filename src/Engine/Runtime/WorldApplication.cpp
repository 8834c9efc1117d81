// Foreground and background: OnApplicationPause of the behaviours, then the state listeners.
#include "Engine/Runtime/World.h"

#include <algorithm>

namespace Engine::detail {

void World::SetInBackground(bool background) {
    if (_background == background) return;
    _background = background;
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour* b = _behaviours[i];
        if (!b || !b->_awoken || !b->_object->_activeInHierarchy || b->_object->_destroying) continue;
        Guarded("OnApplicationPause", b, [&] { b->OnApplicationPause(background); });
    }
    // A listener may add or remove listeners (itself too); the ones present now are told, unless
    // removed before their turn.
    AppState state = background ? AppState::Background : AppState::Foreground;
    std::vector<std::uint64_t> ids;
    ids.reserve(_stateListeners.size());
    for (auto& l : _stateListeners) ids.push_back(l.id);
    for (std::uint64_t id : ids) {
        auto it = std::find_if(_stateListeners.begin(), _stateListeners.end(),
                               [id](const StateListener& l) { return l.id == id; });
        if (it == _stateListeners.end()) continue;
        std::function<void(AppState)> fn = it->fn; // the listener may remove itself while it runs
        try {
            fn(state);
        } catch (const std::exception& e) {
            Log::Error(std::string("App state listener threw: ") + e.what());
        } catch (...) {
            Log::Error("App state listener threw an unknown exception");
        }
    }
}

std::uint64_t World::AddStateListener(std::function<void(AppState)> fn) {
    if (!fn) return 0;
    std::uint64_t id = _nextSerial++;
    _stateListeners.push_back({id, std::move(fn)});
    return id;
}

void World::RemoveStateListener(std::uint64_t id) {
    auto it = std::find_if(_stateListeners.begin(), _stateListeners.end(),
                           [id](const StateListener& l) { return l.id == id; });
    if (it != _stateListeners.end()) _stateListeners.erase(it);
}

} // namespace Engine::detail
