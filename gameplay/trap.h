#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class GameObject;
class MeshRenderer;
class ParticleSystem;
class TrapCollider;

// Common base of the trap floors. The castle factory sets the facing when it builds the floor;
// the kinds of trap supply the motion by overriding ActiveTrap. A knight in fever smashes a
// trap, which then stays broken (hidden, colliders off, at rest) until it is repaired; every
// start of the motion repairs it first.
class Trap : public Component {
  public:
    static constexpr float kBreakVolume = 0.8f;

    // The floor faces left (its ladder side); mirrors the roller's spin.
    bool m_bFaceLeft = true;
    // The trap's visible model, hidden while it is broken.
    Handle<MeshRenderer> m_mesh;
    // Every collider of the trap.
    std::vector<Handle<TrapCollider>> m_trapColliders;
    // Where the breaking effect is played.
    Handle<GameObject> m_transformBroken;

    void Awake() override;

    // Starts (true) or stops (false) the trap's motion; the base has none.
    virtual void ActiveTrap(bool bStart);
    void RepairTrap();
    void BreakTrap(ParticleSystem* brokenParticle);
    bool IsBroken() const { return m_bIsBroken; }

  protected:
    // The moving part (`FloorChildren::kTrapPart`), or null with a log line.
    Transform* MovingPart() const;

  private:
    bool m_bIsBroken = false;
};

}  // namespace sc
