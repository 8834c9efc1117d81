// Scene loads: at once or staged in the background and activated a frame later.
#include "Engine/Runtime/World.h"

#include "Engine/Base/FreedMemory.h"

#include <exception>
#include <string>

namespace Engine::detail {

// With duplicate names the lowest index wins; -1 means not found.
int World::SceneIndexOf(std::string_view name) const {
    for (size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string World::activeSceneName() const {
    if (_activeScene < 0 || _activeScene >= sceneCount()) return {};
    return _scenes[static_cast<size_t>(_activeScene)].name;
}

void World::LoadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        Log::Error("LoadScene: no scene " + std::to_string(index) + " in the build list (" +
                   std::to_string(sceneCount()) + " scenes)");
        return;
    }
    // Loads at once only when no frame, batch or staging is under way and nothing is queued.
    // Otherwise it would destroy objects whose code may be running, or overtake earlier requests.
    if (!_inFrame && _batchDepth == 0 && _stagingDepth == 0 && _loads.empty()) {
        DoLoad(index);
        return;
    }
    // The final -1 is stagedFrame, meaning not built yet.
    _loads.push_back({index, false, nullptr, -1});
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    if (index < 0 || index >= sceneCount()) {
        Log::Error("LoadSceneAsync: no scene " + std::to_string(index) + " in the build list (" +
                   std::to_string(sceneCount()) + " scenes)");
        // The caller still gets an operation, already finished and marked as failed, so it need
        // not test for null.
        op->Finish(true);
        return op;
    }
    _loads.push_back({index, true, op, -1});
    return op;
}

void World::UnloadScene() {
    // Top-level objects that are not kept, first to last; callbacks may add more.
    for (int pass = 0; pass < 16; ++pass) {
        // Collected as Refs first, because destroying one object edits _roots and its callbacks
        // may destroy others on the list.
        std::vector<Ref<SceneObject>> doomed;
        for (auto& r : _roots)
            if (!r->_dontDestroyOnLoad) doomed.emplace_back(r.get());
        if (doomed.empty()) break;
        for (auto& r : doomed)
            if (SceneObject* o = r.get()) DestroyObjectNow(o);
    }
}

void World::DoLoad(int index) {
    UnloadScene();
    _activeScene = index;
    // The batch holds back every Awake until the build function has returned, so the first Awake
    // already finds the whole scene. If the build throws, what it had made stays and is woken by
    // EndBatch.
    BeginBatch();
    try {
        if (_scenes[static_cast<size_t>(index)].build) _scenes[static_cast<size_t>(index)].build();
    } catch (const std::exception& e) {
        Log::Error("Scene '" + _scenes[static_cast<size_t>(index)].name + "' failed to build: " + e.what());
    } catch (...) {
        Log::Error("Scene '" + _scenes[static_cast<size_t>(index)].name + "' failed to build");
    }
    EndBatch();
    _levelLoadTime = _time;
}

// Builds the scene while the old one keeps running. The raised staging depth makes CreateObject
// put roots in _stagedRoots, where their components stay asleep. Unlike DoLoad, a failed build is
// thrown away entirely.
bool World::StageScene(LoadRequest& req) {
    auto& scene = _scenes[static_cast<size_t>(req.index)];
    ++_stagingDepth;
    bool ok = true;
    try {
        if (scene.build) scene.build();
    } catch (const std::exception& e) {
        Log::Error("Scene '" + scene.name + "' failed to build: " + e.what());
        ok = false;
    } catch (...) {
        Log::Error("Scene '" + scene.name + "' failed to build");
        ok = false;
    }
    --_stagingDepth;
    if (!ok) {
        DestroyStaged();
        return false;
    }
    req.stagedFrame = _frameCount;
    req.op->_staged = true;
    // Stays at 0.9 until ActivateStaged sets it to 1.
    req.op->_progress = 0.9f;
    return true;
}

void World::DestroyStaged() {
    while (!_stagedRoots.empty()) {
        SceneObject* o = _stagedRoots.back().get();
        DestroyObjectNow(o);
        // Removes the root if destroying it left it in the list; otherwise the loop would meet the
        // same object forever.
        if (!_stagedRoots.empty() && _stagedRoots.back().get() == o) _stagedRoots.pop_back();
    }
}

void World::ActivateStaged(LoadRequest& req) {
    // Only _roots is cleared here, so the staged objects survive the unloading of the old scene.
    UnloadScene();
    _activeScene = req.index;
    std::vector<SceneObject*> activated;
    for (auto& r : _stagedRoots) {
        r->_staged = false;
        activated.push_back(r.get());
        // All roots go live before any is woken, so the first Awake can already see the others.
        // The waking loop uses Refs because an Awake may destroy a later root.
        _roots.push_back(std::move(r));
    }
    _stagedRoots.clear();
    std::vector<Ref<SceneObject>> refs(activated.begin(), activated.end());
    for (auto& r : refs)
        if (SceneObject* o = r.get()) WalkAndRefresh(o);
    _levelLoadTime = _time;
    req.op->_progress = 1.0f;
    req.op->Finish(false);
}

// Handles requests strictly in order; an async load at the front that is not ready holds up
// everything behind it.
void World::ProcessSceneLoads() {
    while (!_loads.empty()) {
        LoadRequest& req = _loads.front();
        if (!req.async) {
            // Copied before the pop, which destroys the request that req refers to.
            int index = req.index;
            _loads.pop_front();
            DoLoad(index);
            ProcessDestroys();
            ReturnFreedMemory(); // the old scene's pictures and the new one's building scraps
            continue;
        }
        if (req.stagedFrame < 0) {
            if (!StageScene(req)) {
                auto op = req.op;
                _loads.pop_front();
                op->Finish(true);
            }
            return; // activation at the end of a later frame
        }
        // A scene staged in frame 10 can go live in frame 11 at the earliest, and later if the
        // operation does not yet allow activation.
        if (req.stagedFrame < _frameCount && req.op->_allowActivation) {
            LoadRequest done = std::move(req);
            _loads.pop_front();
            ActivateStaged(done);
            ProcessDestroys();
            ReturnFreedMemory();
            continue;
        }
        return;
    }
}

} // namespace Engine::detail
