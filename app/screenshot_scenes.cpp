/*
 * Gathers the scenes that can be drawn by name: one function registers the game's scenes and the
 * render test with a scene manager, the other returns the selectable names, render test first.
 */
#include "app/screenshot_scenes.h"

#include "engine/core/scene_manager.h"
#include "engine/render/render_test_scene.h"
#include "scenes/level_scene.h"
#include "scenes/map_tool_scene.h"
#include "scenes/master_scene.h"
#include "scenes/occupy_scene_builder.h"
#include "scenes/scene_registry.h"

namespace sc {

void RegisterScreenshotScenes(SceneManager& scenes) {
    RegisterGameScenes(scenes);
    RenderTestScene::Register(scenes);
}

std::vector<std::string> ScreenshotSceneNames() {
    return {RenderTestScene::kName, MasterScene::kName, LevelScene::kName,
            OccupySceneBuilder::kName, MapToolScene::kName};
}

}  // namespace sc
