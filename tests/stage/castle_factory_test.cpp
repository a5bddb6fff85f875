/*
 * Builds castle floors through the factory that the level fixture provides and checks the scene
 * objects that come back: their children, positions, turns, meshes and materials. The factory
 * keeps state between calls, namely the chosen design and stage kind and which floors are
 * footholds. So SetCastleCategory has to run before the floors it should affect, and a foothold
 * has to be created before the walls above it. Each test starts from design 0 with a castle floor
 * already built.
 */
#include <glm/gtc/epsilon.hpp>

#include "common/child_slots.h"
#include "engine/core/log_capture.h"
#include "engine/graphics/mesh_renderer.h"
#include "gameplay/trap.h"
#include "stage/castle.h"
#include "tests/support/case_names.h"
#include "tests/support/level_scene_fixture.h"

namespace sc::test {
namespace {

class CastleFactoryTest : public LevelSceneFixture {
  protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        factory->SetCastleCategory(0, STAGE_CATEGORY::NORMAL);
        factory->CreateCastleFloor();
    }
    static GameObject* ChildNamed(GameObject* floor, const std::string& name) {
        Transform* child = floor->GetTransform().Find(name);
        return child ? &child->GetGameObject() : nullptr;
    }
    // Same rotation, whichever sign the quaternion carries.
    static bool IsYaw(const Transform& t, float degrees) {
        // For equal rotations the dot product is 1 or -1. The limit of 0.9999 lets the turn differ
        // by about 1.6 degrees.
        const glm::quat expected = Transform::QuatFromEuler({0.0f, degrees, 0.0f});
        return std::abs(glm::dot(t.LocalRotation(), expected)) > 0.9999f;
    }
    static MeshRenderer* BodyRenderer(GameObject* floor) {
        return floor->GetTransform()
            .GetChild(FloorChildren::kBody)
            ->GetGameObject()
            .GetComponent<MeshRenderer>();
    }
};

TEST_F(CastleFactoryTest, OddWallsAboveAFootholdGoBareOrSkipTheFirstVariant) {
    // Floor 3 has a decoration when no foothold lies below it, as the next test shows; a foothold
    // on floor 2 takes it away.
    factory->CreateFootHold(2, true);
    EXPECT_EQ(ChildNamed(factory->CreateCastleWall(3, true, LADDER_CATEGORY::NORMAL), "Deco"),
              nullptr);
    // Here the foothold is two floors below the wall, which keeps the decoration but rules out the
    // first mesh variant.
    factory->CreateFootHold(7, true);
    const std::string firstVariant = factory->m_mesh_castleDeco_01.front();
    bool sawOther = false;
    // The variant can differ from one call to the next, so 40 walls are built: none may use the
    // first mesh and at least one must use the last.
    for (int k = 0; k < 40; ++k) {
        GameObject* deco =
            ChildNamed(factory->CreateCastleWall(9, true, LADDER_CATEGORY::NORMAL), "Deco");
        ASSERT_NE(deco, nullptr);
        const std::string& mesh = deco->GetComponent<MeshRenderer>()->mesh;
        EXPECT_NE(mesh, firstVariant);
        sawOther |= mesh == factory->m_mesh_castleDeco_01.back();
    }
    EXPECT_TRUE(sawOther);
}

TEST_F(CastleFactoryTest, DecorationsFollowTheFloorIndex) {
    // In these cases odd floors have Deco, multiples of four have SideDeco and the other even
    // floors have neither. No foothold is built here, since one below would change the result for
    // odd floors.
    const struct {
        int index;
        bool deco;
        bool sideDeco;
    } cases[] = {{3, true, false}, {4, false, true},   {5, true, false},  {6, false, false},
                 {8, false, true}, {10, false, false}, {12, false, true}, {13, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        GameObject* wall = factory->CreateCastleWall(c.index, true, LADDER_CATEGORY::NORMAL);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(ChildNamed(wall, "Deco") != nullptr, c.deco);
        EXPECT_EQ(ChildNamed(wall, "SideDeco") != nullptr, c.sideDeco);
    }
    EXPECT_NE(ChildNamed(factory->CreateCastleWall(0, true, LADDER_CATEGORY::NORMAL), "CastleBase"),
              nullptr);
}

TEST_F(CastleFactoryTest, DecorationTurnsToTheFaceWithoutTheLadder) {
    for (bool left : {true, false}) {
        // Floor 3 is used because it gets a Deco when no foothold is below. With left true the
        // piece turns to -90 degrees, otherwise to 90.
        GameObject* wall = factory->CreateCastleWall(3, left, LADDER_CATEGORY::NORMAL);
        GameObject* deco = ChildNamed(wall, "Deco");
        EXPECT_TRUE(IsYaw(deco->GetTransform(), left ? -90.0f : 90.0f)) << left;
    }
}

// In the spiral design every body is pushed back; the other designs keep it in place.
class SpiralOffset : public CastleFactoryTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpiralOffset, BodiesMoveOnlyInTheSpiralDesign) {
    const int design = GetParam();
    factory->SetCastleCategory(design, STAGE_CATEGORY::NORMAL);
    const bool spiral = design == 2;
    for (bool left : {true, false}) {
        SCOPED_TRACE(left);
        // Walls, traps and tops mirror the sideways shift, 0.6 for left and -0.6 for right, while
        // the shift along z stays -0.6.
        const glm::vec3 offset =
            spiral ? glm::vec3(left ? 0.6f : -0.6f, 0.0f, -0.6f) : glm::vec3(0);
        GameObject* floors[] = {factory->CreateCastleWall(4, left, LADDER_CATEGORY::NORMAL),
                                factory->CreateSpearTrap(5, left, LADDER_CATEGORY::NORMAL),
                                factory->CreateRollerTrap(5, left, LADDER_CATEGORY::NORMAL),
                                factory->CreateCastleTop(7, left)};
        for (GameObject* floor : floors)
            EXPECT_EQ(floor->GetTransform().GetChild(FloorChildren::kBody)->LocalPosition(), offset)
                << floor->Name();
        // A foothold is not mirrored: in the spiral design its body sits at x 0.6 for both sides.
        GameObject* foothold = factory->CreateFootHold(6, left);
        EXPECT_EQ(foothold->GetTransform().GetChild(FloorChildren::kBody)->LocalPosition(),
                  spiral ? glm::vec3(0.6f, 0.0f, -0.6f) : glm::vec3(0));
    }
}

INSTANTIATE_TEST_SUITE_P(AllDesigns, SpiralOffset, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const auto p = info.param;
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so design 2 becomes Design2.
                             return std::string("Design" + std::to_string(p));
                         });

TEST_F(CastleFactoryTest, ARightFootholdEndsUnrotatedWithItsFloorPieceTurned) {
    GameObject* foothold = factory->CreateFootHold(6, false);
    // This is the identity, as glm takes w first. The turn sits on the floor piece instead of the
    // root, so the ladder positions below are along unturned axes.
    EXPECT_EQ(foothold->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
    GameObject* piece = ChildNamed(foothold, "FootHoldFloor");
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(IsYaw(piece->GetTransform(), -90.0f));
    EXPECT_EQ(ChildNamed(foothold, "SideLadder")->GetTransform().LocalPosition(),
              glm::vec3(0.0f, 1.25f, 2.15f));
    EXPECT_EQ(ChildNamed(foothold, "ShortLadder")->GetTransform().LocalPosition(),
              glm::vec3(-2.15f, 1.25f, 0.0f));
    // The factory remembers the floor as a foothold, which the decoration of walls built above it
    // depends on.
    EXPECT_TRUE(factory->isFoothold(6));
}

TEST_F(CastleFactoryTest, MaterialsFollowDesignAndStageKind) {
    const struct {
        int design;
        STAGE_CATEGORY kind;
        const char* castle;
        const char* ladder;
    } cases[] = {{0, STAGE_CATEGORY::NORMAL, "castle0_day", "ladder0_day"},
                 {1, STAGE_CATEGORY::RARE, "castle1_sunset", "ladder1_sunset"},
                 {3, STAGE_CATEGORY::EPIC, "castle3_night", "ladder3_night"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.castle);
        // One factory serves all three cases, so each call must replace the previous choice.
        // Design gives the number and stage kind the suffix: design 1 with RARE gives
        // castle1_sunset and ladder1_sunset.
        factory->SetCastleCategory(c.design, c.kind);
        GameObject* wall = factory->CreateCastleWall(2, true, LADDER_CATEGORY::NORMAL);
        EXPECT_EQ(BodyRenderer(wall)->material, c.castle);
        EXPECT_EQ(BodyRenderer(wall)->mesh, factory->m_mesh_castleBrick[c.design]);
        auto* ladder = wall->GetComponent<Castle>()->LadderObject();
        EXPECT_EQ(ladder->GetComponentInChildren<MeshRenderer>()->material, c.ladder);
        GameObject* moving = factory->CreateLadder(LADDER_CATEGORY::MOVE, wall);
        EXPECT_EQ(moving->GetComponentInChildren<MeshRenderer>()->material, "moving_ladder");
    }
}

TEST_F(CastleFactoryTest, TrapFloorsCarryTheirPartsAndFacing) {
    for (bool left : {true, false}) {
        SCOPED_TRACE(left);
        GameObject* spear = factory->CreateSpearTrap(4, left, LADDER_CATEGORY::NORMAL);
        EXPECT_EQ(spear->GetComponent<Trap>()->m_bFaceLeft, left);
        EXPECT_EQ(spear->GetTransform().GetChild(FloorChildren::kTrapPart)->GetGameObject().Name(),
                  "Spear");
        EXPECT_EQ(spear->GetTransform().GetChild(FloorChildren::kTrapPart)->LocalPosition(),
                  glm::vec3(0, 1.25f, 0.3f));

        GameObject* roller = factory->CreateRollerTrap(5, left, LADDER_CATEGORY::NORMAL);
        EXPECT_NE(roller->Name().find("RollerTrap"), std::string::npos);
        EXPECT_EQ(roller->GetComponent<Trap>()->m_bFaceLeft, left);
        const Transform& part = *roller->GetTransform().GetChild(FloorChildren::kTrapPart);
        // Turned to face back, one unit along its own left (left floors) or right axis.
        EXPECT_NEAR(part.Position().x, left ? 1.0f : -1.0f, 1e-4f);
        // World height: floor 5 at 2.5 a floor is 12.5, and the part sits 1.25 above that, so
        // 13.75.
        EXPECT_NEAR(part.Position().y, 12.5f + 1.25f, 1e-4f);
        EXPECT_NEAR(part.Position().z, -3.5f, 1e-4f);
        // 180 and -180 degrees are the same turn, and either may come back, so the sign is
        // dropped.
        EXPECT_NEAR(std::abs(part.EulerAngles().y), 180.0f, 0.01f);
    }
}

TEST_F(CastleFactoryTest, AnInvalidLadderKindIsRefusedAndLogged) {
    LogCapture log;
    const int before = CastleContainer().ChildCount();
    EXPECT_EQ(factory->CreateCastleWall(2, true, LADDER_CATEGORY::END), nullptr);
    EXPECT_EQ(factory->CreateSpearTrap(2, true, LADDER_CATEGORY::END), nullptr);
    EXPECT_EQ(factory->CreateLadder(LADDER_CATEGORY::END,
                                    factory->CreateCastleWall(2, true, LADDER_CATEGORY::NORMAL)),
              nullptr);
    // The one extra child is the valid wall built to hold the refused ladder; the two refused
    // floors leave nothing in the container.
    EXPECT_EQ(CastleContainer().ChildCount(), before + 1);
    EXPECT_GE(log.Count("is not valid"), 3);
}

TEST_F(CastleFactoryTest, CastleTopFlagFollowsTheDesign) {
    // Design 0 mirrors the flag with the side, x -1 for left and 1 for right, while design 1 has
    // it at the origin for left.
    const struct {
        int design;
        bool left;
        glm::vec3 flag;
    } cases[] = {{0, true, {-1, 0, 1}},
                 {0, false, {1, 0, 1}},
                 {1, true, {0, 0, 0}},
                 {3, false, {0.8f, 0, -0.8f}}};
    for (const auto& c : cases) {
        factory->SetCastleCategory(c.design, STAGE_CATEGORY::NORMAL);
        GameObject* top = factory->CreateCastleTop(9, c.left);
        EXPECT_EQ(top->GetTransform().GetChild(FloorChildren::kFlag)->LocalPosition(), c.flag)
            << c.design;
        EXPECT_EQ(top->GetComponent<Castle>()->m_castleCategory, CASTLE_CATEGORY::FOOTHOLD);
        EXPECT_NE(top->Name().find("Top"), std::string::npos);
    }
}

}  // namespace
}  // namespace sc::test
