/*
 * Moves or drops objects through an engine step by step and checks the enter events their
 * components receive. A touch is to be reported once to both sides, stay silent while it lasts,
 * and be reported again after a real separation. The tests place objects, add ContactLog
 * components, step, and read the logs, so a change of position counts only once a step has run.
 * Later tests cover many pairs at once, objects removed during the callbacks, and disabled
 * colliders.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"

namespace sc {
namespace {

using test::ContactLog;
using test::MakeBox;
using test::Steps;

class ContactsTest : public ::testing::Test {
  protected:
    Engine engine;
};

// A knight of two kinematic parts climbs up through a foothold's trigger and out again.
TEST_F(ContactsTest, TriggerFiresOncePerEnteringColliderUntilItLeaves) {
    GameObject* foothold = MakeBox("Foothold", {0, 5, 0}, {2, 1, 2});
    foothold->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& footholdLog = foothold->AddComponent<ContactLog>();
    GameObject* knight = GameObject::Create("Knight");
    GameObject* body =
        MakeBox("Body", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, test::kActorLayer, &knight->GetTransform());
    GameObject* head = MakeBox("Head", {0, 0.6f, 0}, {0.4f, 0.4f, 0.4f}, test::kActorLayer,
                               &knight->GetTransform());
    test::AddBody(*body, true);
    test::AddBody(*head, true);
    auto& bodyLog = body->AddComponent<ContactLog>();

    // Sixty steps lift the knight by 12. The body overlaps the trigger, 4.5 to 5.5, while its
    // centre is between 4.25 and 5.75, about seven steps, yet it has to be counted once.
    for (int i = 0; i < 60; ++i) {  // up 0.2 per step: through the trigger in a few steps
        knight->GetTransform().Translate({0, 0.2f, 0});
        engine.Tick(test::kStep);
    }
    EXPECT_EQ(footholdLog.Count("Body", true), 1);
    EXPECT_EQ(footholdLog.Count("Head", true), 1);
    EXPECT_EQ(bodyLog.Count("Foothold", true), 1) << "both sides hear of it";
    EXPECT_EQ(footholdLog.entries.size(), 2u) << "no collision events from a trigger";

    // The jump from y = 12 down to 0 crosses the trigger between two steps and must add nothing;
    // the jump back to 5 makes the second entry.
    knight->GetTransform().SetPosition({0, 0, 0});
    Steps(engine, 2);
    knight->GetTransform().SetPosition({0, 5, 0});
    Steps(engine, 2);
    EXPECT_EQ(footholdLog.Count("Body", true), 2) << "entering again after leaving";
}

TEST_F(ContactsTest, KinematicPassingThroughATriggerInOneStepHasLeftIt) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& log = zone->AddComponent<ContactLog>();
    GameObject* part = MakeBox("Part", {0, -0.7f, 0}, {0.5f, 0.5f, 0.5f}, test::kActorLayer);
    test::AddBody(*part, true);
    Steps(engine, 1);  // touching the bottom face
    ASSERT_EQ(log.Count("Part", true), 1);
    // Straight through to just above the top face, bounds still overlapping.
    part->GetTransform().SetPosition({0, 0.8f, 0});
    // The part's underside is now at 0.55, 0.05 above the top face. If overlapping bounds were
    // taken for touching, the return below would belong to the same stay and the count would
    // remain 1.
    Steps(engine, 1);
    part->GetTransform().SetPosition({0, -0.7f, 0});
    Steps(engine, 1);
    EXPECT_EQ(log.Count("Part", true), 2) << "left, then entered again";
}

struct MovingPartCase {
    const char* label;
    bool partHasKinematicBody;  // else a plain collider following its transform (a spear)
};

class KinematicContactTest : public ContactsTest,
                             public ::testing::WithParamInterface<MovingPartCase> {};

TEST_P(KinematicContactTest, MovingPartReportsTouchingAKinematicKnight) {
    GameObject* trap = GameObject::Create("Trap");
    GameObject* spear =
        MakeBox("Spear", {0, 0, -3}, {0.2f, 0.2f, 2}, test::kWallLayer, &trap->GetTransform());
    if (GetParam().partHasKinematicBody) test::AddBody(*spear, true);
    auto& spearLog = spear->AddComponent<ContactLog>();
    GameObject* knight = MakeBox("Knight", {0, 0, 0}, {0.6f, 1.8f, 0.6f}, test::kActorLayer);
    knight->SetTag("Player");
    test::AddBody(*knight, true);
    auto& knightLog = knight->AddComponent<ContactLog>();

    Steps(engine, 3);
    EXPECT_TRUE(spearLog.entries.empty());
    // Thrust in, hold, pull back, thrust again.
    for (float z : {-2.0f, -1.25f, -1.25f, -1.25f}) {
        // The spear is 2 long, so at -2 its tip is at z = -1, and at -1.25 it is at -0.25, 0.05
        // past the knight's face at -0.3; the repeated value holds it there.
        spear->GetTransform().SetLocalPosition({0, 0, z});
        engine.Tick(test::kStep);
    }
    EXPECT_EQ(spearLog.Count("Knight", false), 1);
    EXPECT_EQ(knightLog.Count("Spear", false), 1);
    spear->GetTransform().SetLocalPosition({0, 0, -3});
    Steps(engine, 2);
    spear->GetTransform().SetLocalPosition({0, 0, -1.25f});
    Steps(engine, 2);
    EXPECT_EQ(spearLog.Count("Knight", false), 2);
    ASSERT_EQ(knightLog.Count("Spear", false), 2);
    // The normal points towards the object that hears the event, so the two sides get opposite
    // signs for one touch.
    EXPECT_GT(knightLog.entries.back().normal.z, 0.9f) << "from the spear towards the knight";
    EXPECT_LT(spearLog.entries.back().normal.z, -0.9f);
    EXPECT_FALSE(knightLog.entries.back().trigger);
}

INSTANTIATE_TEST_SUITE_P(Parts, KinematicContactTest,
                         ::testing::Values(MovingPartCase{"kinematicBody", true},
                                           MovingPartCase{"plainCollider", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ContactsTest, FallingBodyReportsLandingOnceWithNormalAndVelocity) {
    GameObject* floor = MakeBox("Floor", {0, 0, 0}, {10, 1, 10}, test::kGroundLayer);
    auto& floorLog = floor->AddComponent<ContactLog>();
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>().SetRadius(0.5f);
    test::AddBody(*ball, false);
    auto& ballLog = ball->AddComponent<ContactLog>();
    Steps(engine, 100);
    ASSERT_EQ(ballLog.Count("Floor", false), 1) << "resting contact is not a new entry";
    EXPECT_EQ(floorLog.Count("Ball", false), 1);
    EXPECT_GT(ballLog.entries[0].normal.y, 0.9f);
    // Relative velocity is the hearer's own minus the other side's: negative y for the falling
    // ball, the reverse for the still floor.
    EXPECT_LT(ballLog.entries[0].relativeVelocity.y, -3.0f) << "the ball was falling";
    EXPECT_GT(floorLog.entries[0].relativeVelocity.y, 3.0f);
}

// More touching pairs than the world keeps ready-made room for (512 contact manifolds): the
// ones past it are made on the heap and report alike.
TEST_F(ContactsTest, MoreRestingPairsThanThePoolsHoldAllLandAndStay) {
    MakeBox("Floor", {0, 0, 0}, {200, 1, 200}, test::kGroundLayer);
    std::vector<ContactLog*> logs;
    // 30 times 20 gives 600 balls, past the 512. Centres are 4 apart and the radius is 0.5, so the
    // balls do not touch each other and each has just the floor as partner.
    for (int x = 0; x < 30; ++x) {
        for (int z = 0; z < 20; ++z) {
            GameObject* ball = GameObject::Create("Ball");
            ball->GetTransform().SetPosition({-60.0f + 4.0f * x, 1.5f, -40.0f + 4.0f * z});
            ball->AddComponent<SphereCollider>().SetRadius(0.5f);
            test::AddBody(*ball, false);
            logs.push_back(&ball->AddComponent<ContactLog>());
        }
    }
    Steps(engine, 60);
    for (const ContactLog* log : logs) ASSERT_EQ(log->Count("Floor", false), 1);
    for (const ContactLog* log : logs)
        EXPECT_NEAR(log->GetTransform().Position().y, 1.0f, 0.05f) << "every ball rests";
}

class SelfDestroyer : public Component {
  public:
    void OnCollisionEnter(const Collision&) override {
        ++calls;
        // Takes effect at the end of the frame, not here, so the callback returns into an object
        // that still exists.
        Destroy(&GetGameObject());
    }
    int calls = 0;
};

class Deactivator : public Component {
  public:
    // c.gameObject is the other side of the contact, so this switches off what its owner ran into,
    // not the owner.
    void OnCollisionEnter(const Collision& c) override { c.gameObject->SetActive(false); }
};

TEST_F(ContactsTest, DestroyingOrDeactivatingInsideTheHandOutIsSafe) {
    GameObject* floor = MakeBox("Floor", {0, 0, 0}, {10, 1, 10});
    auto& floorLog = floor->AddComponent<ContactLog>();
    std::vector<Handle<GameObject>> crates;
    for (int i = 0; i < 4; ++i) {
        // All five boxes hang 0.2 above the floor and so land together: the destroying and the
        // switching off fall into one hand-out.
        GameObject* crate = MakeBox("Crate" + std::to_string(i), {i * 1.5f, 1.2f, 0}, {1, 1, 1});
        test::AddBody(*crate, false);
        crate->AddComponent<SelfDestroyer>();
        crates.emplace_back(crate);
    }
    GameObject* victim = MakeBox("Victim", {-3, 1.2f, 0}, {1, 1, 1});
    test::AddBody(*victim, false);
    victim->AddComponent<Deactivator>();  // switches the floor off...
    auto& victimLog = victim->AddComponent<ContactLog>();
    const std::size_t before = engine.GetSystem<PhysicsWorld>().ColliderCount();
    Steps(engine, 30);
    for (auto& h : crates) EXPECT_FALSE(h) << "destroyed at the end of the frame";
    EXPECT_FALSE(floor->ActiveSelf());
    EXPECT_EQ(victimLog.Count("Floor", false), 1);
    // At most five landings, four crates and the victim; there may be fewer, as the floor can be
    // switched off before it has heard of them all.
    EXPECT_LE(floorLog.entries.size(), 5u);
    // Six colliders went in; the four crates' and the floor's leave, and the victim's remains.
    EXPECT_EQ(engine.GetSystem<PhysicsWorld>().ColliderCount(), before - 5)
        << "crates and floor left";
    // Runs on after objects with fresh contacts have gone, where a stale reference to one of them
    // would show.
    Steps(engine, 5);
}

TEST_F(ContactsTest, DisabledCollidersDoNotTouch) {
    GameObject* floor = MakeBox("Floor", {0, 0, 0}, {10, 1, 10});
    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject* crate = MakeBox("Crate", {0, 1.5f, 0}, {1, 1, 1});
    test::AddBody(*crate, false);
    auto& log = crate->AddComponent<ContactLog>();
    Steps(engine, 40);
    EXPECT_TRUE(log.entries.empty());
    // An enabled floor would stop the crate at y = 1; below 0 it has passed the floor's middle.
    EXPECT_LT(crate->GetTransform().Position().y, 0.0f);
}

}  // namespace
}  // namespace sc
