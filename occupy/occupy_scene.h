#pragma once

#include "engine/core/component.h"

namespace sc {

class CameraController2D;
class OccupyManager;

// The root of the "Occupy" scene: sets the first camera size, shows every castle and land at
// its saved level, keeps the camera's right boundary at the last seat that can be seen, and
// plays the scene's button sounds.
class OccupyScene : public Component {
  public:
    static constexpr float kSlotSpacing = 50.0f;
    static constexpr float kFirstSlotX = -110.0f;
    static constexpr float kBoundaryBase = -90.0f;

    // Where the camera stands to view slot i: x = 50 i - 110.
    static float SlotViewX(int iCastleIdx) {
        return kSlotSpacing * static_cast<float>(iCastleIdx) + kFirstSlotX;
    }

    void Start() override;

    void InitMeshes();
    void RefreshCameraBound();
    void UIButtonSound(bool bBack);

    int BeforeCastleCount() const { return m_iBeforeCastleCount; }

  private:
    Routine OrthoChange();
    CameraController2D* Controller();

    OccupyManager* occupy = nullptr;
    int m_iBeforeCastleCount = 0;
    bool m_bFirstBoundaryCaculating = true;
};

}  // namespace sc
