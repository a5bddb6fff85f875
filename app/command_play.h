#pragma once

#include <string>

#include "app/app_options.h"

namespace sc {

// Opens the game window and plays until it is closed; without a display, says so in one
// line and names the headless commands. Returns the exit code.
int RunWindowedGame(const AppOptions& options);
// The same window starting in the scene `sceneName` (the level editor's "MapTool").
int RunWindowedScene(const AppOptions& options, const std::string& sceneName);

}  // namespace sc
