#include "app/screenshot_scenes.h"

#include "engine/core/scene_manager.h"
#include "engine/render/render_test_scene.h"

namespace sc {

void RegisterScreenshotScenes(SceneManager& scenes) {
    RenderTestScene::Register(scenes);
}

std::vector<std::string> ScreenshotSceneNames() {
    return {RenderTestScene::kName};
}

}  // namespace sc
