#pragma once

#include "engine/core/component.h"

namespace sc {

class GameMgr;
class OccupyManager;
class Transform;

// On the lobby panel: lights a pulsing badge on the occupy control when some open castle's
// next upgrade can be paid with the coins held. It is evaluated each time the lobby becomes
// active (once the occupy tables are read), not while it stays open.
class UIMainLobbyPanel : public Component {
  public:
    static constexpr float kPunch = 0.2f;
    static constexpr float kPunchSeconds = 3.0f;
    static constexpr int kVibrato = 5;

    void OnEnable() override;

    static bool UpgradeAvailableCheck(const OccupyManager& occupy, int coins);

    // Scene setting: the badge.
    Transform* m_objCastleUpgradeNoti = nullptr;

  private:
    Routine CheckWhenReady();
    void ShowBadge(bool bOn);
};

}  // namespace sc
