#pragma once
// A component the frame loop calls. Order of calls for one behaviour:
//   Awake -> OnEnable -> (next frame) Start -> Update / routines / LateUpdate every frame
//   -> OnDisable -> OnDestroy
// Update and LateUpdate run in the order the behaviours woke (Awake), only while the behaviour
// is enabled and its object active in the hierarchy. Exceptions thrown by any of these are logged and the frame
// goes on.
#include "Engine/Runtime/Routine.h"
#include "Engine/Runtime/SceneObject.h"

#include <functional>
#include <vector>

namespace Engine {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Runs the routine up to its first wait right away. Refused (logged, empty handle) when the
    // object is inactive or being destroyed. The routine stops when the object is deactivated or
    // destroyed, or this behaviour is destroyed; disabling the behaviour does not stop it.
    RoutineHandle StartRoutine(Routine routine);
    // The callable is kept alive for the whole run, so a capturing lambda is safe here.
    RoutineHandle StartRoutine(std::function<Routine()> make);
    // Harmless on an empty, finished or already stopped handle; the handle is cleared.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRunning(const RoutineHandle& handle) const;
    // The keep-one-run pattern: stops the run in handle (if any) and starts the new one.
    void RestartRoutine(RoutineHandle& handle, Routine routine);
    int runningRoutineCount() const;

    // Calls fn after the given game-time seconds (never before the next frame). Cancelled like a
    // routine by deactivation or destruction.
    InvokeHandle Invoke(std::function<void()> fn, float seconds);
    // First call after delay, then every rate seconds (rate <= 0: every frame).
    InvokeHandle InvokeRepeating(std::function<void()> fn, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(InvokeHandle& handle);
    bool IsInvoking() const;
    bool IsInvoking(const InvokeHandle& handle) const;

protected:
    Behaviour() = default;

    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class detail::World;

    bool _enabled = true;
    bool _live = false; // OnEnable delivered and OnDisable not yet
    bool _started = false;
    int _slot = -1; // index in the world's behaviour list
    std::vector<detail::RoutineTask*> _routines;
    int _invokes = 0;
};

} // namespace Engine
