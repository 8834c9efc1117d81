#pragma once
// Short scale and alpha animations: an Animator with named states and triggers ("Open",
// "Close", "Pressed"), one-shot tweens of scale with a completion callback, and looping value
// animations that can be played and paused. All run on game time.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Math.h"

namespace Engine {

class CanvasGroup;

struct AnimationKey {
    float time = 0; // seconds from the start of the state
    Vector2 scale{1, 1};
    float alpha = 1;
};

struct AnimationClip {
    std::vector<AnimationKey> keys; // by time; empty = the state changes nothing
    bool animatesAlpha = false;     // alpha goes to a CanvasGroup on the object (added when needed)
    std::string next;               // state entered when the clip ends ("" = stay)
    float length() const { return keys.empty() ? 0 : keys.back().time; }
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0; // 0 at entry, 1 at the end of the clip (and after)
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Behaviour {
public:
    void AddState(const std::string& name, AnimationClip clip);
    // A trigger that moves to a state from any state.
    void AddTrigger(const std::string& trigger, const std::string& state);
    // "Idle" (entry), "Open" (grow and fade in, stays open), "Close" (shrink and fade out, stays
    // closed) and "Pressed" (a quick squeeze, back to "Idle"), with triggers of the same names.
    void AddStandardStates();

    // Enters the state now (restarting it if current). Unknown names are ignored.
    void Play(const std::string& state);
    // Taken at the animator's next update; unknown triggers are ignored.
    void SetTrigger(const std::string& trigger);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    const std::string& currentState() const { return _current; }
    void SetDefaultState(const std::string& state) { _default = state; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Enter(const std::string& state);
    void Apply();

    std::map<std::string, AnimationClip> _states;
    std::map<std::string, std::string> _triggers;
    std::set<std::string> _pending;
    std::string _current, _default = "Idle";
    float _time = 0;
    bool _finished = true;
};

// One-shot tweens of an object's scale. The returned id can stop the tween.
class Tween {
public:
    // Scales linearly from the current scale to the target over the duration (game time), then
    // calls onComplete. A new scale tween on the same object replaces the old one (which does
    // not complete). duration <= 0 jumps at the next frame.
    static int ScaleTo(SceneObject* target, Vector2 scale, float duration, std::function<void()> onComplete = {});
    // Stops without completing; true when it was running.
    static bool Kill(int id);
    static void KillAll(SceneObject* target);
    static bool IsRunning(int id);
};

// A value animated back and forth (or restarting) while playing: scale of the object, alpha
// of its subtree, or any float through a callback. Starts playing when autoPlay is set.
class TweenAnimation : public Behaviour {
public:
    enum class Property { Scale, Alpha, Value };
    enum class LoopType { Restart, Yoyo };
    enum class Ease { Linear, InOutSine };

    Property property = Property::Scale;
    float from = 1, to = 1.1f;
    float duration = 0.5f;
    int loops = -1; // -1 forever; otherwise the number of runs
    LoopType loopType = LoopType::Yoyo;
    Ease ease = Ease::InOutSine;
    bool autoPlay = false;
    std::function<void(float)> onValue;

    void Play();
    void Pause();
    // From the start value, playing.
    void Restart();
    // Back to the start value, paused.
    bool isPlaying() const { return _playing; }

protected:
    void Start() override;
    void Update() override;

private:
    void ApplyValue(float v);
    bool _playing = false;
    bool _started = false;
    float _elapsed = 0;
    float _value = 0;
};

} // namespace Engine
