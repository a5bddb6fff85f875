/*
 * Runs the spear's cycle as a coroutine that starts a tween for each move and then waits out that
 * move's length, so the moves follow one another without callbacks. ActiveTrap governs the loop:
 * it ends the routine, the tween and the glint before it either starts afresh or puts the spear at
 * rest.
 */
#include "gameplay/spear_trap.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "services/sound_manager.h"

namespace sc {

namespace {
constexpr const char* kTrapRoutine = "Trap";
constexpr float kSlowestPushBack = 1e-3f;
}  // namespace

// Turns a speed into a duration: 2 gives 0.5 s. The lower bound keeps a zero or negative speed
// from giving an endless or negative time, and caps the pull at 1000 s.
float SpearTrap::PullSeconds() const {
    return 1.0f / std::max(m_fPushBackSpeed, kSlowestPushBack);
}

float SpearTrap::CycleSeconds() const {
    return PullSeconds() + 2.0f * m_fWaitTime + kThrustSeconds + kHoldSeconds + kReturnSeconds;
}

void SpearTrap::ActiveTrap(bool bStart) {
    // Stopped first in both cases, so a second start does not run two loops on one spear.
    StopRoutine(kTrapRoutine);
    Transform* spear = MovingPart();
    if (spear) Tweens::Kill(spear);
    // The routine may have been stopped in mid-glint, and then its own SetGlint(false) no longer
    // runs.
    SetGlint(false);
    if (bStart) {
        RepairTrap();
        StartRoutine(kTrapRoutine, TrapLoop());
        return;
    }
    if (spear) spear->SetLocalPosition({0.0f, kRestY, kRestZ});
}

Routine SpearTrap::TrapLoop() {
    Transform* spear = MovingPart();
    if (!spear) co_return;
    while (true) {
        PlayTrapSound("spear_pull", 0.5f);
        Tweens::MoveLocalZ(*spear, kPulledZ, PullSeconds()).SetEase(Ease::InOutSine);
        co_await WaitForSeconds(PullSeconds());
        // A wait of no length still takes a frame, so a pause no longer than the glint is
        // the glint alone.
        const float glint = std::clamp(m_fWaitTime, 0.0f, kGlintSeconds);
        // Of the default wait of 1 s, 0.7 s pass plain and 0.3 s glinting; a wait of 0.2 s glints
        // throughout.
        if (m_fWaitTime > glint) co_await WaitForSeconds(m_fWaitTime - glint);
        SetGlint(true);
        co_await WaitForSeconds(glint);
        SetGlint(false);
        PlayTrapSound("spear", 1.0f);
        Tweens::MoveLocalZ(*spear, kThrustZ, kThrustSeconds).SetEase(Ease::OutBounce);
        co_await WaitForSeconds(kThrustSeconds);
        co_await WaitForSeconds(kHoldSeconds);
        Tweens::MoveLocalZ(*spear, kRestZ, kReturnSeconds).SetEase(Ease::InOutBack);
        co_await WaitForSeconds(kReturnSeconds);
        co_await WaitForSeconds(m_fWaitTime);
        co_await NextFrame();
    }
}

void SpearTrap::SetGlint(bool bOn) {
    MeshRenderer* mesh = m_mesh.Get();
    if (!mesh || m_mat_glint.empty()) return;
    // Saved only while the glint is off. Otherwise a second call would store the glint as the rest
    // material, and the spear could not change back.
    if (bOn && mesh->material != m_mat_glint) {
        m_restMaterial = mesh->material;
        mesh->material = m_mat_glint;
    } else if (!bOn && mesh->material == m_mat_glint && !m_restMaterial.empty()) {
        mesh->material = m_restMaterial;
    }
}

void SpearTrap::PlayTrapSound(const char* name, float volume) {
    if (SoundManager* sound = SoundManager::getInstance())
        sound->PlaySound(name, volume, m_audioSource.Get());
}

}  // namespace sc
