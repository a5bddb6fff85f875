#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class GameObject;
class MeshRenderer;

// Common base of the trap floors. The castle factory sets the facing when it builds the floor;
// the kinds of trap supply the motion by overriding ActiveTrap.
class Trap : public Component {
  public:
    // The floor faces left (its ladder side); mirrors the roller's spin.
    bool m_bFaceLeft = true;
    // The trap's visible model, hidden while it is broken.
    Handle<MeshRenderer> m_mesh;
    // Where the breaking effect is played.
    Handle<GameObject> m_transformBroken;

    // Starts (true) or stops (false) the trap's motion; the base has none.
    virtual void ActiveTrap(bool bStart);
};

}  // namespace sc
