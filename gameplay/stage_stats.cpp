/*
 * Looks the counters up in the engine that is current at the call.
 */
#include "gameplay/stage_stats.h"

#include "engine/core/engine.h"

namespace sc {

StageStats& StageStats::Current() {
    return Engine::Current().GetSystem<StageStats>();
}

}  // namespace sc
