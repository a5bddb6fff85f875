#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Button;
class GameMgr;
class OccupyManager;
class Transform;

// On the lobby panel: lights a pulsing badge on the occupy control when some open castle's
// next upgrade can be paid with the coins held. It is evaluated each time the lobby becomes
// active (once the occupy tables are read), not while it stays open. (The keys that press the
// start button are the panels' UIKeyFocus.)
class UIMainLobbyPanel : public Component {
  public:
    static constexpr float kPunch = 0.2f;
    static constexpr float kPunchSeconds = 3.0f;
    static constexpr int kVibrato = 5;

    void OnEnable() override;

    // Scene settings: the badge and the occupy control, which is greyed in the level
    // editor's preview, whose scene it would replace.
    Transform* m_objCastleUpgradeNoti = nullptr;
    Handle<Button> m_occupyButton;

  private:
    Routine CheckWhenReady();
    void ShowBadge(bool bOn);
};

}  // namespace sc
