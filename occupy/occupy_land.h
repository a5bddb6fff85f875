#pragma once

#include "engine/core/component.h"

namespace sc {

// The land around one castle: one piece (a field, a house, a mill, ...) per land level above
// 1, each with an animator that has the trigger "up".
class OccupyLand : public Component {
  public:
    void RefreshLandMesh(int iLevel);
    void LandLevelUp(int iLevel);
    int ShownPieces() const;
};

}  // namespace sc
