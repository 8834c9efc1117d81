// The static faces of the running Host: Time, Application, Timers, FrameHooks, SceneManager.
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Application.h"
#include "Engine/Runtime/FrameHooks.h"
#include "Engine/Runtime/SceneManager.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Runtime/Timers.h"
#include "Engine/Runtime/World.h"

namespace Engine {

using detail::World;

// ---------------------------------------------------------------- Time

float Time::deltaTime() {
    // Without a Host the getters of this group answer with fixed defaults, so code that runs
    // before or after one needs no check of its own: the times are 0 and the scale is 1.
    World* w = World::Current();
    return w ? static_cast<float>(w->deltaTime()) : 0.0f;
}
// The float loses precision as the time grows. From 65,536 seconds (about 18 hours) its steps are
// 1/128 s, nearly half a frame at 60 frames a second, so long measurements should use
// timeAsDouble.
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    World* w = World::Current();
    return w ? w->time() : 0.0;
}
float Time::unscaledDeltaTime() {
    World* w = World::Current();
    return w ? static_cast<float>(w->unscaledDeltaTime()) : 0.0f;
}
float Time::unscaledTime() {
    World* w = World::Current();
    return w ? static_cast<float>(w->unscaledTime()) : 0.0f;
}
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
    World* w = World::Current();
    return w ? w->realtime() : 0.0;
}
float Time::timeScale() {
    World* w = World::Current();
    // 1 and not 0, so a duration multiplied by the scale stays as it is when no Host runs.
    return w ? static_cast<float>(w->timeScale()) : 1.0f;
}
void Time::SetTimeScale(float scale) {
    // Nothing is stored here when no Host runs: a scale set too early is lost and does not reach
    // the next Host.
    if (World* w = World::Current()) w->SetTimeScale(scale);
}
int Time::frameCount() {
    World* w = World::Current();
    return w ? static_cast<int>(w->frameCount()) : 0;
}
int Time::targetFrameRate() {
    World* w = World::Current();
    // Host::RunUntilQuit takes zero or less as "do not pace", and -1 falls in that range.
    return w ? w->targetFrameRate() : -1;
}
void Time::SetTargetFrameRate(int fps) {
    if (World* w = World::Current()) w->SetTargetFrameRate(fps);
}
float Time::timeSinceLevelLoad() {
    World* w = World::Current();
    return w ? static_cast<float>(w->timeSinceLevelLoad()) : 0.0f;
}
// A constant of World, so the answer is the same with or without a Host.
float Time::maximumDeltaTime() { return static_cast<float>(World::kMaximumDeltaTime); }

// ---------------------------------------------------------------- Application

bool Application::isFocused() {
    World* w = World::Current();
    // Without a Host the answers describe an app in use: focused, not in the background and with
    // no quit requested.
    return w ? w->focused() : true;
}
void Application::SetFocused(bool focused) {
    if (World* w = World::Current()) w->SetFocused(focused);
}
bool Application::isInBackground() {
    World* w = World::Current();
    return w && w->inBackground();
}
bool Application::isPaused() { return isInBackground(); }
void Application::SetInBackground(bool background) {
    if (World* w = World::Current()) w->SetInBackground(background);
}

std::uint64_t Application::AddStateListener(std::function<void(AppState)> fn) {
    World* w = World::Current();
    if (!w) {
        // The callback is dropped, not kept for a later Host. The caller can tell by the 0.
        Log::Warning("Application::AddStateListener without a running Host; ignored");
        return 0;
    }
    return w->AddStateListener(std::move(fn));
}

void Application::RemoveStateListener(std::uint64_t id) {
    if (World* w = World::Current()) w->RemoveStateListener(id);
}
RuntimePlatform Application::platform() {
    World* w = World::Current();
    return w ? w->platform() : RuntimePlatform::Desktop;
}
void Application::SetPlatformForTesting(RuntimePlatform p) {
    if (World* w = World::Current()) w->SetPlatform(p);
}
void Application::Quit() {
    if (World* w = World::Current()) w->RequestQuit();
}
bool Application::isQuitRequested() {
    World* w = World::Current();
    return w && w->quitRequested();
}

// ---------------------------------------------------------------- Timers

TimerId Timers::After(double seconds, std::function<void()> fn, TimerClock clock) {
    World* w = World::Current();
    if (!w) {
        // Without a Host fn is destroyed and never runs, so work that has to happen must not rely
        // on it when the id is 0.
        Log::Warning("Timers::After without a running Host; ignored");
        return 0;
    }
    return w->AddTimer(seconds, std::move(fn), clock);
}

bool Timers::Cancel(TimerId id) {
    // False also covers the case of no Host, so an owner that outlives the Host can still cancel
    // its timer while shutting down.
    World* w = World::Current();
    return w && w->CancelTimer(id);
}
bool Timers::IsPending(TimerId id) {
    World* w = World::Current();
    return w && w->IsTimerPending(id);
}

// ---------------------------------------------------------------- FrameHooks

int FrameHooks::Add(FramePhase phase, Callback fn, int order) {
    World* w = World::Current();
    if (!w) {
        Log::Warning("FrameHooks::Add without a running Host; ignored");
        return 0;
    }
    return w->AddHook(phase, std::move(fn), order);
}

void FrameHooks::Remove(int id) {
    if (World* w = World::Current()) w->RemoveHook(id);
}

// ---------------------------------------------------------------- scenes

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    // An empty function is turned away here, because calling one throws std::bad_function_call.
    if (!fn) return;
    // A late subscriber is called at once, inside OnCompleted, since Finish has already emptied
    // the list. An exception from it reaches the caller of OnCompleted, whereas Finish catches and
    // logs.
    if (_done)
        fn(*this);
    else
        _completed.push_back(std::move(fn));
}

void AsyncOperation::Finish(bool failed) {
    // The state is final before the first callback runs. A callback therefore sees the operation
    // as done, and one that calls OnCompleted again gets its function called at once instead of
    // adding to the list.
    _failed = failed;
    _done = true;
    // Progress becomes 1 on failure too: it tells that the load is over, and _failed tells how it
    // ended.
    _progress = 1.0f;
    // Moved out so that the loop walks a list no callback can change, and so that a callback is
    // not kept for another run.
    auto callbacks = std::move(_completed);
    _completed.clear();
    for (auto& fn : callbacks) {
        // The try sits inside the loop, so one callback that throws does not cost the later ones
        // their turn.
        try {
            fn(*this);
        } catch (const std::exception& e) {
            Log::Error(std::string("Scene load completion callback threw: ") + e.what());
        } catch (...) {
            Log::Error("Scene load completion callback threw an unknown exception");
        }
    }
}

void SceneManager::SetBuildList(std::vector<SceneBuilder> scenes) {
    World::Require("SceneManager::SetBuildList").SetBuildList(std::move(scenes));
}

int SceneManager::sceneCountInBuildSettings() {
    World* w = World::Current();
    return w ? w->sceneCount() : 0;
}
int SceneManager::activeSceneIndex() {
    World* w = World::Current();
    // -1 cannot be mistaken for the first scene, whose index is 0.
    return w ? w->activeScene() : -1;
}
std::string SceneManager::activeSceneName() {
    World* w = World::Current();
    return w ? w->activeSceneName() : std::string();
}

void SceneManager::LoadScene(int index) { World::Require("SceneManager::LoadScene").LoadScene(index); }

void SceneManager::LoadScene(std::string_view name) {
    World& w = World::Require("SceneManager::LoadScene");
    // The name is turned into an index here, so both overloads reach the world the same way. A
    // negative index means no match, and the call then ends with just a log entry.
    int index = w.SceneIndexOf(name);
    if (index < 0) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "' in the build list");
        return;
    }
    w.LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    return World::Require("SceneManager::LoadSceneAsync").LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    World& w = World::Require("SceneManager::LoadSceneAsync");
    int index = w.SceneIndexOf(name);
    // Unlike LoadScene, a miss does not end the call: the negative index goes on to the world, and
    // the caller gets the operation that the world returns for it.
    if (index < 0) Log::Error("LoadSceneAsync: no scene named '" + std::string(name) + "' in the build list");
    return w.LoadSceneAsync(index);
}

} // namespace Engine
