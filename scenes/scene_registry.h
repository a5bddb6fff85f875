#pragma once

namespace sc {

class SceneManager;

// Registers every scene of the game under its name and build position, and names the game's
// physics layers (`GameLayers`) first.
void RegisterGameScenes(SceneManager& scenes);

}  // namespace sc
