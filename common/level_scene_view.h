#pragma once

#include <string>

#include "common/game_types.h"

namespace sc {

class Player;

// What the knight's pieces ask of the level scene they stand in: which enemy is up, the stage
// kind, a section's name, and the climb to the next foothold. The level scene's LevelMgr
// answers it; the pieces reach it only through this seam.
class LevelSceneView {
  public:
    virtual int CurrentEnemyIdx() const = 0;
    virtual STAGE_CATEGORY StageCategory() const = 0;
    virtual std::string GetStageName(int iIdx) const = 0;
    virtual void GetFoothold(Player* player) = 0;

    // The view on the first root object of the loaded "Level" scene, or none.
    static LevelSceneView* InLevelScene();

  protected:
    ~LevelSceneView() = default;
};

}  // namespace sc
