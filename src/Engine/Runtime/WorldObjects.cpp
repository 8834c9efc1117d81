// Objects and components: creation, waking, enabling, activation, parents and sibling order.
#include "Engine/Runtime/World.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Engine::detail {

// Ownership goes to the parent's child list, the staged list or the live roots; the returned
// pointer is only borrowed.
SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    if (parent && (parent->_destroying)) {
        Log::Warning("SceneObject '" + name + "' made under an object being destroyed goes with it");
    }
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name)));
    SceneObject* o = owned.get();
    if (parent) {
        o->_parent = parent;
        o->_rect.SetUp(&parent->_rect);
        // A new object starts with its own flag untouched and takes its hierarchy state from the
        // parent, so components added under an inactive parent are not woken until it turns
        // active.
        o->_activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(std::move(owned));
    } else if (_stagingDepth > 0) {
        o->_staged = true;
        _stagedRoots.push_back(std::move(owned));
    } else {
        _roots.push_back(std::move(owned));
    }
    return o;
}

// Only a root carries the staged flag, so the answer for any object is found by climbing to its
// root. Moving a subtree therefore never needs flags changed below the top.
bool World::IsStaged(const SceneObject* o) const {
    while (o->_parent) o = o->_parent;
    return o->_staged;
}

// The object takes ownership before anything is woken, because Awake may already look the
// component up or destroy it.
void World::AttachComponent(SceneObject* o, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_object = o;
    o->_components.push_back(std::move(c));
    if (o->_destroying) return; // goes with its object, never woken
    AwakeAndRefresh(raw);
}

// Batches nest, and only the call that brings the depth to zero wakes what was queued.
void World::EndBatch() {
    if (_batchDepth <= 0) return;
    if (--_batchDepth > 0) return;
    std::vector<Ref<Component>> pending;
    // The queue is swapped out first, because Awake may open a batch of its own. That batch then
    // fills and drains the empty member without touching the list walked here. Entries are Refs,
    // so components destroyed meanwhile are skipped.
    pending.swap(_pendingAwake);
    for (auto& r : pending)
        if (Component* c = r.get()) AwakeAndRefresh(c);
}

// Can be called any number of times for one component: the awoken flag lets Awake run once, and
// later calls only bring a behaviour's enabled state up to date. Inactive or staged objects leave
// the component asleep for a later call.
void World::AwakeAndRefresh(Component* c) {
    SceneObject* o = c->_object;
    if (c->_destroyed || o->_destroying) return;
    if (!c->_awoken && o->_activeInHierarchy && !IsStaged(o)) {
        if (_batchDepth > 0) {
            // Woken when the outermost Instantiate or scene build ends.
            _pendingAwake.emplace_back(c);
            return;
        }
        // Set before the callback, so a call that comes back here from inside Awake cannot wake it
        // a second time.
        c->_awoken = true;
        if (auto* b = dynamic_cast<Behaviour*>(c)) RegisterBehaviour(b);
        Ref<Component> keep(c);
        Guarded("Awake", c, [&] { c->Awake(); });
        if (!keep) return; // Awake destroyed it (or its object) at once
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) Refresh(b);
}

// Compares the state the behaviour should have with the one last announced in _live, and calls
// OnEnable or OnDisable only on a difference.
void World::Refresh(Behaviour* b) {
    SceneObject* o = b->_object;
    if (!o) return;
    bool active = o->_activeInHierarchy && !o->_destroying && !b->_destroying && !b->_destroyed;
    bool want = b->_awoken && b->_enabled && active;
    if (want != b->_live) {
        Ref<Behaviour> keep(b);
        // Stored before the callback, so a nested Refresh, for example from SetEnabled inside
        // OnEnable, compares against the new state and does not repeat the call.
        b->_live = want;
        if (want)
            Guarded("OnEnable", b, [&] { b->OnEnable(); });
        else
            Guarded("OnDisable", b, [&] { b->OnDisable(); });
        if (!keep) return; // the callback destroyed it at once; its runs went with it
    }
    // Merely disabling a behaviour leaves its routines and invokes running; an inactive or dying
    // object ends them.
    if (!o->_activeInHierarchy || o->_destroying) {
        StopAllRoutines(b);
        CancelInvoke(b, 0);
    }
}

// _slot is the behaviour's index in _behaviours, and -1 means not registered.
void World::RegisterBehaviour(Behaviour* b) {
    if (b->_slot >= 0) return;
    b->_slot = static_cast<int>(_behaviours.size());
    _behaviours.push_back(b);
    _pendingStart.push_back(b);
}

void World::UnregisterBehaviour(Behaviour* b) {
    ForgetRoutines(b);
    CancelInvoke(b, 0);
    if (b->_slot >= 0) {
        // The entry is nulled, not erased, since erasing would shift the others and make their
        // stored slots wrong.
        _behaviours[static_cast<size_t>(b->_slot)] = nullptr;
        ++_behaviourHoles;
        b->_slot = -1;
    }
    for (auto& p : _pendingStart)
        if (p == b) p = nullptr;
}

// Before Awake only the flag is stored; AwakeAndRefresh reads it once the component has been
// woken.
void World::SetEnabled(Behaviour* b, bool on) {
    if (b->_enabled == on) return;
    b->_enabled = on;
    if (b->_awoken) Refresh(b);
}

void World::CollectActivationChanges(SceneObject* o, bool parentActive, std::vector<SceneObject*>& changed) {
    bool now = o->_activeSelf && parentActive;
    // If this object's state stays the same, nothing below it can change either, so the subtree is
    // skipped. Switching off a parent, for example, does not descend into a child that was already
    // off by itself.
    if (now == o->_activeInHierarchy) return;
    o->_activeInHierarchy = now;
    changed.push_back(o);
    for (auto& child : o->_children) CollectActivationChanges(child.get(), now, changed);
}

void World::DeliverActivation(const std::vector<SceneObject*>& changed) {
    // Flags are all set before any callback, so every callback sees the final hierarchy state.
    std::vector<Ref<SceneObject>> refs(changed.begin(), changed.end());
    for (auto& r : refs) {
        SceneObject* o = r.get();
        if (!o || o->_destroying) continue;
        // The size is read anew on each turn because a callback may add components, and r is
        // tested first because a callback may destroy the object.
        for (size_t i = 0; r && i < o->_components.size(); ++i) AwakeAndRefresh(o->_components[i].get());
    }
}

void World::SetActive(SceneObject* o, bool active) {
    if (o->_activeSelf == active) return;
    o->_activeSelf = active;
    bool parentActive = o->_parent ? o->_parent->_activeInHierarchy : true;
    std::vector<SceneObject*> changed;
    CollectActivationChanges(o, parentActive, changed);
    // Under an inactive parent only the object's own flag changes, so the list stays empty and no
    // callback runs.
    if (!changed.empty()) DeliverActivation(changed);
}

// Unlike DeliverActivation, this visits the whole subtree whether or not active flags changed. An
// object's components come before its children, so parents wake first.
void World::WalkAndRefresh(SceneObject* o) {
    Ref<SceneObject> keep(o);
    for (size_t i = 0; i < o->_components.size() && keep; ++i) AwakeAndRefresh(o->_components[i].get());
    for (size_t i = 0; keep && i < o->_children.size(); ++i) WalkAndRefresh(o->_children[i].get());
}

// The list is chosen from _parent and _staged, so it must be fetched before either is changed.
std::vector<std::unique_ptr<SceneObject>>& World::OwnerList(SceneObject* o) {
    if (o->_parent) return o->_parent->_children;
    return o->_staged ? _stagedRoots : _roots;
}

const std::vector<std::unique_ptr<SceneObject>>& World::OwnerList(const SceneObject* o) const {
    if (o->_parent) return o->_parent->_children;
    return o->_staged ? _stagedRoots : _roots;
}

// Hands ownership to the caller, who must store it or the object dies. _activeInHierarchy is left
// as it was, for the caller to recompute.
std::unique_ptr<SceneObject> World::Detach(SceneObject* o) {
    auto& list = OwnerList(o);
    auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    o->_parent = nullptr;
    o->_rect.SetUp(nullptr);
    o->_staged = false;
    return owned;
}

void World::SetParent(SceneObject* o, SceneObject* parent) {
    if (parent == o->_parent) return;
    // Without this check an object could end up owned by its own descendant, cut off from every
    // root.
    if (parent && parent->IsChildOf(o)) {
        Log::Error("SetParent: '" + parent->name() + "' is '" + o->name() + "' or below it; refused");
        return;
    }
    if (o->_destroying || (parent && parent->_destroying)) {
        Log::Warning("SetParent of '" + o->name() + "' during its destruction; refused");
        return;
    }
    // Must be read before Detach, which clears the staged flag.
    bool wasStaged = IsStaged(o);
    std::unique_ptr<SceneObject> owned = Detach(o);
    if (!owned) return;
    if (parent) {
        o->_parent = parent;
        o->_rect.SetUp(&parent->_rect);
        parent->_children.push_back(std::move(owned));
    } else {
        _roots.push_back(std::move(owned));
    }
    bool parentActive = parent ? parent->_activeInHierarchy : true;
    // Leaving staging can make components due for Awake although no active flag changes: an active
    // staged object moved under an active live parent yields an empty change list. Hence the full
    // walk.
    if (wasStaged != IsStaged(o)) {
        std::vector<SceneObject*> ignored;
        CollectActivationChanges(o, parentActive, ignored);
        WalkAndRefresh(o);
        return;
    }
    std::vector<SceneObject*> changed;
    CollectActivationChanges(o, parentActive, changed);
    if (!changed.empty()) DeliverActivation(changed);
}

int World::GetSiblingIndex(const SceneObject* o) const {
    auto& list = OwnerList(o);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == o) return static_cast<int>(i);
    return -1;
}

void World::SetSiblingIndex(SceneObject* o, int index) {
    auto& list = OwnerList(o);
    int from = GetSiblingIndex(o);
    if (from < 0 || list.empty()) return;
    // Out-of-range indexes go to the nearest end: among three siblings, 9 becomes 2 and -4 becomes
    // 0.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (to == from) return;
    std::unique_ptr<SceneObject> owned = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    // The index counts positions after the removal. Moving A to 2 in A, B, C leaves B, C, and
    // inserting at 2 gives B, C, A.
    list.insert(list.begin() + to, std::move(owned));
}

} // namespace Engine::detail
