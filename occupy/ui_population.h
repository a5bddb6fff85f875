#pragma once

#include "engine/core/component.h"

namespace sc {

class Image;
class OccupyManager;
class Text;

// The occupation level and experience bar of the occupy scene; the numbers count towards a
// new population value over 0.75 s.
class UIPopulation : public Component {
  public:
    static constexpr float kCountSeconds = 0.75f;

    void Start() override;

    // Scene settings.
    Text* m_text_PopLevel = nullptr;
    Text* m_text_PopExp = nullptr;
    Image* m_image_expGauge = nullptr;

  private:
    int m_iUIPopulation = 0;
    int m_iTweenTargetPopulation = 0;

    Routine RefreshPopulation();
    void Show(const OccupyManager& occupy, int shown);
};

}  // namespace sc
