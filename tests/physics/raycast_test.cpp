/*
 * Checks raycasts against boxes placed along simple axes, so that each expected hit can be worked
 * out from a box's centre and half its size. The cases cover masks, triggers, hit details,
 * scaling, disabled and moved objects, and rays without length or direction. PathCheck is a
 * component that casts from inside the physics step; the other tests query directly from the test
 * body. The fixture gives each test a fresh Engine, so colliders of one test are not met by the
 * next.
 */
#include <gtest/gtest.h>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "physics_scene.h"

namespace sc {
namespace {

using test::MakeBox;
using test::Steps;

// Casts one ray from where it was launched to where it is now, every physics step, as the
// game's projectiles do, and remembers the first thing on the two layers it meets.
class PathCheck : public Component {
  public:
    void Start() override { origin = GetTransform().Position(); }
    void FixedUpdate() override {
        // The first hit is final: a non-empty name marks it, so tipAtHit keeps the position of the
        // step in which the hit was found. Objects to be hit therefore need a name.
        if (hitName.size()) return;
        // The ray starts at the launch point and not at the last position, so it covers the whole
        // path. Before the object has moved it has no length and hits nothing.
        const glm::vec3 tip = GetTransform().Position();
        RaycastHit hit;
        if (Physics::Raycast(origin, tip - origin, hit, glm::length(tip - origin),
                             LayerMask::GetMask({"Actor", "Ground"}))) {
            hitName = hit.gameObject->Name();
            hitTag = hit.gameObject->Tag();
            tipAtHit = tip;
        }
    }
    glm::vec3 origin{0.0f};
    glm::vec3 tipAtHit{0.0f};
    std::string hitName;
    std::string hitTag;
};

class RaycastTest : public ::testing::Test {
  protected:
    Engine engine;
};

TEST_F(RaycastTest, FastProjectileIsCaughtByTheRayAlongItsWholePath) {
    // The shield is only 0.1 thick, from x = -0.05 to 0.05. The arrow moves from -10 to -4 and
    // then to 2, so it is never inside the shield at the end of a step and only the ray can find
    // it.
    GameObject* shield = MakeBox("Shield", {0, 0, 0}, {0.1f, 1, 1}, test::kActorLayer);
    shield->SetTag("Shield");
    test::AddBody(*shield, true);
    GameObject* arrow = GameObject::Create("Arrow");
    arrow->GetTransform().SetPosition({-10, 0, 0});
    auto& body = test::AddBody(*arrow, false, false);
    auto& check = arrow->AddComponent<PathCheck>();
    // VelocityChange ignores mass, so the speed is exactly 300 units per second, and 300 * 0.02 =
    // 6.
    body.AddForce({300, 0, 0}, ForceMode::VelocityChange);  // 6 units per step

    Steps(engine, 4);
    ASSERT_EQ(check.hitTag, "Shield");
    EXPECT_GT(check.tipAtHit.x, 0.05f) << "the tip had already passed the shield";
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. An empty layer list selects the default mask.
struct MaskCase {
    const char* label;
    std::vector<std::string> layers;
    std::string expected;  // empty: no hit
};

// Takes only the parameter interface, since RaycastTest already brings in ::testing::Test and
// TestWithParam would add it a second time.
class RaycastMaskTest : public RaycastTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, LayerMaskChoosesWhatCanBeHit) {
    // All three boxes lie on the ray, with front faces at 1.9, 4.9 and 7.9. The mask alone decides
    // which one is reported.
    MakeBox("Near", {0, 0, 2}, {1, 1, 0.2f}, test::kWallLayer);
    MakeBox("Far", {0, 0, 5}, {1, 1, 0.2f}, test::kGroundLayer);
    MakeBox("Hidden", {0, 0, 8}, {1, 1, 0.2f}, Layers::kIgnoreRaycast);
    RaycastHit hit;
    const int mask = GetParam().layers.empty() ? Physics::kDefaultRaycastLayers
                                               : LayerMask::GetMask(GetParam().layers);
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f, mask);
    // The hit is read only when something was found.
    EXPECT_EQ(found ? hit.gameObject->Name() : "", GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Masks, RaycastMaskTest,
                         ::testing::Values(MaskCase{"ground", {"Ground"}, "Far"},
                                           MaskCase{"both", {"Wall", "Ground"}, "Near"},
                                           MaskCase{"actor", {"Actor"}, ""},
                                           MaskCase{
                                               "ignoreRaycastAlone", {"IgnoreRaycast"}, "Hidden"},
                                           MaskCase{"defaultSkipsIgnoreRaycast", {}, "Near"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RaycastTest, ReportsPointNormalDistanceAndBody) {
    GameObject* o = GameObject::Create("Body");
    o->GetTransform().SetPosition({0, 0, 5});
    auto& box = o->AddComponent<BoxCollider>();
    // The centre offset puts the box at y 0 to 2 and z 4 to 6. The ray at y = 1 meets the front
    // face after 4 units; the one at y = -0.5 passes below, though it would hit a box without the
    // offset.
    box.SetCenter({0, 1, 0});
    box.SetSize({2, 2, 2});
    auto& body = test::AddBody(*o, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, &box);
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(hit.gameObject, o);
    EXPECT_FALSE(Physics::Raycast({0, -0.5f, 0}, {0, 0, 1}, 100.0f))
        << "the centre moved the box up";
}

TEST_F(RaycastTest, ScaleOfTheTransformAppliesToTheShape) {
    GameObject* parent = GameObject::Create("Parent");
    // The scale of 4 makes the unit box 4 wide, from z = 8 to 12 and up to y = 2. Unscaled, the
    // distance would be 9.5 and the ray at y = 1.9 would miss.
    parent->GetTransform().SetLocalScale({4, 4, 4});
    GameObject* o =
        MakeBox("Scaled", {0, 0, 10}, {1, 1, 1}, Layers::kDefault, &parent->GetTransform());
    (void)o;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    EXPECT_TRUE(Physics::Raycast({0, 1.9f, 0}, {0, 0, 1}, 100.0f));
}

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
    GameObject* wall = MakeBox("Wall", {0, 0, 3}, {1, 1, 1});
    auto* box = wall->GetComponent<BoxCollider>();
    // Shows that the wall can be hit at all, so that the misses below mean something.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    wall->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    wall->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    Destroy(wall);
    // The destroyed wall is expected to be gone only after the next tick.
    engine.Tick(test::kStep);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAsked) {
    GameObject* zone = MakeBox("Zone", {0, 0, 2}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    MakeBox("Wall", {0, 0, 6}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
    EXPECT_EQ(hit.gameObject->Name(), "Wall");
    // The zone's front face at 1.5 is nearer than the wall's at 5.5, so once triggers count it
    // hides the wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject->Name(), "Zone");
}

TEST_F(RaycastTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    GameObject* ladder = MakeBox("Ladder", {0, 0, 3}, {1, 1, 1}, test::kMoverLayer);
    const int mask = LayerMask::GetMask({"Mover"});
    Steps(engine, 1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, mask));
    // No step runs between this move and the queries, so they must pick up the new transform
    // themselves. Both the old place and the new one are checked.
    ladder->GetTransform().SetPosition({5, 0, 3});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, mask));
    EXPECT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, 10.0f, mask));
    // A kinematic body moved by its parent.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* part =
        MakeBox("Part", {0, 10, 3}, {1, 1, 1}, test::kActorLayer, &holder->GetTransform());
    test::AddBody(*part, true);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}, 10.0f));
    // Only the parent moves; the part follows from y = 10 to 15.
    holder->GetTransform().SetPosition({0, 5, 0});
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 1}, 10.0f));
    EXPECT_TRUE(Physics::Raycast({0, 15, 0}, {0, 0, 1}, 10.0f));
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
    // Created out of order on purpose of the check: C, A, B must come back as A, B, C, so creation
    // order cannot pass for sorting.
    MakeBox("C", {0, 0, 9}, {1, 1, 1});
    MakeBox("A", {0, 0, 3}, {1, 1, 1});
    MakeBox("B", {0, 0, 6}, {1, 1, 1});
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->Name(), "A");
    EXPECT_EQ(hits[1].gameObject->Name(), "B");
    EXPECT_EQ(hits[2].gameObject->Name(), "C");
    // B is centred at 6 and its front face is half a unit nearer.
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
}

TEST_F(RaycastTest, DegenerateRaysHitNothing) {
    MakeBox("Wall", {0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(Physics::Raycast({0, 0, -3}, {0, 0, 0}, 10.0f)) << "no direction";
    EXPECT_FALSE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, 0.0f)) << "no length";
    // The same start and direction with no limit do hit, so the two misses come from the ray and
    // not from the wall.
    EXPECT_TRUE(Physics::Raycast({0, 0, -3}, {0, 0, 1})) << "unbounded";
}

}  // namespace
}  // namespace sc
