/*
 * Spins the roller with a tween that has no last loop. ActiveTrap cuts the old tween, puts the
 * roller back in its remembered rest pose and, on a start, tweens the angle m_fSpin, from which
 * each step builds the rotation anew.
 */
#include "gameplay/roller_trap.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace sc {

namespace {
constexpr float kSlowestRoller = 1e-3f;
}  // namespace

void RollerTrap::RememberRest(const Transform& roller) {
    // Taken once, since later calls can find the roller in mid-spin, and that tilt must not become
    // the rest pose.
    if (m_bHasRest) return;
    m_restRotation = roller.LocalRotation();
    m_bHasRest = true;
}

void RollerTrap::ActiveTrap(bool bStart) {
    Transform* roller = MovingPart();
    if (!roller) return;
    RememberRest(*roller);
    Tweens::Kill(roller);
    m_fSpin = 0.0f;
    // Squared up with the floor: the pose the factory built it in.
    roller->SetLocalRotation(m_restRotation);
    if (!bStart) return;
    RepairTrap();
    const float quarter = m_bFaceLeft ? kQuarterTurn : -kQuarterTurn;
    const glm::quat rest = m_restRotation;
    // Each loop adds a quarter to the last, so the angle runs on without jumping back. At the
    // default speed of 0.5 a quarter takes 1 / 0.5 = 2 s.
    Tweens::ToFloat(
        [this] { return m_fSpin; },
        [this, roller, rest](const float& spin) {
            m_fSpin = spin;
            roller->SetLocalRotation(rest * Transform::QuatFromEuler({0.0f, 0.0f, spin}));
        },
        quarter, 1.0f / std::max(m_fRollerSpeed, kSlowestRoller))
        .SetEase(Ease::Linear)
        .SetLoops(-1, Loop::Incremental)
        .SetTarget(roller)
        .SetLink(roller->GetGameObject());
}

}  // namespace sc
