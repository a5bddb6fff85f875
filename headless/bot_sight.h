#pragma once

#include <limits>

namespace sc {

class Enemy;
class RollerTrap;
class SpearTrap;
class Transform;

// What the careful player knows of the world when it decides: when the next shot leaves the
// enemy's hand, which flying shots it is aware of, when a spear thrusts next and how fast a
// roller spins, and how much time it keeps in hand on every deadline. One sight reads the
// game's own state (a frame-perfect machine), another sees only what is drawn, and late.
class BotSight {
  public:
    static constexpr float kNever = std::numeric_limits<float>::infinity();

    virtual ~BotSight() = default;

    // Once a frame, before the bot decides; `now` is the frame's real time.
    virtual void Look(double now) = 0;
    // A new level was built: what was learned of the old one no longer holds.
    virtual void Forget() = 0;
    // Seconds until the current enemy releases its next shot, kNever when none is known.
    virtual float SecondsToRelease(const Enemy& enemy, double now) const = 0;
    // Whether the bot is aware of this flying shot.
    virtual bool KnowsShot(const Transform& shot, double now) const = 0;
    // The start of the spear's next (or running) thrust, below 0 when it is not known.
    virtual double NextThrust(const SpearTrap& spear, double now) const = 0;
    // The roller's spin, degrees per second about its own z axis.
    virtual float RollerSpin(const RollerTrap& roller) const = 0;
    // Time kept in hand on top of the bot's own slack, for shots and for traps.
    virtual float ShotMargin() const = 0;
    virtual float TrapMargin() const = 0;
};

}  // namespace sc
