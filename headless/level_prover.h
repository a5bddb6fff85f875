#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "headless/headless_runner.h"
#include "levels/level_data.h"

namespace sc {

// Proves levels beatable by playing them: each level alone, as one section, from the lobby to
// its clear, with a careful player (by default the person model), over several seeds.
class LevelProver {
  public:
    // The stage whose play the runs get: a normal stage past the tutorial's lessons.
    static constexpr int kProofStage = 14;

    // Who plays: the person model with its reflexes, or the frame-perfect player bot.
    struct Player {
        Player();
        HeadlessRunner::InputMode mode = HeadlessRunner::InputMode::Person;
        float reactionSeconds = HeadlessRunner::kPersonReactionSeconds;
        float jitterSeconds = HeadlessRunner::kPersonJitterSeconds;
        // Fills the runner's options for this player.
        void Apply(HeadlessRunner::Options& options) const;
    };

    struct Run {
        bool clear = false;
        double seconds = 0.0;
        int blocks = 0;
        int hits = 0;
        int revives = 0;
    };

    struct Proof {
        std::string name;
        int runs = 0;
        int clears = 0;
        double meanSeconds = 0.0;  // over the clears
        int blocks = 0;
        int hits = 0;
        int revives = 0;
        double ClearRate() const { return runs > 0 ? static_cast<double>(clears) / runs : 0.0; }
    };

    // One stage as the game serves it: the levels the stage rule draws for the seed.
    struct StageProof {
        int stage = 0;
        std::string kind;
        int sections = 0;
        int runs = 0;
        int clears = 0;
        double meanSeconds = 0.0;  // over the clears
        std::vector<int> lostSeeds;
        double ClearRate() const { return runs > 0 ? static_cast<double>(clears) / runs : 0.0; }
    };

    // Every shipped level (tutorial, normal, hard), read from the bundles as the game reads
    // them; the engine that reads them is gone when this returns.
    static LevelDataList ShippedLevels(std::uint64_t seed = 1);

    // One run of one level; `dataDir` holds its preferences.
    static Run PlayLevel(const LevelData& level, std::uint64_t seed,
                         const std::filesystem::path& dataDir, const Player& player = {});

    // Every level over seeds 1..seeds, spread over `jobs` worker processes (headless/
    // worker_pool: each run with an engine of its own, each worker with a data folder under
    // `scratch`). Call before any engine exists in this process.
    static std::vector<Proof> Prove(const LevelDataList& levels, int seeds, int jobs,
                                    const std::filesystem::path& scratch,
                                    const Player& player = {});
    // Stages first..last played whole, as served (the stage's draw under each seed, its
    // tutorial cards and lessons), each over seeds 1..seeds, the first death ending a run.
    static std::vector<StageProof> ProveStages(int first, int last, int seeds, int jobs,
                                               const std::filesystem::path& scratch,
                                               const Player& player = {});
};

}  // namespace sc
