#pragma once

#include <cstdint>

namespace Engine {
class KeyValueStore;
}

// One step of play (a move, a shuffle, a cleared level, a roll-back) reaches the store whole: a
// game killed at any moment comes back with the stored game as it was before the step or after
// it, never half of it. Begin at what starts the step, End at what ends it; an owner that can be
// stopped mid-step (a quit, a loss, its own destruction) ends it there. Steps nest, and a step
// still open when its owner goes is ended then. Writes outside a step stay one commit each.
class StoredStep {
public:
    StoredStep() = default;
    ~StoredStep() { End(); }
    StoredStep(const StoredStep&) = delete;
    StoredStep& operator=(const StoredStep&) = delete;

    // Opens the step, unless it is open already.
    void Begin();
    // Closes it; harmless when it is not open.
    void End();
    bool IsOpen() const { return _store != nullptr; }

private:
    Engine::KeyValueStore* _store = nullptr; // the store it was opened on
    std::uint64_t _batch = 0;                // that store's outermost batch it belongs to
};
