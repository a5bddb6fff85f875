#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "physics_scene.h"

namespace sc {
namespace {

struct NamedLayer {
    const char* name;
    int index;
};

class LayerNamesTest : public ::testing::TestWithParam<NamedLayer> {};

TEST_P(LayerNamesTest, NameAndIndexRoundTrip) {
    EXPECT_EQ(LayerMask::NameToLayer(GetParam().name), GetParam().index);
    EXPECT_EQ(LayerMask::LayerToName(GetParam().index), GetParam().name);
    EXPECT_EQ(LayerMask::GetMask({GetParam().name}), 1 << GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Fixed, LayerNamesTest,
                         ::testing::Values(NamedLayer{"Default", 0}, NamedLayer{"TransparentFX", 1},
                                           NamedLayer{"IgnoreRaycast", 2}, NamedLayer{"Water", 4},
                                           NamedLayer{"UI", 5}, NamedLayer{"Player", 8},
                                           NamedLayer{"Terrain", 9}, NamedLayer{"MovingLadder", 10},
                                           NamedLayer{"Castle", 11}));

TEST(LayerMaskTest, UnknownNamesAreLoggedAndLeftOut) {
    LogCapture log;
    EXPECT_EQ(LayerMask::NameToLayer("Lava"), -1);
    EXPECT_TRUE(log.Contains("Lava"));
    EXPECT_EQ(LayerMask::GetMask({"Player", "Lava", "Terrain"}), (1 << 8) | (1 << 9));
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST(LayerMaskTest, FreeLayersCanBeNamedOnce) {
    LogCapture log;
    EXPECT_TRUE(Layers::Define(20, "Decor"));
    EXPECT_EQ(LayerMask::NameToLayer("Decor"), 20);
    EXPECT_FALSE(Layers::Define(21, "Decor")) << "names are unique";
    EXPECT_FALSE(Layers::Define(8, "Hero")) << "fixed layers stay";
    EXPECT_FALSE(Layers::Define(32, "Beyond"));
    EXPECT_EQ(log.Count("cannot be named"), 3);
}

TEST(CollisionMatrixTest, IgnoredLayersPassThroughEachOther) {
    Engine engine;
    auto& world = engine.GetSystem<PhysicsWorld>();
    EXPECT_TRUE(world.LayersCollide(Layers::kPlayer, Layers::kTerrain)) << "all meet by default";
    Physics::IgnoreLayerCollision(Layers::kPlayer, Layers::kTerrain);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::kTerrain, Layers::kPlayer));

    test::MakeBox("Floor", {0, 0, 0}, {10, 1, 10}, Layers::kTerrain);
    GameObject* ghost = test::MakeBox("Ghost", {0, 2, 0}, {1, 1, 1}, Layers::kPlayer);
    test::AddBody(*ghost, false);
    GameObject* solid = test::MakeBox("Solid", {3, 2, 0}, {1, 1, 1}, Layers::kDefault);
    test::AddBody(*solid, false);
    test::Steps(engine, 75);
    EXPECT_LT(ghost->GetTransform().Position().y, -3.0f) << "fell through the floor";
    EXPECT_NEAR(solid->GetTransform().Position().y, 1.0f, 0.1f) << "rests on the floor";
}

}  // namespace
}  // namespace sc
