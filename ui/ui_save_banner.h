#pragma once

#include <string>

#include "engine/core/component.h"

namespace sc {

class GameObject;
class Text;

// A one-line strip at the top of the screen while progress is not being saved (another copy
// of the game holds the data folder, the folder cannot be written, a write failed): a player
// must never believe in coins and stages that will be gone after a restart.
class UISaveBanner : public Component {
  public:
    GameObject* m_strip = nullptr;
    Text* m_label = nullptr;

    void Start() override;
    void Update() override;

    bool IsShown() const;
    // The localization key of the line shown for the current save status; empty when saved.
    static std::string KeyForCurrentStatus();

  private:
    void Refresh();

    std::string m_strShownKey;
    std::string m_strShownLanguage;
};

}  // namespace sc
