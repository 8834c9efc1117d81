#pragma once
// The state behind Host, internal to the runtime library. Its work is spread over files by job:
//   WorldFrame.cpp        the frame in its order, the clocks, start and end of the host
//   WorldObjects.cpp      creation, waking, enabling, activation, parents, sibling order
//   WorldDestroy.cpp      deferred and immediate destroys
//   WorldRoutines.cpp     stepwise routines and their waits
//   WorldInvokes.cpp      behaviours' delayed and repeating calls
//   WorldTimers.cpp       the host's own timers
//   WorldHooks.cpp        frame hooks of the other layers
//   WorldApplication.cpp  foreground and background
//   WorldScenes.cpp       scene loads
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Application.h"
#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/FrameHooks.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/Routine.h"
#include "Engine/Runtime/SceneManager.h"
#include "Engine/Runtime/SceneObject.h"
#include "Engine/Runtime/Timers.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine::detail {

// Fixed steps of 1/60 s do not add up exactly in binary; a wait is over once the clock is within
// this much of its deadline, so "0.5 s" is exactly 30 frames of 1/60 s.
constexpr double kTimeEpsilon = 1e-6;

inline std::string Describe(const Component* c) {
    if (!c || !c->gameObject()) return "a component";
    return "a component on '" + c->gameObject()->name() + "'";
}

enum class WaitKind : std::uint8_t { None, NextFrame, GameTime, RealTime, Until };

struct RoutineTask {
    Behaviour* owner = nullptr;
    std::uint64_t serial = 0;
    Routine::Handle root{};
    coro::coroutine_handle<> current{};
    WaitKind wait = WaitKind::None;
    std::int64_t minFrame = 0;
    double deadline = 0.0;
    const std::function<bool()>* pred = nullptr;
    std::function<Routine()> keeper;
    bool running = false;
    bool stopRequested = false;
    bool failed = false;
    bool finished = false;
};

struct InvokeRecord {
    Behaviour* owner = nullptr;
    std::uint64_t serial = 0;
    std::function<void()> fn;
    std::int64_t minFrame = 0;
    double deadline = 0.0;
    double rate = 0.0;
    bool repeating = false;
    bool done = false;
};

struct TimerRecord {
    std::uint64_t id = 0;
    std::function<void()> fn;
    TimerClock clock = TimerClock::Game;
    std::int64_t minFrame = 0;
    double deadline = 0.0;
    bool done = false;
};

struct StateListener {
    std::uint64_t id = 0;
    std::function<void(AppState)> fn;
};

struct HookRecord {
    int id = 0;
    int order = 0;
    std::uint64_t seq = 0;
    FrameHooks::Callback fn;
    bool removed = false;
};

struct LoadRequest {
    int index = -1;
    bool async = false;
    std::shared_ptr<AsyncOperation> op;
    std::int64_t stagedFrame = -1;
};

class World {
public:
    World(const HostOptions& options, Host* host);
    Host* host() const { return _host; }
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return s_current; }
    // Current(), or throws std::logic_error naming what needed a Host.
    static World& Require(const char* what);

    // --- frame ---
    void Step();

    // --- objects ---
    SceneObject* CreateObject(std::string name, SceneObject* parent);
    void AttachComponent(SceneObject* o, std::unique_ptr<Component> c);
    void SetActive(SceneObject* o, bool active);
    void SetParent(SceneObject* o, SceneObject* parent);
    void SetSiblingIndex(SceneObject* o, int index);
    int GetSiblingIndex(const SceneObject* o) const;
    void SetEnabled(Behaviour* b, bool on);
    void QueueDestroy(SceneObject* o);
    void QueueDestroy(Component* c);
    void DestroyObjectNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    // OnDisable and OnDestroy of a component that is going, each at most once, routines and
    // delayed calls stopped; false when a callback freed what `keep` watches.
    template <class T> bool SendGoingAway(Component* c, const Ref<T>& keep);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return _roots; }
    bool IsStaged(const SceneObject* o) const;
    static void MarkSurvive(SceneObject* o) { o->root()->_dontDestroyOnLoad = true; }

    // Awake/OnEnable of objects made inside a batch wait until the outermost batch ends.
    void BeginBatch() { ++_batchDepth; }
    void EndBatch();

    // --- routines ---
    RoutineHandle StartRoutine(Behaviour* b, Routine r, std::function<Routine()> keeper);
    void StopRoutine(Behaviour* b, std::uint64_t serial);
    void StopAllRoutines(Behaviour* b);
    // Stops every run of a behaviour about to be freed, including one on the stack.
    void ForgetRoutines(Behaviour* b);
    void SetWait(RoutineTask* t, coro::coroutine_handle<> h, WaitKind kind, double seconds,
                 const std::function<bool()>* pred);

    // --- delayed calls ---
    InvokeHandle Invoke(Behaviour* b, std::function<void()> fn, double delay, double rate, bool repeating);
    void CancelInvoke(Behaviour* b, std::uint64_t serial); // serial 0: all of b's
    bool IsInvoking(const Behaviour* b, std::uint64_t serial) const;

    // --- timers of the host ---
    TimerId AddTimer(double seconds, std::function<void()> fn, TimerClock clock);
    bool CancelTimer(TimerId id);
    bool IsTimerPending(TimerId id) const;

    // --- hooks ---
    int AddHook(FramePhase phase, FrameHooks::Callback fn, int order);
    void RemoveHook(int id);

    // --- time ---
    double time() const { return _time; }
    double realtime() const { return _realtime; }
    double deltaTime() const { return _deltaTime; }
    double unscaledDeltaTime() const { return _unscaledDeltaTime; }
    double unscaledTime() const { return _unscaledTime; }
    double timeScale() const { return _timeScale; }
    double timeSinceLevelLoad() const { return _time - _levelLoadTime; }
    void SetTimeScale(double s) { _timeScale = s < 0.0 ? 0.0 : s; }
    std::int64_t frameCount() const { return _frameCount; }
    int targetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    // --- application ---
    bool focused() const { return _focused; }
    void SetFocused(bool focused) { _focused = focused; }
    bool inBackground() const { return _background; }
    void SetInBackground(bool background);
    std::uint64_t AddStateListener(std::function<void(AppState)> fn);
    void RemoveStateListener(std::uint64_t id);
    RuntimePlatform platform() const { return _platform; }
    void SetPlatform(RuntimePlatform p) { _platform = p; }
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }

    // --- scenes ---
    void SetBuildList(std::vector<SceneBuilder> scenes) { _scenes = std::move(scenes); }
    int sceneCount() const { return static_cast<int>(_scenes.size()); }
    int SceneIndexOf(std::string_view name) const;
    int activeScene() const { return _activeScene; }
    std::string activeSceneName() const;
    void LoadScene(int index);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);

private:
    template <class F> void Guarded(const char* what, const Component* c, F&& f);

    void AwakeAndRefresh(Component* c);
    void Refresh(Behaviour* b);
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void CollectActivationChanges(SceneObject* o, bool parentActive, std::vector<SceneObject*>& changed);
    void DeliverActivation(const std::vector<SceneObject*>& changed);
    void WalkAndRefresh(SceneObject* o);
    std::unique_ptr<SceneObject> Detach(SceneObject* o);
    std::vector<std::unique_ptr<SceneObject>>& OwnerList(SceneObject* o);
    const std::vector<std::unique_ptr<SceneObject>>& OwnerList(const SceneObject* o) const;

    void RunTask(RoutineTask* t);
    void EndTask(RoutineTask* t);
    void StopTask(RoutineTask* t);
    bool TaskReady(RoutineTask* t);
    void ResumeRoutines();
    void RunInvokes();
    void RunTimers();
    void RunHooks(FramePhase phase);
    void ProcessDestroys();
    void ProcessSceneLoads();
    void DoLoad(int index);
    bool StageScene(LoadRequest& req);
    void ActivateStaged(LoadRequest& req);
    void DestroyStaged();
    void UnloadScene();
    void CompactLists();
    void AdvanceClock();
    void Teardown();

    static World* s_current;

    HostOptions _options;
    Host* _host;
    bool _inFrame = false;
    bool _shuttingDown = false;
    int _batchDepth = 0;
    int _stagingDepth = 0;

    std::uint64_t _frees = 0; // objects and components freed so far
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<std::unique_ptr<SceneObject>> _stagedRoots;
    std::vector<Ref<Component>> _pendingAwake;

    std::vector<Behaviour*> _behaviours;
    int _behaviourHoles = 0;
    std::vector<Behaviour*> _pendingStart;

    struct DestroyItem {
        Ref<SceneObject> object;
        Ref<Component> component;
    };
    std::vector<DestroyItem> _destroyQueue;
    std::vector<DestroyItem> _destroyScratch;

    std::vector<RoutineTask*> _tasks;
    std::vector<std::unique_ptr<RoutineTask>> _taskStore;
    std::vector<RoutineTask*> _freeTasks;
    bool _tasksDirty = false;
    std::uint64_t _nextSerial = 1;

    std::vector<InvokeRecord> _invokes;
    bool _invokesDirty = false;

    std::vector<TimerRecord> _timers;
    bool _timersDirty = false;

    std::vector<HookRecord> _hooks[4];
    std::vector<std::pair<FramePhase, HookRecord>> _newHooks;
    int _nextHookId = 1;
    std::uint64_t _nextHookSeq = 1;
    bool _hooksDirty = false;

    double _time = 0.0;
    double _realtime = 0.0;
    double _deltaTime = 0.0;
    double _unscaledDeltaTime = 0.0;
    double _unscaledTime = 0.0;
    double _timeScale = 1.0;
    double _levelLoadTime = 0.0;
    std::int64_t _frameCount = 0;
    int _targetFrameRate = -1;
    std::chrono::steady_clock::time_point _clockStart;
    std::chrono::steady_clock::time_point _lastFrame;

    bool _focused = true;
    bool _background = false;
    std::vector<StateListener> _stateListeners;
    RuntimePlatform _platform = RuntimePlatform::Desktop;
    bool _quitRequested = false;

    std::vector<SceneBuilder> _scenes;
    int _activeScene = -1;
    std::deque<LoadRequest> _loads;
};

template <class F> void World::Guarded(const char* what, const Component* c, F&& f) {
    // The call may have freed c (it destroyed its own object at once) before throwing.
    std::uint64_t frees = _frees;
    auto who = [&] { return frees == _frees ? Describe(c) : std::string("a component"); };
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + who() + " threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of " + who() + " threw an unknown exception");
    }
}

} // namespace Engine::detail
