/*
 * Checks what a single shot does at the moment of contact: the sound it plays, how it comes loose
 * from the shield and what it does to a living or dead body. The tests fire at the shield or at
 * the knight's impact part, then step the stage until the shot's physics state or the knight's
 * state changes. Sounds are checked through the stage's log, which is cleared first so that
 * earlier entries do not count.
 */
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/time.h"
#include "projectile_test_support.h"
#include "tests/support/case_names.h"

namespace sc::test {
namespace {

class ProjectileTest : public ProjectileStage {
  protected:
    GameObject& Chest() const {
        return stage->Knight().m_rigidsKnight[Player::kImpactPart]->GetGameObject();
    }
    // The approach is checked with EXPECT because the ASSERT macros return without a value and
    // cannot be used in a function that returns a reference.
    Projectile& FireAtShield(ENEMY_CATEGORY kind) {
        glm::vec3 from;
        EXPECT_TRUE(ApproachFrom(Shield(), 6.0f, from));
        return Fire(kind, from, Shield().GetTransform().Position(), 20.0f);
    }
};

struct HitSoundCase {
    ENEMY_CATEGORY kind;
    const char* sound;
    // Number of numbered clips, counted from zero: 2 means that _00 and _01 exist and _02 must
    // never be logged.
    int variants;
};

class ProjectileHitSoundTest : public ProjectileTest,
                               public ::testing::WithParamInterface<HitSoundCase> {};

TEST_P(ProjectileHitSoundTest, AShotOnTheShieldPlaysOneVariantOfItsKindsHitSound) {
    const HitSoundCase& c = GetParam();
    stage->Logs().Clear();
    Projectile& shot = FireAtShield(c.kind);
    Rigidbody* body = shot.GetGameObject().GetComponent<Rigidbody>();
    // Flight ends in one of two ways: a shot that sticks turns kinematic, one that bounces or
    // drops gets gravity. Waiting for either serves all three kinds.
    ASSERT_TRUE(stage->StepUntil([&] { return body->IsKinematic() || body->UseGravity(); }, 2.0f));
    int played = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string clip = std::string(c.sound) + "_0" + std::to_string(i);
        const int count = stage->Logs().Count(clip);
        if (i >= c.variants) {
            EXPECT_EQ(count, 0) << clip;
        }
        // The variant is not known in advance, so the counts are summed: exactly one clip may
        // play, whichever it is.
        played += count;
    }
    EXPECT_EQ(played, 1) << c.sound;
    for (const char* other : {"arrow_hit", "barrel_hit", "cannon_hit"})
        if (std::string(other) != c.sound) {
            EXPECT_FALSE(stage->Logs().Contains(other)) << other;
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProjectileHitSoundTest,
                         ::testing::Values(HitSoundCase{ENEMY_CATEGORY::ARCHER, "arrow_hit", 3},
                                           HitSoundCase{ENEMY_CATEGORY::BULKY, "barrel_hit", 2},
                                           HitSoundCase{ENEMY_CATEGORY::CANNON, "cannon_hit", 1}),
                         [](const ::testing::TestParamInfo<HitSoundCase>& info) {
                             const auto& p = info.param;
                             return std::string(CaseName(p.sound));
                         });

TEST_F(ProjectileTest, ABarrelInTheBodyEndsTheRunAndDropsAsALooseBody) {
    glm::vec3 from;
    ASSERT_TRUE(ApproachFrom(Chest(), 6.0f, from));
    Projectile& barrel =
        Fire(ENEMY_CATEGORY::BULKY, from, Chest().GetTransform().Position(), 20.0f);
    ASSERT_TRUE(stage->StepUntil([&] { return stage->Knight().IsDead(); }, 2.0f));
    Rigidbody* body = barrel.GetGameObject().GetComponent<Rigidbody>();
    // Unlike an arrow, the barrel must not stay attached to the body it hit.
    EXPECT_FALSE(barrel.GetTransform().IsChildOf(stage->KnightTransform()));
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->UseGravity());
    EXPECT_TRUE(barrel.GetGameObject().GetComponent<Collider>()->Enabled());
}

TEST_F(ProjectileTest, AParriedShotIsFlungAwayAndNeverReachesTheShield) {
    Projectile& arrow = FireAtShield(ENEMY_CATEGORY::ARCHER);
    const float y = stage->KnightTransform().Position().y;
    // One frame in flight before the parry, so the arrow is stopped on its way and not at its
    // launch.
    stage->Frame();
    arrow.Parried();
    EXPECT_EQ(arrow.GetTransform().Parent(), &Spent());
    Rigidbody* body = arrow.GetGameObject().GetComponent<Rigidbody>();
    EXPECT_TRUE(body->UseGravity());
    EXPECT_FALSE(body->IsKinematic());
    stage->Step(1.0f);
    EXPECT_NE(arrow.GetTransform().Parent(), &Shield().GetTransform());
    // A block would push the knight down, so an unchanged height shows that the shield was not
    // struck.
    EXPECT_FLOAT_EQ(stage->KnightTransform().Position().y, y) << "no block";
}

TEST_F(ProjectileTest, AnArrowFallingOffTheShieldTakesUnitScaleAndItsFallingSpeed) {
    Projectile& arrow = FireAtShield(ENEMY_CATEGORY::ARCHER);
    ASSERT_TRUE(stage->StepUntil(
        [&] { return arrow.GetTransform().Parent() == &Shield().GetTransform(); }, 2.0f));
    arrow.DetachFromShield();
    // The call merely starts a short delay; the arrow changes parent later, while the stage steps.
    EXPECT_EQ(arrow.GetTransform().Parent(), &Shield().GetTransform()) << "not before 0.02 s";
    ASSERT_TRUE(stage->StepUntil([&] { return arrow.GetTransform().Parent() == &Spent(); }, 0.05f));
    // Read after the change of parent, when a scale taken over from the shield would show up.
    const glm::vec3 s = arrow.GetTransform().LocalScale();
    EXPECT_NEAR(glm::length(s - glm::vec3(1.0f)), 0.0f, 1e-5f);
    Rigidbody* body = arrow.GetGameObject().GetComponent<Rigidbody>();
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->UseGravity());
}

TEST_F(ProjectileTest, AShotOnTheDeadKnightsBodyPushesTheLooseRagdollAndEndsTheRunAgain) {
    glm::vec3 from;
    // The approach is found while the knight still holds his pose, since the ragdoll starts to
    // move once he is dead. At 60 units per second the 3 units take about 0.05 seconds, so the
    // ball arrives before the body has fallen far.
    ASSERT_TRUE(ApproachFrom(Chest(), 3.0f, from));
    stage->Knight().Dead();
    Rigidbody* chest = stage->Knight().m_rigidsKnight[Player::kImpactPart];
    stage->Logs().Clear();
    Projectile& ball = Fire(ENEMY_CATEGORY::CANNON, from, Chest().GetTransform().Position(), 60.0f);
    Rigidbody* body = ball.GetGameObject().GetComponent<Rigidbody>();
    glm::vec3 before = chest->Velocity();
    bool hit = false;
    for (int i = 0; i < 120 && !hit; ++i) {
        // Sampled again before each frame, so the difference covers just the frame of the hit and
        // not the speed the falling body has gathered since death.
        before = chest->Velocity();
        stage->Frame();
        hit = body->UseGravity();
    }
    ASSERT_TRUE(hit);
    ASSERT_NE(ball.GetTransform().Parent(), &Spent()) << "the shot met the body, not the ground";
    EXPECT_GT(glm::length(chest->Velocity() - before), 1.0f) << "the corpse is knocked";
    EXPECT_TRUE(stage->Knight().IsDead());
}

}  // namespace
}  // namespace sc::test
