/*
 * Fires projectiles in a running stage and follows them from launch to rest: stuck in the shield,
 * the body or the wall, bounced off, shed, or returned to the pool. A test finds a clear approach,
 * fires at a target and steps the stage until a change of parent or physics state marks the
 * impact. The parent tells where a shot stands: stuck ones hang under what they hit, loose ones
 * under the spent node. The later tests use the pool's spawned and parked counts to check when a
 * shot leaves play and that its object is reused.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/child_slots.h"
#include "engine/core/time.h"
#include "flow/master_manager.h"
#include "projectile_test_support.h"

namespace sc::test {
namespace {

class ProjectileFlightTest : public ProjectileStage {
  protected:
    // Takes the first of the knight's rigid bodies that has a collider and the Player tag,
    // skipping empty entries. If none qualifies, the knight's own object is the target.
    GameObject& BodyPart() const {
        for (Rigidbody* part : stage->Knight().m_rigidsKnight)
            if (part && part->GetGameObject().GetComponent<Collider>() &&
                part->GetGameObject().CompareTag("Player"))
                return part->GetGameObject();
        return stage->Knight().GetGameObject();
    }

    // Returns null when there is no such object or its tag is not Terrain, so callers must check
    // before aiming at it.
    GameObject* TerrainWall() const {
        for (GameObject* candidate : {GameObject::Find("Wall")})
            if (candidate && candidate->CompareTag("Terrain")) return candidate;
        return nullptr;
    }
};

TEST_F(ProjectileFlightTest, AShotFasterThanTheShieldIsThickIsCaughtOnItsWholePath) {
    glm::vec3 from;
    ASSERT_TRUE(ApproachFrom(Shield(), 6.0f, from));
    const glm::vec3 aim = Shield().GetTransform().Position();
    // 400 units/s: 8 units per physics step, so no step ever ends inside the shield.
    Projectile& arrow = Fire(ENEMY_CATEGORY::ARCHER, from, aim, 400.0f);
    // Taken before the stage steps, because the block's push starts with the impact and would
    // already be part of a later reading.
    const float knightY = stage->KnightTransform().Position().y;
    stage->Step(0.1f);
    EXPECT_EQ(arrow.GetTransform().Parent(), &Shield().GetTransform());
    // From 6 units out, the first 8 unit step would end 2 units past the aim point, beyond the 1.5
    // allowed here.
    EXPECT_LT(glm::length(arrow.GetTransform().Position() - aim), 1.5f)
        << "the arrow stays where it struck, not where its last step took it";
    EXPECT_FALSE(stage->Knight().IsDead());
    stage->Step(0.3f);
    EXPECT_LT(stage->KnightTransform().Position().y, knightY) << "a block pushes the knight down";
}

TEST_F(ProjectileFlightTest, TheFirstArrowSticksStraightAndLaterOnesTiltWithinTheirBound) {
    ASSERT_EQ(Shield().GetTransform().ChildCount(), 0)
        << "the shield carries nothing else, so the first arrow is untilted";
    for (int i = 0; i < 5; ++i) {
        // Each block pushes the knight down; aim afresh once he has settled.
        stage->Step(0.5f);
        // The approach and the aim are worked out again for each arrow, because the last block has
        // moved the shield.
        glm::vec3 from;
        ASSERT_TRUE(ApproachFrom(Shield(), 6.0f, from));
        const glm::vec3 aim = Shield().GetTransform().Position();
        Projectile& arrow = Fire(ENEMY_CATEGORY::ARCHER, from, aim, 20.0f);
        // Read straight after launch, as the reference from which the tilt is measured once the
        // arrow sticks.
        const glm::quat launched = arrow.GetTransform().Rotation();
        // The result is not checked here; the assertion after it fails with the arrow's number.
        stage->StepUntil([&] { return arrow.GetTransform().Parent() == &Shield().GetTransform(); },
                         2.0f);
        ASSERT_EQ(arrow.GetTransform().Parent(), &Shield().GetTransform()) << "arrow " << i;
        // The tilt is applied in the arrow's own frame; compare without the shield's motion.
        const glm::quat stuckWorld = arrow.GetTransform().Rotation();
        // Undoing the launch rotation leaves just the turn added at the impact, and its angle is
        // converted from radians to degrees.
        const float tilt = glm::degrees(glm::angle(glm::inverse(launched) * stuckWorld));
        // The bound grows by 3 degrees per arrow already stuck: 0, 3, 6, 9 and 12 for these five,
        // so the cap of 20 is not reached. For the last one the check allows about 17.5 degrees,
        // which is 12 times the root of 2, plus 0.5.
        const float bound = std::min(static_cast<float>(i) * 3.0f, 20.0f);
        if (i == 0) {
            EXPECT_LT(tilt, 0.5f) << "first arrow";
        } else {
            // Two axes of up to `bound` degrees each.
            EXPECT_LE(tilt, std::sqrt(2.0f) * bound + 0.5f) << "arrow " << i;
        }
    }
}

TEST_F(ProjectileFlightTest, ABlockedBarrelBouncesBackAlongMinusXAndFalls) {
    glm::vec3 from;
    ASSERT_TRUE(ApproachFrom(Shield(), 6.0f, from));
    Projectile& barrel =
        Fire(ENEMY_CATEGORY::BULKY, from, Shield().GetTransform().Position(), 20.0f);
    Rigidbody* body = barrel.GetGameObject().GetComponent<Rigidbody>();
    // Gravity is off in flight and comes on with the bounce, so it marks the impact. The velocity
    // is read at that moment, before a fall has built up in y.
    ASSERT_TRUE(stage->StepUntil([&] { return body->UseGravity(); }, 2.0f));
    EXPECT_NE(barrel.GetTransform().Parent(), &Shield().GetTransform()) << "barrels never stick";
    EXPECT_NEAR(body->Velocity().x, -3.0f, 0.01f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 0.01f);
    EXPECT_FALSE(body->IsKinematic());
    // The collider has to be on after a bounce off the shield; a barrel that passes through an
    // invincible knight keeps it off.
    EXPECT_TRUE(barrel.GetGameObject().GetComponent<Collider>()->Enabled());
    const float y = barrel.GetTransform().Position().y;
    stage->Step(1.0f);
    EXPECT_LT(barrel.GetTransform().Position().y, y - 1.0f);
}

TEST_F(ProjectileFlightTest, AnArrowInTheBodyEndsTheRunAndSticksInThePartItHit) {
    GameObject& part = BodyPart();
    glm::vec3 from;
    ASSERT_TRUE(ApproachFrom(part, 6.0f, from));
    Projectile& arrow = Fire(ENEMY_CATEGORY::ARCHER, from, part.GetTransform().Position(), 20.0f);
    ASSERT_TRUE(stage->StepUntil([&] { return stage->Knight().IsDead(); }, 2.0f));
    // The parent must be the very part that was hit, not the knight's root, so that the arrow
    // moves with that limb.
    EXPECT_EQ(arrow.GetTransform().Parent(), &part.GetTransform());
    EXPECT_TRUE(arrow.GetGameObject().GetComponent<Rigidbody>()->IsKinematic());
}

TEST_F(ProjectileFlightTest, AnInvincibleKnightLetsABarrelFallThroughHim) {
    // Set before the shot is fired, so the barrel meets a knight who is already invincible.
    stage->Knight().SetInvincibleForTest(true);
    GameObject& part = BodyPart();
    glm::vec3 from;
    ASSERT_TRUE(ApproachFrom(part, 6.0f, from));
    Projectile& barrel = Fire(ENEMY_CATEGORY::BULKY, from, part.GetTransform().Position(), 20.0f);
    Rigidbody* body = barrel.GetGameObject().GetComponent<Rigidbody>();
    // Gravity marks the contact here too: the barrel turns loose at the knight although it does
    // him no harm.
    ASSERT_TRUE(stage->StepUntil([&] { return body->UseGravity(); }, 2.0f));
    EXPECT_FALSE(stage->Knight().IsDead());
    EXPECT_FALSE(barrel.GetGameObject().GetComponent<Collider>()->Enabled())
        << "the collider stays off, so the barrel falls through the scene";
    const float y = barrel.GetTransform().Position().y;
    stage->Step(1.5f);
    EXPECT_LT(barrel.GetTransform().Position().y, y - 3.0f);
}

TEST_F(ProjectileFlightTest, AnArrowStaysInTheWallAndACannonballDropsFromIt) {
    GameObject* wall = TerrainWall();
    ASSERT_NE(wall, nullptr);
    // A point on the wall's face towards the camera, at the knight's depth side.
    const glm::vec3 wallCentre = wall->GetTransform().Position() + glm::vec3(0, 1.25f, 0);
    // The shot starts 8 units in front of the wall and flies straight along z.
    const glm::vec3 from = wallCentre + glm::vec3(0.0f, 0.0f, -8.0f);
    Projectile& arrow = Fire(ENEMY_CATEGORY::ARCHER, from, wallCentre, 20.0f);
    // Both kinds end under the spent node, so the parent alone cannot tell them apart. The second
    // that follows does: the arrow must not move, the ball must drop by more than 0.5.
    ASSERT_TRUE(stage->StepUntil([&] { return arrow.GetTransform().Parent() == &Spent(); }, 2.0f));
    const glm::vec3 stuck = arrow.GetTransform().Position();
    stage->Step(1.0f);
    EXPECT_LT(glm::length(arrow.GetTransform().Position() - stuck), 1e-3f);

    Projectile& ball = Fire(ENEMY_CATEGORY::CANNON, from, wallCentre, 20.0f);
    ASSERT_TRUE(stage->StepUntil([&] { return ball.GetTransform().Parent() == &Spent(); }, 2.0f));
    const float y = ball.GetTransform().Position().y;
    stage->Step(1.0f);
    EXPECT_LT(ball.GetTransform().Position().y, y - 0.5f) << "a cannonball drops with gravity";
}

TEST_F(ProjectileFlightTest, APressReleasesStuckArrowsInRealTimeEvenWithTheGameFrozen) {
    glm::vec3 from;
    ASSERT_TRUE(ApproachFrom(Shield(), 6.0f, from));
    Projectile& arrow =
        Fire(ENEMY_CATEGORY::ARCHER, from, Shield().GetTransform().Position(), 20.0f);
    ASSERT_TRUE(stage->StepUntil(
        [&] { return arrow.GetTransform().Parent() == &Shield().GetTransform(); }, 2.0f));
    // Frozen only after the arrow has stuck, since a shot does not fly at scale zero.
    Time::SetScale(0.0f);
    // The message goes to everything below the rig, which includes arrows under the shield. Most
    // objects there need not handle it, so a receiver is not required.
    stage->Knight()
        .GetTransform()
        .GetChild(KnightChildren::kRig)
        ->GetGameObject()
        .BroadcastMessage("DetachFromShield", {}, SendOptions::DontRequireReceiver);
    // The release waits a moment, counted in real time. With scaled time it would never run out
    // here and the arrow would stay on the shield.
    stage->Step(0.05f);
    EXPECT_EQ(arrow.GetTransform().Parent(), &Spent());
    const float y = arrow.GetTransform().Position().y;
    stage->Step(0.5f);
    EXPECT_FLOAT_EQ(arrow.GetTransform().Position().y, y) << "no fall while the game is frozen";
    // With time running again the same arrow falls, which shows that it was loose all along and
    // merely held by the frozen clock.
    Time::SetScale(1.0f);
    stage->Step(0.5f);
    EXPECT_LT(arrow.GetTransform().Position().y, y);
}

TEST_F(ProjectileFlightTest, DespawnReturnsEveryProjectileToThePool) {
    glm::vec3 from;
    ASSERT_TRUE(ApproachFrom(Shield(), 6.0f, from));
    // The three shots are in different states when Despawn arrives: one stuck in the shield, one
    // flying upwards and one spawned but never fired.
    Fire(ENEMY_CATEGORY::ARCHER, from, Shield().GetTransform().Position(), 20.0f);
    Fire(ENEMY_CATEGORY::BULKY, from + glm::vec3(0, 0, 3), from + glm::vec3(0, 10, 3), 5.0f);
    Spawn(ENEMY_CATEGORY::CANNON, from + glm::vec3(5, 5, 0));
    stage->Step(1.0f);
    GameObject::Find("Projectiles")
        ->BroadcastMessage("Despawn", {}, SendOptions::DontRequireReceiver);
    // The stuck arrow hangs under the knight, outside the projectiles' node, so the message has to
    // be sent to both trees.
    stage->Knight().GetGameObject().BroadcastMessage("Despawn", {},
                                                     SendOptions::DontRequireReceiver);
    stage->Frame();
    for (ENEMY_CATEGORY kind :
         {ENEMY_CATEGORY::ARCHER, ENEMY_CATEGORY::BULKY, ENEMY_CATEGORY::CANNON})
        EXPECT_EQ(ObjectPool::SpawnedCount(ProjectileTemplates::SettingsFor(kind).name), 0u);
    EXPECT_EQ(Flying().ChildCount(), 0);
    EXPECT_EQ(Shield().GetTransform().ChildCount(), 0);

    // A reused projectile (one of the parked, none built) flies again from scratch.
    ASSERT_TRUE(ApproachFrom(Shield(), 6.0f, from));
    const std::string& arrows = ProjectileTemplates::SettingsFor(ENEMY_CATEGORY::ARCHER).name;
    const std::size_t parked = ObjectPool::ParkedCount(arrows);
    ASSERT_GT(parked, 0u);
    Projectile& again =
        Fire(ENEMY_CATEGORY::ARCHER, from, Shield().GetTransform().Position(), 20.0f);
    // One parked object fewer means that the shot came out of the pool; building a new one would
    // leave the count unchanged.
    EXPECT_EQ(ObjectPool::ParkedCount(arrows), parked - 1);
    ASSERT_TRUE(stage->StepUntil(
        [&] { return again.GetTransform().Parent() == &Shield().GetTransform(); }, 2.0f));
}

// Loose shots go back to the pool once out of play, so a long stage does not keep paying for
// every barrel it ever blocked.
TEST_F(ProjectileFlightTest, ABlockedBarrelGoesBackToThePoolOnceItHasFallenOutOfPlay) {
    const std::string barrels = ProjectileTemplates::SettingsFor(ENEMY_CATEGORY::BULKY).name;
    glm::vec3 from;
    ASSERT_TRUE(ApproachFrom(Shield(), 6.0f, from));
    Projectile& barrel =
        Fire(ENEMY_CATEGORY::BULKY, from, Shield().GetTransform().Position(), 20.0f);
    // The pointer is kept past the barrel's return, because the pool parks the object instead of
    // destroying it.
    GameObject* object = &barrel.GetGameObject();
    Rigidbody* body = object->GetComponent<Rigidbody>();
    ASSERT_TRUE(stage->StepUntil([&] { return body->UseGravity(); }, 2.0f));
    EXPECT_EQ(ObjectPool::SpawnedCount(barrels), 1u);
    ASSERT_TRUE(stage->StepUntil([&] { return ObjectPool::SpawnedCount(barrels) == 0; }, 8.0f))
        << "still spawned at y " << object->GetTransform().Position().y;
    EXPECT_EQ(ObjectPool::ParkedCount(barrels), 1u);
    // With exactly one barrel parked, the next spawn has to hand out that same object, so the
    // addresses can be compared.
    EXPECT_EQ(&Spawn(ENEMY_CATEGORY::BULKY, from).GetGameObject(), object)
        << "the next barrel is the same object, reused";
}

TEST_F(ProjectileFlightTest, ALooseShotStaysWhileInViewAndGoesAfterTwoSecondsOutOfIt) {
    const std::string balls = ProjectileTemplates::SettingsFor(ENEMY_CATEGORY::CANNON).name;
    const glm::vec3 inView = stage->KnightTransform().Position() + glm::vec3(0.5f, 1.0f, 0.0f);
    Projectile& ball = Spawn(ENEMY_CATEGORY::CANNON, inView);
    // Parrying makes the shot loose without an impact. It also turns gravity on and kinematic off,
    // so the settings that pin the ball in place must follow it.
    ball.Parried();
    Rigidbody* body = ball.GetGameObject().GetComponent<Rigidbody>();
    body->SetIsKinematic(true);  // parked where it was parried, in the middle of the view
    body->SetUseGravity(false);
    ball.GetTransform().SetPosition(inView);
    // Five seconds is well over the two allowed out of view, so staying in play here is due to
    // being in view.
    stage->Step(5.0f);
    EXPECT_EQ(ObjectPool::SpawnedCount(balls), 1u) << "in view it stays";

    ball.GetTransform().SetPosition(inView + glm::vec3(60.0f, 0.0f, 0.0f));
    // The two steps add up to 2.5 seconds out of view: at 1.5 the ball must still be there, at 2.5
    // it must be gone.
    stage->Step(1.5f);
    EXPECT_EQ(ObjectPool::SpawnedCount(balls), 1u) << "out of view only briefly";
    stage->Step(1.0f);
    EXPECT_EQ(ObjectPool::SpawnedCount(balls), 0u);

    Projectile& deep = Spawn(ENEMY_CATEGORY::CANNON, inView);
    deep.Parried();
    // Its x and z are those of the visible spot, so just the height, one unit under the limit, can
    // send it back. A single frame is enough, without the two second wait.
    deep.GetTransform().SetPosition({inView.x, Projectile::kBelowGroundY - 1.0f, inView.z});
    stage->Frame();
    EXPECT_EQ(ObjectPool::SpawnedCount(balls), 0u) << "below the ground it goes at once";
}

TEST_F(ProjectileFlightTest, AShotNotYetFlyingIsNeverTakenForOutOfPlay) {
    const std::string arrows = ProjectileTemplates::SettingsFor(ENEMY_CATEGORY::ARCHER).name;
    // Spawned but not fired, and far to the side: three seconds there would be enough to remove a
    // loose shot.
    Spawn(ENEMY_CATEGORY::ARCHER, stage->KnightTransform().Position() + glm::vec3(80, 0, 0));
    stage->Step(3.0f);
    EXPECT_EQ(ObjectPool::SpawnedCount(arrows), 1u);
}

// A shot that missed flies on without end; one on its way in from an enemy above the view
// must still arrive.
TEST_F(ProjectileFlightTest, AMissedShotGoesOnceOutOfViewAndAwayButAnIncomingOneStays) {
    const std::string arrows = ProjectileTemplates::SettingsFor(ENEMY_CATEGORY::ARCHER).name;
    const glm::vec3 knight = stage->KnightTransform().Position();
    const glm::vec3 outside = knight + glm::vec3(60.0f, 0.0f, 0.0f);
    // This one starts outside the view and flies further out, so both conditions for removal hold
    // from the start.
    Fire(ENEMY_CATEGORY::ARCHER, outside, outside + glm::vec3(10.0f, 0.0f, 0.0f), 5.0f);
    Projectile& incoming =
        Fire(ENEMY_CATEGORY::ARCHER, knight + glm::vec3(0.0f, 80.0f, 0.0f), knight, 5.0f);
    stage->Step(1.5f);
    EXPECT_EQ(ObjectPool::SpawnedCount(arrows), 2u) << "out of view only briefly";
    stage->Step(1.0f);
    ASSERT_EQ(ObjectPool::SpawnedCount(arrows), 1u) << "the one flying away is back in the pool";
    EXPECT_TRUE(ObjectPool::IsSpawned(&incoming.GetGameObject()));
    // At 5 units per second the incoming arrow has covered 37.5 of its 80 units after 7.5 seconds,
    // so it is still above the knight and approaching.
    stage->Step(5.0f);
    EXPECT_TRUE(ObjectPool::IsSpawned(&incoming.GetGameObject())) << "still on its way in";
}

TEST_F(ProjectileFlightTest, AFullShieldShedsItsOldestArrowForEachNewOne) {
    std::vector<Projectile*> stuck;
    // The loop runs to the limit inclusive, firing one arrow more than the shield holds; the last
    // one forces the first off.
    for (int i = 0; i <= Projectile::kMaxStuckInShield; ++i) {
        stage->Step(0.5f);
        glm::vec3 from;
        ASSERT_TRUE(ApproachFrom(Shield(), 6.0f, from));
        Projectile& arrow =
            Fire(ENEMY_CATEGORY::ARCHER, from, Shield().GetTransform().Position(), 20.0f);
        ASSERT_TRUE(stage->StepUntil(
            [&] { return arrow.GetTransform().Parent() == &Shield().GetTransform(); }, 2.0f))
            << "arrow " << i;
        stuck.push_back(&arrow);
    }
    // The shed arrow lets go after a short delay, so the count is taken a little after the last
    // impact.
    stage->Step(0.1f);
    EXPECT_EQ(Shield().GetTransform().ChildCount(), Projectile::kMaxStuckInShield);
    EXPECT_EQ(stuck.front()->GetTransform().Parent(), &Spent()) << "the first one fell off";
    EXPECT_EQ(stuck.back()->GetTransform().Parent(), &Shield().GetTransform());
}

}  // namespace
}  // namespace sc::test
