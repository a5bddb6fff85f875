#include "headless/all_seeing_sight.h"

#include <algorithm>
#include <cmath>

#include "common/child_slots.h"
#include "common/tolvek_utils.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "gameplay/enemy.h"
#include "gameplay/roller_trap.h"
#include "gameplay/spear_trap.h"

namespace sc {

namespace {

constexpr float kSpearMoveEpsilon = 0.02f;

}  // namespace

float AllSeeingSight::SecondsToRelease(const Enemy& enemy, double) const {
    if (enemy.IsWindingUp())
        return std::max(enemy.CurrentWindUp() - enemy.WindUpElapsed(), 0.0f) +
               EnemyData::kReleaseSeconds;
    if (enemy.IsSwinging()) return 0.0f;
    return kNever;
}

// Learns each spear's rhythm from its own speeds: the pull back into the wall starts a cycle
// whose thrust follows after the pull and the pause; a return to rest is followed by a pause,
// the pull and the pause again.
void AllSeeingSight::Look(double now) {
    traps_.Take();
    for (SpearTrap* spear : traps_.ActiveSpears()) {
        const Transform* part = spear->GetTransform().GetChild(FloorChildren::kTrapPart);
        if (!part) continue;
        const float z = part->LocalPosition().z;
        SpearWatch& watch = spears_[spear];
        const float pull = 1.0f / std::max(spear->m_fPushBackSpeed, 1e-3f);
        const float wait = spear->m_fWaitTime;
        if (watch.seen) {
            const bool wasOut = watch.lastZ > SpearTrap::kRestZ + kSpearMoveEpsilon;
            const bool atRest = std::abs(z - SpearTrap::kRestZ) <= kSpearMoveEpsilon;
            const bool pulling =
                z < watch.lastZ - 1e-4f && watch.lastZ >= SpearTrap::kRestZ - 1e-3f;
            if (pulling) watch.thrustAt = now + pull + wait;
            if (wasOut && atRest) watch.thrustAt = now + wait + pull + wait;
            if (z > SpearTrap::kRestZ + kSpearMoveEpsilon && watch.thrustAt > now)
                watch.thrustAt = now;
        }
        watch.lastZ = z;
        watch.seen = true;
    }
}

double AllSeeingSight::NextThrust(const SpearTrap& spear, double) const {
    const auto it = spears_.find(&spear);
    return it == spears_.end() ? -1.0 : it->second.thrustAt;
}

float AllSeeingSight::RollerSpin(const RollerTrap& roller) const {
    return RollerTrap::kQuarterTurn * roller.m_fRollerSpeed * (roller.m_bFaceLeft ? 1.0f : -1.0f);
}

}  // namespace sc
