/*
 * Builds one spear and two opposite rollers into a stage and checks their motion, their breaking
 * and repair, and what a touch does to the knight. Traps are started either directly through
 * ActiveTrap or by a broadcast from the castle, which reaches all three. Touches are made by
 * calling a trap collider's OnCollisionEnter, so no real physics contact has to be arranged. The
 * result of a touch depends on the knight's state at that moment, so fever, death or revival must
 * be set before it.
 */
#include <memory>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/child_slots.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/player.h"
#include "gameplay/roller_trap.h"
#include "gameplay/spear_trap.h"
#include "gameplay/trap_collider.h"
#include "stage/castle_factory.h"
#include "stage/level_mgr.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

class TrapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = std::make_unique<StageHarness>();
        CastleFactory* factory = CastleFactory::getInstance();
        spear =
            factory->CreateSpearTrap(6, true, LADDER_CATEGORY::NORMAL)->GetComponent<SpearTrap>();
        leftRoller =
            factory->CreateRollerTrap(7, true, LADDER_CATEGORY::NORMAL)->GetComponent<RollerTrap>();
        // Passes false where the first roller passes true; that flag alone gives the two their
        // opposite facing, which the spin test relies on.
        rightRoller = factory->CreateRollerTrap(8, false, LADDER_CATEGORY::NORMAL)
                          ->GetComponent<RollerTrap>();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // the three pointers without checking them again.
        ASSERT_NE(spear, nullptr);
        ASSERT_NE(leftRoller, nullptr);
        ASSERT_NE(rightRoller, nullptr);
        stage->Frame();
    }

    Transform& Castle() const {
        return *stage->Level().GetTransform().GetChild(LevelChildren::kCastle);
    }
    void SendToCastle(const char* message, MessageArg arg = {}) {
        Castle().GetGameObject().BroadcastMessage(message, arg, SendOptions::DontRequireReceiver);
    }
    static Transform& Part(const Trap& trap) {
        return *trap.GetTransform().GetChild(FloorChildren::kTrapPart);
    }

    // A contact of the knight's body (or of `other`) with the trap's first collider.
    void Touch(Trap& trap, GameObject* other = nullptr) {
        // By default the contact comes from entry 3 of the knight's rigid bodies; whichever object
        // is used must have a collider, or the assertion below ends the touch.
        if (!other) other = &stage->Knight().m_rigidsKnight[3]->GetGameObject();
        Collision collision;
        collision.gameObject = other;
        collision.collider = other->GetComponent<Collider>();
        collision.transform = &other->GetTransform();
        ASSERT_NE(collision.collider, nullptr);
        trap.m_trapColliders.at(0)->OnCollisionEnter(collision);
    }

    // False means that at least one collider is off, not that all are. A trap with no colliders
    // also gives false, so an empty list cannot pass as switched on.
    static bool CollidersOn(const Trap& trap) {
        for (const auto& c : trap.m_trapColliders)
            if (!c->GetGameObject().GetComponent<Collider>()->Enabled()) return false;
        return !trap.m_trapColliders.empty();
    }

    // t is measured from start, not from the previous call, so successive calls need rising times.
    // A time already past runs no frame and returns the current position.
    double SpearZAt(double t, double start) {
        while (Time::Seconds() - start < t) stage->Frame();
        return Part(*spear).LocalPosition().z;
    }

    std::unique_ptr<StageHarness> stage;
    SpearTrap* spear = nullptr;
    RollerTrap* leftRoller = nullptr;
    RollerTrap* rightRoller = nullptr;
};

TEST_F(TrapTest, ASpearCycleLastsPullPlusTwoWaitsPlusOneAndThreeQuarterSeconds) {
    spear->m_fPushBackSpeed = 2.0f;
    spear->m_fWaitTime = 1.0f;
    // 1 / 2 s for the pull, two waits of 1 s and the fixed 1.75 s: 0.5 + 2 + 1.75 = 4.25.
    EXPECT_FLOAT_EQ(spear->CycleSeconds(), 4.25f);
    spear->ActiveTrap(true);
    const double start = Time::Seconds();
    // The probes sit just inside the borders of the phases. The pull ends at 0.5 s and the wait at
    // 1.5 s, so 0.52 and 1.45 both read -1, while 1.7 is already in the thrust.
    EXPECT_NEAR(SpearZAt(0.52, start), -1.0, 1e-3) << "drawn back into the wall";
    EXPECT_NEAR(SpearZAt(1.45, start), -1.0, 1e-3) << "waits before the thrust";
    EXPECT_GT(SpearZAt(1.7, start), 0.3) << "thrusting";
    EXPECT_NEAR(SpearZAt(2.28, start), 3.0, 1e-3) << "fully out";
    EXPECT_NEAR(SpearZAt(2.72, start), 3.0, 1e-3) << "stays out half a second";
    EXPECT_NEAR(SpearZAt(3.28, start), 0.3, 1e-3) << "back at rest";
    EXPECT_NEAR(SpearZAt(4.22, start), 0.3, 1e-3) << "waits at rest";
    // The next cycle begins about 4.25 s after the start, so at 4.45 the spear is roughly 0.2 s
    // into its new pull.
    EXPECT_LT(SpearZAt(4.45, start), 0.29) << "the next cycle draws it back again";
}

TEST_F(TrapTest, StoppingPutsTheSpearAtRestAndTheRollerSquareAndKeepsThemStill) {
    SendToCastle("ActiveTrap", true);
    stage->Step(2.0f);
    // Makes sure the spear had really left its rest position; otherwise the checks after the stop
    // would pass for a trap that had not moved.
    EXPECT_GT(glm::length(Part(*spear).LocalPosition() - glm::vec3(0, 1.25f, 0.3f)), 0.1f);
    SendToCastle("ActiveTrap", false);
    // Read right after the stop, so the comparison 3 s later proves stillness, while the zero spin
    // angle proves that the roller was squared.
    const glm::quat rollerRest = Part(*leftRoller).LocalRotation();
    stage->Step(3.0f);
    EXPECT_EQ(Part(*spear).LocalPosition(), glm::vec3(0.0f, 1.25f, 0.3f));
    EXPECT_EQ(Part(*leftRoller).LocalRotation(), rollerRest);
    EXPECT_FLOAT_EQ(leftRoller->SpinAngle(), 0.0f);
}

TEST_F(TrapTest, ALeftFacingRollerSpinsTheOtherWayToARightFacingOne) {
    const glm::quat leftRest = Part(*leftRoller).LocalRotation();
    leftRoller->m_fRollerSpeed = 0.5f;
    rightRoller->m_fRollerSpeed = 0.5f;
    leftRoller->ActiveTrap(true);
    rightRoller->ActiveTrap(true);
    stage->Step(1.0f);
    // A speed of 0.5 gives 45 degrees per second: 45 after the first second, 180 after three more.
    EXPECT_NEAR(leftRoller->SpinAngle(), 45.0f, 1.0f);
    EXPECT_NEAR(rightRoller->SpinAngle(), -45.0f, 1.0f);
    stage->Step(3.0f);
    EXPECT_NEAR(leftRoller->SpinAngle(), 180.0f, 1.5f) << "keeps turning the same way";
    EXPECT_NEAR(rightRoller->SpinAngle(), -180.0f, 1.5f);
    // The spin is about the roller's own axis: its rest pose turned about local z.
    const glm::quat spin = glm::inverse(leftRest) * Part(*leftRoller).LocalRotation();
    const glm::vec3 axis = glm::axis(spin);
    // The absolute value is needed because a turn of about 180 degrees can be given by an axis or
    // its opposite.
    EXPECT_NEAR(std::abs(axis.z), 1.0f, 1e-3f);
}

TEST_F(TrapTest, AKnightInFeverSmashesASpearUntilItIsRepaired) {
    SendToCastle("ActiveTrap", true);
    stage->Step(1.0f);
    // Fever has to be on before the touch, because it decides whether the spear breaks or the
    // knight dies.
    stage->Knight().SetFeverForTest(true);
    Touch(*spear);
    EXPECT_TRUE(stage->Logs().Contains("trap_destroy"));
    EXPECT_TRUE(spear->IsBroken());
    EXPECT_FALSE(spear->m_mesh->Enabled());
    EXPECT_FALSE(CollidersOn(*spear));
    EXPECT_FALSE(stage->Knight().IsDead());
    stage->Step(2.0f);
    EXPECT_EQ(Part(*spear).LocalPosition(), glm::vec3(0.0f, 1.25f, 0.3f)) << "broken traps rest";

    SendToCastle("RepairTrap");
    EXPECT_FALSE(spear->IsBroken());
    EXPECT_TRUE(spear->m_mesh->Enabled());
    EXPECT_TRUE(CollidersOn(*spear));
    // The knight is still in fever, so this touch breaks the spear again, and the start that
    // follows has to repair it as well as move it.
    Touch(*spear);
    SendToCastle("ActiveTrap", true);
    stage->Step(0.6f);
    EXPECT_NEAR(Part(*spear).LocalPosition().z, -1.0f, 0.05f) << "moving again";
}

TEST_F(TrapTest, ABrokenTrapIsRepairedByTheNextStart) {
    stage->Knight().SetFeverForTest(true);
    leftRoller->ActiveTrap(true);
    Touch(*leftRoller);
    ASSERT_TRUE(leftRoller->IsBroken());
    leftRoller->ActiveTrap(true);
    EXPECT_FALSE(leftRoller->IsBroken());
    EXPECT_TRUE(leftRoller->m_mesh->Enabled());
    EXPECT_TRUE(CollidersOn(*leftRoller));
}

TEST_F(TrapTest, WithoutFeverARollerPlaysItsHitAndEndsTheRunASpearWithoutThatSound) {
    Touch(*leftRoller);
    EXPECT_TRUE(stage->Logs().Contains("roller_hit"));
    EXPECT_TRUE(stage->Knight().IsDead());
    EXPECT_FALSE(leftRoller->IsBroken());

    // Contacts from a dead knight are ignored, so without the revival the spear's touch would
    // prove nothing. The log is cleared because it still holds the roller's sound.
    stage->Knight().Revive();
    stage->Logs().Clear();
    ASSERT_FALSE(stage->Knight().IsDead());
    Touch(*spear);
    EXPECT_FALSE(stage->Logs().Contains("roller_hit"));
    EXPECT_TRUE(stage->Knight().IsDead());
}

TEST_F(TrapTest, ContactsFromOtherThingsOrADeadKnightAreIgnored) {
    GameObject* stone = GameObject::Create("Stone");
    stone->SetTag("Terrain");
    // Touch insists on a collider, so the stone needs one to get as far as the trap's own check.
    stone->AddComponent<BoxCollider>();
    Touch(*spear, stone);
    EXPECT_FALSE(stage->Knight().IsDead());

    stage->Knight().Dead();
    // Fever would let a living knight smash the spear, so an unbroken spear shows that his death
    // is what makes the contact count for nothing.
    stage->Knight().SetFeverForTest(true);
    stage->Logs().Clear();
    Touch(*spear);
    EXPECT_FALSE(spear->IsBroken()) << "a falling ragdoll breaks nothing";
    EXPECT_FALSE(stage->Logs().Contains("roller_hit"));
}

}  // namespace
}  // namespace sc::test
