#pragma once

#include <limits>
#include <map>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"

namespace sc {

class Enemy;
class LevelMgr;
class Player;
class SpearTrap;
class Transform;

// A careful player: it looks at what the screen shows and nothing more — the current enemy's
// wind-up (its pose and the alert marker), the shots in flight, the traps' moving parts and
// the knight himself — and decides each frame whether to hold (climb) or let go (shield up).
// It climbs while no shot is due, goes for the section's top when it can take the foothold
// before the next shot lands, stops and guards when a shot would catch it in a step, and lets
// a trap come round before it climbs past. It never reads the fire pattern's future entries.
class PlayerBot {
  public:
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

    PlayerBot() = default;
    // A slower player: `reactionSeconds` in place of kSlackSeconds between seeing a shot and
    // the finger coming off (a person, or a hand driven from outside the game).
    explicit PlayerBot(float reactionSeconds) : reactionSeconds_(reactionSeconds) {}

    // True: hold the button now (climb); false: let go (raise the shield).
    bool WantsToClimb(double now);

    static constexpr float kNever = std::numeric_limits<float>::infinity();

  private:
    struct SpearWatch {
        float lastZ = 0.0f;
        double thrustAt = -1.0;  // predicted start of the next thrust, -1 unknown
        bool seen = false;
    };

    static float StepRise(const Player& knight);
    static float StepPeriod(const Player& knight, float stepSeconds);
    static glm::vec3 HeadOf(const Player& knight, float lift);
    float SecondsToImpact(const Player& knight, float lift, float rate) const;
    static float SecondsToFlyingShots(const glm::vec3& head, float rate);
    float SecondsToClimb(const Player& knight, float distance) const;
    float DistanceToKill(const Player& knight) const;
    float DistanceThroughTrap(const Player& knight) const;
    float NextStepSeconds(const Player& knight) const;
    bool TrapCatchesKnight(const Player& knight, double now, float climbRate);
    void WatchSpears(double now);

    // What was learned of the spears holds for one built level; a new level starts afresh.
    Handle<LevelMgr> level_;
    std::map<const SpearTrap*, SpearWatch> spears_;
    bool holding_ = false;
    float reactionSeconds_ = kSlackSeconds;
};

}  // namespace sc
