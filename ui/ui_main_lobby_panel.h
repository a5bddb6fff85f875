#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Button;
class GameMgr;
class Transform;

// On the lobby panel: lights a pulsing badge on the occupy control when some open castle's
// next upgrade can be paid with the coins held. It is evaluated each time the lobby becomes
// active (once the occupy tables are read), not while it stays open. Space or Enter (a
// gamepad's face buttons arrive as Space) presses the start button as a tap does: a press
// while the lobby is up, with nothing over the button, starts the run when it is let go.
class UIMainLobbyPanel : public Component {
  public:
    static constexpr float kPunch = 0.2f;
    static constexpr float kPunchSeconds = 3.0f;
    static constexpr int kVibrato = 5;

    void OnEnable() override;
    void Update() override;

    // Scene settings: the badge, the start button, and the panel controller ("UI"). The
    // occupy control is greyed in the level editor's preview, whose scene it would replace.
    Transform* m_objCastleUpgradeNoti = nullptr;
    Handle<Button> m_startButton;
    Handle<Button> m_occupyButton;
    Handle<Component> m_uiManager;

  private:
    // The lobby is the panel shown and nothing (a dialog, an overlay) covers the start button,
    // so a tap on it would reach it.
    bool StartButtonReachable() const;
    void ReadStartKeys();
    Routine CheckWhenReady();
    void ShowBadge(bool bOn);

    bool m_bStartKeyPressed = false;
};

}  // namespace sc
