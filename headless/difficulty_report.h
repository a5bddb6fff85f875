#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/game_types.h"

namespace sc {

// The expected difficulty of the stages a player meets, stage by stage: the levels the stage
// rule draws for each (under one seed, drawn by seed and stage as the headless tools draw),
// each level proven with the player bot, and what the proofs and the levels say together.
class DifficultyReport {
  public:
    struct Stage {
        int stage = 0;
        STAGE_CATEGORY kind = STAGE_CATEGORY::NORMAL;
        std::vector<std::string> sections;
        double clearRate = 0.0;       // the product of the sections' clear rates
        double seconds = 0.0;         // the sum of their mean times to clear
        double shotsPerFloor = 0.0;   // shots the enemies fire over that time, per floor climbed
        double tightestWindow = 0.0;  // the smallest reaction window of its shots, in seconds
        // Expected seconds of play until the stage is cleared (retries included), weighted by
        // the pressure of shots per floor: seconds / clear rate × (1 + shots per floor) / 10.
        double difficulty = 0.0;
    };

    // Stages 1..stages; each drawn level played over seeds 1..seedsPerLevel in `jobs` worker
    // processes. Call before any engine exists in this process.
    static std::vector<Stage> Build(int stages, std::uint64_t seed, int seedsPerLevel, int jobs,
                                    const std::filesystem::path& scratch);
};

}  // namespace sc
