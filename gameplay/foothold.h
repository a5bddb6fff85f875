#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class GameObject;

// The floor of a section's enemy (and the tower's top). The enemy factory records the enemy
// standing on it; the knight captures it once per level build.
class Foothold : public Component {
  public:
    Handle<GameObject> m_objEnemy;
    bool m_bIsCaptured = false;
};

}  // namespace sc
