#include "headless/level_prover.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "headless/headless_runner.h"
#include "levels/level_data_mgr.h"

namespace sc {

namespace {

struct Job {
    std::size_t level;
    std::uint64_t seed;
};

std::filesystem::path WorkerFile(const std::filesystem::path& scratch, int worker) {
    return scratch / ("worker-" + std::to_string(worker) + ".txt");
}

// One line per run: level index, clear, seconds, blocks, hits, revives.
void RunJobs(const LevelDataList& levels, const std::vector<Job>& jobs,
             const std::filesystem::path& dataDir, const std::filesystem::path& out,
             const LevelProver::Player& player) {
    std::ofstream file(out);
    for (const Job& job : jobs) {
        const LevelProver::Run run =
            LevelProver::PlayLevel(*levels[job.level], job.seed, dataDir, player);
        file << job.level << ' ' << run.clear << ' ' << run.seconds << ' ' << run.blocks << ' '
             << run.hits << ' ' << run.revives << '\n';
    }
}

void Collect(const std::filesystem::path& file, std::vector<LevelProver::Proof>& proofs) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::size_t level = 0;
        LevelProver::Run run;
        if (!(fields >> level >> run.clear >> run.seconds >> run.blocks >> run.hits >>
              run.revives) ||
            level >= proofs.size()) {
            Log::Error("levels prove: unreadable result line '{}' in {}", line, file.string());
            continue;
        }
        LevelProver::Proof& proof = proofs[level];
        ++proof.runs;
        if (run.clear) {
            ++proof.clears;
            proof.meanSeconds += run.seconds;
        }
        proof.blocks += run.blocks;
        proof.hits += run.hits;
        proof.revives += run.revives;
    }
}

}  // namespace

LevelDataList LevelProver::ShippedLevels(std::uint64_t seed) {
    Engine engine(seed);
    LevelDataMgr* store = LevelDataMgr::getInstance();
    LevelDataList all;
    for (const LevelDataList* list :
         {&store->TutoLevels(), &store->NormalLevels(), &store->HardLevels()})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

LevelProver::Player::Player() = default;

void LevelProver::Player::Apply(HeadlessRunner::Options& options) const {
    options.inputMode = mode;
    options.reactionSeconds = reactionSeconds;
    options.jitterSeconds = jitterSeconds;
}

LevelProver::Run LevelProver::PlayLevel(const LevelData& level, std::uint64_t seed,
                                        const std::filesystem::path& dataDir,
                                        const Player& player) {
    HeadlessRunner::Options options;
    options.stage = kProofStage;
    options.dataDir = dataDir.string();
    options.seed = seed;
    player.Apply(options);
    options.levels = {std::make_shared<LevelData>(level)};
    const HeadlessRunner::Result result = HeadlessRunner::Run(options);
    return {result.result == "clear", result.simSeconds, result.blocks, result.bodyHits,
            result.revives};
}

std::vector<LevelProver::Proof> LevelProver::Prove(const LevelDataList& levels, int seeds, int jobs,
                                                   const std::filesystem::path& scratch,
                                                   const Player& player) {
    jobs = std::max(jobs, 1);
    std::vector<std::vector<Job>> shares(static_cast<std::size_t>(jobs));
    std::size_t n = 0;
    for (std::size_t level = 0; level < levels.size(); ++level)
        for (int seed = 1; seed <= seeds; ++seed)
            shares[n++ % shares.size()].push_back({level, static_cast<std::uint64_t>(seed)});
    std::filesystem::create_directories(scratch);
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        const std::filesystem::path dataDir = scratch / ("data-" + std::to_string(w));
        std::filesystem::create_directories(dataDir);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            RunJobs(levels, shares[static_cast<std::size_t>(w)], dataDir, WorkerFile(scratch, w),
                    player);
            std::fflush(nullptr);
            _exit(0);
        }
        if (pid < 0) {
            Log::Error("levels prove: cannot start worker {}; it runs here", w);
            RunJobs(levels, shares[static_cast<std::size_t>(w)], dataDir, WorkerFile(scratch, w),
                    player);
            continue;
        }
        workers.push_back(pid);
    }
    for (pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Log::Error("levels prove: a worker ended abnormally (status {})", status);
    }
    std::vector<Proof> proofs(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) proofs[i].name = levels[i]->m_strName;
    for (int w = 0; w < jobs; ++w) Collect(WorkerFile(scratch, w), proofs);
    for (Proof& proof : proofs)
        if (proof.clears > 0) proof.meanSeconds /= proof.clears;
    return proofs;
}

}  // namespace sc
