#pragma once

#include "engine/core/component.h"

namespace sc {

// Fires the "PopUp" trigger of the animator on its own object whenever it becomes active.
class UIPopUp : public Component {
  public:
    void OnEnable() override;
};

}  // namespace sc
