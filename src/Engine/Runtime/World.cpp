/*
 * Runs the single live world behind a Host: it owns the object trees, delivers component
 * callbacks, and drives routines, delayed calls, frame hooks and scene loads. Step advances the
 * clock once, then runs hooks, Start, Update, routines, delayed calls and LateUpdate in a fixed
 * order, and leaves queued destroys, scene loads and list clean-up to the end. User callbacks can
 * re-enter nearly everything here, so the code sets its flags before calling out, holds a Ref
 * across the call and walks lists by index. Removal is mostly two-step: entries are nulled or
 * flagged during the frame, and CompactLists drops them once no loop is using the lists.
 */
#include "Engine/Runtime/Internal/World.h"

#include "Engine/Base/Log.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace Engine::detail {

// Set by the constructor and cleared by the destructor, so it is non-null exactly while a World
// can be reached through Require.
World* World::s_current = nullptr;

World::World(const HostOptions& options, Host* host) : _options(options), _host(host) {
    // Throwing here, before s_current is written, leaves the running World in place: the
    // destructor does not run for an object whose constructor threw.
    if (s_current) throw std::logic_error("Engine::Host: another Host is already running");
    // Written as a negated comparison so that NaN is replaced by 1/60 s as well as zero and
    // negative steps.
    if (!(_options.fixedDeltaTime > 0.0)) _options.fixedDeltaTime = 1.0 / 60.0;
    s_current = this;
    _clockStart = _lastFrame = std::chrono::steady_clock::now();
}

World::~World() {
    // Must come before s_current is cleared: OnDestroy callbacks run inside Teardown and may still
    // call code that goes through Require.
    Teardown();
    s_current = nullptr;
}

// what is the name of the calling operation; it becomes the start of the exception text.
World& World::Require(const char* what) {
    if (!s_current) throw std::logic_error(std::string(what) + ": no Engine::Host is running");
    return *s_current;
}

// ---------------------------------------------------------------- objects

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    if (parent && (parent->_destroying)) {
        Log::Warning("SceneObject '" + name + "' made under an object being destroyed goes with it");
    }
    // Plain new because the constructor is private to SceneObject and its friends, which
    // std::make_unique is not.
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name)));
    SceneObject* o = owned.get();
    if (parent) {
        o->_parent = parent;
        // A new object has _activeSelf true, so its state in the hierarchy is simply that of its
        // parent.
        o->_activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(std::move(owned));
    } else if (_stagingDepth > 0) {
        // Only top-level objects carry the staged flag. A child made during a background build
        // goes under its parent as usual and is found to be staged through its root.
        o->_staged = true;
        _stagedRoots.push_back(std::move(owned));
    } else {
        _roots.push_back(std::move(owned));
    }
    return o;
}

// Climbs to the root, where the flag lives, so the answer follows an object that is moved between
// a staged tree and a live one.
bool World::IsStaged(const SceneObject* o) const {
    while (o->_parent) o = o->_parent;
    return o->_staged;
}

void World::AttachComponent(SceneObject* o, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before anything can call into the component, since its look-ups and rectTransform go
    // through _object.
    raw->_object = o;
    o->_components.push_back(std::move(c));
    if (o->_destroying) return; // goes with its object, never woken
    AwakeAndRefresh(raw);
}

void World::EndBatch() {
    // An unmatched call is ignored, so the depth cannot go below zero.
    if (_batchDepth <= 0) return;
    // Nested batches just count down. With an Instantiate inside a scene build the depth goes 2,
    // 1, 0, and components wake at the last step.
    if (--_batchDepth > 0) return;
    // The list is swapped out first because Awake may open a batch of its own and add to
    // _pendingAwake while this loop runs. The Refs skip components freed by an earlier Awake.
    std::vector<Ref<Component>> pending;
    pending.swap(_pendingAwake);
    for (auto& r : pending)
        if (Component* c = r.get()) AwakeAndRefresh(c);
}

// The common entry point for a component whose surroundings changed: it delivers Awake if that is
// due, then lets Refresh settle OnEnable or OnDisable. Calling it again with nothing changed
// delivers no callback.
void World::AwakeAndRefresh(Component* c) {
    SceneObject* o = c->_object;
    if (c->_destroyed || o->_destroying) return;
    // Components on inactive or staged objects stay unwoken; DeliverActivation or WalkAndRefresh
    // brings them back here once that changes.
    if (!c->_awoken && o->_activeInHierarchy && !IsStaged(o)) {
        if (_batchDepth > 0) {
            // Woken when the outermost Instantiate or scene build ends.
            _pendingAwake.emplace_back(c);
            return;
        }
        // Set before the callback, so an Awake that switches its own object off and on does not
        // run a second time.
        c->_awoken = true;
        if (auto* b = dynamic_cast<Behaviour*>(c)) RegisterBehaviour(b);
        Ref<Component> keep(c);
        Guarded("Awake", c, [&] { c->Awake(); });
        if (!keep) return; // Awake destroyed it (or its object) at once
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) Refresh(b);
}

// Compares the state the behaviour should have with _live and calls OnEnable or OnDisable on a
// difference. Live means awoken, enabled, active in the hierarchy and not being destroyed.
void World::Refresh(Behaviour* b) {
    SceneObject* o = b->_object;
    if (!o) return;
    bool active = o->_activeInHierarchy && !o->_destroying && !b->_destroying && !b->_destroyed;
    bool want = b->_awoken && b->_enabled && active;
    if (want != b->_live) {
        Ref<Behaviour> keep(b);
        // Written before the callback so that a nested Refresh sees the new state. An OnEnable
        // that disables its own behaviour then gets its OnDisable from inside the call.
        b->_live = want;
        if (want) Guarded("OnEnable", b, [&] { b->OnEnable(); });
        else Guarded("OnDisable", b, [&] { b->OnDisable(); });
        if (!keep) return; // the callback destroyed it at once; its runs went with it
    }
    // Tests the object, not the enabled flag: a behaviour that is merely disabled keeps its
    // routines and delayed calls, while an inactive object loses them.
    if (!o->_activeInHierarchy || o->_destroying) {
        StopAllRoutines(b);
        CancelInvoke(b, 0);
    }
}

void World::RegisterBehaviour(Behaviour* b) {
    // The slot is the behaviour's index in _behaviours, or -1 when unregistered, which makes a
    // second registration a no-op.
    if (b->_slot >= 0) return;
    b->_slot = static_cast<int>(_behaviours.size());
    _behaviours.push_back(b);
    _pendingStart.push_back(b);
}

void World::UnregisterBehaviour(Behaviour* b) {
    ForgetRoutines(b);
    CancelInvoke(b, 0);
    if (b->_slot >= 0) {
        // Leaves a hole instead of erasing, because Step may be walking this list by index.
        // CompactLists closes holes and renumbers the slots after the frame.
        _behaviours[static_cast<size_t>(b->_slot)] = nullptr;
        ++_behaviourHoles;
        b->_slot = -1;
    }
    for (auto& p : _pendingStart)
        if (p == b) p = nullptr;
}

void World::SetEnabled(Behaviour* b, bool on) {
    if (b->_enabled == on) return;
    b->_enabled = on;
    // Before Awake there is nothing to deliver; the stored flag is read when AwakeAndRefresh
    // reaches Refresh.
    if (b->_awoken) Refresh(b);
}

// Updates the flags from o downwards and lists the objects that changed, parents before children.
// No callback runs here.
void World::CollectActivationChanges(SceneObject* o, bool parentActive, std::vector<SceneObject*>& changed) {
    bool now = o->_activeSelf && parentActive;
    // An unchanged object ends the descent, since nothing below it can change either. If a parent
    // is switched off above a child that was already off, the child's whole subtree is skipped.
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
        // The Ref and the size are tested again on each round, as a callback may free the object
        // or add and remove components.
        for (size_t i = 0; r && i < o->_components.size(); ++i) AwakeAndRefresh(o->_components[i].get());
    }
}

void World::SetActive(SceneObject* o, bool active) {
    if (o->_activeSelf == active) return;
    o->_activeSelf = active;
    // A top-level object has no parent to hold it back, so its own flag decides.
    bool parentActive = o->_parent ? o->_parent->_activeInHierarchy : true;
    std::vector<SceneObject*> changed;
    CollectActivationChanges(o, parentActive, changed);
    if (!changed.empty()) DeliverActivation(changed);
}

// Visits the whole subtree whether or not activity flags changed. Leaving the staged state needs
// this: the objects may have been flagged active all along with their Awake held back.
void World::WalkAndRefresh(SceneObject* o) {
    Ref<SceneObject> keep(o);
    for (size_t i = 0; i < o->_components.size() && keep; ++i) AwakeAndRefresh(o->_components[i].get());
    for (size_t i = 0; keep && i < o->_children.size(); ++i) WalkAndRefresh(o->_children[i].get());
}

// Each object is owned by exactly one of three kinds of list: its parent's children, the staged
// roots or the live roots. The parent is tested first because only roots carry the staged flag.
std::vector<std::unique_ptr<SceneObject>>& World::OwnerList(SceneObject* o) {
    if (o->_parent) return o->_parent->_children;
    return o->_staged ? _stagedRoots : _roots;
}

const std::vector<std::unique_ptr<SceneObject>>& World::OwnerList(const SceneObject* o) const {
    if (o->_parent) return o->_parent->_children;
    return o->_staged ? _stagedRoots : _roots;
}

// Hands ownership to the caller, who must put the object in another list or let it be freed.
// Parent and staged flag are cleared, so OwnerList gives no valid answer for it until it is placed
// again. Returns null if it was not in its list.
std::unique_ptr<SceneObject> World::Detach(SceneObject* o) {
    auto& list = OwnerList(o);
    auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    o->_parent = nullptr;
    o->_staged = false;
    return owned;
}

void World::SetParent(SceneObject* o, SceneObject* parent) {
    if (parent == o->_parent) return;
    // IsChildOf is true for the object itself, so this also refuses making an object its own
    // parent. Either case would create an ownership cycle cut off from the roots.
    if (parent && parent->IsChildOf(o)) {
        Log::Error("SetParent: '" + parent->name() + "' is '" + o->name() + "' or below it; refused");
        return;
    }
    if (o->_destroying || (parent && parent->_destroying)) {
        Log::Warning("SetParent of '" + o->name() + "' during its destruction; refused");
        return;
    }
    // Must be read before Detach, which clears the staged flag of a root.
    bool wasStaged = IsStaged(o);
    std::unique_ptr<SceneObject> owned = Detach(o);
    if (!owned) return;
    if (parent) {
        o->_parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        // Goes to the live roots even during a background build, so an object moved to the top
        // level leaves the staged scene.
        _roots.push_back(std::move(owned));
    }
    bool parentActive = parent ? parent->_activeInHierarchy : true;
    if (wasStaged != IsStaged(o)) {
        // The list of changes is not needed, because the walk below visits the complete subtree
        // once the flags are right.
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
    // Out-of-range indices are clamped, which is what lets SetAsLastSibling pass a huge number.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (to == from) return;
    std::unique_ptr<SceneObject> owned = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    // The index counts after removal. Moving A to 2 in A B C D leaves B C D and then gives B C A
    // D.
    list.insert(list.begin() + to, std::move(owned));
}

void World::QueueDestroy(SceneObject* o) {
    // Repeated requests are dropped, so an object enters the queue at most once.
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

// Delivers OnDisable if live, stops the runs, then delivers OnDestroy if Awake ran. keep refers to
// whatever is being destroyed, object or component. False means a callback already freed it, and
// the caller must return without touching it.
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
        // Set before the call, so a destroy started from inside OnDestroy does not deliver it
        // again.
        c->_destroyNotified = true;
        Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
    }
    return static_cast<bool>(keep);
}

// Works in three passes: mark the tree, run the callbacks while the tree is still allocated, then
// invalidate everything and free it.
void World::DestroyObjectNow(SceneObject* o) {
    if (o->_destroying) return;
    // Nothing below o can be freed on its own while it is marked, so o dying means a callback
    // destroyed one of its parents at once: that destroy finished the work and freed the tree.
    Ref<SceneObject> keep(o);
    std::vector<SceneObject*> tree;
    CollectSubtree(o, tree);
    // The whole tree is marked before the first callback, so nested destroys and SetParent calls
    // on its members are turned away and the pointers in tree stay valid.
    for (SceneObject* n : tree) n->_destroying = true;
    for (SceneObject* n : tree) {
        // Indexed, with the size read each time, because a callback may add a component to this
        // object.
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
        // Done for the full tree before freeing starts, so destructors that look at Refs into it
        // find them already null.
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
    // The destroy of the owning object is under way and covers this component too.
    if (o->_destroying) return;
    c->_destroying = true;
    // A callback below may destroy the whole object at once; then nothing is left to do.
    Ref<Component> keep(c);
    if (!SendGoingAway(c, keep) || c->_destroyed) return;
    c->_destroyed = true;
    // Flags and Refs are settled and the behaviour unregistered before the erase below frees the
    // component.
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
    // Callbacks may queue more destroys. They land in the swapped-in empty queue and are handled
    // by the next round, within the same call.
    while (!_destroyQueue.empty()) {
        _destroyScratch.swap(_destroyQueue);
        for (auto& item : _destroyScratch) {
            // An entry holds either an object or a component. If something else freed the target
            // since, both Refs are null and the entry is skipped.
            if (SceneObject* o = item.object.get()) DestroyObjectNow(o);
            else if (Component* c = item.component.get()) DestroyComponentNow(c);
        }
        _destroyScratch.clear();
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Behaviour* b, Routine r, std::function<Routine()> keeper) {
    SceneObject* o = b->_object;
    if (_shuttingDown || b->_destroyed || !o || o->_destroying) {
        Log::Warning("StartRoutine refused: the behaviour is being destroyed");
        return {};
    }
    if (!o->_activeInHierarchy) {
        Log::Warning("StartRoutine refused: '" + o->name() + "' is inactive");
        return {};
    }
    RoutineTask* t;
    // Task slots are reused. Their serial is zeroed on release, so a handle from an earlier run
    // does not match a later one.
    if (!_freeTasks.empty()) {
        t = _freeTasks.back();
        _freeTasks.pop_back();
    } else {
        _taskStore.push_back(std::make_unique<RoutineTask>());
        t = _taskStore.back().get();
    }
    t->owner = b;
    t->serial = _nextSerial++;
    // The callable lives in the task, so a coroutine lambda's captures outlast its run.
    t->keeper = std::move(keeper);
    if (t->keeper) {
        try {
            r = t->keeper();
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine of ") + Describe(b) + " threw on start: " + e.what());
        } catch (...) {
            Log::Error(std::string("Routine of ") + Describe(b) + " threw on start");
        }
    }
    // Nothing to run: the callable threw or gave an empty or finished routine. The slot never
    // entered _tasks, so it can return to the free list at once.
    if (r.done()) {
        t->owner = nullptr;
        t->serial = 0;
        t->keeper = nullptr;
        _freeTasks.push_back(t);
        return {};
    }
    t->root = r.Release();
    t->root.promise().task = t;
    t->current = t->root;
    t->wait = WaitKind::None;
    // A reused slot still has the flags of its last run, finished among them.
    t->running = t->stopRequested = t->failed = t->finished = false;
    b->_routines.push_back(t);
    _tasks.push_back(t);
    RoutineHandle handle(t->serial);
    // The first stretch, up to the first wait, runs inside the StartRoutine call.
    RunTask(t);
    return handle;
}

void World::RunTask(RoutineTask* t) {
    t->running = true;
    // Reset so that a suspension which did not go through SetWait shows up below as None. Such a
    // routine could never become ready, so it is logged and ended.
    t->wait = WaitKind::None;
    t->pred = nullptr;
    // The coroutine that registered the last wait, which need not be the root.
    coro::coroutine_handle<> h = t->current;
    h.resume();
    t->running = false;
    if (t->finished) return;
    if (!t->root.done() && !t->failed && !t->stopRequested && t->wait == WaitKind::None)
        Log::Error("Routine of " + Describe(t->owner) + " awaited something that is not an engine wait; ended");
    if (t->root.done() || t->failed || t->stopRequested || t->wait == WaitKind::None) EndTask(t);
}

void World::EndTask(RoutineTask* t) {
    if (t->finished) return;
    // Set before the frame is destroyed, since destructors of its locals may stop routines and
    // come back to this task.
    t->finished = true;
    if (Behaviour* b = t->owner) {
        auto& list = b->_routines;
        auto it = std::find(list.begin(), list.end(), t);
        if (it != list.end()) list.erase(it);
    }
    t->owner = nullptr;
    Routine::Handle root = std::exchange(t->root, {});
    t->current = {};
    t->pred = nullptr;
    if (root) root.destroy();
    // Released after the frame, which may still use the callable's captures while it is being
    // destroyed.
    t->keeper = nullptr;
    // The slot stays in _tasks, where ResumeRoutines may be iterating, until CompactLists recycles
    // it.
    _tasksDirty = true;
}

void World::StopTask(RoutineTask* t) {
    if (t->finished) return;
    if (t->running) t->stopRequested = true; // ends at its next wait; its frame is on the stack
    else EndTask(t);
}

void World::StopRoutine(Behaviour* b, std::uint64_t serial) {
    // Zero is the serial of an empty handle and of released slots.
    if (serial == 0) return;
    for (RoutineTask* t : b->_routines)
        if (t->serial == serial) {
            StopTask(t);
            return;
        }
}

void World::StopAllRoutines(Behaviour* b) {
    // Ending a run edits the list (and its frame's destructors may start or stop others), so
    // look again after each one.
    for (bool again = true; again;) {
        again = false;
        for (RoutineTask* t : b->_routines) {
            if (t->running) {
                t->stopRequested = true;
                continue;
            }
            EndTask(t);
            again = true;
            break;
        }
    }
}

void World::ForgetRoutines(Behaviour* b) {
    StopAllRoutines(b);
    // What is left is on the stack right now (it destroyed its own behaviour, or a scene load
    // did): it ends at its next wait and must not reach the freed behaviour then.
    for (RoutineTask* t : b->_routines) t->owner = nullptr;
    b->_routines.clear();
}

void World::SetWait(RoutineTask* t, coro::coroutine_handle<> h, WaitKind kind, double seconds,
                    const std::function<bool()>* pred) {
    t->current = h;
    t->wait = kind;
    // A wait lasts at least until the next frame. Waiting 0.5 s in frame 5 at time 2.0 gives
    // minFrame 6 and deadline 2.5; a wait of 0 s resumes in frame 6.
    t->minFrame = _frameCount + 1;
    t->pred = pred;
    if (kind == WaitKind::GameTime) t->deadline = _time + seconds;
    else if (kind == WaitKind::RealTime) t->deadline = _realtime + seconds;
}

bool World::TaskReady(RoutineTask* t) {
    if (_frameCount < t->minFrame) return false;
    switch (t->wait) {
    case WaitKind::NextFrame: return true;
    // The epsilon absorbs rounding in the summed frame steps, which could otherwise delay a wait
    // by a whole frame.
    case WaitKind::GameTime: return _time + kTimeEpsilon >= t->deadline;
    case WaitKind::RealTime: return _realtime + kTimeEpsilon >= t->deadline;
    case WaitKind::Until:
        try {
            // A missing or empty predicate counts as fulfilled, so the routine goes on instead of
            // hanging.
            if (!t->pred || !*t->pred) return true;
            // The predicate lives in the routine's frame: a stop requested from inside it waits
            // until it has returned.
            t->running = true;
            bool ready = (*t->pred)();
            t->running = false;
            if (t->stopRequested) {
                EndTask(t);
                return false;
            }
            return ready;
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine of ") + Describe(t->owner) + " ended: its WaitUntil threw: " + e.what());
        } catch (...) {
            Log::Error(std::string("Routine of ") + Describe(t->owner) + " ended: its WaitUntil threw");
        }
        // Reached when the predicate threw. running is cleared because the assignment after the
        // call was skipped.
        t->running = false;
        EndTask(t);
        return false;
    case WaitKind::None: return false;
    }
    return false;
}

void World::ResumeRoutines() {
    // Routines started during this pass wait at least until the next frame, so the growing end
    // of the list is never resumed here.
    for (size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask* t = _tasks[i];
        if (t->finished || t->running) continue;
        // A routine started by a scene still loading in the background waits for its activation.
        if (!_stagedRoots.empty() && t->owner && IsStaged(t->owner->_object)) continue;
        if (TaskReady(t)) RunTask(t);
    }
}

// ---------------------------------------------------------------- delayed calls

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
    // Even with no delay the call waits for a later frame, so fn never runs inside Invoke.
    r.minFrame = _frameCount + 1;
    // Negative delays count as zero, and so does NaN, for which the comparison is false.
    r.deadline = _time + (delay > 0.0 ? delay : 0.0);
    r.rate = rate;
    r.repeating = repeating;
    _invokes.push_back(std::move(r));
    // This counter of pending records lets CancelInvoke and IsInvoking return early without
    // scanning the shared list.
    ++b->_invokes;
    return InvokeHandle(_invokes.back().serial);
}

// Serial 0 cancels everything the behaviour has pending. Records are flagged, not erased, because
// RunInvokes may be in the middle of the list.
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
    if (serial == 0) return true;
    for (auto& r : _invokes)
        if (!r.done && r.owner == b && r.serial == serial) return true;
    return false;
}

void World::RunInvokes() {
    // Records added by a callback are reached by this loop too, but their minFrame keeps them from
    // running in this frame.
    for (size_t i = 0; i < _invokes.size(); ++i) {
        InvokeRecord& r = _invokes[i];
        if (r.done || _frameCount < r.minFrame || _time + kTimeEpsilon < r.deadline) continue;
        Behaviour* b = r.owner;
        if (!_stagedRoots.empty() && IsStaged(b->_object)) continue;
        std::uint64_t serial = r.serial;
        bool repeating = r.repeating;
        // Moved to a local so the callable survives while it runs, even if the call makes the
        // vector reallocate or cancels its own record.
        std::function<void()> fn = std::move(r.fn);
        if (!repeating) {
            // Closed before the call, so inside it the call no longer counts as pending and may
            // schedule itself again.
            r.done = true;
            --b->_invokes;
            _invokesDirty = true;
        } else {
            r.minFrame = _frameCount + 1;
            // Keeps to the original grid: deadline 1.0 and rate 0.5, run at 1.02, gives 1.5. After
            // a stall to 3.0 it becomes 3.0, so missed calls are not made up in a burst. A rate of
            // 0 or less means once per frame.
            r.deadline = r.rate > 0.0 ? std::max(r.deadline + r.rate, _time) : _time;
        }
        Guarded("Invoke", b, [&] { fn(); });
        // The call may have added records (the vector may have moved) or cancelled this one.
        if (repeating) {
            // Looked up again by index because r may dangle after the call. A cancelled record
            // does not get its callable back.
            InvokeRecord& again = _invokes[i];
            if (!again.done && again.serial == serial) again.fn = std::move(fn);
        }
    }
}

// ---------------------------------------------------------------- hooks

int World::AddHook(FramePhase phase, FrameHooks::Callback fn, int order) {
    if (!fn) return 0;
    HookRecord h;
    h.id = _nextHookId++;
    h.order = order;
    h.seq = _nextHookSeq++;
    h.fn = std::move(fn);
    // Parked here, not inserted directly, because the phase's list may be running. RunHooks merges
    // it when a phase begins.
    _newHooks.emplace_back(phase, std::move(h));
    _hooksDirty = true;
    return _newHooks.back().second.id;
}

void World::RemoveHook(int id) {
    for (auto& list : _hooks)
        for (auto& h : list)
            if (h.id == id) {
                // Flagged so that a running phase skips the hook if it has not reached it yet; the
                // erase happens at the start of a later phase.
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
            // Keeps the list sorted by order, then by time of adding. Hooks added with orders 10,
            // 0, 10 run as the 0, the first 10, the second 10.
            auto at = std::upper_bound(list.begin(), list.end(), h, [](const HookRecord& a, const HookRecord& b) {
                return a.order != b.order ? a.order < b.order : a.seq < b.seq;
            });
            list.insert(at, std::move(h));
        }
        _newHooks.clear();
        for (auto& list : _hooks)
            list.erase(std::remove_if(list.begin(), list.end(), [](const HookRecord& h) { return h.removed; }), list.end());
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

// ---------------------------------------------------------------- scenes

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
    // Loads at once only between frames, outside any batch or background build, and with no load
    // waiting. Otherwise the request queues up, so callers are not destroyed under their own feet
    // and loads keep their order.
    if (!_inFrame && _batchDepth == 0 && _stagingDepth == 0 && _loads.empty()) {
        DoLoad(index);
        return;
    }
    _loads.push_back({index, false, nullptr, -1});
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    op->_sceneIndex = index;
    if (index < 0 || index >= sceneCount()) {
        Log::Error("LoadSceneAsync: no scene " + std::to_string(index) + " in the build list (" +
                   std::to_string(sceneCount()) + " scenes)");
        // The operation is finished as failed right away, so a caller waiting on it does not wait
        // for a load that was never queued.
        op->Finish(true);
        return op;
    }
    _loads.push_back({index, true, op, -1});
    return op;
}

void World::UnloadScene() {
    // Top-level objects that are not kept, first to last; callbacks may add more.
    for (int pass = 0; pass < 16; ++pass) {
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
    // Holds back Awake until the whole scene is built, so it can find objects that the build made
    // later.
    BeginBatch();
    try {
        if (_scenes[static_cast<size_t>(index)].build) _scenes[static_cast<size_t>(index)].build();
    } catch (const std::exception& e) {
        Log::Error("Scene '" + _scenes[static_cast<size_t>(index)].name + "' failed to build: " + e.what());
    } catch (...) {
        Log::Error("Scene '" + _scenes[static_cast<size_t>(index)].name + "' failed to build");
    }
    // Runs after a failed build too: the part that was built stays and is woken. StageScene, in
    // contrast, discards a partial scene.
    EndBatch();
    _levelLoadTime = _time;
}

bool World::StageScene(LoadRequest& req) {
    auto& scene = _scenes[static_cast<size_t>(req.index)];
    // While this is above zero, new top-level objects go to _stagedRoots, where their components
    // are not woken and the old scene keeps running.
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
    // Stays at 0.9 until ActivateStaged sets 1, so progress alone shows a scene that is built but
    // not yet active.
    req.op->_progress = 0.9f;
    return true;
}

void World::DestroyStaged() {
    while (!_stagedRoots.empty()) {
        SceneObject* o = _stagedRoots.back().get();
        DestroyObjectNow(o);
        // DestroyObjectNow returns early for an object already marked as being destroyed. Removing
        // the entry here makes sure the loop moves on.
        if (!_stagedRoots.empty() && _stagedRoots.back().get() == o) _stagedRoots.pop_back();
    }
}

void World::ActivateStaged(LoadRequest& req) {
    // The old scene goes first, so the new scene's Awake calls do not find its objects. Kept
    // objects stay ahead of the new ones in _roots.
    UnloadScene();
    _activeScene = req.index;
    std::vector<SceneObject*> activated;
    for (auto& r : _stagedRoots) {
        r->_staged = false;
        activated.push_back(r.get());
        _roots.push_back(std::move(r));
    }
    _stagedRoots.clear();
    // All roots are live and in _roots before the first callback. Refs are taken because an Awake
    // may destroy a later root.
    std::vector<Ref<SceneObject>> refs(activated.begin(), activated.end());
    for (auto& r : refs)
        if (SceneObject* o = r.get()) WalkAndRefresh(o);
    _levelLoadTime = _time;
    req.op->_progress = 1.0f;
    // Completion is reported last, after the new objects have had Awake and OnEnable.
    req.op->Finish(false);
}

void World::ProcessSceneLoads() {
    // Strictly first come, first served: a staged scene whose activation is not allowed holds up
    // the requests behind it.
    while (!_loads.empty()) {
        LoadRequest& req = _loads.front();
        if (!req.async) {
            // Copied because pop_front ends the life of the request that req refers to.
            int index = req.index;
            _loads.pop_front();
            DoLoad(index);
            ProcessDestroys();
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
        // A scene staged at the end of frame 10 activates at the end of frame 11 at the earliest.
        if (req.stagedFrame < _frameCount && req.op->_allowActivation) {
            // Taken out of the queue before activation, whose callbacks may queue further loads.
            LoadRequest done = std::move(req);
            _loads.pop_front();
            ActivateStaged(done);
            ProcessDestroys();
            continue;
        }
        return;
    }
}

// ---------------------------------------------------------------- frame

void World::AdvanceClock() {
    double step = _options.fixedDeltaTime;
    if (_options.clock == ClockMode::RealTime) {
        auto now = std::chrono::steady_clock::now();
        // The first frame has no earlier frame to measure from and uses the fixed step.
        if (_frameCount > 0) step = std::chrono::duration<double>(now - _lastFrame).count();
        _lastFrame = now;
        // Only the frame step is capped. _realtime below is read from the clock, so it includes
        // the full length of a stall.
        step = std::min(std::max(step, 0.0), kMaximumDeltaTime);
        _realtime = std::chrono::duration<double>(now - _clockStart).count();
    } else {
        _realtime += step;
    }
    // In the background real time goes on, game time stands still.
    if (_background) step = 0.0;
    _unscaledDeltaTime = step;
    _unscaledTime += step;
    // A step of 0.02 s at time scale 0.5 adds 0.02 to the unscaled time and 0.01 to the game time.
    _deltaTime = step * _timeScale;
    _time += _deltaTime;
    ++_frameCount;
}

// Called from Step after the frame's loops and scene loads have ended, since it moves entries and
// would upset an index into these lists.
void World::CompactLists() {
    if (_behaviourHoles > 0) {
        size_t w = 0;
        for (size_t r = 0; r < _behaviours.size(); ++r) {
            Behaviour* b = _behaviours[r];
            if (!b) continue;
            // The slot must follow the move, as UnregisterBehaviour uses it to find the entry to
            // clear.
            b->_slot = static_cast<int>(w);
            _behaviours[w++] = b;
        }
        _behaviours.resize(w);
        _behaviourHoles = 0;
    }
    _pendingStart.erase(std::remove(_pendingStart.begin(), _pendingStart.end(), nullptr), _pendingStart.end());
    if (_tasksDirty) {
        size_t w = 0;
        for (size_t r = 0; r < _tasks.size(); ++r) {
            RoutineTask* t = _tasks[r];
            if (t->finished) {
                t->serial = 0;
                _freeTasks.push_back(t);
                continue;
            }
            _tasks[w++] = t;
        }
        _tasks.resize(w);
        _tasksDirty = false;
    }
    if (_timersDirty) {
        _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const TimerRecord& r) { return r.done; }),
                      _timers.end());
        _timersDirty = false;
    }
    if (_invokesDirty) {
        _invokes.erase(std::remove_if(_invokes.begin(), _invokes.end(), [](const InvokeRecord& r) { return r.done; }),
                       _invokes.end());
        _invokesDirty = false;
    }
}

void World::Step() {
    if (_inFrame) {
        Log::Error("Host::Step called from inside a frame; ignored");
        return;
    }
    _inFrame = true;
    AdvanceClock();

    RunHooks(FramePhase::PlatformEvents);

    // Start: behaviours that became live since the last frame.
    size_t pending = _pendingStart.size();
    for (size_t i = 0; i < pending && i < _pendingStart.size(); ++i) {
        Behaviour* b = _pendingStart[i];
        // A behaviour that is not live keeps its entry and gets Start in the first frame that
        // finds it live.
        if (!b || !b->_live) continue;
        _pendingStart[i] = nullptr;
        b->_started = true;
        Guarded("Start", b, [&] { b->Start(); });
    }

    // Counted after the Start pass. A behaviour started above gets Update in this same frame; one
    // registered during Start is in the count but is held back by _started.
    size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_started && b->_live) Guarded("Update", b, [&] { b->Update(); });
    }

    ResumeRoutines();
    RunInvokes();
    RunTimers();

    count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_started && b->_live) Guarded("LateUpdate", b, [&] { b->LateUpdate(); });
    }

    RunHooks(FramePhase::Layout);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);

    // Still inside the frame, so a LoadScene from OnDestroy is queued and picked up by
    // ProcessSceneLoads just below.
    ProcessDestroys();
    _inFrame = false;
    ProcessSceneLoads();
    CompactLists();
}

void World::Teardown() {
    // From here on StartRoutine and Invoke refuse, so callbacks during teardown cannot leave new
    // work behind.
    _shuttingDown = true;
    _loads.clear();
    // Queued destroys can be dropped because the loop below takes every root, including those
    // marked to survive scene loads.
    _destroyQueue.clear();
    // Repeats for objects created by callbacks, with a limit so that shutdown ends.
    for (int pass = 0; pass < 16 && (!_roots.empty() || !_stagedRoots.empty()); ++pass) {
        DestroyStaged();
        std::vector<Ref<SceneObject>> all;
        for (auto& r : _roots) all.emplace_back(r.get());
        for (auto& r : all)
            if (SceneObject* o = r.get()) DestroyObjectNow(o);
    }
    if (!_roots.empty()) {
        Log::Warning("Host shutdown: objects kept being created during teardown; freed without callbacks");
        _roots.clear();
    }
    // Ends what the destroys left over; for tasks already finished EndTask returns at once.
    for (RoutineTask* t : _tasks) EndTask(t);
    _tasks.clear();
    _invokes.clear();
    _timers.clear();
    _stateListeners.clear();
    _pendingAwake.clear();
    for (auto& list : _hooks) list.clear();
    _newHooks.clear();
}

} // namespace Engine::detail
