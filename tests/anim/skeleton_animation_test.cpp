/*
 * Checks when a SkeletonAnimation completes, loops, is replaced or is reset, and how a routine can
 * wait for it. The fixture registers three animations by name and length, collects each onComplete
 * call in a list, and gives a driver component the same flame. Time comes from engine ticks of 0.1
 * s or from Advance, which skips the clock.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/core/time.h"

namespace sc {
namespace {

// The fever flame's routine: play the rise once, wait for it, then loop the burning pose.
class FlameDriver : public Component {
  public:
    SkeletonAnimation* flame = nullptr;
    bool reachedLoop = false;
    // The wait ends when the rise completes or when another animation replaces it, and in both
    // cases the routine goes on to start the loop. The flame pointer must be set before the
    // routine starts.
    Routine Rise() {
        flame->SetAnimation(0, "fever_0to1", false);
        co_await WaitForAnimationComplete(*flame);
        flame->SetAnimation(0, "fever_1", true);
        reachedLoop = true;
    }
};

class SkeletonTest : public ::testing::Test {
  protected:
    SkeletonTest() {
        GameObject* go = GameObject::Create("FeverFlame");
        flame = &go->AddComponent<SkeletonAnimation>();
        flame->AddAnimation("fever_0", 1.0f)
            .AddAnimation("fever_0to1", 0.5f)
            .AddAnimation("fever_1", 0.8f);
        driver = &go->AddComponent<FlameDriver>();
        driver->flame = flame;
        flame->onComplete.Subscribe([this](const std::string& name) { completed.push_back(name); });
    }
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
    Engine engine;
    SkeletonAnimation* flame = nullptr;
    FlameDriver* driver = nullptr;
    std::vector<std::string> completed;
};

TEST_F(SkeletonTest, OnceAnimationCompletesOnceAndHoldsItsEnd) {
    ASSERT_TRUE(flame->SetAnimation(0, "fever_0to1", false));
    // Four frames reach 0.4 s of the 0.5 s animation; the fifth completes it.
    Run(4);
    EXPECT_TRUE(completed.empty());
    Run(1);
    EXPECT_EQ(completed, std::vector<std::string>{"fever_0to1"});
    Run(10);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_FLOAT_EQ(flame->CurrentTime(), 0.5f);
}

TEST_F(SkeletonTest, LoopCompletesEveryPassEvenInOneLargeStep) {
    flame->SetAnimation(0, "fever_1", true);
    // 2.5 s holds three passes of 0.8 s, which use 2.4 s, and leaves 0.1 s in the fourth.
    flame->Advance(2.5f);
    EXPECT_EQ(completed.size(), 3u);
    EXPECT_NEAR(flame->CurrentTime(), 0.1f, 1e-5f);
}

TEST_F(SkeletonTest, RoutineWaitsForTheCompletion) {
    driver->StartRoutine("Rise", driver->Rise());
    Run(4);
    EXPECT_FALSE(driver->reachedLoop);
    // The completion and the routine's next step both fall within this fifth tick, so the loop
    // starts without a frame's delay.
    Run(1);
    EXPECT_TRUE(driver->reachedLoop);
    EXPECT_EQ(flame->CurrentAnimation(), "fever_1");
}

TEST_F(SkeletonTest, WaitEndsWhenTheAnimationIsReplaced) {
    driver->StartRoutine("Rise", driver->Rise());
    Run(1);
    flame->SetAnimation(0, "fever_0", true);
    Run(1);
    EXPECT_TRUE(driver->reachedLoop) << "a replaced animation never completes; do not hang";
}

TEST_F(SkeletonTest, UnscaledTimeAndTimeScale) {
    flame->SetAnimation(0, "fever_0", true);
    // Three frames at this scale add only 0.00003 s. Once unscaled, two frames of 0.1 s at the
    // flame's own timeScale of 2 add 0.4 s, which shows that timeScale still counts there.
    Time::SetScale(0.0001f);
    Run(3);
    EXPECT_LT(flame->CurrentTime(), 0.001f);
    flame->unscaledTime = true;
    flame->timeScale = 2.0f;
    Run(2);
    EXPECT_NEAR(flame->CurrentTime(), 0.4f, 1e-4f);
}

TEST_F(SkeletonTest, InitializeReturnsToTheStartingAnimation) {
    flame->startingAnimation = "fever_0";
    // Without force the call does nothing on an initialized flame, so the name set just above is
    // not picked up until Initialize(true).
    flame->Initialize(false);
    EXPECT_EQ(flame->CurrentAnimation(), "") << "already initialized at creation";
    flame->Initialize(true);
    EXPECT_EQ(flame->CurrentAnimation(), "fever_0");
    flame->SetAnimation(1, "fever_1", true);
    Run(3);
    // By now the starting animation has run for 0.3 s, so a time of zero proves that it was
    // restarted and not just kept.
    flame->Initialize(true);
    EXPECT_FLOAT_EQ(flame->CurrentTime(), 0.0f);
    EXPECT_EQ(flame->CurrentAnimation(1), "") << "other tracks are emptied";
}

TEST_F(SkeletonTest, UnknownAnimationIsLoggedAndKeepsWhatPlays) {
    LogCapture log;
    flame->SetAnimation(0, "fever_1", true);
    EXPECT_FALSE(flame->SetAnimation(0, "fever_9", true));
    EXPECT_TRUE(log.Contains("no animation \"fever_9\""));
    EXPECT_EQ(flame->CurrentAnimation(), "fever_1");
}

}  // namespace
}  // namespace sc
