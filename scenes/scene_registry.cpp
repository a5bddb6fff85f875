/*
 * Gives the scene manager the game's five scenes, each as a name, a build index and a build
 * function.
 */
#include "scenes/scene_registry.h"

#include "common/game_layers.h"
#include "engine/core/scene_manager.h"
#include "scenes/level_scene.h"
#include "scenes/map_tool_scene.h"
#include "scenes/master_scene.h"
#include "scenes/occupy_scene_builder.h"
#include "scenes/splash_scene_builder.h"

namespace sc {

void RegisterGameScenes(SceneManager& scenes) {
    GameLayers::Define();
    // The build functions are handed over, not called, so registering creates no scene content
    // here. Name and index come from each scene's own constants, which keeps them in one place.
    scenes.Register(SplashSceneBuilder::kName, SplashSceneBuilder::kBuildIndex,
                    SplashSceneBuilder::Build);
    scenes.Register(MasterScene::kName, MasterScene::kBuildIndex, MasterScene::Build);
    scenes.Register(LevelScene::kName, LevelScene::kBuildIndex, LevelScene::Build);
    scenes.Register(MapToolScene::kName, MapToolScene::kBuildIndex, MapToolScene::Build);
    scenes.Register(OccupySceneBuilder::kName, OccupySceneBuilder::kBuildIndex,
                    OccupySceneBuilder::Build);
}

}  // namespace sc
