#pragma once

#include "engine/core/component.h"

namespace sc {

class Text;

// A short notice over a control whose feature is not open yet: Show() brings the text up at
// full strength, holds it, then fades it out and hides it. Pressing again starts over.
class UIComingSoon : public Component {
  public:
    static constexpr float kHoldSeconds = 1.2f;
    static constexpr float kFadeSeconds = 0.4f;

    Text* m_text = nullptr;

    void Show();
    bool IsShowing() const;

  private:
    Routine ShowRoutine();
};

}  // namespace sc
