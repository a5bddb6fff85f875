/*
 * Drives the knight through whole actions on a small two-section stage: taking a foothold, fever,
 * death, revival, reset and raising the shield. A test presses or releases the button through the
 * harness, advances it by seconds or single frames, and then reads the knight's state, transforms
 * and rigid bodies. Where a fever is needed, the start of the climb is waited out and the bar
 * filled right before the press, since a full bar still needs a step to start the fever. A kill
 * slows the global time scale, while the harness steps in real time.
 */
#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "gameplay/player.h"
#include "scenes/knight_template.h"
#include "stage/level_mgr.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

constexpr float kFrame = StageHarness::kFrame;

// Two short sections: the knight climbs to the first foothold, is carried across to the
// right-hand ladder and climbs on to the top.
class KnightActionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = std::make_unique<StageHarness>(
            LevelDataList{StageHarness::Section(3, "Stage_tuto_0001"),
                          StageHarness::Section(3, "Stage_tuto_0002")});
        stage->StartClimb();
    }

    Player& knight() { return stage->Knight(); }
    Transform& t() { return stage->KnightTransform(); }
    // Holds the button until the castle index reaches the wanted count or the limit in seconds
    // runs out, and releases it either way, so the caller goes on with a knight that gets no
    // input. The result is false on a timeout.
    bool ClimbUntilKill(int kills, float limit = 30.0f) {
        stage->Hold(true);
        const bool done =
            stage->StepUntil([&] { return knight().CurrentCastleIdx() >= kills; }, limit);
        stage->Hold(false);
        return done;
    }
    std::string BodyMaterial() {
        Transform* body =
            t().GetChild(KnightChildren::kModel)->GetChild(KnightModelChildren::kBody);
        return body->GetGameObject().GetComponent<MeshRenderer>()->material;
    }

    std::unique_ptr<StageHarness> stage;
};

TEST_F(KnightActionsTest, TakingAFootholdKillsOnceSlowsTimeAndCarriesTheKnightToTheNextLadder) {
    ASSERT_TRUE(ClimbUntilKill(1));
    EXPECT_TRUE(knight().IsInvincible());
    EXPECT_FLOAT_EQ(Time::Scale(), 0.25f);
    EXPECT_TRUE(knight().IsRightSide());
    // 0.85 s is just past the 0.8 s of slow motion, which at a quarter rate covers 0.2 s of game
    // time.
    stage->Step(0.85f);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f) << "0.8 s of real time at the slowed rate";
    stage->Step(1.5f);
    EXPECT_NEAR(t().LocalPosition().x, Player::kLadderX, 1e-3f);
    EXPECT_TRUE(knight().IsKilledAtLeastOneEnemy());
    EXPECT_NEAR(t().EulerAngles().y, Player::kRightSideYaw, 0.1f);
    EXPECT_EQ(knight().CurrentCastleIdx(), 1) << "the foothold gives one kill";
    stage->Step(1.5f);
    EXPECT_FALSE(knight().IsInvincible()) << "the next climb start ends the kill's invincibility";
    EXPECT_EQ(stage->Level().CurrentEnemyIdx(), 1);
}

TEST_F(KnightActionsTest, AFeverLastsFiveSecondsAndAHeldStillOneAboutThreeAndAThird) {
    knight().SetFeverFuelForTest(1.0f);
    stage->Step(0.5f + kFrame);
    // The bar was filled before the wait too, but a knight who holds still loses fuel, so it is
    // set to full again right before the press.
    knight().SetFeverFuelForTest(1.0f);
    stage->Hold(true);
    stage->Frame();
    stage->Hold(false);
    ASSERT_TRUE(knight().IsFever());
    EXPECT_EQ(BodyMaterial(), KnightTemplate::kFeverMaterial);
    const double start = Time::Seconds();
    ASSERT_TRUE(stage->StepUntil([&] { return !knight().IsFever(); }, 6.0f));
    // Two drains run together on a still knight: one would empty a full bar in 5 s, the other in
    // 10 s. Together that is 1 / (1/5 + 1/10) = 3.33 s.
    EXPECT_NEAR(Time::Seconds() - start, 5.0 * 10.0 / 15.0, 0.1);
    EXPECT_FLOAT_EQ(knight().FeverFuel(), 0.0f);
    EXPECT_FALSE(knight().IsInvincible());
    EXPECT_EQ(BodyMaterial(), KnightTemplate::kDefaultMaterial);
    Image* inner = GameObject::Find("FeverInner")->GetComponent<Image>();
    EXPECT_NEAR(inner->color.x, 1.0f, 1e-4f);
    EXPECT_NEAR(inner->color.z, 65.0f / 255.0f, 1e-4f);
}

TEST_F(KnightActionsTest, AFeverPausesWhileTheKnightCrossesAFoothold) {
    knight().SetFeverFuelForTest(1.0f);
    knight().FootHoldActivate();
    // The second rate is the time a still knight takes to empty the bar; 1e9 turns that drain off
    // in practice, which leaves the fever's own drain as the one under test.
    knight().SetFeverRatesForTest(knight().FeverIncrease(), 1e9f);
    stage->Step(0.5f + kFrame);
    knight().SetFeverFuelForTest(1.0f);
    stage->Hold(true);
    stage->Frame();
    stage->Hold(false);
    ASSERT_TRUE(knight().IsFever());
    // Longer than the five seconds a full bar lasts, so a fever that was not paused would be over.
    stage->Step(6.0f);
    EXPECT_TRUE(knight().IsFever());
    EXPECT_FLOAT_EQ(knight().FeverFuel(), 1.0f);
}

TEST_F(KnightActionsTest, DeathReleasesTheRagdollAndTheShieldOnce) {
    stage->Logs().Clear();
    // The hit comes before the death and from the negative z side, so the push on the corpse must
    // point towards positive z.
    knight().HitProjectile(t().Position() + glm::vec3(0.0f, 1.2f, -1.0f), 2.0f,
                           ENEMY_CATEGORY::ARCHER, false);
    knight().Dead();
    knight().Dead();
    EXPECT_TRUE(knight().IsDead());
    EXPECT_FALSE(knight().GetGameObject().GetComponent<Animator>()->Enabled());
    for (Rigidbody* part : knight().m_rigidsKnight) EXPECT_FALSE(part->IsKinematic());
    EXPECT_FALSE(knight().RigidShield()->IsKinematic());
    // On death the shield leaves the hand joint and hangs directly under the knight's root;
    // revival puts it back on the joint.
    EXPECT_EQ(knight().ShieldTransform()->Parent(), &t());
    stage->Frame();
    const glm::vec3 v = knight().m_rigidsKnight[Player::kImpactPart]->Velocity();
    EXPECT_GT(v.z, 0.5f) << "the fatal hit knocks the corpse away from the shot";
    const float chestY = knight().m_rigidsKnight[Player::kImpactPart]->GetTransform().Position().y;
    stage->Step(1.0f);
    EXPECT_LT(knight().m_rigidsKnight[Player::kImpactPart]->GetTransform().Position().y, chestY);
    knight().KillEnemy(nullptr, false);
    EXPECT_EQ(knight().CurrentCastleIdx(), 0) << "a corpse kills nothing";
}

TEST_F(KnightActionsTest, RevivalPutsTheKnightBackBehindHisLastFootholdStartWithHisRigRebuilt) {
    ASSERT_TRUE(ClimbUntilKill(1));
    stage->Step(3.5f);
    const glm::vec3 revivePos = knight().LastRevivePos();
    const glm::vec3 chestLocal = knight().KnightRigidsRestPositions()[Player::kImpactPart];
    knight().Dead();
    stage->Step(1.0f);
    knight().Revive();
    EXPECT_FALSE(knight().IsDead());
    EXPECT_TRUE(knight().IsRevived());
    EXPECT_EQ(knight().CurrentCastleIdx(), 1);
    // Revived, he waits half a unit further along z than the stored position; GameStart below
    // moves him to the climbing depth and turns him to his side's yaw.
    EXPECT_NEAR(glm::length(t().Position() - (revivePos + glm::vec3(0, 0, 0.5f))), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(t().EulerAngles().y), 180.0f, 0.1f);
    for (Rigidbody* part : knight().m_rigidsKnight) EXPECT_TRUE(part->IsKinematic());
    EXPECT_NEAR(
        glm::length(knight().m_rigidsKnight[Player::kImpactPart]->GetTransform().LocalPosition() -
                    chestLocal),
        0.0f, 1e-5f);
    EXPECT_EQ(knight().ShieldTransform()->Parent(), knight().m_shieldJointTransform);
    EXPECT_TRUE(knight().GetGameObject().GetComponent<Animator>()->Enabled());
    knight().GameStart(false);
    EXPECT_NEAR(t().Position().z, Player::kClimbZ, 1e-5f);
    EXPECT_NEAR(t().EulerAngles().y, Player::kRightSideYaw, 0.1f);
}

TEST_F(KnightActionsTest, ResetReturnsToTheLobbyPoseAndEndsARunningFeverOnItsNextFrame) {
    stage->Step(0.5f + kFrame);
    knight().SetFeverFuelForTest(1.0f);
    stage->Hold(true);
    stage->Frame();
    stage->Hold(false);
    ASSERT_TRUE(knight().IsFever());
    knight().SetLadderForTest(1, true);
    knight().Reset();
    EXPECT_EQ(knight().CurrentCastleIdx(), 0);
    EXPECT_FALSE(knight().IsRightSide());
    EXPECT_NEAR(glm::length(t().Position() - knight().OriginPos()), 0.0f, 1e-5f);
    // Index, side and position are right as soon as Reset returns, but fever, invincibility and
    // body material need one more frame, in which the running fever ends.
    stage->Frame();
    EXPECT_FALSE(knight().IsFever());
    EXPECT_FALSE(knight().IsInvincible());
    EXPECT_EQ(BodyMaterial(), KnightTemplate::kDefaultMaterial);
}

TEST_F(KnightActionsTest, TheRaisedShieldCoversTheHeadFromAboveAndTheStepPoseUncoversIt) {
    stage->Step(0.5f + kFrame);
    // Covered means the shield is more than 0.2 above the head and less than 0.4 away from it in
    // both x and z.
    const auto shieldOverHead = [&] {
        const glm::vec3 s = knight().ShieldTransform()->Position();
        const glm::vec3 h = knight().HeadTransform()->Position();
        return s.y > h.y + 0.2f && std::abs(s.x - h.x) < 0.4f && std::abs(s.z - h.z) < 0.4f;
    };
    stage->Hold(true);
    stage->Frame();
    stage->Step(0.1f);
    EXPECT_FALSE(shieldOverHead()) << "stepping, the shield is out of the way";
    stage->Hold(false);
    stage->Step(0.3f);
    EXPECT_TRUE(shieldOverHead()) << "released, the shield is up";
}

}  // namespace
}  // namespace sc::test
