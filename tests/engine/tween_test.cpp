#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/core/time.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace sc {
namespace {

class TweenTest : public ::testing::Test {
  protected:
    // The lambdas hold v by reference, so the variable must live as long as the tween may still be
    // ticked.
    Tween FloatTo(float& v, float end, float duration) {
        return Tweens::ToFloat([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    }

    Engine engine;
};

TEST_F(TweenTest, AdvancesInTheFrameItWasMadeAndLandsExactlyOnTheEnd) {
    float v = 0.0f;
    int completions = 0;
    FloatTo(v, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    // These ticks bring the total to 1.25 s, past the 1 s duration. The surplus must neither
    // overshoot the end nor complete the tween twice.
    for (int i = 0; i < 10; ++i) engine.Tick(0.1f);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, UsesOutQuadWhenNoEaseIsGiven) {
    float v = 0.0f;
    FloatTo(v, 1.0f, 0.5f);
    engine.Tick(0.25f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75; a linear default would give 0.5.
    EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheDelayEnds) {
    float v = 0.0f;
    int starts = 0;
    FloatTo(v, 20.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    engine.Tick(0.25f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(starts, 0);
    v = 10.0f;           // moved by someone else during the delay
    engine.Tick(0.25f);  // the delay ends
    EXPECT_EQ(v, 10.0f);
    // The tween now runs from 10 to 20 in one second, so 0.25 s adds 2.5. Had the start been read
    // at creation, the value here would be 5.
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(v, 12.5f);
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(v, 15.0f);
    EXPECT_EQ(starts, 1);
}

// One row of the loop table. The name becomes the test suffix, and a count of -1 loops without
// end.
struct LoopCase {
    const char* name;
    Loop type;
    int count;
    std::vector<float> afterEachTick;  // 0 -> 1 over 0.5 s, linear, ticks of 0.25 s
    int completedAt;                   // tick index of completion, -1 never
};

class TweenLoops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(TweenLoops, CycleValuesAndCompletion) {
    const LoopCase& c = GetParam();
    Engine engine;
    float v = 0.0f;
    int completedAt = -1;
    // Raised after each tick's check, so completedAt holds the zero-based index of the tick during
    // which OnComplete ran.
    int tick = 0;
    int steps = 0;
    Tweens::ToFloat([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(c.count, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { completedAt = tick; });
    for (float expected : c.afterEachTick) {
        engine.Tick(0.25f);
        EXPECT_NEAR(v, expected, 1e-5f) << "tick " << tick;
        ++tick;
    }
    EXPECT_EQ(completedAt, c.completedAt);
    // A cycle lasts 0.5 s, or two ticks. Integer division drops the odd fifth tick of the
    // two-cycle rows, which comes after completion and must add no step.
    EXPECT_EQ(steps, tick / 2);
}

// Where one cycle ends and another follows, Restart already shows the new cycle's start, so its
// second value is 0, not 1. Just the last cycle rests on its end. The two-cycle rows carry one
// tick more, to show that the value holds after completion.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoops,
    ::testing::Values(
        LoopCase{"Restart", Loop::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f}, 3},
        LoopCase{"Yoyo", Loop::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}, 3},
        LoopCase{"YoyoThree", Loop::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}, 5},
        LoopCase{"Incremental", Loop::Incremental, 3, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}, 5},
        LoopCase{
            "EndlessYoyo", Loop::Yoyo, -1, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f}, -1},
        LoopCase{
            "EndlessIncremental", Loop::Incremental, -1, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ALongFrameRunsThroughEveryCycleItCovers) {
    float v = 0.0f;
    int steps = 0;
    int completions = 0;
    FloatTo(v, 1.0f, 0.2f)
        .SetLoops(3, Loop::Incremental)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    // 0.3 s covers one and a half cycles of 0.2 s. The second tick reaches 0.6 s and so ends the
    // other two, with each cycle adding 1 to give 3.
    engine.Tick(0.3f);  // the engine's longest frame
    engine.Tick(0.3f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(v, 3.0f);
}

TEST_F(TweenTest, KillingFromACompletionCallbackIsSafeAndSilent) {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    int bCompleted = 0, cCompleted = 0;
    Tween late;
    // This tween is made first and so takes its turn first. Its callback then changes the set of
    // tweens while the manager is still going through it.
    FloatTo(a, 1.0f, 0.25f).SetEase(Ease::Linear).SetTarget(&a).OnComplete([&] {
        Tweens::Kill(&a);  // itself
        Tweens::Kill(&b);  // one later in the same pass
        Tweens::Kill(&c);
        late = FloatTo(d, 1.0f, 0.5f).SetEase(Ease::Linear);  // made inside the pass
    });
    FloatTo(b, 1.0f, 0.25f).SetEase(Ease::Linear).SetTarget(&b).OnComplete([&] { ++bCompleted; });
    FloatTo(c, 1.0f, 0.5f).SetEase(Ease::Linear).SetTarget(&c).OnComplete([&] { ++cCompleted; });
    engine.Tick(0.25f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);  // killed before its turn in the pass
    EXPECT_EQ(bCompleted, 0);
    EXPECT_EQ(d, 0.0f);  // starts with the next frame
    engine.Tick(0.25f);
    EXPECT_EQ(cCompleted, 0);
    // Half of c's 0.5 s would have brought it to 0.5 in the first tick, so 0 shows that it was
    // never advanced.
    EXPECT_EQ(c, 0.0f);
    // The tween made in the callback gets its first 0.25 s of 0.5 s here and is the one left
    // active.
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_TRUE(late.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsTheCallback) {
    float a = 0.0f, b = 0.0f;
    int aDone = 0, bDone = 0;
    FloatTo(a, 5.0f, 1.0f).SetTarget(&a).OnComplete([&] { ++aDone; });
    // No target is set for b, so the handle is the way to reach this tween.
    Tween tb = FloatTo(b, 5.0f, 1.0f).SetDelay(3.0f).OnComplete([&] { ++bDone; });
    engine.Tick(0.1f);
    EXPECT_EQ(Tweens::Kill(&a, true), 1);
    tb.Complete();  // not even started: still lands on the end
    EXPECT_EQ(a, 5.0f);
    EXPECT_EQ(b, 5.0f);
    EXPECT_EQ(aDone, 1);
    EXPECT_EQ(bDone, 1);
    // Both tweens have already ended, so neither repeated call may run a callback again.
    tb.Complete();
    Tweens::Kill(&a, true);
    EXPECT_EQ(aDone + bDone, 2);  // once only
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsFrozen) {
    float scaled = 0.0f, real = 0.0f;
    int fired = 0;
    FloatTo(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) puts the tween on real time, and the last argument of DelayedCall does the
    // same for the call.
    FloatTo(real, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::DelayedCall(
        0.4f, [&] { ++fired; }, true);
    Time::SetScale(0.0f);
    engine.Tick(0.5f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_EQ(fired, 1);
    Time::SetScale(0.5f);
    // At half scale 0.2 s counts as 0.1 s for the scaled tween, while the real one goes from 0.5
    // to 0.7.
    engine.Tick(0.2f);
    EXPECT_FLOAT_EQ(scaled, 0.1f);
    EXPECT_FLOAT_EQ(real, 0.7f);
}

TEST_F(TweenTest, TimeScaleItselfCanBeTweenedOnRealTime) {
    // The static functions serve directly as getter and setter. Real time is essential: on scaled
    // time the tween would slow itself down as the scale falls, and the one below, starting from
    // 0, could not move at all.
    Tweens::ToFloat(Time::Scale, Time::SetScale, 0.0f, 0.5f)
        .SetEase(Ease::InOutSine)
        .SetUpdate(true)
        .SetId("timeScale");
    for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
    EXPECT_EQ(Time::Scale(), 0.0f);
    Tweens::ToFloat(Time::Scale, Time::SetScale, 1.0f, 0.5f).SetUpdate(true).SetId("timeScale");
    engine.Tick(0.1f);
    EXPECT_TRUE(Tweens::IsTweening("timeScale"));
    EXPECT_EQ(Tweens::Kill("timeScale"), 1);
    // Taken after the kill; a tween still running would change the scale in the next tick.
    const float frozenAt = Time::Scale();
    engine.Tick(0.1f);
    EXPECT_EQ(Time::Scale(), frozenAt);
    EXPECT_FALSE(Tweens::IsTweening("timeScale"));
}

TEST_F(TweenTest, KillByTargetAndByIdEndOnlyTheirOwn) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    FloatTo(a, 1.0f, 1.0f).SetTarget(&a);
    FloatTo(a, 1.0f, 1.0f).SetTarget(&a).SetId("x");
    FloatTo(b, 1.0f, 1.0f).SetTarget(&b).SetId("x");
    FloatTo(c, 1.0f, 1.0f).SetTarget(&c).SetId("y");
    // Takes both tweens on a, including the one with id "x". That leaves b's as the sole "x", so
    // the kill by id counts 1 and not 2.
    EXPECT_EQ(Tweens::Kill(&a), 2);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_EQ(Tweens::Kill(std::string("x")), 1);
    EXPECT_TRUE(Tweens::IsTweening(&c));
    engine.Tick(0.5f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_GT(c, 0.0f);
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, TweensOfADestroyedObjectDieSilently) {
    GameObject* go = GameObject::Create("Mover");
    int completions = 0;
    // No SetLink here: a transform tween is expected to end with its object by itself. The tween
    // on the plain float has no object of its own and has to be linked.
    Tween t = Tweens::MoveY(go->GetTransform(), 5.0f, 1.0f).OnComplete([&] { ++completions; });
    float v = 0.0f;
    Tween linked = FloatTo(v, 1.0f, 1.0f).SetLink(*go);
    engine.Tick(0.1f);
    Destroy(go);
    engine.Tick(0.1f);  // destroyed at the end of this frame
    engine.Tick(0.1f);
    // Longer than both durations, so a surviving tween would complete here and be counted.
    engine.Tick(2.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    t.Kill(true);  // a stale handle is harmless
}

TEST_F(TweenTest, PausedTweensHoldTheirPlace) {
    float v = 0.0f;
    Tween t = FloatTo(v, 1.0f, 1.0f).SetEase(Ease::Linear);
    engine.Tick(0.25f);
    t.Pause();
    // The paused 0.5 s must not be made up later: after Play, 0.25 s more gives 0.5, not 1.
    engine.Tick(0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Play();
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, IntegerTweenRoundsHalvesToEven) {
    int n = 0;
    std::vector<int> seen;
    Tweens::ToInt([&] { return n; }, [&](int x) { n = x; }, 10, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(n); });
    for (int i = 0; i < 4; ++i) engine.Tick(0.25f);
    EXPECT_EQ(seen, (std::vector<int>{2, 5, 8, 10}));  // 2.5 -> 2, 7.5 -> 8
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    float v = 3.0f;
    // The end is 3 + 2 = 5; taken as absolute it would be 2.
    FloatTo(v, 2.0f, 0.25f).SetRelative();
    engine.Tick(0.25f);
    EXPECT_EQ(v, 5.0f);
}

// Tweens live in slots of the manager's pool: a handle kept past its tween's end must not reach
// the tween that takes the slot next, and a sequence gives its tweens back when it ends.
TEST_F(TweenTest, AHandleToAnEndedTweenDoesNotReachTheTweenInItsSlot) {
    float a = 0.0f;
    float b = 0.0f;
    Tween old = FloatTo(a, 1.0f, 0.1f);
    engine.Tick(0.2f);  // ends and is swept: the slot is free
    ASSERT_FALSE(old.IsActive());
    FloatTo(b, 1.0f, 1.0f).SetEase(Ease::Linear);
    old.Kill();
    old.SetLoops(-1);
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    EXPECT_EQ(old.Core(), nullptr);
}

TEST_F(TweenTest, TweensInPlayComeFromThePoolAndAFullPoolGrowsWithAWarning) {
    TweenManager& manager = engine.GetSystem<TweenManager>();
    const std::size_t capacity = manager.PoolCapacity();
    std::vector<float> values(capacity);
    // Warm: every slot used once, then back.
    for (float& v : values) FloatTo(v, 1.0f, 0.1f);
    engine.Tick(0.2f);
    // Sanitizer builds count no allocations: the tweens still run there.
    const std::uint64_t before = AllocationCounter::Count();
    for (float& v : values)
        FloatTo(v, 2.0f, 0.1f).SetEase(Ease::InOutSine).OnComplete([&v] { v = 3.0f; });
    engine.Tick(0.2f);
    if (AllocationCounter::Active()) {
        EXPECT_EQ(AllocationCounter::Count() - before, 0u) << "a pooled tween allocated";
    }
    EXPECT_EQ(values.front(), 3.0f);
    LogCapture log;
    float extra = 0.0f;
    for (float& v : values) FloatTo(v, 1.0f, 1.0f);
    FloatTo(extra, 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_TRUE(log.Contains("grows"));
    EXPECT_GT(manager.PoolCapacity(), capacity);
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(extra, 0.25f);
}

TEST_F(TweenTest, AnEndedSequenceGivesItsTweensBackToThePool) {
    float a = 0.0f;
    float b = 0.0f;
    Tween first = FloatTo(a, 1.0f, 0.2f);
    Tween second = FloatTo(b, 1.0f, 0.2f);
    Tweens::NewSequence().Append(first).Append(second);
    for (int i = 0; i < 3; ++i) engine.Tick(0.2f);  // the sequence ends and goes, with its tweens
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(first.Core(), nullptr);
    EXPECT_EQ(second.Core(), nullptr);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
}  // namespace sc
