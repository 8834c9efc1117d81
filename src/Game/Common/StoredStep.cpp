#include "Game/Common/StoredStep.h"

#include "Engine/Services/KeyValueStore.h"

void StoredStep::Begin() {
    if (_store) return;
    Engine::KeyValueStore& store = Engine::KeyValueStore::Default();
    store.BeginBatch();
    _store = &store;
    _batch = store.batchesBegun();
}

void StoredStep::End() {
    Engine::KeyValueStore* store = _store;
    _store = nullptr;
    // Not on a store that replaced it, nor on a later batch when the store already ended this one.
    if (!store || !Engine::KeyValueStore::isDefaultOpen() || &Engine::KeyValueStore::Default() != store) return;
    if (store->batchDepth() > 0 && store->batchesBegun() == _batch) store->CommitBatch();
}
