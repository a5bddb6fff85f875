#pragma once

#include <string>
#include <vector>

#include "common/game_types.h"
#include "common/knight_measures.h"
#include "levels/level_data.h"

namespace sc {

// Whether a person can play a level: see every shot coming in time to get the shield up, climb
// past every trap between two shots, gain ground against the knock-back of what he blocks, and
// cross the stretch under the foothold (where shots come in under the shield) between shots.
// Every shot's window runs from the first sign a player sees — the alert marker at the start of
// the wind-up — to the shot reaching his head, from the highest point of each floor of the
// climb; it must hold a person's reaction, the rest of a step already under way (which cannot
// be cut short) and the shield's raise.
class ReactionWindow {
  public:
    // A simple visual reaction takes about 0.25 s.
    static constexpr float kReactionSeconds = 0.25f;
    // A step that has begun runs its course before the shield can rise: a tapped step's period.
    static constexpr float kStepLockSeconds = 0.2f;
    static constexpr float kRequiredSeconds =
        kReactionSeconds + kStepLockSeconds + KnightMeasures::kShieldRaiseSeconds;
    // Within this far under the point where the foothold is taken, the enemy's hand is nearly
    // level with the knight's head: a shot comes from the side, under the raised shield.
    static constexpr float kExposedDepth = 1.2f;

    // The knight's climb as the knight's template tunes it (a test holds them together).
    struct ClimbTuning {
        float dashDistance;
        float tapDashTime;
        float heldDashFactor;
        float shortestDashTime;
        float dashTweenTime;
    };
    static constexpr ClimbTuning kClimb{0.5f, 0.2f, 0.7f, 0.075f, 0.1f};
    // How far past a trap's moving part the knight climbs before he is clear of it: his height,
    // a clearance and the step that takes him in.
    static constexpr float kTrapPassDistance = 1.9f + 0.5f + 0.5f;
    // The stretch of a trap's cycle in which it leaves the ladder free (the trap templates':
    // a spear's pull and its two pauses; the part of a roller's half turn that is clear).
    static constexpr float kSpearFreeSeconds = 2.5f;
    static constexpr float kRollerFreeSeconds = 2.0f;

    // Where each kind of enemy releases its shot, and how fast the shot flies.
    struct KindGeometry {
        float speed;       // world units per second
        float handHeight;  // above the foothold floor
        float handReach;   // sideways from the knight's climbing line
    };
    static KindGeometry Geometry(ENEMY_CATEGORY kind);
    // How far a blocked shot of this kind pushes the knight down (the projectile templates').
    // A push this strong also stuns him (the knight's template): he cannot climb until it has
    // run its course. A lighter one is cut short by his next step.
    static float KnockBack(ENEMY_CATEGORY kind);
    static constexpr float kStunKnockBack = 3.0f;
    // The ground a block loses for good, and how long the knight cannot climb after it.
    static float GroundLost(ENEMY_CATEGORY kind);
    static float StallSeconds(ENEMY_CATEGORY kind);

    struct Shot {
        int index = 0;  // 1-based, in firing order; the first is the random opening
        float windUp = 0.0f;
        int floor = 0;         // 0-based floor of the section the knight is on
        float seconds = 0.0f;  // from the first visible sign to the impact
    };

    // One way the level asks more of a person than he has.
    struct Finding {
        enum class Gap { Shot, Trap, KnockBack, Exposed };
        Gap gap = Gap::Shot;
        int floor = 0;  // 1-based
        int shot = 0;   // 1-based firing order, 0 when no one shot is to blame
        CASTLE_CATEGORY trap = CASTLE_CATEGORY::SPEAR;
        float seconds = 0.0f;  // what the level leaves
        float needed = 0.0f;   // what a person needs
    };

    struct Verdict {
        bool fair = true;
        Shot tightest;               // the smallest window of the level
        std::vector<Shot> tooShort;  // every (shot, floor) below the required window
        std::vector<Finding> findings;
    };

    static Verdict Check(const LevelData& level);
    // The wind-ups of one pass through the pattern and its repeat, in firing order: the random
    // opening at its shortest, then the entries from the second on, then the first, up to a
    // silencing value.
    static std::vector<float> WindUps(const EnemyData& enemy);
    // "shot 3 (wind-up 0.20 s) at floor 5: 0.21 s from the first sign to the impact, ..."
    // (floors counted from 1)
    static std::string Describe(const Shot& shot);
    // "shot 2 at floor 3 gives 0.17 s to react; a person needs 0.55", and the like for traps,
    // knock-back and the stretch under the foothold.
    static std::string Describe(const Finding& finding);
    static const char* GapName(Finding::Gap gap);
    // The window of one shot of this wind-up, fired while the knight's feet are at `feetY` in
    // a section whose foothold floor is at `footholdY`, the camera following him.
    static float WindowSeconds(ENEMY_CATEGORY kind, float windUp, float footholdY, float feetY);
    // The flight of one shot to the knight's head, his feet at `feetY`.
    static float FlightSeconds(ENEMY_CATEGORY kind, float footholdY, float feetY);
    // Seconds to climb `distance` holding the button from a standstill, and the distance
    // climbed so in `seconds`.
    static float ClimbSeconds(float distance);
    static float ClimbDistance(float seconds);
};

}  // namespace sc
