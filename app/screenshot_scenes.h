#pragma once

#include <string>
#include <vector>

namespace sc {

class SceneManager;

// The scenes `shieldclimb screenshot --scene NAME` (and `play --scene NAME`) can draw: the
// game's scenes and the renderer's "RenderTest". A scene registered elsewhere is added in
// RegisterScreenshotScenes (screenshot_scenes.cpp) and named in ScreenshotSceneNames.
void RegisterScreenshotScenes(SceneManager& scenes);
std::vector<std::string> ScreenshotSceneNames();

}  // namespace sc
