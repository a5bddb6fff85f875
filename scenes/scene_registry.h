#pragma once

namespace sc {

class SceneManager;

// Registers every scene of the game under its name and build position.
void RegisterGameScenes(SceneManager& scenes);

}  // namespace sc
