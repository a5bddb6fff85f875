#pragma once

#include <string>

#include "engine/core/handle.h"
#include "gameplay/trap.h"

namespace sc {

class AudioSource;

// A spear that is drawn back into the wall, thrusts out across the ladder, stays out for a
// moment and returns to rest, over and over while the stage is under way. One cycle lasts
// 1 / m_fPushBackSpeed + 2 * m_fWaitTime + 1.75 s and a frame, all in game time.
class SpearTrap : public Trap {
  public:
    static constexpr float kRestZ = 0.3f;
    static constexpr float kRestY = 1.25f;
    static constexpr float kPulledZ = -1.0f;
    static constexpr float kThrustZ = 3.0f;
    static constexpr float kThrustSeconds = 0.75f;
    static constexpr float kHoldSeconds = 0.5f;
    static constexpr float kReturnSeconds = 0.5f;
    // The spear flashes this long at the end of its wait, so that a player sees the thrust
    // coming.
    static constexpr float kGlintSeconds = 0.3f;

    // Editor-set.
    Handle<AudioSource> m_audioSource;
    float m_fPushBackSpeed = 2.0f;
    float m_fWaitTime = 1.0f;
    // The spear's material while it glints; empty for none.
    std::string m_mat_glint = "trap_metal_glint";

    void ActiveTrap(bool bStart) override;
    // Seconds of one cycle, without the frame at its end.
    float CycleSeconds() const;

  private:
    Routine TrapLoop();
    void PlayTrapSound(const char* name, float volume);
    float PullSeconds() const;
    void SetGlint(bool bOn);

    std::string m_restMaterial;
};

}  // namespace sc
