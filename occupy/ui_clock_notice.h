#pragma once

#include <string>

#include "engine/core/component.h"

namespace sc {

class GameObject;
class Text;

// The line on the occupy map that says when the castles earn nothing because the clock was
// once set ahead: their tax timers started in what is still the future, and they earn again
// once real time has caught up. It looks again every second and says how long that is.
class UIClockNotice : public Component {
  public:
    static constexpr float kLookSeconds = 1.0f;

    void OnEnable() override;

    // The longest wait, in whole seconds, until every built castle's tax runs again; 0 when
    // every one runs.
    static int SecondsUntilTaxRuns();
    // "2 h 05 min", "12 min", "under a minute", in the current language.
    static std::string WaitText(int seconds);

    // Scene settings: the plate shown while there is something to say, and its text.
    GameObject* m_plate = nullptr;
    Text* m_text = nullptr;

  private:
    Routine Look();
    void Show(int seconds);
};

}  // namespace sc
