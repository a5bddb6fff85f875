/*
 * Estimates how hard each stage is from the levels drawn for it. Build draws the levels of all
 * stages, gathers the distinct ones, has LevelProver play them, and then folds clear rates, times,
 * shots and reaction windows into one Stage each. The engine needed for drawing lives only inside
 * DrawStages, so it is gone before the proofs start.
 */
#include "headless/difficulty_report.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>

#include "engine/core/engine.h"
#include "headless/headless_runner.h"
#include "headless/level_prover.h"
#include "levels/level_data_mgr.h"
#include "levels/reaction_window.h"

namespace sc {

namespace {

// The mean of a random wind-up, and of the random opening.
constexpr double kMeanRandomWindUp =
    (EnemyData::kRandomWindUpMin + EnemyData::kRandomWindUpMax) / 2.0;
constexpr double kMeanOpening = (EnemyData::kFirstWindUpMin + EnemyData::kFirstWindUpMax) / 2.0;
// Keeps a stage that the bot did not clear at a finite difficulty: its time is multiplied by 20 at
// most.
constexpr double kLeastClearRate = 0.05;

struct DrawnStage {
    int stage;
    STAGE_CATEGORY kind;
    LevelDataList levels;
};

std::vector<DrawnStage> DrawStages(int stages, std::uint64_t seed) {
    Engine engine(seed);
    LevelDataMgr* store = LevelDataMgr::getInstance();
    std::vector<DrawnStage> drawn;
    for (int s = 1; s <= stages; ++s) {
        // Seeded afresh for each stage, so that a draw does not depend on how many random numbers
        // the earlier stages used.
        engine.GetRandom().Seed(HeadlessRunner::StageSeed(seed, s));
        store->SetStageLevel(s);
        drawn.push_back({s, store->CurrentStageCategory(), store->CurrentLevels()});
    }
    return drawn;
}

// Shots an enemy fires over `seconds` of climbing its section: the opening, then one per
// attack (0.5 s) and wind-up, until a silencing value.
double ShotsFired(const LevelData& level, double seconds) {
    if (!level.m_enemyData) return 0.0;
    const auto& pattern = level.m_enemyData->m_listFirePattern;
    std::vector<float> windUps = ReactionWindow::WindUps(*level.m_enemyData);
    if (windUps.empty()) return 0.0;  // silenced before its first shot
    windUps.erase(windUps.begin());   // the opening is counted on its own below
    // Fewer wind-ups than pattern entries mean that a silencing value cut the list short. The
    // opening has to be removed first, or the two counts would not compare.
    const bool silenced = windUps.size() < pattern.size();
    const double meanWindUp =
        windUps.empty() ? kMeanRandomWindUp
                        : std::accumulate(windUps.begin(), windUps.end(), 0.0) / windUps.size();
    const double first = kMeanOpening + EnemyData::kAttackSeconds;
    if (seconds < first) return 0.0;
    // With an opening of 1 s and a mean wind-up of 1.5 s, the first shot comes at 1.5 s and the
    // others every 2 s, so 10 s give 1 + 8.5 / 2 = 5.25 shots. The fraction stays, as this is an
    // expected value.
    double shots = 1.0 + (seconds - first) / (meanWindUp + EnemyData::kAttackSeconds);
    // Two wind-ups before the silence allow three shots at most, however long the climb.
    if (silenced) shots = std::min(shots, 1.0 + static_cast<double>(windUps.size()));
    return shots;
}

}  // namespace

std::vector<DifficultyReport::Stage> DifficultyReport::Build(int stages, std::uint64_t seed,
                                                             int seedsPerLevel, int jobs,
                                                             const std::filesystem::path& scratch) {
    const std::vector<DrawnStage> drawn = DrawStages(stages, seed);
    LevelDataList distinct;
    std::map<const LevelData*, std::size_t> index;
    // Levels are told apart by address. One that several stages share is proven once, and the
    // index leads each stage to that proof.
    for (const auto& stage : drawn)
        for (const auto& level : stage.levels)
            if (index.emplace(level.get(), distinct.size()).second) distinct.push_back(level);
    const std::vector<LevelProver::Proof> proofs =
        LevelProver::Prove(distinct, seedsPerLevel, jobs, scratch);

    std::vector<Stage> report;
    for (const auto& d : drawn) {
        Stage stage;
        stage.stage = d.stage;
        stage.kind = d.kind;
        stage.clearRate = 1.0;
        // Infinity lets the first level's window win the minimum; a stage without levels is set to
        // 0 below.
        stage.tightestWindow = std::numeric_limits<double>::infinity();
        double shots = 0.0;
        int floors = 0;
        for (const auto& level : d.levels) {
            const LevelProver::Proof& proof = proofs[index.at(level.get())];
            stage.sections.push_back(level->m_strName);
            stage.clearRate *= proof.ClearRate();
            stage.seconds += proof.meanSeconds;
            shots += ShotsFired(*level, proof.meanSeconds);
            // A tower of height 5 counts as 4 floors climbed, and one of height 1 still as 1.
            floors += std::max(level->m_iTowerHeight - 1, 1);
            stage.tightestWindow =
                std::min(stage.tightestWindow,
                         static_cast<double>(ReactionWindow::Check(*level).tightest.seconds));
        }
        if (d.levels.empty()) stage.tightestWindow = 0.0;
        stage.shotsPerFloor = floors > 0 ? shots / floors : 0.0;
        // A stage of 40 s with a clear rate of 0.5 and one shot per floor gives 40 / 0.5 * 2 / 10
        // = 16.
        stage.difficulty = stage.seconds / std::max(stage.clearRate, kLeastClearRate) *
                           (1.0 + stage.shotsPerFloor) / 10.0;
        report.push_back(stage);
    }
    return report;
}

}  // namespace sc
