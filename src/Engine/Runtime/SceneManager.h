#pragma once
// The build list of scenes (index 0 start-up, 1 play) and loading. A scene is a builder
// function that creates the scene's objects; loading destroys every top-level object that is not
// marked to survive, then builds the new scene. Awake/OnEnable of the new objects run after the
// builder returns, their Start in the next frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace detail {
class World;
}

struct SceneBuilder {
    std::string name;
    std::function<void()> build;
};

// A background scene load. At the end of the frame of the request (of the next frame when asked
// between frames) the scene is built aside: progress 0.9, nothing of it wakes or runs. At the end
// of a later frame, once allowSceneActivation is true: the old scene goes, the new one wakes,
// progress 1, isDone, callbacks run. Its Start calls follow in the next frame.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // True when the load could not happen (bad index, the builder threw); isDone is true then too.
    bool failed() const { return _failed; }
    bool allowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    // Runs when the operation is done (right away if it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

private:
    friend class detail::World;
    void Finish(bool failed);
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
    bool _allowActivation = true;
    bool _staged = false;
    std::vector<std::function<void(AsyncOperation&)>> _completed;
};

class SceneManager {
public:
    static void SetBuildList(std::vector<SceneBuilder> scenes);
    static int sceneCountInBuildSettings();
    // Index of the build list entry of the scene built last (-1 before any).
    static int activeSceneIndex();
    static std::string activeSceneName();
    // Takes effect at the end of the current frame; between frames, at once.
    static void LoadScene(int index);
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
};

} // namespace Engine
