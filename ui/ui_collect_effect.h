#pragma once

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "common/game_types.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object_template.h"

namespace sc {

class Transform;

// Shows a coin or population gain as a stream of tokens flying from where it was earned to
// its counter; the amount is credited when the first token lands. Sits on "EffectPanel".
class UICollectEffect : public Component {
  public:
    static constexpr int kMaxTokens = 50;
    static constexpr int kMinTokensForLargeAmounts = 10;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kReleaseSeconds = 0.5f;
    static constexpr float kBurstDistance = 300.0f;

    void Awake() override;
    void CollectStart(int iAmount, COLLECT_CATEGORY collectCategory, glm::vec3 startPos);
    static int TokenCount(int iAmount);

    // Token pictures by kind: 0 COIN, 1 POPULATION.
    std::array<std::string, 2> m_sprite_category{"coin", "population"};
    ObjectTemplate m_tmpl;

  private:
    Routine CollectRoutine(int iAmount, COLLECT_CATEGORY collectCategory, glm::vec3 startPos);
    glm::vec3 Destination(COLLECT_CATEGORY collectCategory) const;
    void LaunchToken(int index, int iAmount, COLLECT_CATEGORY collectCategory,
                     const glm::vec3& startPos, const glm::vec3& dest);
};

}  // namespace sc
