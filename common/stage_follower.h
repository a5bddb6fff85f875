#pragma once

namespace sc {

// What follows the player's stage number: the level catalogue draws the stage's levels from
// it. The progress store reaches the catalogue only through this seam, so it needs nothing
// from the folders above it.
class StageFollower {
  public:
    virtual void SetStageLevel(int iStage) = 0;

  protected:
    ~StageFollower() = default;
};

}  // namespace sc
