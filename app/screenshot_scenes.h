#pragma once

#include <string>
#include <vector>

namespace sc {

class SceneManager;

// The scenes `shieldclimb screenshot --scene NAME` can draw. Add a game scene by registering
// it in RegisterScreenshotScenes (screenshot_scenes.cpp) and naming it in ScreenshotSceneNames.
void RegisterScreenshotScenes(SceneManager& scenes);
std::vector<std::string> ScreenshotSceneNames();

}  // namespace sc
