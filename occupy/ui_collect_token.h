#pragma once

#include <functional>

#include "common/game_types.h"
#include "engine/core/component.h"

namespace sc {

// One flying token of a collect stream. The first token of a stream (tag "CollectToken")
// carries the whole amount and credits it when it goes back to the pool, or when its scene
// goes away while it flies, so a gain is never lost.
class UICollectToken : public Component {
  public:
    static constexpr const char* kCarrierTag = "CollectToken";

    void SetToken(COLLECT_CATEGORY category, int iAmount);
    void OnDisable() override;

    // The occupy state credits population; it registers itself while it lives.
    static void SetPopulationCreditor(std::function<void(int)> creditor);

    COLLECT_CATEGORY m_category = COLLECT_CATEGORY::COIN;
    int m_iAmount = 0;

  private:
    void Credit();
};

}  // namespace sc
