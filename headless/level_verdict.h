#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "levels/level_data.h"

namespace sc {

// Whether a level can be beaten: the bot climbs it through the real master and level scenes,
// headless, from several seeds, and the verdict says how often it won and in what time, or
// what stopped it ("shot 3 cannot be blocked in time").
class LevelVerdict {
  public:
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
        int runs = 5;
        std::uint64_t firstSeed = 1;
        float maxSeconds = 60.0f;  // of play per run
        Bot bot;                   // none: CarefulBot()
    };

    // Climbs, and raises the shield while a shot flies close to the knight.
    static Bot GuardingBot();
    // Reads the enemy's wind-up and the traps as a careful player does (headless/player_bot).
    static Bot CarefulBot();
    // Plays `level` as the only section of a stage. Needs the game's assets and no running
    // engine; the runs keep their preferences in a folder of their own, removed afterwards.
    static LevelVerdict Judge(const LevelData& level, const Options& options);

    int runs = 0;
    int wins = 0;
    double averageSeconds = 0.0;  // over the won runs
    Loss failure;                 // what stopped the first lost run
    // Set instead of runs when the level cannot be built and played at all.
    std::string problem;

    bool Beaten() const { return problem.empty() && wins > 0; }
    // "beaten by the bot in 5 of 5 runs, 11.2 s on average" or "not beaten: ...".
    std::string Line() const;
};

}  // namespace sc
