/*
 * Checks how rigid bodies move and when they take part in the physics world. Each test places
 * objects, gives them bodies through AddBody, whose flags are kinematic and then gravity, runs the
 * engine for a number of steps and reads positions and velocities back. The expected numbers rest
 * on a step of 0.02 seconds, so 50 steps make one second. Moving bodies by force, by transform and
 * by parent are covered apart, followed by swept collision, removal and rejected settings.
 */
#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "engine/physics/physics.h"
#include "physics_scene.h"

namespace sc {
namespace {

using test::MakeBox;
using test::Steps;

class BodiesTest : public ::testing::Test {
  protected:
    Engine engine;
};

TEST_F(BodiesTest, DynamicBodiesFallUnderGravityAndKeepStillWithout) {
    GameObject* falling = MakeBox("Falling", {0, 0, 0}, {1, 1, 1});
    test::AddBody(*falling, false, true);
    GameObject* floating = MakeBox("Floating", {5, 0, 0}, {1, 1, 1});
    test::AddBody(*floating, false, false);
    Steps(engine, 50);
    // Fifty steps are one second, so the drop is half of 9.81, about 4.9. Adding speed step by
    // step lands near 5.0 instead, which the tolerance allows for.
    EXPECT_NEAR(falling->GetTransform().Position().y, -0.5f * 9.81f, 0.25f);
    EXPECT_EQ(floating->GetTransform().Position(), glm::vec3(5, 0, 0));
    auto* body = falling->GetComponent<Rigidbody>();
    EXPECT_NEAR(body->Velocity().y, -9.81f, 0.1f);
    body->SetUseGravity(false);
    // Turning gravity off only stops the acceleration; without this the body would go on falling
    // at 9.81.
    body->SetVelocity({0, 0, 0});
    const float y = falling->GetTransform().Position().y;
    Steps(engine, 10);
    EXPECT_FLOAT_EQ(falling->GetTransform().Position().y, y);
}

TEST_F(BodiesTest, ImpulsesAndTorquesMoveOnlyDynamicBodies) {
    GameObject* a = MakeBox("A", {0, 0, 0}, {1, 1, 1});
    auto& dynamic = test::AddBody(*a, false, false);
    dynamic.SetMass(2.0f);
    GameObject* b = MakeBox("B", {5, 0, 0}, {1, 1, 1});
    auto& kinematic = test::AddBody(*b, true, false);
    dynamic.AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(dynamic.Velocity().x, 2.0f, 1e-4f) << "impulse / mass";
    dynamic.AddForce({0, 1, 0}, ForceMode::VelocityChange);
    // VelocityChange ignores mass: 1 gives a speed of 1, where an impulse of 1 on mass 2 would
    // give 0.5.
    EXPECT_NEAR(dynamic.Velocity().y, 1.0f, 1e-4f);
    dynamic.AddTorque({0, 0, 5000}, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(dynamic.AngularVelocity()), dynamic.MaxAngularVelocity(), 1e-3f)
        << "spin is clamped";
    kinematic.AddForce({100, 0, 0}, ForceMode::Impulse);
    kinematic.AddTorque({0, 0, 100}, ForceMode::Impulse);
    Steps(engine, 5);
    // Five steps are 0.1 seconds, which at 2 units a second makes 0.2.
    EXPECT_NEAR(a->GetTransform().Position().x, 2.0f * 0.1f, 1e-3f);
    EXPECT_EQ(b->GetTransform().Position(), glm::vec3(5, 0, 0));
}

TEST_F(BodiesTest, ReparentedBodyKeepsItsWorldPoseAndFollowsTheNewParent) {
    GameObject* shield = MakeBox("Shield", {0, 1, 2}, {1, 1, 0.1f}, test::kActorLayer);
    // The turn makes the new parent's space differ from the world's, so a local pose kept
    // unconverted would show as a jump.
    shield->GetTransform().SetEulerAngles({0, 30, 0});
    test::AddBody(*shield, true);
    GameObject* arrow = GameObject::Create("Arrow");
    arrow->GetTransform().SetPosition({0, 1, -3});
    auto& box = arrow->AddComponent<BoxCollider>();
    box.SetSize({0.1f, 0.1f, 0.6f});
    // The collider is off in flight and on again once attached, so the ray at the end also proves
    // that it came back at the right place.
    box.SetEnabled(false);
    auto& body = test::AddBody(*arrow, false, false);
    body.SetVelocity({0, 0, 10});
    Steps(engine, 20);  // flies 4 units, to z = 1

    const glm::vec3 world = arrow->GetTransform().Position();
    ASSERT_NEAR(world.z, 1.0f, 1e-3f);
    // Must come before the steps below: a body still dynamic at speed 10 would drift 0.2 units in
    // each of them.
    body.SetIsKinematic(true);
    arrow->GetTransform().SetParent(&shield->GetTransform());
    box.SetEnabled(true);
    EXPECT_LT(glm::length(arrow->GetTransform().Position() - world), 1e-4f);
    Steps(engine, 3);
    EXPECT_LT(glm::length(arrow->GetTransform().Position() - world), 1e-4f) << "kinematic stays";

    shield->GetTransform().Translate({0, 5, 0});
    Steps(engine, 1);
    EXPECT_LT(glm::length(arrow->GetTransform().Position() - (world + glm::vec3(0, 5, 0))), 1e-4f);
    RaycastHit hit;
    // The ray crosses at z = 1, clear of the shield, whose nearest edge is at about 1.7, so only
    // the arrow can be hit.
    ASSERT_TRUE(Physics::Raycast(world + glm::vec3(3, 5, 0), {-1, 0, 0}, hit, 6.0f));
    EXPECT_EQ(hit.gameObject, arrow) << "the body is where its transform is";
}

TEST_F(BodiesTest, TeleportingADynamicBodyMovesItWithoutAKick) {
    GameObject* o = MakeBox("Crate", {0, 0, 0}, {1, 1, 1});
    auto& body = test::AddBody(*o, false, false);
    Steps(engine, 2);
    // A speed worked out from this jump would be 10 / 0.02 = 500; the body must take the new place
    // and keep its zero velocity.
    o->GetTransform().SetPosition({10, 0, 0});
    Steps(engine, 5);
    EXPECT_EQ(o->GetTransform().Position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
}

struct CcdCase {
    const char* label;
    CollisionDetectionMode mode;
    bool stopped;
};

class ContinuousDetectionTest : public BodiesTest, public ::testing::WithParamInterface<CcdCase> {};

TEST_P(ContinuousDetectionTest, FastBodiesMeetThinWallsOnlyWhenSwept) {
    MakeBox("Wall", {0, 0, 0}, {0.1f, 4, 4}, test::kGroundLayer);
    GameObject* ball = GameObject::Create("Ball");
    // Steps of 3 units put the ball at 0.5, then 3.5 and 6.5. With radius 0.1 it never overlaps
    // the wall, which spans -0.05 to 0.05, so only a sweep between positions finds it.
    ball->GetTransform().SetPosition({-2.5f, 0, 0});
    ball->AddComponent<SphereCollider>().SetRadius(0.1f);
    auto& body = test::AddBody(*ball, false, false);
    body.SetCollisionDetectionMode(GetParam().mode);
    body.SetVelocity({150, 0, 0});  // 3 units a step
    Steps(engine, 3);
    EXPECT_EQ(ball->GetTransform().Position().x < 0.0f, GetParam().stopped)
        << ball->GetTransform().Position().x;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ContinuousDetectionTest,
    ::testing::Values(CcdCase{"discrete", CollisionDetectionMode::Discrete, false},
                      CcdCase{"continuous", CollisionDetectionMode::Continuous, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BodiesTest, DestroyedAndDisabledBodiesLeaveTheWorld) {
    auto& world = engine.GetSystem<PhysicsWorld>();
    GameObject* o = MakeBox("Crate", {0, 0, 0}, {1, 1, 1});
    auto& body = test::AddBody(*o, false);
    EXPECT_EQ(world.BodyCount(), 1u);
    body.SetEnabled(false);
    // Disabling takes the body out at once, with no step in between.
    EXPECT_EQ(world.BodyCount(), 0u);
    Steps(engine, 10);
    EXPECT_EQ(o->GetTransform().Position(), glm::vec3(0.0f)) << "a disabled body does not fall";
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10.0f)) << "its collider is scenery now";
    body.SetEnabled(true);
    EXPECT_EQ(world.BodyCount(), 1u);
    Destroy(o);
    // Destroy waits for the end of the frame, so one tick must pass before the counts drop.
    engine.Tick(test::kStep);
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_EQ(world.ColliderCount(), 0u);
}

TEST_F(BodiesTest, BadSettingsAreLoggedAndKeepTheOldValue) {
    LogCapture log;
    GameObject* o = GameObject::Create("Odd");
    auto& body = o->AddComponent<Rigidbody>();
    body.SetMass(-1.0f);
    // The refused value leaves the default mass of 1 in place, and the log names the object
    // concerned.
    EXPECT_FLOAT_EQ(body.Mass(), 1.0f);
    auto& sphere = o->AddComponent<SphereCollider>();
    sphere.SetRadius(-2.0f);
    EXPECT_FLOAT_EQ(sphere.Radius(), 0.5f);
    EXPECT_TRUE(log.Contains("Odd"));
    EXPECT_TRUE(log.Contains("SphereCollider radius"));
}

}  // namespace
}  // namespace sc
