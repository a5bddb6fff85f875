#include "app/screenshot_scenes.h"

#include "engine/core/scene_manager.h"
#include "engine/render/render_test_scene.h"
#include "scenes/scene_registry.h"

namespace sc {

void RegisterScreenshotScenes(SceneManager& scenes) {
    RegisterGameScenes(scenes);
    RenderTestScene::Register(scenes);
}

std::vector<std::string> ScreenshotSceneNames() {
    return {RenderTestScene::kName, "Master", "Level", "Occupy", "MapTool"};
}

}  // namespace sc
