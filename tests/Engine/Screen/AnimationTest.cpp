// Animator states and triggers, scale tweens with completion, looping value animations.
#include "Engine/Screen/Animation.h"
#include "ScreenFixture.h"

using namespace Engine;
using ScreenTest::ScreenFixture;

namespace {

class AnimationTest : public ScreenFixture {
protected:
    // Reads x alone, so a difference between the two axes would not be seen.
    float ScaleOf(SceneObject* o) { return o->rectTransform().localScale().x; }
    // Frames of 1/60 s covering the given game time.
    void RunFor(float seconds) { host->Run(static_cast<int>(std::lround(seconds * 60))); }
};

TEST_F(AnimationTest, ScaleTweenIsLinearAndCompletesOnce) {
    auto* tile = Box("tile", canvas, {0, 0}, {100, 100});
    int done = 0;
    int id = Tween::ScaleTo(tile, {0.1f, 0.1f}, 0.5f, [&] { ++done; });
    host->Step(); // the tweener's first frame
    RunFor(0.25f);
    // Going from 1 to 0.1 in 30 frames is 0.03 a frame, and 15 frames give 0.55. The tolerance
    // leaves room for one frame more or less.
    EXPECT_NEAR(ScaleOf(tile), 0.55f, 0.04f);
    EXPECT_TRUE(Tween::IsRunning(id));
    EXPECT_EQ(done, 0);
    RunFor(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(ScaleOf(tile), 0.1f);
    EXPECT_FALSE(Tween::IsRunning(id));
    // Runs well past the end to show that the callback is not called again.
    RunFor(0.5f);
    EXPECT_EQ(done, 1);
}

TEST_F(AnimationTest, ReplacedKilledOrDestroyedTweensDoNotComplete) {
    auto* a = Box("a", canvas, {0, 0}, {100, 100});
    auto* b = Box("b", canvas, {0, 0}, {100, 100});
    int first = 0, second = 0, killed = 0, destroyed = 0;
    Tween::ScaleTo(a, {0, 0}, 0.2f, [&] { ++first; });
    Tween::ScaleTo(a, {2, 2}, 0.2f, [&] { ++second; }); // replaces the first
    int k = Tween::ScaleTo(b, {0, 0}, 0.2f, [&] { ++killed; });
    EXPECT_TRUE(Tween::Kill(k));
    // Kill reports whether it stopped a running tween, so a second call with the same id gives
    // false.
    EXPECT_FALSE(Tween::Kill(k));
    auto* c = Box("c", canvas, {0, 0}, {100, 100});
    Tween::ScaleTo(c, {0, 0}, 0.2f, [&] { ++destroyed; });
    // Gets the tween on c under way, so the destroy interrupts it in the middle.
    host->Step();
    Destroy(c);
    RunFor(0.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(destroyed, 0);
    EXPECT_FLOAT_EQ(ScaleOf(a), 2.0f);
}

TEST_F(AnimationTest, AnimatorTriggersAndStandardStates) {
    auto* dialog = Box("dialog", canvas, {0, 0}, {300, 200});
    auto* anim = dialog->AddComponent<Animator>();
    anim->AddStandardStates();
    anim->SetDefaultState("Open");
    // The component was added to an active object before it had a default state, so the object is
    // switched off and on to enable it again with "Open" set.
    dialog->SetActive(false);
    dialog->SetActive(true); // enabling enters the default state
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    host->Step();
    RunFor(0.3f);
    auto* group = dialog->GetComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(dialog), 1.0f);

    anim->Play("Close");
    RunFor(0.3f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Close")); // stays closed
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

    anim->SetTrigger("Pressed");
    // An unknown trigger has no effect and does not disturb the one set before it.
    anim->SetTrigger("NoSuchTrigger");
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Close")); // taken at the next update
    host->Step();
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Pressed"));
    // Three frames are 0.05 seconds, early enough to catch the press part way; 0.2 seconds later
    // the animator has gone back to "Idle" without being told.
    host->Run(3);
    EXPECT_LT(ScaleOf(dialog), 1.0f); // squeezed
    RunFor(0.2f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(ScaleOf(dialog), 1.0f);
}

TEST_F(AnimationTest, LoopingValueAnimationPlaysPausesAndEnds) {
    auto* label = Box("label", canvas, {0, 0}, {100, 40});
    auto* pulse = label->AddComponent<TweenAnimation>();
    pulse->from = 1;
    pulse->to = 2;
    pulse->duration = 0.5f;
    pulse->ease = TweenAnimation::Ease::Linear;
    pulse->Play();
    host->Step(); // Start
    // Yoyo: up in the first half second, down in the next.
    struct Step {
        float run;
        float expect;
    } steps[] = {{0.25f, 1.5f}, {0.25f, 2.0f}, {0.25f, 1.5f}, {0.25f, 1.0f}};
    // Each step is 15 of the 30 frames of one pass, so the scale moves by 0.5: 1.5, 2, then back
    // through 1.5 to 1. One frame is about 0.033, which the tolerance covers.
    for (auto s : steps) {
        RunFor(s.run);
        EXPECT_NEAR(ScaleOf(label), s.expect, 0.05f);
    }
    pulse->Pause();
    float held = ScaleOf(label);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(label), held);
    EXPECT_FALSE(pulse->isPlaying());

    // A single loop is one pass from 1 to 2 with no way back, so it stops at 2. Restart also ends
    // the pause, and the 1 second run is twice the duration.
    pulse->loops = 1;
    pulse->Restart();
    RunFor(1.0f);
    EXPECT_FALSE(pulse->isPlaying());
    EXPECT_FLOAT_EQ(ScaleOf(label), 2.0f);

    // A value animation feeds any float, here to an alpha through a callback.
    float seen = -1;
    auto* v = label->AddComponent<TweenAnimation>();
    v->property = TweenAnimation::Property::Value;
    v->from = 0;
    v->to = 1;
    v->duration = 0.2f;
    v->ease = TweenAnimation::Ease::Linear;
    // Takes the place of a call to Play(), and is set before the next Step so that it is already
    // there when the component starts.
    v->autoPlay = true;
    v->onValue = [&](float x) { seen = x; };
    host->Step();
    RunFor(0.1f);
    // After 6 of 12 frames the value is about half; one frame is worth about 0.083, within the
    // tolerance.
    EXPECT_NEAR(seen, 0.5f, 0.1f);
}

} // namespace
