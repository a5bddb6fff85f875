#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/support/case_names.h"

namespace sc {
namespace {

class Runner : public Component {
  public:
    std::vector<std::string> log;
    int steps = 0;

    // The tag is taken by value so that the coroutine frame owns a copy; a reference could dangle
    // after the first suspension.
    Routine Steps(std::string tag, float wait) {
        log.push_back(tag + ":0");
        co_await WaitForSeconds(wait);
        log.push_back(tag + ":1");
        co_await NextFrame();
        log.push_back(tag + ":2");
    }
    // Has to be started under the name "Self", because it stops itself by that name. The start
    // call brings steps to 1 and the next frame brings it to 3.
    Routine StopsItself() {
        ++steps;
        co_await NextFrame();
        ++steps;
        StopRoutine("Self");
        ++steps;  // the rest of this step still runs
        co_await NextFrame();
        ++steps;  // never reached
    }
    Routine Realtime(float wait) {
        co_await WaitForSecondsRealtime(wait);
        log.push_back("real");
    }
    Routine Scaled(float wait) {
        co_await WaitForSeconds(wait);
        log.push_back("scaled");
    }
    Routine Inner(std::string tag) {
        log.push_back(tag + ":in");
        co_await NextFrame();
        log.push_back(tag + ":out");
    }
    // Inner suspends once, so this routine waits a frame for it. Immediate ends without
    // suspending, so the last entry follows in the same step.
    Routine Outer() {
        log.push_back("outer:start");
        co_await RunRoutine(Inner("a"));
        log.push_back("outer:after-a");
        co_await RunRoutine(Immediate());
        log.push_back("outer:end");
    }
    Routine Immediate() {
        // The co_return below makes this a coroutine although it does not suspend.
        log.push_back("immediate");
        co_return;
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        log.push_back("fixed");
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    Engine engine;
    Runner& runner = GameObject::Create("R")->AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    runner.StartRoutine("A", runner.Steps("a", 0.1f));
    EXPECT_EQ(runner.log, std::vector<std::string>{"a:0"});
    engine.Tick(0.05f);
    EXPECT_EQ(runner.log.size(), 1u);
    // Two ticks of 0.05 complete the 0.1 s wait. The NextFrame that follows needs a further tick,
    // so "a:2" comes with the third.
    engine.Tick(0.05f);
    EXPECT_EQ(runner.log.back(), "a:1");
    engine.Tick(0.05f);
    EXPECT_EQ(runner.log.back(), "a:2");
    EXPECT_FALSE(runner.IsRoutineRunning("A"));
}

TEST_F(RoutineTest, StoppingANameStopsEveryInstance) {
    runner.StartRoutine("A", runner.Steps("x", 0.1f));
    runner.StartRoutine("A", runner.Steps("y", 0.1f));
    runner.StartRoutine("B", runner.Steps("z", 0.1f));
    // All three first entries are already in the log, since they were written by the start calls.
    // Only "B" goes on to its later steps.
    runner.StopRoutine("A");
    for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"x:0", "y:0", "z:0", "z:1", "z:2"}));
}

TEST_F(RoutineTest, StopFromInsideEndsAtTheNextSuspension) {
    runner.StartRoutine("Self", runner.StopsItself());
    for (int i = 0; i < 4; ++i) engine.Tick(0.1f);
    EXPECT_EQ(runner.steps, 3);
    // The stopped routine is also removed from the engine, not left suspended.
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    runner.StartRoutine("A", runner.Steps("a", 0.1f));
    runner.GetGameObject().SetActive(false);
    // Reactivating matters here: a routine that had only been paused would carry on and log "a:1"
    // in the ticks below.
    runner.GetGameObject().SetActive(true);
    for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
    EXPECT_EQ(runner.log, std::vector<std::string>{"a:0"});
}

struct ScaleCase {
    float scale;
    // Frames of 0.05 s until 0.5 s of scaled time has passed: 0.5 / 0.05 = 10 at scale 1, and 0.5
    // / 0.0125 = 40 at scale 0.25.
    int framesForScaled;  // -1: never
};

class RoutineTimeScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineTimeScaleTest, ScaledWaitsFollowTheScaleRealtimeWaitsDoNot) {
    Time::SetScale(GetParam().scale);
    runner.StartRoutine(runner.Scaled(0.5f));
    runner.StartRoutine(runner.Realtime(0.5f));
    int realFrame = -1, scaledFrame = -1;
    // Sixty frames go past the slowest finite case of 40 and also bound the case that does not
    // finish.
    for (int frame = 1; frame <= 60; ++frame) {
        engine.Tick(0.05f);
        for (const auto& entry : runner.log) {
            // Entries stay in the log, so the check for a negative value keeps the first frame in
            // which one was seen.
            if (entry == "real" && realFrame < 0) realFrame = frame;
            if (entry == "scaled" && scaledFrame < 0) scaledFrame = frame;
        }
    }
    EXPECT_EQ(realFrame, 10);
    EXPECT_EQ(scaledFrame, GetParam().framesForScaled);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 10}, ScaleCase{0.25f, 40},
                                           ScaleCase{0.0f, -1}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             const auto& p = info.param;
                             return std::string("Scale" + test::NumberName(p.scale));
                         });

TEST_F(RoutineTest, NestedRoutinesResumeTheirParentTheMomentTheyEnd) {
    runner.StartRoutine("Outer", runner.Outer());
    EXPECT_EQ(runner.log, (std::vector<std::string>{"outer:start", "a:in"}));
    EXPECT_TRUE(runner.IsRoutineRunning("Outer"));
    // A single tick finishes everything: Inner ends, Outer resumes at once, Immediate runs
    // through, and Outer ends too.
    engine.Tick(0.02f);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"outer:start", "a:in", "a:out", "outer:after-a",
                                                    "immediate", "outer:end"}));
    EXPECT_FALSE(runner.IsRoutineRunning("Outer"));
}

TEST_F(RoutineTest, StoppingTheParentStopsTheNestedRoutine) {
    runner.StartRoutine("Outer", runner.Outer());
    runner.StopRoutine("Outer");
    for (int i = 0; i < 3; ++i) engine.Tick(0.02f);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"outer:start", "a:in"}));
    // A count of 0 shows that the nested routine went with its parent and was not left waiting for
    // a frame.
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, FixedUpdateWaitResumesAfterAPhysicsStep) {
    runner.StartRoutine(runner.Fixed());
    // The first 0.01 s brings no physics step. The second makes 0.02 s in total, by which time a
    // step has run and the wait ends.
    engine.Tick(0.01f);
    EXPECT_TRUE(runner.log.empty());
    engine.Tick(0.01f);
    EXPECT_EQ(runner.log, std::vector<std::string>{"fixed"});
}

}  // namespace
}  // namespace sc
