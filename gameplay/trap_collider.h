#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Collider;
class Trap;

// Sits on each collider of a trap and reports the knight's touch: death, or in fever the end of
// the trap. Contacts from anything that is not the knight's body, or with a dead knight, are
// ignored, so a falling ragdoll neither dies twice nor breaks traps.
class TrapCollider : public Component {
  public:
    Handle<Trap> m_trap;

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

    void EnableCollider();
    void DisableCollider();

  private:
    Handle<Collider> m_collider;
};

}  // namespace sc
