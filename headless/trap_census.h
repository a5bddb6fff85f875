#pragma once

#include <vector>

#include "engine/core/handle.h"

namespace sc {

class Component;
class RollerTrap;
class SpearTrap;
class Trap;

// The traps of the world as a bot looking every frame needs them: read from the engine's
// per-type list (no search of every component), each told apart as a spear or a roller once,
// not on every look, and the lists kept between looks so that a look allocates nothing.
class TrapCensus {
  public:
    struct Entry {
        Trap* trap = nullptr;
        SpearTrap* spear = nullptr;    // when the trap is a spear
        RollerTrap* roller = nullptr;  // when the trap is a roller
    };

    // Counts again; call once a frame before reading.
    void Take();
    // Every trap not destroyed, active or not, in creation order.
    const std::vector<Entry>& All() const { return all_; }
    // The spears and rollers on objects active in the hierarchy, in creation order: what
    // FindObjectsOfType<SpearTrap>() and FindObjectsOfType<RollerTrap>() give.
    const std::vector<SpearTrap*>& ActiveSpears() const { return activeSpears_; }
    const std::vector<RollerTrap*>& ActiveRollers() const { return activeRollers_; }

  private:
    bool Unchanged(const std::vector<Component*>& traps) const;

    std::vector<Entry> all_;
    // The engine's list as last told apart; a handle tells a trap destroyed since (and a new
    // one made where it was) from the same one.
    std::vector<Handle<Component>> seen_;
    std::vector<SpearTrap*> activeSpears_;
    std::vector<RollerTrap*> activeRollers_;
};

}  // namespace sc
