#pragma once

#include "common/game_types.h"

namespace sc {

// What the panels may ask of the panel controller on the "UI" object: the panel shown, and a
// change to another. MasterUIManager answers it; panels below it reach it through this seam.
class PanelSwitcher {
  public:
    virtual MASTER_UI_PANEL CurrentPanel() const = 0;
    virtual void ChangePanel(MASTER_UI_PANEL panel) = 0;

  protected:
    ~PanelSwitcher() = default;
};

}  // namespace sc
