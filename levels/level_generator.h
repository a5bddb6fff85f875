#pragma once

#include "engine/core/component.h"

namespace sc {

// On the master scene's object "LevelGenerator": loads the "Level" scene beside the master
// scene, and reloads it for every new attempt. The castle is built by the level scene itself.
class LevelGenerator : public Component {
  public:
    void Start() override;

    // Only while the master scene is the one scene loaded.
    void LoadLevelScene();
    // Only while a second scene (the level scene, at load position 1) is loaded.
    void ReloadLevelScene();
};

}  // namespace sc
