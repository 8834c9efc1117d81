/*
 * Builds a fresh object tree from a shared template. The root is made inside a World batch, the
 * builder fills it, and the batch is ended on success and failure alike, so each BeginBatch here
 * meets its EndBatch.
 */
#include "Engine/Runtime/Prefab.h"

#include "Engine/Base/Log.h"
#include "Engine/Runtime/World.h"

namespace Engine {

namespace {
int g_nextPrefabId = 1;
// name() returns a reference, so an empty prefab needs a string that outlives the call.
const std::string kEmptyName;
} // namespace

Prefab::Prefab(std::string name, Builder build)
    : _impl(std::make_shared<const Impl>(Impl{std::move(name), std::move(build), g_nextPrefabId++})) {}

const std::string& Prefab::name() const { return _impl ? _impl->name : kEmptyName; }

// Template ids start at 1, which leaves 0 to mean an empty prefab.
int Prefab::id() const { return _impl ? _impl->id : 0; }

SceneObject* Prefab::Instantiate(SceneObject* parent) const {
    if (!_impl) {
        Log::Error("Instantiate of an empty prefab");
        return nullptr;
    }
    detail::World& w = detail::World::Require("Instantiate");
    w.BeginBatch();
    SceneObject* root = w.CreateObject(_impl->name, parent);
    // The builder may destroy its own root; the Ref then reads null, so neither the cleanup nor
    // the return hands on a dangling pointer.
    Ref<SceneObject> keep(root);
    bool ok = true;
    try {
        if (_impl->build) _impl->build(*root);
    } catch (const std::exception& e) {
        Log::Error("Prefab '" + _impl->name + "' failed to build: " + e.what());
        ok = false;
    } catch (...) {
        Log::Error("Prefab '" + _impl->name + "' failed to build");
        ok = false;
    }
    if (!ok) {
        // Nothing of a half-built tree was woken yet; drop it before the batch ends.
        if (SceneObject* r = keep.get()) w.DestroyObjectNow(r);
        w.EndBatch();
        return nullptr;
    }
    w.EndBatch();
    return keep.get();
}

SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent) { return prefab.Instantiate(parent); }

} // namespace Engine
