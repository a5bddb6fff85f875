#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Button;

// On the root of the master scene's panels: Escape (a pad's Start arrives as Escape) closes
// the panel shown the way its close or back button does, when it has one and a tap on it
// would reach it now: not during the panel's show effect, nor under a dialog, the wait for a
// video or the video. Panels without such a button ignore the key: play (where Escape is the
// pause), and the clear, game-over, revive, roulette and resume panels, whose buttons are
// choices.
class UIBackKey : public Component {
  public:
    static constexpr std::array<const char*, 2> kCloseButtonNames{"CloseButton", "BackButton"};

    // The panel controller ("UI"), a PanelSwitcher; the panels are this object's children in
    // its order.
    Handle<Component> m_uiManager;

    void Update() override;

    // The shown panel's close or back button when a tap would reach it now; null otherwise.
    Button* ReachableCloseButton() const;
};

}  // namespace sc
