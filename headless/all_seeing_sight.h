#pragma once

#include <map>

#include "headless/bot_sight.h"
#include "headless/trap_census.h"

namespace sc {

// The machine's sight: the enemy's wind-up timer, every flying shot, the spears' own speeds.
// It answers in the frame it looks, with nothing kept in hand.
class AllSeeingSight : public BotSight {
  public:
    void Look(double now) override;
    void Forget() override { spears_.clear(); }
    float SecondsToRelease(const Enemy& enemy, double now) const override;
    bool KnowsShot(const Transform&, double) const override { return true; }
    double NextThrust(const SpearTrap& spear, double now) const override;
    float RollerSpin(const RollerTrap& roller) const override;
    float ShotMargin() const override { return 0.0f; }
    float TrapMargin() const override { return 0.0f; }

  private:
    struct SpearWatch {
        float lastZ = 0.0f;
        double thrustAt = -1.0;  // predicted start of the next thrust, -1 unknown
        bool seen = false;
    };
    std::map<const SpearTrap*, SpearWatch> spears_;
    TrapCensus traps_;
};

}  // namespace sc
