/*
 * Checks the table that ties layer names to indexes, the bit masks made from it, and the matrix
 * that says which layers collide. Names are read and defined through static calls with no engine
 * built, while the matrix is tested on an engine's world: static Physics calls change it and
 * falling boxes show the effect. The program's own layers, such as Actor, must be named before
 * these tests run.
 */
#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "physics_scene.h"
#include "tests/support/case_names.h"

namespace sc {
namespace {

struct NamedLayer {
    const char* name;
    int index;
};

class LayerNamesTest : public ::testing::TestWithParam<NamedLayer> {};

// Goes through the table both ways and then through a mask: Water, index 4, has to give 1 << 4 =
// 16.
TEST_P(LayerNamesTest, NameAndIndexRoundTrip) {
    EXPECT_EQ(LayerMask::NameToLayer(GetParam().name), GetParam().index);
    EXPECT_EQ(LayerMask::LayerToName(GetParam().index), GetParam().name);
    EXPECT_EQ(LayerMask::GetMask({GetParam().name}), 1 << GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, LayerNamesTest,
                         ::testing::Values(NamedLayer{"Default", 0}, NamedLayer{"TransparentFX", 1},
                                           NamedLayer{"IgnoreRaycast", 2}, NamedLayer{"Water", 4},
                                           NamedLayer{"UI", 5}),
                         [](const ::testing::TestParamInfo<NamedLayer>& info) {
                             // The layer's name doubles as the test's name, where gtest accepts
                             // letters, digits and underscores.
                             const auto& p = info.param;
                             return std::string(std::string(p.name));
                         });

// The names a program gives its own layers at start-up (physics_scene.h).
INSTANTIATE_TEST_SUITE_P(Defined, LayerNamesTest,
                         ::testing::Values(NamedLayer{"Actor", test::kActorLayer},
                                           NamedLayer{"Ground", test::kGroundLayer},
                                           NamedLayer{"Mover", test::kMoverLayer},
                                           NamedLayer{"Wall", test::kWallLayer}),
                         [](const ::testing::TestParamInfo<NamedLayer>& info) {
                             const auto& p = info.param;
                             return std::string(std::string(p.name));
                         });

TEST(LayerMaskTest, UnknownNamesAreLoggedAndLeftOut) {
    LogCapture log;
    EXPECT_EQ(LayerMask::NameToLayer("Lava"), -1);
    EXPECT_TRUE(log.Contains("Lava"));
    // Lava's -1 must not reach the shift; the two known layers leave 256 + 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Actor", "Lava", "Ground"}), (1 << 8) | (1 << 9));
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST(LayerMaskTest, FreeLayersCanBeNamedOnce) {
    LogCapture log;
    EXPECT_TRUE(Layers::Define(20, "Decor"));
    EXPECT_EQ(LayerMask::NameToLayer("Decor"), 20);
    EXPECT_TRUE(Layers::Define(20, "Decor")) << "naming a layer again with its name is no change";
    EXPECT_FALSE(Layers::Define(21, "Decor")) << "names are unique";
    EXPECT_FALSE(Layers::Define(test::kActorLayer, "Hero")) << "a named layer keeps its name";
    EXPECT_FALSE(Layers::Define(Layers::kFirstFree - 1, "Hero")) << "the built-in set is fixed";
    EXPECT_FALSE(Layers::Define(32, "Beyond"));
    // One line for each of the four refusals above; the accepted repeat of Decor adds none.
    EXPECT_EQ(log.Count("cannot be named"), 4);
    // Hero was refused on a taken layer and on a built-in one, and neither attempt may have stored
    // it.
    EXPECT_EQ(LayerMask::NameToLayer("Hero"), -1);
}

TEST(CollisionMatrixTest, IgnoredLayersPassThroughEachOther) {
    Engine engine;
    auto& world = engine.GetSystem<PhysicsWorld>();
    EXPECT_TRUE(world.LayersCollide(test::kActorLayer, test::kGroundLayer))
        << "all meet by default";
    Physics::IgnoreLayerCollision(test::kActorLayer, test::kGroundLayer);
    // Asked with the layers swapped: ignoring holds for the pair in both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(test::kGroundLayer, test::kActorLayer));

    test::MakeBox("Floor", {0, 0, 0}, {10, 1, 10}, test::kGroundLayer);
    GameObject* ghost = test::MakeBox("Ghost", {0, 2, 0}, {1, 1, 1}, test::kActorLayer);
    test::AddBody(*ghost, false);
    // A control on the same floor in a layer that is not ignored, so a floor that stopped nobody
    // would be noticed.
    GameObject* solid = test::MakeBox("Solid", {3, 2, 0}, {1, 1, 1}, Layers::kDefault);
    test::AddBody(*solid, false);
    test::Steps(engine, 75);
    // The floor's underside is at -0.5, so -3 rules out a ghost stuck inside it.
    EXPECT_LT(ghost->GetTransform().Position().y, -3.0f) << "fell through the floor";
    EXPECT_NEAR(solid->GetTransform().Position().y, 1.0f, 0.1f) << "rests on the floor";
}

}  // namespace
}  // namespace sc
