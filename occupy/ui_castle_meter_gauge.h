#pragma once

#include "engine/core/component.h"

namespace sc {

class Image;

// The castle height gauge of the play screen: fills with the knight's height up the tower.
class UICastleMeterGauge : public Component {
  public:
    // The knight's feet start one floor up, and the gauge counts from there.
    static constexpr float kFloorHeight = 2.5f;

    Image* m_innerGauge = nullptr;

    void OnEnable() override;

    // The share of the climb from the first floor to the top, for a knight at `fHeight`.
    static float FillFor(float fHeight, float fTop);

  private:
    Routine SetMeterGauge();
};

}  // namespace sc
