#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log_capture.h"
#include "engine/physics/layer_mask.h"
#include "scenes/scene_registry.h"

namespace sc::test {

namespace {

struct GameLayer {
    const char* name;
    int index;
};

class GameLayersTest : public ::testing::TestWithParam<GameLayer> {};

// The engine knows only its built-in layers; the game's names come with its scenes, so every
// entry point that registers them can build masks by name.
TEST_P(GameLayersTest, RegisteringTheScenesNamesTheGameLayers) {
    Engine engine;
    LogCapture log;
    RegisterGameScenes(engine.Scenes());
    RegisterGameScenes(engine.Scenes());
    EXPECT_EQ(LayerMask::NameToLayer(GetParam().name), GetParam().index);
    EXPECT_EQ(LayerMask::LayerToName(GetParam().index), GetParam().name);
    EXPECT_EQ(log.Count("cannot be named"), 0) << "naming them again is no fault";
}

INSTANTIATE_TEST_SUITE_P(Fixed, GameLayersTest,
                         ::testing::Values(GameLayer{"Player", 8}, GameLayer{"Terrain", 9},
                                           GameLayer{"MovingLadder", 10}, GameLayer{"Castle", 11}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace sc::test
