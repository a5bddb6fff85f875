#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class GameObject;
class Image;

// The castle height gauge of the play screen: fills with the knight's height up the tower,
// with a mark where each section ends (gold once its enemy is beaten) and the knight's token
// riding at his height.
class UICastleMeterGauge : public Component {
  public:
    // Editor-set.
    Image* m_innerGauge = nullptr;
    Image* m_knightMarker = nullptr;
    glm::vec2 m_markSize{56.0f, 8.0f};
    glm::vec4 m_markColor{1.0f, 1.0f, 1.0f, 0.85f};
    glm::vec4 m_markPassedColor{1.0f, 0.84f, 0.22f, 1.0f};

    void OnEnable() override;

    // The share of the climb from the first floor to the top, for a knight at `fHeight`.
    static float FillFor(float fHeight, float fTop);

    // The section marks now shown, bottom first (the castle top has none: it is the end of
    // the gauge).
    std::vector<Image*> Marks() const;

  private:
    Routine SetMeterGauge();
    void LayoutMarks(const std::vector<float>& sectionTops, float fTop);
    // Local height on the gauge of a fill share, from its bottom edge to its top.
    float GaugeY(float fFill) const;
    Image* MakeMark(int iIdx);

    std::vector<Handle<Image>> m_marks;
    int m_iShownMarks = 0;
};

}  // namespace sc
