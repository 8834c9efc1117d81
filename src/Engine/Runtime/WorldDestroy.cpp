// Destroying objects and components: at the end of the frame, or at once; each goes once.
#include "Engine/Runtime/World.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine::detail {

void World::QueueDestroy(SceneObject* o) {
    if (o->_destroyQueued || o->_destroying) return;
    o->_destroyQueued = true;
    _destroyQueue.push_back({Ref<SceneObject>(o), {}});
}

void World::QueueDestroy(Component* c) {
    if (c->_destroyQueued || c->_destroyed) return;
    c->_destroyQueued = true;
    _destroyQueue.push_back({{}, Ref<Component>(c)});
}

namespace {
void CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (int i = 0; i < o->childCount(); ++i) CollectSubtree(o->GetChild(i), out);
}
} // namespace

template <class T> bool World::SendGoingAway(Component* c, const Ref<T>& keep) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->_live) {
            b->_live = false;
            Guarded("OnDisable", b, [&] { b->OnDisable(); });
            if (!keep) return false;
        }
        StopAllRoutines(b);
        CancelInvoke(b, 0);
    }
    if (c->_awoken && !c->_destroyNotified) {
        c->_destroyNotified = true;
        Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
    }
    return static_cast<bool>(keep);
}

void World::DestroyObjectNow(SceneObject* o) {
    if (o->_destroying) return;
    // Nothing below o can be freed on its own while it is marked, so o dying means a callback
    // destroyed one of its parents at once: that destroy finished the work and freed the tree.
    Ref<SceneObject> keep(o);
    std::vector<SceneObject*> tree;
    CollectSubtree(o, tree);
    for (SceneObject* n : tree) n->_destroying = true;
    for (SceneObject* n : tree) {
        for (size_t i = 0; i < n->_components.size(); ++i) {
            Component* c = n->_components[i].get();
            if (c->_destroyed) continue;
            if (!SendGoingAway(c, keep)) return;
        }
    }
    // Callbacks above may have added children or components; they go too.
    tree.clear();
    CollectSubtree(o, tree);
    for (SceneObject* n : tree) {
        n->_destroying = true;
        n->_life->alive = false;
        for (auto& c : n->_components) {
            c->_destroyed = true;
            c->_life->alive = false;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) UnregisterBehaviour(b);
        }
    }
    std::unique_ptr<SceneObject> owned = Detach(o);
    ++_frees;
    owned.reset();
}

void World::DestroyComponentNow(Component* c) {
    if (c->_destroyed || c->_destroying) return;
    SceneObject* o = c->_object;
    if (o->_destroying) return;
    c->_destroying = true;
    // A callback below may destroy the whole object at once; then nothing is left to do.
    Ref<Component> keep(c);
    if (!SendGoingAway(c, keep) || c->_destroyed) return;
    c->_destroyed = true;
    c->_life->alive = false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) UnregisterBehaviour(b);
    auto& list = o->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        ++_frees;
        list.erase(it);
    }
}

void World::ProcessDestroys() {
    while (!_destroyQueue.empty()) {
        _destroyScratch.swap(_destroyQueue);
        for (auto& item : _destroyScratch) {
            if (SceneObject* o = item.object.get())
                DestroyObjectNow(o);
            else if (Component* c = item.component.get())
                DestroyComponentNow(c);
        }
        _destroyScratch.clear();
    }
}

} // namespace Engine::detail
