#pragma once

#include <functional>

#include "common/game_types.h"
#include "engine/core/component.h"

namespace sc {

// One flying token of a collect stream. The gain it shows is stored before the stream starts;
// the first token of a stream (tag "CollectToken") carries the whole amount and, when it goes
// back to the pool, lets the counters show it. A token that never lands (a closed window, a
// crash) loses nothing: the store has the gain already.
class UICollectToken : public Component {
  public:
    static constexpr const char* kCarrierTag = "CollectToken";

    void SetToken(COLLECT_CATEGORY category, int iAmount);
    void OnDisable() override;

    // The occupy state shows the population that arrived; it registers itself while it lives.
    static void SetPopulationArrival(std::function<void(int)> arrival);

  private:
    COLLECT_CATEGORY m_category = COLLECT_CATEGORY::COIN;
    int m_iAmount = 0;

    void Arrive();
};

}  // namespace sc
