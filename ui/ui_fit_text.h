#pragma once

#include <string>

#include "engine/core/component.h"

namespace sc {

class Text;

// Keeps a label's words inside its rectangle: whenever its text changes (a new language, a
// longer number) the font is shrunk from its designed size until the text fits, never below
// `m_fMinSize`.
class UIFitText : public Component {
  public:
    void Awake() override;
    void LateUpdate() override;
    void Refit();

    float m_fMaxSize = 0.0f;  // 0: the label's size when this starts
    float m_fMinSize = 22.0f;

  private:
    Text* m_text = nullptr;
    std::string m_strFitted;
    bool m_bDone = false;
};

}  // namespace sc
