#pragma once

#include "engine/core/component.h"

namespace sc {

class Text;

// A stage label: shows the current stage number each time it becomes active, and again when
// "RefreshStage" is sent to the UI.
class UIStage : public Component {
  public:
    Text* m_textStage = nullptr;

    void Awake() override;
    void OnEnable() override;
    void RefreshStage();
};

}  // namespace sc
