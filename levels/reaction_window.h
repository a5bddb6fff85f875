#pragma once

#include <string>
#include <vector>

#include "common/game_types.h"
#include "common/knight_measures.h"
#include "levels/level_data.h"

namespace sc {

// Whether a player can see every shot of a level coming in time to get his shield up. For each
// shot its fire pattern can produce, and for the knight on each floor of the climb at the
// highest point he can be when the shot leaves the hand, it takes the time from the first sign a
// player sees — the start of the wind-up (the enemy's pose and the alert marker), or, for a
// wind-up too short to be read, the shot entering the view — to the shot reaching his head, and
// asks for at least a human reaction and the shield's raise.
class ReactionWindow {
  public:
    // A simple visual reaction takes about 0.25 s; the shield then comes up in 0.1 s.
    static constexpr float kReactionSeconds = 0.25f;
    static constexpr float kRequiredSeconds =
        kReactionSeconds + KnightMeasures::kShieldRaiseSeconds;

    // Where each kind of enemy releases its shot, and how fast the shot flies.
    struct KindGeometry {
        float speed;       // world units per second
        float handHeight;  // above the foothold floor
        float handReach;   // sideways from the knight's climbing line
    };
    static KindGeometry Geometry(ENEMY_CATEGORY kind);

    struct Shot {
        int index = 0;  // 1-based, in firing order; the first is the random opening
        float windUp = 0.0f;
        int floor = 0;         // 0-based floor of the section the knight is on
        float seconds = 0.0f;  // from the first visible sign to the impact
    };

    struct Verdict {
        bool fair = true;
        Shot tightest;               // the smallest window of the level
        std::vector<Shot> tooShort;  // every (shot, floor) below the required window
    };

    static Verdict Check(const LevelData& level);
    // The wind-ups of one pass through the pattern and its repeat, in firing order: the random
    // opening at its shortest, then the entries from the second on, then the first, up to a
    // silencing value.
    static std::vector<float> WindUps(const EnemyData& enemy);
    // "shot 3 (wind-up 0.20 s) at floor 5: 0.21 s from the first sign to the impact, ..."
    // (floors counted from 1)
    static std::string Describe(const Shot& shot);
    // The window of one shot of this wind-up, fired while the knight's feet are at `feetY` in
    // a section whose foothold floor is at `footholdY`, the camera following him.
    static float WindowSeconds(ENEMY_CATEGORY kind, float windUp, float footholdY, float feetY);
};

}  // namespace sc
