/*
 * Turns the engine's trap list into typed lists without repeating the casts on every look. Take
 * casts again only when the list differs from the one last seen.
 */
#include "headless/trap_census.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "gameplay/roller_trap.h"
#include "gameplay/spear_trap.h"
#include "gameplay/trap.h"

namespace sc {

bool TrapCensus::Unchanged(const std::vector<Component*>& traps) const {
    if (traps.size() != seen_.size()) return false;
    // Order counts too, so All keeps the engine's order.
    for (std::size_t i = 0; i < traps.size(); ++i)
        if (seen_[i].Get() != traps[i]) return false;
    return true;
}

void TrapCensus::Take() {
    const std::vector<Component*>& traps = Engine::Current().ComponentsOfType<Trap>();
    if (!Unchanged(traps)) {
        all_.clear();
        seen_.clear();
        for (Component* component : traps) {
            auto* trap = static_cast<Trap*>(component);
            all_.push_back({trap, dynamic_cast<SpearTrap*>(trap), dynamic_cast<RollerTrap*>(trap)});
            seen_.emplace_back(component);
        }
    }
    // Refilled on each call, since an object can be switched on or off while the trap list stays
    // the same.
    activeSpears_.clear();
    activeRollers_.clear();
    for (const Entry& entry : all_) {
        if (!entry.trap->GetGameObject().ActiveInHierarchy()) continue;
        if (entry.spear) activeSpears_.push_back(entry.spear);
        if (entry.roller) activeRollers_.push_back(entry.roller);
    }
}

}  // namespace sc
