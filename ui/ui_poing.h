#pragma once

#include "engine/core/component.h"

namespace sc {

// Starts the "Poing" loop of the animator on its own object whenever it becomes active.
class UIPoing : public Component {
  public:
    void OnEnable() override;
};

}  // namespace sc
