#pragma once

#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "headless/bot_sight.h"
#include "headless/trap_census.h"

namespace sc {

class BoxCollider;
class Enemy;
class LevelMgr;
class Player;
class RollerTrap;
class SpearTrap;
class Transform;
class Trap;

// A careful player: it looks at what the screen shows and nothing more — the current enemy's
// wind-up (its pose and the alert marker), the shots in flight, the traps' moving parts and
// the knight himself — and decides each frame whether to hold (climb) or let go (shield up).
// It climbs while no shot is due, goes for the section's top when it can take the foothold
// before the next shot lands, stops and guards when a shot would catch it in a step, and lets
// a trap come round before it climbs past. It never reads the fire pattern's future entries.
// What it knows of the coming shots and the traps comes from its sight: by default the
// game's own state (a frame-perfect machine), or a person's eyes and reflexes.
class PlayerBot {
  public:
    PlayerBot();
    explicit PlayerBot(std::unique_ptr<BotSight> sight);

    // Time to get the shield up once the player decides: the rest of the running step, the
    // raise, and a frame of slack.
    static constexpr float kSlackSeconds = 0.08f;
    // How long before a shot's impact the foothold must be taken to count as safe.
    static constexpr float kKillMargin = 0.12f;
    // How far ahead the bot looks at the traps.
    static constexpr float kTrapHorizon = 0.9f;
    // The knight's reach up from his feet, and his half width, for the trap test.
    static constexpr float kKnightHeight = 1.9f;
    static constexpr float kKnightHalfWidth = 0.35f;

    // True: hold the button now (climb); false: let go (raise the shield).
    bool WantsToClimb(double now);

    static constexpr float kNever = std::numeric_limits<float>::infinity();

  private:
    static float StepRise(const Player& knight);
    static float StepPeriod(const Player& knight, float stepSeconds);
    static glm::vec3 HeadOf(const Player& knight, float lift);
    float SecondsToImpact(const Player& knight, float lift, float rate) const;
    float SecondsToFlyingShots(const glm::vec3& head, float rate) const;
    float SecondsToClimb(const Player& knight, float distance) const;
    float DistanceToKill(const Player& knight) const;
    float DistanceThroughTrap(const Player& knight) const;
    float NextStepSeconds(const Player& knight) const;
    bool TrapCatchesKnight(const Player& knight, double now, float climbRate) const;

    // A floor of the castle with a trap, and what of it the bot reads.
    struct TrapFloor {
        Transform* floor = nullptr;
        Trap* trap = nullptr;
        SpearTrap* spear = nullptr;    // when the trap is a spear
        RollerTrap* roller = nullptr;  // when the trap is a roller
        Transform* part = nullptr;     // the moving part, if it has one
    };
    void FindTrapFloors();
    bool TrapPartCatches(const TrapFloor& floor, const BoxCollider& box, const glm::vec3& feet,
                         double now, float climbRate) const;

    std::unique_ptr<BotSight> sight_;
    // What the sight learned holds for one built level; a new level starts afresh.
    Handle<LevelMgr> level_;
    LevelMgr* levelNow_ = nullptr;  // this frame's level
    TrapCensus traps_;
    std::vector<TrapFloor> trapFloors_;  // this frame's, kept so a frame allocates nothing
    double now_ = 0.0;
    bool holding_ = false;
};

}  // namespace sc
