#pragma once

#include "engine/core/engine_system.h"

namespace sc {

// What happened in the runs of this engine: shots blocked, shots that struck the knight,
// enemies killed, revivals. The headless runner and the tests read it; the game never does.
class StageStats : public EngineSystem {
  public:
    static StageStats& Current();

    void RecordBlock() { ++blocks; }
    void RecordBodyHit() { ++bodyHits; }
    void RecordKill() { ++kills; }
    void RecordRevive() { ++revives; }
    void Reset() { blocks = bodyHits = kills = revives = 0; }

    int blocks = 0;
    int bodyHits = 0;
    int kills = 0;
    int revives = 0;
};

}  // namespace sc
