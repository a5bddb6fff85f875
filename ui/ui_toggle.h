#pragma once

#include <string>

#include "engine/core/component.h"

namespace sc {

class Image;

// The sound or vibration switch: shows the switch's state from GameMgr and stores it in the
// plain preference store under "Toggle_" + the switch object's name ("Sound", "Vibrate").
class UIToggle : public Component {
  public:
    enum class SWITCH_CATEGORY { SOUND = 0, VIBRATE = 1 };

    static constexpr const char* kKeyPrefix = "Toggle_";

    std::string m_sprite_on;
    std::string m_sprite_off;
    Image* m_sprite = nullptr;
    SWITCH_CATEGORY m_switchCategory = SWITCH_CATEGORY::SOUND;

    void Start() override;
    // The same switch shows on the options and the pause panel: each shows the state anew
    // when it comes up.
    void OnEnable() override;

    void SetSwitch();
    void Toggle();

  private:
    bool Flag() const;
    void SetFlag(bool bOn) const;
    void ShowState(bool bOn);

    bool m_bStarted = false;
};

}  // namespace sc
