#include "gameplay/spear_trap.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "services/sound_manager.h"

namespace sc {

namespace {
constexpr const char* kTrapRoutine = "Trap";
constexpr float kSlowestPushBack = 1e-3f;
}  // namespace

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
        co_await WaitForSeconds(m_fWaitTime);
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

void SpearTrap::PlayTrapSound(const char* name, float volume) {
    if (SoundManager* sound = SoundManager::getInstance())
        sound->PlaySound(name, volume, m_audioSource.Get());
}

}  // namespace sc
