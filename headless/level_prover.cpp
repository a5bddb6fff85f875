/*
 * Plays levels and stages in bulk and adds up how often they are cleared. A batch is numbered as
 * one flat range of tasks, and a task's number gives both what is played and the seed it is played
 * under. WorkerPool runs the tasks and hands back one line of text for each, which is parsed here
 * and added to the proof it belongs to. The text written by a task and the fields read back must
 * therefore keep the same order.
 */
#include "headless/level_prover.h"

#include <sstream>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "headless/headless_runner.h"
#include "headless/worker_pool.h"
#include "levels/level_data_mgr.h"

namespace sc {

// The store is filled while the local engine lives, so the lists are copied out before it goes.
// The order is tutorial, normal, hard.
LevelDataList LevelProver::ShippedLevels(std::uint64_t seed) {
    Engine engine(seed);
    LevelDataMgr* store = LevelDataMgr::getInstance();
    LevelDataList all;
    for (const LevelDataList* list :
         {&store->TutoLevels(), &store->NormalLevels(), &store->HardLevels()})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

// Defined outside the class because the `= {}` default arguments in LevelProver would otherwise
// need Player's member initialisers before the enclosing class is complete.
LevelProver::Player::Player() = default;

void LevelProver::Player::Apply(HeadlessRunner::Options& options) const {
    options.inputMode = mode;
    options.reactionSeconds = reactionSeconds;
    options.jitterSeconds = jitterSeconds;
}

// The given level replaces the stage's draw, while kProofStage still sets the kind of play. A
// timeout or an error counts as not cleared, just as a death does.
LevelProver::Run LevelProver::PlayLevel(const LevelData& level, std::uint64_t seed,
                                        const std::filesystem::path& dataDir,
                                        const Player& player) {
    HeadlessRunner::Options options;
    options.stage = kProofStage;
    options.dataDir = dataDir.string();
    options.seed = seed;
    options.stopAtResult = true;
    player.Apply(options);
    options.levels = {std::make_shared<LevelData>(level)};
    const HeadlessRunner::Result result = HeadlessRunner::Run(options);
    return {result.result == "clear", result.simSeconds, result.blocks, result.bodyHits,
            result.revives};
}

std::vector<LevelProver::Proof> LevelProver::Prove(const LevelDataList& levels, int seeds, int jobs,
                                                   const std::filesystem::path& scratch,
                                                   const Player& player) {
    // At least one seed, since the count also divides the task number below.
    seeds = std::max(seeds, 1);
    const auto perLevel = static_cast<std::size_t>(seeds);
    const std::vector<std::string> answers =
        WorkerPool::Run(levels.size() * perLevel, jobs, scratch,
                        [&](std::size_t task, const std::filesystem::path& dataDir) {
                            // Tasks run through the seeds of one level before the next. With 3
                            // seeds, task 7 is level 7 / 3 = 2 (from 0) under seed 7 % 3 + 1 = 2.
                            const Run run = PlayLevel(*levels[task / perLevel], task % perLevel + 1,
                                                      dataDir, player);
                            return fmt::format("{} {} {} {} {}", run.clear ? 1 : 0, run.seconds,
                                               run.blocks, run.hits, run.revives);
                        });
    std::vector<Proof> proofs(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) proofs[i].name = levels[i]->m_strName;
    for (std::size_t task = 0; task < answers.size(); ++task) {
        std::istringstream fields(answers[task]);
        int clear = 0;
        Run run;
        // An answer that does not parse is no run at all: it lowers neither the clear rate nor the
        // totals, so `runs` can end below `seeds`.
        if (!(fields >> clear >> run.seconds >> run.blocks >> run.hits >> run.revives)) continue;
        Proof& proof = proofs[task / perLevel];
        ++proof.runs;
        if (clear) {
            ++proof.clears;
            // Holds the sum of the cleared runs' seconds until the loop below divides it.
            proof.meanSeconds += run.seconds;
        }
        proof.blocks += run.blocks;
        proof.hits += run.hits;
        proof.revives += run.revives;
    }
    // Without a clear the mean stays 0, which avoids a division by zero.
    for (Proof& proof : proofs)
        if (proof.clears > 0) proof.meanSeconds /= proof.clears;
    return proofs;
}

std::vector<LevelProver::StageProof> LevelProver::ProveStages(int first, int last, int seeds,
                                                              int jobs,
                                                              const std::filesystem::path& scratch,
                                                              const Player& player) {
    seeds = std::max(seeds, 1);
    const auto perStage = static_cast<std::size_t>(seeds);
    // A range whose last stage lies before its first is empty: no tasks and no proofs.
    const std::size_t stages = last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
    const std::vector<std::string> answers =
        WorkerPool::Run(stages * perStage, jobs, scratch,
                        [&](std::size_t task, const std::filesystem::path& dataDir) {
                            HeadlessRunner::Options options;
                            options.stage = first + static_cast<int>(task / perStage);
                            options.dataDir = dataDir.string();
                            options.seed = task % perStage + 1;
                            options.seedByStage = true;
                            options.stopAtResult = true;
                            player.Apply(options);
                            const HeadlessRunner::Result r = HeadlessRunner::Run(options);
                            // The kind is read back with >>, so it has to be a single word; a
                            // blank in it would shift the section count.
                            return fmt::format("{} {} {} {}", r.result == "clear" ? 1 : 0,
                                               r.simSeconds, r.kind, r.sections);
                        });
    std::vector<StageProof> proofs(stages);
    for (std::size_t i = 0; i < stages; ++i) proofs[i].stage = first + static_cast<int>(i);
    for (std::size_t task = 0; task < answers.size(); ++task) {
        std::istringstream fields(answers[task]);
        int clear = 0;
        double seconds = 0.0;
        StageProof& proof = proofs[task / perStage];
        // Kind and sections are read straight into the proof, so they are those of the last answer
        // read for the stage.
        if (!(fields >> clear >> seconds >> proof.kind >> proof.sections)) continue;
        ++proof.runs;
        if (clear) {
            ++proof.clears;
            proof.meanSeconds += seconds;
        } else {
            // The seed is worked out from the task as above, so that the lost run can be repeated.
            // With 5 seeds, task 12 is the third stage under seed 3. Timeouts and errors are
            // listed too.
            proof.lostSeeds.push_back(static_cast<int>(task % perStage) + 1);
        }
    }
    for (StageProof& proof : proofs)
        if (proof.clears > 0) proof.meanSeconds /= proof.clears;
    return proofs;
}

}  // namespace sc
