/*
 * Animates scale, alpha or a plain number by computing a value from elapsed time each update and
 * writing it to the object. Keyed clips are switched by name or by a queued trigger, and the
 * current clip is sampled between its neighbouring keys. One-shot scale tweens live in a helper
 * component on the target, while a static registry maps their ids to these components so that
 * callers can stop or query them. Looping animations derive run and phase directly from the total
 * elapsed time. Scale is written outright, not combined, so when several of these drive one object
 * the last write in a frame wins.
 */
#include "Engine/Screen/Animation.h"

#include <algorithm>
#include <cmath>

#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Canvas.h"

namespace Engine {

// ---- Animator ----

void Animator::AddState(const std::string& name, AnimationClip clip) {
    // Apply and length() both rely on keys in time order. The stable sort keeps keys of equal time
    // as given, so two keys at one time make a jump from the first to the second.
    std::stable_sort(clip.keys.begin(), clip.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    _states[name] = std::move(clip);
}

void Animator::AddTrigger(const std::string& trigger, const std::string& state) { _triggers[trigger] = state; }

void Animator::AddStandardStates() {
    AddState("Idle", AnimationClip{{{0, {1, 1}, 1}}, false, ""});
    AddState("Open", AnimationClip{{{0, {0.85f, 0.85f}, 0}, {0.2f, {1, 1}, 1}}, true, ""});
    AddState("Close", AnimationClip{{{0, {1, 1}, 1}, {0.2f, {0.85f, 0.85f}, 0}}, true, ""});
    // Squeezes to 0.9 at 0.05 s, is back at 1 by 0.15 s, then enters "Idle" through the clip's
    // next state.
    AddState("Pressed", AnimationClip{{{0, {1, 1}, 1}, {0.05f, {0.9f, 0.9f}, 1}, {0.15f, {1, 1}, 1}}, false, "Idle"});
    for (const char* t : {"Idle", "Open", "Close", "Pressed"}) AddTrigger(t, t);
}

void Animator::Play(const std::string& state) {
    if (_states.count(state)) Enter(state);
}

void Animator::SetTrigger(const std::string& trigger) {
    if (_triggers.count(trigger)) _pending.insert(trigger);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    AnimatorStateInfo info;
    info.name = _current;
    auto it = _states.find(_current);
    float len = it != _states.end() ? it->second.length() : 0;
    // Half of "Open" is 0.1 / 0.2 = 0.5. Clips of zero length and unknown states report 1, which
    // also avoids dividing by zero.
    info.normalizedTime = len > 0 ? _time / len : 1.0f;
    return info;
}

void Animator::OnEnable() {
    // Like a controller coming back to life: it starts again from its entry state.
    _pending.clear();
    if (_states.count(_default)) Enter(_default);
}

void Animator::Update() {
    if (!_pending.empty()) {
        // One trigger is taken per update, the first in alphabetical order, and the rest are
        // dropped: with "Close" and "Open" both pending, "Close" wins.
        std::string trigger = *_pending.begin();
        _pending.clear();
        Play(_triggers[trigger]);
        return; // the new state's first frame is the entry itself
    }
    if (_finished) return;
    _time += Time::deltaTime();
    Apply();
    auto it = _states.find(_current);
    if (it == _states.end() || _time >= it->second.length()) {
        // Set before Play, because Enter clears it again for the next state. With no next state it
        // stays set, and updates do nothing until another state is entered.
        _finished = true;
        if (it != _states.end() && !it->second.next.empty()) Play(it->second.next);
    }
}

// Applies the first key at once, so the new pose shows without waiting for an update.
void Animator::Enter(const std::string& state) {
    _current = state;
    _time = 0;
    _finished = false;
    Apply();
}

void Animator::Apply() {
    auto it = _states.find(_current);
    if (it == _states.end() || it->second.keys.empty()) return;
    const auto& keys = it->second.keys;
    // The last key is the default, so a time beyond the end holds the final pose.
    AnimationKey k = keys.back();
    if (_time <= keys.front().time) {
        k = keys.front();
    } else {
        for (size_t i = 1; i < keys.size(); ++i) {
            // Finds the first key not yet passed. "Pressed" at 0.1 s skips the key at 0.05 and
            // blends towards the one at 0.15 with t = 0.5, giving scale 0.95.
            if (_time > keys[i].time) continue;
            const AnimationKey& a = keys[i - 1];
            const AnimationKey& b = keys[i];
            float t = b.time > a.time ? (_time - a.time) / (b.time - a.time) : 1.0f;
            k.scale = Vector2::Lerp(a.scale, b.scale, t);
            k.alpha = a.alpha + (b.alpha - a.alpha) * t;
            break;
        }
    }
    rectTransform().SetLocalScale(k.scale);
    if (it->second.animatesAlpha) {
        CanvasGroup* g = GetComponent<CanvasGroup>();
        if (!g) g = gameObject()->AddComponent<CanvasGroup>();
        g->SetAlpha(k.alpha);
    }
}

// ---- Tween ----

namespace {

class ScaleTweener;

// Ids start at 1, so 0 can mean no tween. The Refs do not own the components, so an entry's target
// may be gone by the time it is looked up.
struct TweenRegistry {
    int next = 1;
    std::map<int, Ref<ScaleTweener>> byId;
};
TweenRegistry& Registry() {
    static TweenRegistry r;
    return r;
}

// Each target has one of these, reused by later tweens; between tweens it stays on the object with
// id 0 and its update does nothing.
class ScaleTweener : public Behaviour {
public:
    int id = 0;
    Vector2 from, to;
    float duration = 0, elapsed = 0;
    std::function<void()> done;

    void Stop() {
        if (id) Registry().byId.erase(id);
        id = 0;
        done = nullptr;
    }

protected:
    void Update() override {
        if (!id) return;
        elapsed += Time::deltaTime();
        float t = duration > 0 ? std::min(1.0f, elapsed / duration) : 1.0f;
        rectTransform().SetLocalScale(Vector2::Lerp(from, to, t));
        if (t < 1) return;
        // The callback is moved out because Stop clears it, and Stop runs first so that a new
        // ScaleTo started from the callback is not wiped out afterwards.
        auto callback = std::move(done);
        Stop();
        if (callback) callback();
    }
    void OnDestroy() override { Stop(); }
};

} // namespace

int Tween::ScaleTo(SceneObject* target, Vector2 scale, float duration, std::function<void()> onComplete) {
    if (!target) return 0;
    ScaleTweener* tw = target->GetComponent<ScaleTweener>();
    if (!tw) tw = target->AddComponent<ScaleTweener>();
    // Drops the old tween's callback without calling it and removes its id from the registry.
    tw->Stop();
    TweenRegistry& r = Registry();
    tw->id = r.next++;
    // Starts from the scale as it is now, so replacing a tween halfway causes no jump.
    tw->from = target->rectTransform().localScale();
    tw->to = scale;
    tw->duration = duration;
    tw->elapsed = 0;
    tw->done = std::move(onComplete);
    r.byId[tw->id] = tw;
    return tw->id;
}

bool Tween::Kill(int id) {
    auto& m = Registry().byId;
    auto it = m.find(id);
    if (it == m.end()) return false;
    // Fetched before the erase, which invalidates the iterator.
    ScaleTweener* tw = it->second.get();
    m.erase(it);
    if (!tw || tw->id != id) return false;
    tw->Stop();
    return true;
}

void Tween::KillAll(SceneObject* target) {
    if (!target) return;
    if (ScaleTweener* tw = target->GetComponent<ScaleTweener>()) tw->Stop();
}

bool Tween::IsRunning(int id) {
    auto& m = Registry().byId;
    auto it = m.find(id);
    if (it == m.end()) return false;
    ScaleTweener* tw = it->second.get();
    // The component has been destroyed, so its leftover entry is removed here.
    if (!tw) {
        m.erase(it);
        return false;
    }
    return tw->id == id;
}

// ---- TweenAnimation ----

void TweenAnimation::Start() {
    _started = true;
    // Code that already called Play or Restart, or has let some time run, keeps its progress.
    if (autoPlay && !_playing && _elapsed == 0) Play();
}

// Continues from the elapsed time reached so far; only Restart goes back to the beginning.
void TweenAnimation::Play() { _playing = true; }
void TweenAnimation::Pause() { _playing = false; }

void TweenAnimation::Restart() {
    _elapsed = 0;
    ApplyValue(from);
    _playing = true;
}

void TweenAnimation::Update() {
    if (!_playing) return;
    _elapsed += Time::deltaTime();
    float d = duration > 0 ? duration : 1e-6f;
    float cycles = _elapsed / d;
    // With a duration of 0.5 and 0.6 s elapsed, cycles is 1.2: run 1, phase 0.2. Yoyo plays odd
    // runs backwards, so the phase becomes 0.8.
    int run = static_cast<int>(std::floor(cycles));
    float phase = cycles - run;
    if (loops >= 0 && run >= loops) {
        // Ends where the last run ends.
        run = std::max(0, loops - 1);
        phase = 1;
        _playing = false;
    }
    if (loopType == LoopType::Yoyo && (run % 2) == 1) phase = 1 - phase;
    // The cosine form maps 0, 0.5 and 1 to themselves but starts and ends slowly: phase 0.25 gives
    // about 0.15.
    float e = ease == Ease::Linear ? phase : 0.5f - 0.5f * std::cos(phase * 3.14159265f);
    ApplyValue(from + (to - from) * e);
}

void TweenAnimation::ApplyValue(float v) {
    _value = v;
    switch (property) {
    case Property::Scale: rectTransform().SetLocalScale({v, v}); break;
    case Property::Alpha: {
        CanvasGroup* g = GetComponent<CanvasGroup>();
        if (!g) g = gameObject()->AddComponent<CanvasGroup>();
        g->SetAlpha(v);
        break;
    }
    case Property::Value:
        if (onValue) onValue(v);
        break;
    }
}

} // namespace Engine
