#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Image;
class NativeDialogPanel;
class PanelSwitcher;
class SkeletonAnimation;

// On the REVIVE panel: plays the angel shield and runs the revive countdown each time the
// panel is shown; when the countdown runs out the game is over. The countdown (its grace time
// too) holds while a rewarded video is being fetched or played and while a modal alert is up.
class UIRevivePanel : public Component {
  public:
    static constexpr float kGraceSeconds = 3.0f;
    static constexpr float kCountdownSeconds = 5.0f;

    Handle<SkeletonAnimation> m_skeletonAngelShield;
    Image* m_reviveTimerGauge = nullptr;

    void OnEnable() override;

  private:
    Routine AngelShieldAnimation();
    Routine ReviveTimer();
    void SetGauge(float fill);
    PanelSwitcher* PanelController();
    bool CountdownHolds();

    // The panel controller, a PanelSwitcher; the handle tells when it is gone.
    Handle<Component> m_UIManager;
    Handle<NativeDialogPanel> m_dialogs;
};

}  // namespace sc
