/*
 * Kills the knight at chosen moments and follows the chest and the shield for 90 frames, to show
 * that the corpse falls from where it was and does not take over the speed of the step. Each case
 * sets the fuel and the frames into a step; the highest points reached are then held against the
 * rise that step could give.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/player.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

// When the knight dies: standing still, or some frames into a step whose rise is faster the
// fuller the fever bar.
struct DeathCase {
    const char* name;
    float fuel;
    int framesIntoStep;  // 0: holding still with the shield up
};

class KnightDeathTest : public ::testing::TestWithParam<DeathCase> {
  protected:
    void SetUp() override {
        stage = std::make_unique<StageHarness>();
        stage->StartClimb();
        stage->Step(0.5f + StageHarness::kFrame);
    }

    std::unique_ptr<StageHarness> stage;
};

TEST_P(KnightDeathTest, TheCorpseDropsFromWhereItDiedInsteadOfKeepingTheStepsSpeed) {
    Player& knight = stage->Knight();
    knight.SetFeverFuelForTest(GetParam().fuel);
    // A zero increase keeps the step from adding fuel to the case's value. With the normal 0.05 a
    // step, 0.99 would pass one and start a fever, which is not the situation tested here.
    knight.SetFeverRatesForTest(0.0f, knight.FeverDecreaseTime());
    if (GetParam().framesIntoStep > 0) {
        stage->Hold(true);
        for (int i = 0; i < GetParam().framesIntoStep; ++i) stage->Frame();
        ASSERT_TRUE(knight.IsDash());
    }
    // What the rest of the step's tween still carries the rig up by.
    const float stepTop = stage->KnightTransform().Position().y;
    const float rise =
        GetParam().framesIntoStep > 0
            ? knight.DashDistance() + knight.FeverFuel() * knight.Settings().feverRiseBonus
            : 0.0f;
    Rigidbody* chest = knight.m_rigidsKnight[Player::kImpactPart];
    Transform& shield = *knight.ShieldTransform();
    const float y0 = chest->GetTransform().Position().y;
    const float shieldY0 = shield.Position().y;
    knight.Dead();
    float highest = y0;
    float shieldHighest = shieldY0;
    for (int i = 0; i < 90; ++i) {
        stage->Frame();
        // Checked on all 90 frames: the parts must stay with the physics and not return to the
        // animation at any point.
        for (Rigidbody* part : knight.m_rigidsKnight) EXPECT_FALSE(part->IsKinematic());
        highest = std::max(highest, chest->GetTransform().Position().y);
        shieldHighest = std::max(shieldHighest, shield.Position().y);
    }
    // The running step may still add its full rise, plus 0.1 of slack. For a knight who held still
    // the rise is 0, so the chest may go up by less than 0.1.
    EXPECT_LT(highest - y0, rise + 0.1f)
        << GetParam().name << ": the knight stood at " << stepTop
        << "; a corpse released with the step's speed flies far above the tower's floor";
    EXPECT_LT(chest->GetTransform().Position().y, y0) << GetParam().name << " falls";
    EXPECT_LT(shieldHighest - shieldY0, rise + 0.1f)
        << GetParam().name << ": the shield drops from the hand";
}

INSTANTIATE_TEST_SUITE_P(Moments, KnightDeathTest,
                         ::testing::Values(DeathCase{"HoldingStill", 0.0f, 0},
                                           DeathCase{"FirstFrameOfAStep", 0.0f, 1},
                                           DeathCase{"MidStepWithAnEmptyBar", 0.0f, 3},
                                           DeathCase{"MidStepWithAFullBar", 0.99f, 3}),
                         [](const ::testing::TestParamInfo<DeathCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return info.param.name;
                         });

}  // namespace
}  // namespace sc::test
