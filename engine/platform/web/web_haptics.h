#pragma once

#include "engine/platform/haptics.h"

namespace sc {

// Vibration through the browser's vibration API (phones; desktops ignore it). The strength
// cannot be chosen there: a faint buzz is made shorter instead.
class WebHaptics : public Haptics {
  public:
    void Vibrate(int milliseconds, float amplitude) override;
    bool HasVibrator() const override;
    void Cancel() override;
};

}  // namespace sc
