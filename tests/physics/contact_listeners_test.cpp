/*
 * Builds small scenes, steps them, and checks which touching pairs the physics world keeps and
 * which enter callbacks it hands out. The recording components sit on the objects, so a test adds
 * one before or after the first steps and reads its list at the end. Two parameterised tests vary
 * body kind, trigger flag and listener, or the gap between surfaces. The others change a scene
 * midway: a late listener, a body turned dynamic, a body moved until another collider is inside.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics_scene.h"

namespace sc {
namespace {

using test::ContactLog;
using test::MakeBox;
using test::Steps;

// Hears only collisions: a trigger's entries are not for it.
class CollisionOnlyLog : public Component {
  public:
    void OnCollisionEnter(const Collision&) override { ++calls; }
    int calls = 0;
};

// Which collider of the other side each trigger entry named.
class TriggerPartLog : public Component {
  public:
    // Keeps addresses, not names, so a test can tell two colliders of the same object apart by
    // identity.
    void OnTriggerEnter(Collider& other) override { parts.push_back(&other); }
    std::vector<const Collider*> parts;
};

class ContactListenersTest : public ::testing::Test {
  protected:
    PhysicsWorld& World() { return engine.GetSystem<PhysicsWorld>(); }
    Engine engine;
};

// What a pair between an animated part and a wall (or a trigger) is tested for: the solver
// pushes only dynamic bodies, so the pair of two unpushed objects is kept only when one side
// hears the kind of contact it makes.
struct PairCase {
    const char* label;
    bool partKinematic;
    bool wallTrigger;
    // kWallHearsCollisions adds a component without a trigger callback, so a trigger wall carrying
    // it still counts as unheard.
    enum Hearer { kNobody, kWallHearsAll, kWallHearsCollisions, kPartHearsAll } hearer;
    bool paired;
};

class ListenedPairTest : public ContactListenersTest,
                         public ::testing::WithParamInterface<PairCase> {};

TEST_P(ListenedPairTest, PairsExistWhereTheSolverOrAListenerNeedsThem) {
    const PairCase& c = GetParam();
    // The wall's face is at x = 0.5 and the part spans 0.4 to 0.8, so they overlap by 0.1 from the
    // start.
    GameObject* wall = MakeBox("Wall", {0, 0, 0}, {1, 4, 4}, test::kWallLayer);
    wall->GetComponent<BoxCollider>()->SetIsTrigger(c.wallTrigger);
    GameObject* part = MakeBox("Part", {0.6f, 0, 0}, {0.4f, 0.4f, 0.4f}, test::kActorLayer);
    test::AddBody(*part, c.partKinematic, false);
    // Stays null where nobody hears or CollisionOnlyLog does; those rows check the pair count
    // alone.
    ContactLog* log = nullptr;
    if (c.hearer == PairCase::kWallHearsAll) log = &wall->AddComponent<ContactLog>();
    if (c.hearer == PairCase::kPartHearsAll) log = &part->AddComponent<ContactLog>();
    if (c.hearer == PairCase::kWallHearsCollisions) wall->AddComponent<CollisionOnlyLog>();
    Steps(engine, 2);
    EXPECT_EQ(World().PairCount(), c.paired ? 1u : 0u);
    if (log) {
        EXPECT_EQ(log->entries.size(), 1u);
        EXPECT_EQ(log->entries.front().trigger, c.wallTrigger);
    }
}

// An unheard wall is paired with a dynamic part because the solver has to push the part off it; an
// unheard trigger is not, since it pushes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListenedPairTest,
    ::testing::Values(
        PairCase{"kinematicUnheardWall", true, false, PairCase::kNobody, false},
        PairCase{"kinematicWallThatHears", true, false, PairCase::kWallHearsAll, true},
        PairCase{"kinematicPartThatHears", true, false, PairCase::kPartHearsAll, true},
        PairCase{"kinematicUnheardTrigger", true, true, PairCase::kNobody, false},
        PairCase{"triggerHearingOnlyCollisions", true, true, PairCase::kWallHearsCollisions, false},
        PairCase{"kinematicTriggerThatHears", true, true, PairCase::kWallHearsAll, true},
        PairCase{"dynamicUnheardWall", false, false, PairCase::kNobody, true},
        PairCase{"dynamicUnheardTrigger", false, true, PairCase::kNobody, false},
        PairCase{"dynamicTriggerThatHears", false, true, PairCase::kWallHearsAll, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ContactListenersTest, AListenerAddedToAnOverlappedTriggerHearsWhatIsInside) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* part = MakeBox("Part", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, test::kActorLayer);
    test::AddBody(*part, true);
    Steps(engine, 3);
    ASSERT_EQ(World().PairCount(), 0u) << "nobody listened yet";
    // Nothing moves after this, so the entry has to come from looking again at objects at rest,
    // not from a movement.
    auto& log = zone->AddComponent<ContactLog>();
    Steps(engine, 3);
    EXPECT_EQ(log.Count("Part", true), 1) << "once, not once a step";
}

TEST_F(ContactListenersTest, APartLetGoFallsOntoGroundNobodyListensTo) {
    MakeBox("Ground", {0, 0, 0}, {10, 1, 10}, test::kGroundLayer);
    // The ground's top is at 0.5 and the part's underside at 0.55; at rest its centre is at 0.5 +
    // 0.25 = 0.75.
    GameObject* part = MakeBox("Part", {0, 0.8f, 0}, {0.5f, 0.5f, 0.5f}, test::kActorLayer);
    Rigidbody& body = test::AddBody(*part, true);
    Steps(engine, 3);  // resting on the ground while animated: an unheard pair
    // From here the solver needs the pair left out before; if the change did not bring it back,
    // the part would sink through the ground.
    body.SetIsKinematic(false);
    Steps(engine, 60);
    EXPECT_NEAR(part->GetTransform().Position().y, 0.75f, 0.05f) << "stands on the ground";
}

// Where the overlap test puts touching: at the shapes' skins, margins and rounding included.
struct ReachCase {
    const char* label;
    float gap;  // between the part's surface and the trigger's face
    bool enters;
};

class TriggerReachTest : public ContactListenersTest,
                         public ::testing::WithParamInterface<ReachCase> {};

TEST_P(TriggerReachTest, ShapesEnterATriggerWhenTheirSurfacesMeet) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& log = zone->AddComponent<TriggerPartLog>();
    // The zone's faces are at 0.5 and -0.5, so x is where the near surfaces go: a gap of -0.004
    // gives 0.496, just inside.
    const float x = 0.5f + GetParam().gap;
    GameObject* sphere = GameObject::Create("Sphere");
    sphere->GetTransform().SetPosition({x + 0.2f, 0, 0});
    sphere->AddComponent<SphereCollider>().SetRadius(0.2f);
    test::AddBody(*sphere, true);
    GameObject* capsule = GameObject::Create("Capsule");     // lying along x, off-centre
    capsule->GetTransform().SetPosition({-x - 0.2f, 0, 0});  // its end cap 0.3 from its centre
    capsule->GetTransform().SetEulerAngles({0, 0, 90});
    auto& shape = capsule->AddComponent<CapsuleCollider>();
    shape.SetRadius(0.1f);
    shape.SetHeight(0.6f);
    // The turn about z takes local +y to world -x, so the shape's middle lies at -x - 0.3; half
    // its height, 0.3, brings the near end back to -x.
    shape.SetCenter({0, 0.1f, 0});
    test::AddBody(*capsule, true);
    Steps(engine, 2);
    EXPECT_EQ(log.parts.size(), GetParam().enters ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Gaps, TriggerReachTest,
                         ::testing::Values(ReachCase{"apart", 0.05f, false},
                                           ReachCase{"justApart", 0.004f, false},
                                           ReachCase{"justIn", -0.004f, true},
                                           ReachCase{"deepIn", -0.6f, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ContactListenersTest, ATriggerNamesThePartOfABodyThatEnteredIt) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& log = zone->AddComponent<TriggerPartLog>();
    GameObject* knight = GameObject::Create("Knight");
    knight->SetLayer(test::kActorLayer);
    knight->GetTransform().SetPosition({0, 1.2f, 0});
    auto& feet = knight->AddComponent<BoxCollider>();
    feet.SetSize({0.4f, 0.2f, 0.4f});
    feet.SetCenter({0, -0.75f, 0});
    auto& head = knight->AddComponent<BoxCollider>();
    head.SetSize({0.4f, 0.2f, 0.4f});
    head.SetCenter({0, 0.8f, 0});
    test::AddBody(*knight, true);
    Steps(engine, 2);
    ASSERT_EQ(log.parts.size(), 1u);
    EXPECT_EQ(log.parts.front(), &feet);
    // At 1.2 the feet spanned 0.35 to 0.55, across the zone's top. Now they are down at -1.35 and
    // the head spans 0.1 to 0.3, inside the zone.
    knight->GetTransform().SetPosition({0, -0.6f, 0});
    Steps(engine, 2);
    ASSERT_EQ(log.parts.size(), 2u) << "the feet went out below; the head came in";
    EXPECT_EQ(log.parts.back(), &head);
}

}  // namespace
}  // namespace sc
