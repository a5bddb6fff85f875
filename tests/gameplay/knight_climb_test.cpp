/*
 * Checks the knight's climbing: single taps, chained steps while the button is held, fever,
 * blocked shots with their knock-back and stun, and the pull of a moving ladder. Most tests share
 * a fixture that starts the climb and waits until input is read; the hold test builds its own
 * stage, since its button must be down before the climb begins. Input goes through the harness,
 * and time passes only in whole frames, so expected times carry margins of a frame or two.
 */
#include <gtest/gtest.h>

#include "common/game_layers.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "gameplay/player.h"
#include "tests/support/case_names.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

constexpr float kFrame = StageHarness::kFrame;

// A knight whose climb has started and whose input loop is reading the button.
class KnightClimbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = std::make_unique<StageHarness>();
        stage->StartClimb();
        stage->Step(0.5f + kFrame);
    }

    Player& knight() { return stage->Knight(); }
    float Y() { return stage->KnightTransform().Position().y; }
    void PutAt(float y) {
        Transform& t = stage->KnightTransform();
        t.SetPosition({t.Position().x, y, t.Position().z});
    }
    // Runs one frame with the button down. The release is noticed only on the next frame, so a tap
    // already uses up one frame of whatever is being timed.
    void Tap() {
        stage->Hold(true);
        stage->Frame();
        stage->Hold(false);
    }
    // Frames for which the knight stays in the step that is running now.
    int FramesInStep() {
        int frames = 0;
        // The limit of 120 frames keeps a step that does not end from hanging the test.
        while (knight().IsDash() && frames < 120) {
            stage->Frame();
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<StageHarness> stage;
};

TEST_F(KnightClimbTest, ATapRisesOneStepInATenthAndKeepsTheStepForTwoTenths) {
    const float y0 = Y();
    Tap();
    EXPECT_TRUE(knight().IsDash());
    EXPECT_FLOAT_EQ(knight().FeverFuel(), 0.05f);
    stage->Step(0.1f);
    // The rise grows with the fuel, which already includes the 0.05 gained by this tap.
    const float rise = knight().DashDistance() + 0.05f * knight().Settings().feverRiseBonus;
    EXPECT_NEAR(Y(), y0 + rise, 1e-3f);
    // One frame of the 0.2 s step went by in the tap's own frame.
    EXPECT_NEAR(FramesInStep() * kFrame, 0.2f - 0.1f, 1.5f * kFrame);
    EXPECT_NEAR(Y(), y0 + rise, 1e-3f) << "a tap climbs one step only";
}

TEST_F(KnightClimbTest, ASecondTapMidStepRestartsTheStepFromWhereTheKnightIs) {
    const float y0 = Y();
    Tap();
    // Together with the tap's own frame this makes 0.05 s, halfway through the tenth of a second
    // that the rise takes.
    stage->Step(0.05f - kFrame);
    const float yMid = Y();
    ASSERT_GT(yMid, y0);
    ASSERT_LT(yMid, y0 + 0.5f);
    Tap();
    stage->Step(0.1f);
    // The second step is a full one measured from yMid, not from the end of the first. Its bonus
    // uses 0.1 because two taps have each added 0.05 of fuel.
    EXPECT_NEAR(Y(), yMid + 0.5f + 0.1f * knight().Settings().feverRiseBonus, 0.02f);
    EXPECT_NEAR(FramesInStep() * kFrame, 0.1f, 1.5f * kFrame);
}

TEST(KnightHoldTest, HoldingFromTheStartChainsStepsFromAQuarterSecondDownToTheShortest) {
    StageHarness stage;
    stage.Hold(true);
    stage.StartClimb();
    Player& knight = stage.Knight();
    ASSERT_TRUE(stage.StepUntil([&] { return knight.IsDash(); }, 1.0f));
    EXPECT_FLOAT_EQ(knight.DashTime(), 0.35f * 0.7f);
    std::vector<float> lengths;
    for (int step = 0; step < 8; ++step) {
        // Starts at 1 because the frame in which the step was first seen belongs to it.
        int frames = 1;
        while (knight.IsDash()) {
            stage.Frame();
            ++frames;
        }
        lengths.push_back(frames * kFrame);
        ASSERT_TRUE(stage.StepUntil([&] { return knight.IsDash(); }, 0.1f)) << "step " << step;
    }
    // Each step lasts 0.7 times the one before: 0.245, 0.1715, 0.12, 0.084. The next would be
    // 0.0588, which is below the shortest dash time, so 0.075 holds from there on.
    const std::vector<float> expected{0.245f, 0.1715f, 0.12f, 0.084f, 0.075f, 0.075f, 0.075f};
    // A wait ends on the first frame at or after its time, and the next step starts on the
    // frame after the last one ended.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_GE(lengths[i], expected[i] - 1e-4f) << "step " << i;
        EXPECT_LE(lengths[i], expected[i] + 2.0f * kFrame + 1e-4f) << "step " << i;
    }
    EXPECT_FLOAT_EQ(knight.DashTime(), knight.Settings().shortestDashTime);
}

TEST_F(KnightClimbTest, FeverStartsOnTheStepThatTakesTheFuelAboveOneNotAtOne) {
    // 0.25 is exact in binary, so the bar lands on 1 exactly.
    knight().SetFeverRatesForTest(0.25f, 1e9f);
    knight().SetFeverFuelForTest(0.75f);
    Tap();
    EXPECT_FLOAT_EQ(knight().FeverFuel(), 1.0f);
    EXPECT_FALSE(knight().IsFever());
    stage->Step(0.3f);
    Tap();
    EXPECT_TRUE(knight().IsFever());
    EXPECT_TRUE(knight().IsInvincible());
    // Starting fever brings the bar back to full instead of leaving it at 1.25, and at most one
    // frame's share has drained by now.
    EXPECT_NEAR(knight().FeverFuel(), 1.0f, kFrame / knight().Settings().feverSeconds + 1e-5f);
}

TEST_F(KnightClimbTest, StepsWhileInvincibleAddNoFuel) {
    knight().SetInvincibleForTest(true);
    knight().SetFeverFuelForTest(0.4f);
    knight().SetFeverRatesForTest(knight().FeverIncrease(), 1e9f);
    const float y0 = Y();
    Tap();
    EXPECT_FLOAT_EQ(knight().FeverFuel(), 0.4f);
    stage->Step(0.1f);
    // The fuel already in the bar still lifts the step, even though an invincible knight gains
    // none.
    EXPECT_NEAR(Y(), y0 + 0.5f + 0.4f * knight().Settings().feverRiseBonus, 1e-3f);
}

struct BlockCase {
    float startY;
    float knockBack;
    // Compared only in the cases that stun; in the others the tap's step cuts the push short.
    float endY;
    bool stuns;
};

class KnightBlockTest : public KnightClimbTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(KnightBlockTest, ABlockPushesTheKnightDownByTheKnockBackAndStunsFromThree) {
    const BlockCase c = GetParam();
    PutAt(c.startY);
    knight().Block({-1.45f, c.startY + 2.0f, -2.0f}, c.knockBack, ENEMY_CATEGORY::ARCHER);
    EXPECT_EQ(knight().IsStun(), c.stuns);
    Tap();
    EXPECT_EQ(knight().IsDash(), !c.stuns) << "a stunned knight does not step";
    if (c.stuns) {
        // The tap has already used one frame, so for a knock-back of 5 this stops one frame short
        // of 0.5 s, and the two frames below end one frame past it.
        stage->Step(c.knockBack * 0.1f - 2.0f * kFrame);
        EXPECT_TRUE(knight().IsStun());
        stage->Step(2.0f * kFrame);
        EXPECT_FALSE(knight().IsStun()) << "the stun lasts knock-back x 0.1 s";
        EXPECT_NEAR(Y(), c.endY, 1e-3f);
    } else {
        stage->Step(c.knockBack * 0.1f);
        EXPECT_GT(Y(), c.startY - c.knockBack) << "the step cancels the push";
    }
}

TEST_F(KnightClimbTest, AKnockBackOfTwoTakesTwoTenthsToPushTwoUnitsDown) {
    PutAt(5.0f);
    knight().Block({-1.45f, 7.0f, -2.0f}, 2.0f, ENEMY_CATEGORY::ARCHER);
    stage->Step(0.1f);
    EXPECT_GT(Y(), 3.0f);
    EXPECT_LT(Y(), 5.0f);
    stage->Step(0.1f + kFrame);
    EXPECT_NEAR(Y(), 3.0f, 1e-3f);
    EXPECT_FALSE(knight().IsStun());
}

// The last case would end at 1 - 3 = -2, but the knight stops at 0. Its knock-back of exactly 3
// also pins the lowest value that stuns.
INSTANTIATE_TEST_SUITE_P(KnockBacks, KnightBlockTest,
                         ::testing::Values(BlockCase{5.0f, 2.0f, 3.0f, false},
                                           BlockCase{8.0f, 5.0f, 3.0f, true},
                                           BlockCase{1.0f, 3.0f, 0.0f, true}),
                         [](const ::testing::TestParamInfo<BlockCase>& info) {
                             const auto& p = info.param;
                             return std::string("From" + NumberName(p.startY) + "_KnockedBack" +
                                                NumberName(p.knockBack));
                         });

TEST_F(KnightClimbTest, ReleasingWhileStunnedStillRaisesTheShield) {
    PutAt(6.0f);
    knight().Block({-1.45f, 8.0f, -2.0f}, 5.0f, ENEMY_CATEGORY::CANNON);
    stage->Hold(true);
    stage->Frame();
    EXPECT_FALSE(knight().IsDash());
    // Cleared after the press, so the "shield_on" found below can only come from the release.
    stage->Logs().Clear();
    stage->Hold(false);
    stage->Frame();
    EXPECT_TRUE(knight().IsStun());
    EXPECT_TRUE(stage->Logs().Contains("shield_on"));
    Animator* animator = knight().GetGameObject().GetComponent<Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "up_end");
}

TEST_F(KnightClimbTest, AShotOnTheShieldDuringAStepChangesNothing) {
    const float y0 = Y();
    Tap();
    // A knock-back of 5 would stun a knight at rest. Here it lands mid-step, and the rise must
    // match that of an undisturbed tap.
    knight().Block({-1.45f, y0 + 2.0f, -2.0f}, 5.0f, ENEMY_CATEGORY::BULKY);
    EXPECT_FALSE(knight().IsStun());
    stage->Step(0.1f);
    EXPECT_NEAR(Y(), y0 + 0.5f + 0.05f * knight().Settings().feverRiseBonus, 1e-3f);
}

TEST_F(KnightClimbTest, AMovingLadderCarriesTheKnightDownAtOneUnitASecondToTheClimbsBottom) {
    const float bottom = knight().LadderBottomPos();
    const glm::vec3 p = stage->KnightTransform().Position();
    GameObject* ladder = GameObject::Create("MovingLadderProbe");
    ladder->SetLayer(GameLayers::kMovingLadder);
    ladder->GetTransform().SetPosition({p.x, bottom + 5.0f, p.z + 0.6f});
    auto& box = ladder->AddComponent<BoxCollider>();
    // Centred 5 above the bottom and 20 tall, the box reaches from 5 below it to 15 above, so the
    // knight stays level with it all the way down.
    box.SetSize({1.0f, 20.0f, 0.2f});
    box.SetIsTrigger(true);
    PutAt(bottom + 2.0f);
    stage->Step(1.0f);
    EXPECT_NEAR(Y(), bottom + 1.0f, 0.05f);
    // Two more seconds at one unit a second would take him a unit below the bottom, so this also
    // checks that he stops there.
    stage->Step(2.0f);
    EXPECT_FLOAT_EQ(Y(), bottom);
}

}  // namespace
}  // namespace sc::test
