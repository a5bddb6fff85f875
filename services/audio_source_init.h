#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace sc {

// Keeps the audio source of its object muted while the sound switch is off.
class AudioSourceInit : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine ApplySwitchNextFrame();
    void SetMuted(bool muted);

    Event<>::Token m_iMutedToken = 0;
    Event<>::Token m_iUnmutedToken = 0;
};

}  // namespace sc
