#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace sc {

// Keeps every text under its object in the current language: each text that names a
// localization key is translated again when the object becomes active and whenever the
// player picks another language, shown or hidden alike, so a panel opened later is already
// in the new language. After a change of language it sends `kRetranslatedMessage` to the
// active objects under it, for texts it cannot word itself (those filled with names).
class UILocalizer : public Component {
  public:
    static constexpr const char* kRetranslatedMessage = "Retranslated";

    void OnEnable() override;
    void OnDisable() override;

    // Translates every keyed text under this object now; returns how many it translated.
    int Retranslate();

  private:
    Event<const std::string&>::Token m_languageToken = 0;
    bool m_bSubscribed = false;
};

}  // namespace sc
