#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "headless/headless_runner.h"
#include "levels/level_data.h"
#include "levels/reaction_window.h"

namespace sc {

// Whether a level is fair for a person: the reaction-window rule finds nothing a person
// cannot do (every shot seen in time, traps passable between shots, ground won back after
// heavy blocks, the stretch under the foothold crossable), and the person model climbs it
// through the real master and level scenes, headless, from ten seeds, clearing it at least
// nine times in ten. The verdict names what is wrong and where ("shot 2 at floor 3 gives
// 0.17 s to react; a person needs 0.55"), how often the person won and in what time, and what
// stopped it ("shot 3 cannot be blocked in time").
class LevelVerdict {
  public:
    // Runs a fair level is played over, and how many of every ten it must clear.
    static constexpr int kFairRuns = 10;
    static constexpr int kClearsPerTen = 9;

    // What stopped a lost run.
    struct Loss {
        enum class Kind { None, Shot, Trap, Timeout, Fall };
        Kind kind = Kind::None;
        int shot = 0;   // Shot: the pattern value it came from (1-based), or its order
        int floor = 0;  // Trap: the level's floor, 1 for the lowest
        CASTLE_CATEGORY trap = CASTLE_CATEGORY::SPEAR;
        float seconds = 0.0f;  // Timeout: the play time allowed
        // "shot 3 cannot be blocked in time", "the spear trap on floor 2 catches the knight".
        std::string Describe() const;
        static std::string_view KindName(Kind kind);
    };

    // The player sent up the tower: asked every frame (with the frame's real time) whether
    // it holds the button.
    using Bot = std::function<bool(double)>;

    struct Options {
        int runs = kFairRuns;
        std::uint64_t firstSeed = 1;
        float maxSeconds = 60.0f;  // of play per run
        Bot bot;                   // none: the person model with these reflexes
        float reactionSeconds = HeadlessRunner::kPersonReactionSeconds;
        float jitterSeconds = HeadlessRunner::kPersonJitterSeconds;
        // Worker processes for the person's runs (headless/worker_pool), forked from this one,
        // which then must run no engine and no thread; 1 plays them here, one after another,
        // and so does a given bot.
        int jobs = 1;
        // Where the runs' scratch folder is made; empty: WorkerPool::ScratchBase().
        std::filesystem::path scratchBase;
    };

    // Climbs, and raises the shield while a shot flies close to the knight.
    static Bot GuardingBot();
    // Reads the enemy's wind-up and the traps from the game's state, frame-perfect
    // (headless/player_bot).
    static Bot CarefulBot();
    // The same careful player with a person's eyes and reflexes (headless/person_sight).
    static Bot PersonBot(float reactionSeconds, float jitterSeconds, std::uint64_t seed);
    // Plays `level` as the only section of a stage. Needs the game's assets and no running
    // engine; the runs keep their preferences in a folder of their own, removed afterwards.
    static LevelVerdict Judge(const LevelData& level, const Options& options);
    // The verdicts of several levels, in their order, their runs played together (in one
    // pool of workers when options.jobs asks for more than one).
    static std::vector<LevelVerdict> JudgeAll(const std::vector<const LevelData*>& levels,
                                              const Options& options);

    int runs = 0;
    int wins = 0;
    double averageSeconds = 0.0;  // over the won runs
    Loss failure;                 // what stopped the first lost run
    ReactionWindow::Verdict rule;
    // Set instead of runs when the level cannot be built and played at all.
    std::string problem;

    bool ClearsEnough() const { return runs > 0 && wins * 10 >= runs * kClearsPerTen; }
    // Playable, nothing found by the rule, and cleared often enough by the person.
    bool Beaten() const { return problem.empty() && rule.fair && ClearsEnough(); }
    // Why the level is not fair, most telling first: the rule's findings, then the play's.
    std::vector<std::string> Reasons() const;
    // "fair: a person clears 10 of 10 runs, 11.2 s on average" or "not fair: ...".
    std::string Line() const;
};

}  // namespace sc
