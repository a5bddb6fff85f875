/*
 * Tests the lesson that stops the game when a player holds with an arrow close, and the shedding
 * of arrows stuck in the shield. Build starts a climb on a stage harness, ArrowAt places a still
 * arrow at a chosen distance, and Hold followed by Frame lets the knight react to a press or a
 * release. With an arrow in range a press lowers Time::Scale() and fades an overlay in, and a
 * release undoes both. Steps are counted in real time, which runs on while game time stands.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "projectile_test_support.h"

namespace sc::test {
namespace {

constexpr float kFrame = StageHarness::kFrame;

// A climbing knight of the given stage with the arrow tutorial's overlay wired to him.
class ArrowStage : public ProjectileStage {
  protected:
    // Needs the overlay option, because Overlay() dereferences the knight's canvas. The climb gets
    // half a second and one frame more, so the tests begin past that mark rather than on it.
    void Build(int stageNumber) {
        StageHarness::Options options;
        options.stage = stageNumber;
        options.arrowTutorialCanvas = true;
        stage = std::make_unique<StageHarness>(
            LevelDataList{StageHarness::Section(4, "Stage_tuto_0002")}, options);
        stage->StartClimb();
        stage->Step(0.5f + kFrame);
    }
    // Left empty so that the base's set-up does not run; the derived fixtures call Build with
    // their own stage number.
    void SetUp() override {}

    Player& knight() { return stage->Knight(); }
    float Y() { return stage->KnightTransform().Position().y; }
    CanvasGroup& Overlay() { return *knight().m_arrowTutorialCanvas; }
    bool OverlayShown() { return Overlay().GetGameObject().ActiveSelf(); }
    Animator& KnightAnimator() { return *knight().GetGameObject().GetComponent<Animator>(); }
    // A still arrow `distance` in front of the knight's head (what the lesson measures from),
    // as the flying container holds it.
    Projectile& ArrowAt(float distance) {
        // The offset is along z alone, so the arrow's distance from the head is exactly the one
        // asked for: 2.5 gives (0, 0, -2.5).
        const glm::vec3 at = knight().HeadTransform()->Position() + glm::vec3(0, 0, -distance);
        return Spawn(ENEMY_CATEGORY::ARCHER, at);
    }
    // Arrows stuck in the shield, as a held-still knight blocks them.
    std::vector<Projectile*> StickArrows(int count) {
        std::vector<Projectile*> stuck;
        for (int i = 0; i < count; ++i) {
            glm::vec3 from;
            if (!ApproachFrom(Shield(), 6.0f, from)) break;
            Projectile& arrow =
                Fire(ENEMY_CATEGORY::ARCHER, from, Shield().GetTransform().Position(), 20.0f);
            stage->StepUntil(
                [&] { return arrow.GetTransform().Parent() == &Shield().GetTransform(); }, 2.0f);
            // The wait ends on success or on its time limit alike; the parent tells which.
            if (arrow.GetTransform().Parent() != &Shield().GetTransform()) break;
            stuck.push_back(&arrow);
            stage->Step(0.3f);
        }
        return stuck;
    }
};

struct ApproachCase {
    const char* name;
    int stage;
    float distance;
    bool inRange;
    bool frozenAtOnce;  // else slowed to a stop over distance × 0.125 s of real time
};

class ArrowTutorialTest : public ArrowStage, public ::testing::WithParamInterface<ApproachCase> {
  protected:
    void SetUp() override { Build(GetParam().stage); }
};

TEST_P(ArrowTutorialTest, HoldingWithAnArrowCloseStopsTheGameAndReleasingResumesIt) {
    const ApproachCase& c = GetParam();
    ArrowAt(c.distance);
    // The knight needs a frame to measure the new arrow before its range can be asked for.
    stage->Frame();
    EXPECT_EQ(knight().IsTutorialArrowInRange(), c.inRange) << c.name;
    const float y = Y();
    stage->Hold(true);
    stage->Frame();
    // Out of range the press is an ordinary step: full speed, no overlay, and more than 0.4 gained
    // within 0.2 s.
    if (!c.inRange) {
        EXPECT_FLOAT_EQ(Time::Scale(), 1.0f) << c.name;
        EXPECT_FALSE(OverlayShown()) << c.name;
        stage->Step(0.2f);
        EXPECT_GT(Y(), y + 0.4f) << c.name << ": the knight climbs as ever";
        return;
    }
    EXPECT_TRUE(OverlayShown()) << c.name;
    // Real seconds the slowdown takes: at 3.5 it is 0.4375 s, so half of it, about 0.22 s, lands
    // near the middle of the ease, where the scale is 0.5. The tolerance takes up the frame
    // already spent.
    const float slow = c.distance * 0.125f;
    if (c.frozenAtOnce) {
        EXPECT_FLOAT_EQ(Time::Scale(), 0.0f) << c.name;
    } else {
        EXPECT_GT(Time::Scale(), 0.9f) << c.name;
        EXPECT_LT(Time::Scale(), 1.0f) << c.name;
        stage->Step(slow * 0.5f);
        EXPECT_NEAR(Time::Scale(), 0.5f, 0.1f) << c.name << ": halfway, in-out sine";
    }
    // Also outlasts the overlay's fade-in, since a tenth of the distance is shorter than an
    // eighth: 0.35 s against 0.4375 s at 3.5.
    stage->Step(slow + 2 * kFrame);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.0f) << c.name;
    EXPECT_NEAR(Overlay().alpha, 1.0f, 1e-4f) << c.name << ": faded in over a tenth of d";
    EXPECT_FLOAT_EQ(Y(), y) << c.name << ": no step while the arrow is in range";

    stage->Hold(false);
    stage->Frame();
    // Time is back after an eighth of the overlay's fade-out, so the alpha must still lie strictly
    // between its ends here.
    stage->Step(slow + 2 * kFrame);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f) << c.name << ": back over d × 0.125 s";
    EXPECT_TRUE(OverlayShown()) << c.name << ": the overlay fades for d seconds";
    EXPECT_GT(Overlay().alpha, 0.0f) << c.name;
    EXPECT_LT(Overlay().alpha, 1.0f) << c.name;
    // Brings the total since the release to the distance in seconds plus three frames: at 2.5,
    // first 0.3125 s, then 2.1875 s, just past the end of the fade.
    stage->Step(c.distance - slow);
    EXPECT_FALSE(OverlayShown()) << c.name;
    EXPECT_NEAR(Overlay().alpha, 0.0f, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Distances, ArrowTutorialTest,
    ::testing::Values(ApproachCase{"AtFourAndAHalf", 2, 4.5f, false, false},
                      ApproachCase{"AtFour", 2, 4.0f, false, false},
                      ApproachCase{"AtThreeAndAHalf", 2, 3.5f, true, false},
                      ApproachCase{"AtTwoAndAHalf", 2, 2.5f, true, true},
                      ApproachCase{"AtOneAndAHalf", 2, 1.5f, true, true},
                      ApproachCase{"AtTwoAndAHalfInStageThree", 3, 2.5f, false, false}),
    [](const ::testing::TestParamInfo<ApproachCase>& info) { return info.param.name; });

struct PressCase {
    const char* name;
    float distance;
    // Whether the press plays the first pose of a step, even though the knight stays where he is.
    bool stepPose;
};

class ArrowTutorialPressTest : public ArrowStage, public ::testing::WithParamInterface<PressCase> {
  protected:
    void SetUp() override { Build(2); }
};

TEST_P(ArrowTutorialPressTest, APressWithTheArrowCloseDropsTheStuckArrowsButDoesNotClimb) {
    const PressCase& c = GetParam();
    const std::vector<Projectile*> stuck = StickArrows(2);
    ASSERT_EQ(stuck.size(), 2u);
    stage->Step(0.5f);
    ArrowAt(c.distance);
    stage->Frame();
    ASSERT_TRUE(knight().IsTutorialArrowInRange());
    const float y = Y();
    stage->Hold(true);
    stage->Frame();
    ASSERT_LT(Time::Scale(), 1.0f);
    // Hold until the game stands still, then let go and press again at once.
    stage->Step(1.0f);
    // A single frame passes between the release and the next press, so the return to full speed,
    // 3.0 × 0.125 = 0.375 s at the wider distance, has barely begun.
    stage->Hold(false);
    stage->Frame();
    stage->Hold(true);
    stage->Frame();
    // On game time the animator would hardly move while the scale is near zero, and the pose could
    // not be reached.
    EXPECT_EQ(KnightAnimator().updateMode, AnimatorUpdateMode::UnscaledTime) << c.name;
    EXPECT_EQ(KnightAnimator().IsInState("up_start"), c.stepPose)
        << c.name << ": " << KnightAnimator().CurrentStateName();
    stage->Step(0.05f);
    for (Projectile* arrow : stuck)
        EXPECT_EQ(arrow->GetTransform().Parent(), &Spent())
            << c.name << ": released within 0.02 s of real time";
    stage->Step(0.5f);
    EXPECT_FLOAT_EQ(Y(), y) << c.name << ": the press is no step";
    EXPECT_LT(Time::Scale(), 1.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Distances, ArrowTutorialPressTest,
                         ::testing::Values(PressCase{"BeyondTwo", 3.0f, true},
                                           PressCase{"WithinTwo", 1.5f, false}),
                         [](const ::testing::TestParamInfo<PressCase>& info) {
                             return info.param.name;
                         });

class StuckArrowTest : public ArrowStage {
  protected:
    void SetUp() override { Build(1); }
};

TEST_F(StuckArrowTest, TheNextPressDropsEveryArrowInTheShieldAsTheStepStarts) {
    const std::vector<Projectile*> stuck = StickArrows(3);
    ASSERT_EQ(stuck.size(), 3u);
    stage->Step(1.0f);
    for (Projectile* arrow : stuck)
        ASSERT_EQ(arrow->GetTransform().Parent(), &Shield().GetTransform())
            << "stuck arrows stay while the knight holds still";
    const float y = Y();
    stage->Hold(true);
    stage->Frame();
    EXPECT_TRUE(knight().IsDash()) << "the press starts a step";
    stage->Step(0.05f);
    for (Projectile* arrow : stuck) {
        EXPECT_EQ(arrow->GetTransform().Parent(), &Spent());
        // Both settings matter for the fall: a kinematic body ignores gravity, and a free one
        // without gravity would hang in the air.
        Rigidbody* body = arrow->GetGameObject().GetComponent<Rigidbody>();
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_TRUE(body->UseGravity());
    }
    // Measured after the release; an arrow still carried by the shield would rise with the
    // climbing knight instead of dropping.
    const float arrowY = stuck.front()->GetTransform().Position().y;
    stage->Step(0.5f);
    EXPECT_LT(stuck.front()->GetTransform().Position().y, arrowY - 0.3f) << "they fall";
    EXPECT_GT(Y(), y + 0.4f) << "the knight climbs on";
    EXPECT_EQ(Shield().GetTransform().ChildCount(), 0);
}

}  // namespace
}  // namespace sc::test
