#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/handle.h"
#include "headless/bot_sight.h"
#include "headless/trap_census.h"

namespace sc {

class GameObject;
class SpriteRenderer;

// A person's eyes and reflexes. It sees only what a frame draws: the alert marker's strength
// as it is drawn, shots once they are on screen, the traps' moving parts and its own knight.
// Each new thing it sees (a wind-up beginning, a shot appearing unannounced) reaches it a
// reaction time later, drawn afresh for every such event from the seed; once it has noticed
// a thing it follows it. It judges the time left from how fast the marker fills, learns a
// spear's rhythm by watching it go round and a roller's spin by watching it turn, and keeps
// margins that grow with its reaction time.
class PersonSight : public BotSight {
  public:
    struct Reflexes {
        float reactionSeconds = 0.25f;
        float jitterSeconds = 0.05f;  // the spread of the reaction time, one standard deviation
        std::uint64_t seed = 1;
    };
    // The shortest reaction drawn, whatever the spread.
    static constexpr float kFastestReaction = 0.1f;
    // Margins grow this much per second of reaction time.
    static constexpr float kShotMarginPerReaction = 0.5f;
    static constexpr float kTrapMarginPerReaction = 0.4f;
    // The faintest marker a person notices.
    static constexpr float kVisibleAlpha = 0.05f;

    explicit PersonSight(const Reflexes& reflexes);

    void Look(double now) override;
    void Forget() override;
    float SecondsToRelease(const Enemy& enemy, double now) const override;
    bool KnowsShot(const Transform& shot, double now) const override;
    double NextThrust(const SpearTrap& spear, double now) const override;
    float RollerSpin(const RollerTrap& roller) const override;
    float ShotMargin() const override;
    float TrapMargin() const override;

    // The reaction time of the next event (exposed for tests of the draw).
    float DrawReaction();

  private:
    // The marker as the person has watched it through one wind-up.
    struct WindUpSeen {
        bool showing = false;
        double seenAt = 0.0;
        double noticedAt = 0.0;
        double firstAt = 0.0;
        float firstAlpha = 0.0f;
        double lastAt = 0.0;
        float lastAlpha = 0.0f;
        // The marker vanished at its fullest: the swing that releases the shot has begun.
        bool swinging = false;
        double swingAt = 0.0;
    };
    struct SpearSeen {
        float lastZ = 0.0f;
        bool seen = false;
        double pullAt = -1.0;    // the pull into the wall began
        double backAt = -1.0;    // it reached the back of its pull
        double thrustAt = -1.0;  // the last thrust began
        float pull = -1.0f;      // learned: how long the pull takes
        float pause = -1.0f;     // learned: the pause at the back before the thrust
        double next = -1.0;      // predicted start of the next thrust
    };
    struct RollerSeen {
        glm::quat last{1.0f, 0.0f, 0.0f, 0.0f};
        double lastAt = 0.0;
        bool seen = false;
        float spin = 0.0f;  // degrees per second about its own z
    };

    void LookAtAlert(double now);
    void LookAtShots(double now);
    void LookAtSpears(double now);
    void LookAtRollers(double now);
    SpriteRenderer* Alert();
    bool Noticed(double now) const { return wind_.noticedAt <= now; }

    Reflexes reflexes_;
    std::mt19937_64 random_;
    Handle<SpriteRenderer> alert_;
    WindUpSeen wind_;
    // A shot on screen the person has seen, and when it is aware of it.
    struct ShotSeen {
        const Transform* shot = nullptr;
        double awareAt = 0.0;
    };
    const ShotSeen* FindShot(const Transform* shot) const;
    // Every shot still flying that the person has seen (a handful: searched in order), and
    // the next frame's list, kept so that a look allocates nothing.
    std::vector<ShotSeen> shots_;
    std::vector<ShotSeen> seenShots_;
    std::map<const SpearTrap*, SpearSeen> spears_;
    std::map<const RollerTrap*, RollerSeen> rollers_;
    TrapCensus traps_;
};

}  // namespace sc
