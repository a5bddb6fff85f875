#include "headless/person_sight.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "common/child_slots.h"
#include "common/headless_frame.h"
#include "common/tolvek_utils.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/sprite_renderer.h"
#include "gameplay/enemy.h"
#include "gameplay/roller_trap.h"
#include "gameplay/spear_trap.h"

namespace sc {

namespace {

constexpr float kSpearMoveEpsilon = 0.02f;
// A marker fainter than the last one seen by this much is a new wind-up beginning.
constexpr float kAlertRestartDrop = 0.2f;
// A marker that vanished at least this full ended its wind-up: the swing follows.
constexpr float kAlertFullEnough = 0.5f;
// A spread of more than this many deviations is cut off: nobody reacts in no time.
constexpr float kJitterCutoff = 2.0f;
// Spin estimates are smoothed over a few frames, as an eye follows a turning thing.
constexpr float kSpinSmoothing = 0.5f;

bool OnScreen(const Camera& camera, const glm::vec3& at) {
    const glm::vec3 centre = camera.GetTransform().Position();
    return std::abs(at.x - centre.x) <= camera.HalfWidth() &&
           std::abs(at.y - centre.y) <= camera.HalfHeight();
}

// The signed turn from `from` to `to` about the part's own z axis, in degrees.
float TurnAboutZ(const glm::quat& from, const glm::quat& to) {
    const glm::quat delta = glm::inverse(from) * to;
    const float angle = glm::degrees(glm::angle(delta));
    if (angle < 1e-4f) return 0.0f;
    const glm::vec3 axis = glm::axis(delta);
    const float turn = angle > 180.0f ? angle - 360.0f : angle;
    return turn * axis.z;
}

}  // namespace

PersonSight::PersonSight(const Reflexes& reflexes)
    : reflexes_(reflexes), random_(reflexes.seed * 0x9E3779B97F4A7C15ull + 0x5EEDu) {}

float PersonSight::DrawReaction() {
    const float spread = std::max(reflexes_.jitterSeconds, 0.0f);
    float reaction = reflexes_.reactionSeconds;
    if (spread > 0.0f) {
        std::normal_distribution<float> draw(reflexes_.reactionSeconds, spread);
        reaction = std::clamp(draw(random_), reflexes_.reactionSeconds - kJitterCutoff * spread,
                              reflexes_.reactionSeconds + kJitterCutoff * spread);
    }
    return std::max(reaction, kFastestReaction);
}

float PersonSight::ShotMargin() const {
    return kShotMarginPerReaction * reflexes_.reactionSeconds;
}

float PersonSight::TrapMargin() const {
    return kTrapMarginPerReaction * reflexes_.reactionSeconds;
}

void PersonSight::Forget() {
    wind_ = WindUpSeen{};
    alert_ = Handle<SpriteRenderer>();
    shots_.clear();
    spears_.clear();
    rollers_.clear();
}

void PersonSight::Look(double now) {
    traps_.Take();
    LookAtAlert(now);
    LookAtShots(now);
    LookAtSpears(now);
    LookAtRollers(now);
}

SpriteRenderer* PersonSight::Alert() {
    if (!alert_) {
        GameObject* cameras = GameObject::Find("Cameras");
        Transform* markers =
            cameras ? ChildAt(&cameras->GetTransform(), CamerasChildren::kEdgeMarkers) : nullptr;
        Transform* marker = ChildAt(markers, EdgeMarkersChildren::kLeft);
        alert_ = Handle<SpriteRenderer>(
            marker ? marker->GetGameObject().GetComponent<SpriteRenderer>() : nullptr);
    }
    return alert_.Get();
}

// The marker as the frame draws it: present, scaled above nothing, and red enough to see.
void PersonSight::LookAtAlert(double now) {
    const SpriteRenderer* alert = Alert();
    const bool drawn = alert && alert->visible && alert->GetGameObject().ActiveInHierarchy() &&
                       alert->GetTransform().LocalScale().x > 1e-3f &&
                       alert->color.w >= kVisibleAlpha;
    if (drawn) {
        const float alpha = alert->color.w;
        if (!wind_.showing || alpha < wind_.lastAlpha - kAlertRestartDrop) {
            wind_ = WindUpSeen{};
            wind_.showing = true;
            wind_.seenAt = now;
            wind_.noticedAt = now + DrawReaction();
            wind_.firstAt = now;
            wind_.firstAlpha = alpha;
        }
        wind_.lastAt = now;
        wind_.lastAlpha = alpha;
        return;
    }
    if (!wind_.showing) return;
    wind_.showing = false;
    if (wind_.lastAlpha >= kAlertFullEnough) {
        wind_.swinging = true;
        wind_.swingAt = now;
    }
}

float PersonSight::SecondsToRelease(const Enemy&, double now) const {
    if (!Noticed(now)) return kNever;
    if (wind_.showing) {
        const double span = wind_.lastAt - wind_.firstAt;
        const double filled = wind_.lastAlpha - wind_.firstAlpha;
        if (span <= 0.0 || filled <= 0.0) return EnemyData::kReleaseSeconds;
        const double left = (1.0 - wind_.lastAlpha) * span / filled - (now - wind_.lastAt);
        return static_cast<float>(std::max(left, 0.0)) + EnemyData::kReleaseSeconds;
    }
    if (wind_.swinging) {
        const double left = wind_.swingAt + EnemyData::kReleaseSeconds - now;
        if (left > -HeadlessFrame::kSeconds) return static_cast<float>(std::max(left, 0.0));
    }
    return kNever;
}

// A shot the person watched being wound up is expected; one that comes into view unannounced
// (its wind-up too short to be noticed, or missed) reaches it a reaction later.
void PersonSight::LookAtShots(double now) {
    GameObject* flying = GameObject::Find("Flying");
    const Camera* camera = Camera::Main();
    // The shots seen before and still flying keep their place; the new ones follow in the order
    // they were seen, and the ones gone are dropped.
    seenShots_.clear();
    if (flying && camera)
        for (Transform* shot : flying->GetTransform().Children()) {
            if (!shot->GetGameObject().ActiveInHierarchy()) continue;
            const ShotSeen* known = FindShot(shot);
            if (!known && !OnScreen(*camera, shot->Position())) continue;
            if (known) {
                seenShots_.push_back(*known);
                continue;
            }
            const bool expected = wind_.swinging && Noticed(now);
            seenShots_.push_back({shot, expected ? now : now + DrawReaction()});
        }
    shots_.swap(seenShots_);
}

const PersonSight::ShotSeen* PersonSight::FindShot(const Transform* shot) const {
    for (const ShotSeen& seen : shots_)
        if (seen.shot == shot) return &seen;
    return nullptr;
}

bool PersonSight::KnowsShot(const Transform& shot, double now) const {
    const ShotSeen* seen = FindShot(&shot);
    return seen && seen->awareAt <= now;
}

// A spear's rhythm learned by watching it: how long the pull into the wall takes and how long
// it rests at the back before the thrust. After it returns to rest it pauses as long again,
// pulls, pauses, and thrusts.
void PersonSight::LookAtSpears(double now) {
    for (SpearTrap* spear : traps_.ActiveSpears()) {
        const Transform* part = spear->GetTransform().GetChild(FloorChildren::kTrapPart);
        if (!part) continue;
        const float z = part->LocalPosition().z;
        SpearSeen& seen = spears_[spear];
        if (seen.seen) {
            const float rest = SpearTrap::kRestZ;
            const bool wasOut = seen.lastZ > rest + kSpearMoveEpsilon;
            const bool out = z > rest + kSpearMoveEpsilon;
            const bool atRest = std::abs(z - rest) <= kSpearMoveEpsilon;
            if (z < seen.lastZ - 1e-4f && seen.lastZ >= rest - 1e-3f) {
                seen.pullAt = now;
                if (seen.pull >= 0.0f && seen.pause >= 0.0f)
                    seen.next = now + seen.pull + seen.pause;
            }
            if (seen.pullAt >= 0.0 && seen.backAt < seen.pullAt &&
                z <= SpearTrap::kPulledZ + kSpearMoveEpsilon) {
                seen.backAt = now;
                seen.pull = static_cast<float>(now - seen.pullAt);
            }
            if (!wasOut && out) {
                if (seen.backAt >= 0.0 && seen.backAt >= seen.pullAt)
                    seen.pause = static_cast<float>(now - seen.backAt);
                seen.thrustAt = now;
            }
            if (wasOut && atRest && seen.pull >= 0.0f && seen.pause >= 0.0f)
                seen.next = now + seen.pause + seen.pull + seen.pause;
        }
        seen.lastZ = z;
        seen.seen = true;
    }
}

double PersonSight::NextThrust(const SpearTrap& spear, double now) const {
    const auto it = spears_.find(&spear);
    if (it == spears_.end()) return -1.0;
    const SpearSeen& seen = it->second;
    if (seen.lastZ > SpearTrap::kRestZ + kSpearMoveEpsilon) return seen.thrustAt;
    // A thrust that should have come and did not: the rhythm is not known after all.
    if (seen.next < now - HeadlessFrame::kSeconds) return -1.0;
    return seen.next;
}

void PersonSight::LookAtRollers(double now) {
    for (RollerTrap* roller : traps_.ActiveRollers()) {
        const Transform* part = roller->GetTransform().GetChild(FloorChildren::kTrapPart);
        if (!part) continue;
        RollerSeen& seen = rollers_[roller];
        const glm::quat rotation = part->LocalRotation();
        if (seen.seen && now > seen.lastAt) {
            const float spin =
                TurnAboutZ(seen.last, rotation) / static_cast<float>(now - seen.lastAt);
            seen.spin = seen.spin == 0.0f ? spin : seen.spin + kSpinSmoothing * (spin - seen.spin);
        }
        seen.last = rotation;
        seen.lastAt = now;
        seen.seen = true;
    }
}

float PersonSight::RollerSpin(const RollerTrap& roller) const {
    const auto it = rollers_.find(&roller);
    return it == rollers_.end() ? 0.0f : it->second.spin;
}

}  // namespace sc
