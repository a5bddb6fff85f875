#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class GameObject;

// The floor of a section's enemy (and the tower's top). The enemy factory records the enemy
// standing on it; the knight captures it once per level build: the first of his colliders to
// enter its trigger kills the enemy and moves him on to the next section, or clears the stage
// at the top.
class Foothold : public Component {
  public:
    Handle<GameObject> m_objEnemy;

    void OnTriggerEnter(Collider& other) override;
    bool IsCaptured() const { return m_bIsCaptured; }

  private:
    bool m_bIsCaptured = false;
};

}  // namespace sc
