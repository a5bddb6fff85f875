#include "headless/player_bot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/child_slots.h"
#include "common/headless_frame.h"
#include "common/knight_measures.h"
#include "common/play_camera.h"
#include "common/tolvek_utils.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/enemy.h"
#include "gameplay/player.h"
#include "gameplay/roller_trap.h"
#include "gameplay/spear_trap.h"
#include "gameplay/trap_collider.h"
#include "headless/all_seeing_sight.h"
#include "levels/reaction_window.h"
#include "stage/level_mgr.h"

namespace sc {

namespace {

// A shot this close counts whichever way it moves.
constexpr float kPointBlank = 0.6f;
// A shot meets the raised shield (over the head) or a barrel's rim this much before its centre
// would reach the head.
constexpr float kContactReach = 0.5f;
// A shot further than this from the knight cannot reach him within any horizon that matters.
constexpr float kShotWatchDistance = 14.0f;
constexpr float kTrapSampleSeconds = 0.05f;
constexpr float kKnightSampleStep = 0.25f;
constexpr int kSpearSweepSamples = 5;
// The knight stops this far (beyond one step) under a trap he has no time to pass, and is past
// one when his feet are this far over its moving part.
constexpr float kTrapLookUp = 1.2f;
constexpr float kTrapClearance = 0.5f;
constexpr float kTrapPassMargin = 0.15f;

// Where the enemy's next shot appears: at its hand, or, with the camera far below it, just
// under the top of the view.
glm::vec3 ReleasePoint(const Enemy& enemy) {
    const GameObject* hand = enemy.m_handAnchor.Get();
    glm::vec3 from = hand ? hand->GetTransform().Position() : enemy.GetTransform().Position();
    if (const Camera* camera = Camera::Main()) {
        const float cameraY = camera->GetTransform().Position().y;
        if (cameraY < enemy.GetTransform().Position().y - PlayCamera::kFarBelowCamera)
            from.y = cameraY + PlayCamera::kEnterBelowTop;
    }
    return from;
}

Player* FindKnight() {
    GameObject* object = GameObject::Find("Player");
    return object ? object->GetComponent<Player>() : nullptr;
}

Enemy* CurrentEnemy(LevelMgr* level) {
    if (!level || level->CurrentEnemyIdx() >= level->EnemyCount()) return nullptr;
    GameObject* object = level->EnemyObject(level->CurrentEnemyIdx());
    return object ? object->GetComponent<Enemy>() : nullptr;
}

// Whether a point, given in the box's own frame, lies within `radius` of the box once it is
// moved back by one of `shifts` along z. Each shift is tested with the very sums of a test of
// the moved point alone; the part across z is summed once for them all, and when it alone is
// out of reach no shift can bring the point near.
template <std::size_t N>
bool NearBox(const glm::vec3& local, const BoxCollider& box, float radius,
             const std::array<float, N>& shifts, std::size_t count) {
    const glm::vec3 half = box.Size() * 0.5f;
    const glm::vec3 centre = box.Center();
    const float outX = glm::max(glm::abs(local.x - centre.x) - half.x, 0.0f);
    const float outY = glm::max(glm::abs(local.y - centre.y) - half.y, 0.0f);
    const float across = outX * outX + outY * outY;
    if (!(std::sqrt(across) < radius)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const float outZ = glm::max(glm::abs((local.z - shifts[i]) - centre.z) - half.z, 0.0f);
        if (std::sqrt(across + outZ * outZ) < radius) return true;
    }
    return false;
}

}  // namespace

PlayerBot::PlayerBot() : PlayerBot(std::make_unique<AllSeeingSight>()) {}

PlayerBot::PlayerBot(std::unique_ptr<BotSight> sight) : sight_(std::move(sight)) {}

bool PlayerBot::WantsToClimb(double now) {
    Player* knight = FindKnight();
    if (!knight) return false;
    // Looked up once a frame: finding the level scene walks the loaded scenes.
    LevelMgr* level = LevelMgr::InLevelScene();
    if (!level_ || level_.Get() != level) {
        sight_->Forget();
        level_ = Handle<LevelMgr>(level);
    }
    levelNow_ = level;
    now_ = now;
    sight_->Look(now);
    bool climb = true;
    if (!knight->IsInvincible()) {
        FindTrapFloors();
        const float rise = StepRise(*knight);
        const float climbRate = rise / StepPeriod(*knight, NextStepSeconds(*knight));
        const float impactClimbing = SecondsToImpact(*knight, 0.0f, climbRate);
        const float toKill = SecondsToClimb(*knight, DistanceToKill(*knight));
        const float margin = sight_->ShotMargin();
        const bool killFirst = toKill + kKillMargin + margin < impactClimbing;
        // One more step brings the knight `rise` nearer the shot; after it he must still get
        // the shield up (a frame to let go, then the raise) before the shot lands.
        const bool stepFits =
            SecondsToImpact(*knight, rise, 0.0f) >
            HeadlessFrame::kSeconds + KnightMeasures::kShieldRaiseSeconds + kSlackSeconds + margin;
        climb = killFirst || stepFits;
        // Just under the foothold a shot comes from the side, under the raised shield: step in
        // there only to take the foothold before the next shot.
        const float toKillNow = DistanceToKill(*knight);
        if (toKillNow > ReactionWindow::kExposedDepth &&
            toKillNow - rise <= ReactionWindow::kExposedDepth && !killFirst)
            climb = false;
        const bool climbCaught = TrapCatchesKnight(*knight, now, climbRate);
        const bool stayCaught = TrapCatchesKnight(*knight, now, 0.0f);
        // A trap floor is no place to stop and block: enter it only when there is time to
        // climb through it before the next shot has to be met.
        const float through = SecondsToClimb(*knight, DistanceThroughTrap(*knight));
        if (through > 0.0f && !killFirst &&
            through + HeadlessFrame::kSeconds + KnightMeasures::kShieldRaiseSeconds +
                    kTrapPassMargin + margin >
                impactClimbing)
            climb = false;
        if (climbCaught && !stayCaught) climb = false;
        if (stayCaught && !climbCaught) climb = true;
    }
    holding_ = climb;
    return climb;
}

float PlayerBot::StepRise(const Player& knight) {
    return knight.DashDistance() + knight.FeverFuel() * knight.Settings().feverRiseBonus;
}

// A chained step starts on the frame after the last one ended, and the rise tween takes its own
// time when the step is shorter.
float PlayerBot::StepPeriod(const Player& knight, float stepSeconds) {
    const float frames = std::ceil(
        std::max(stepSeconds, knight.Settings().dashTweenTime) / HeadlessFrame::kSeconds - 1e-3f);
    return (frames + 1.0f) * HeadlessFrame::kSeconds;
}

// The knight's head (the shield is just above it), `lift` higher than now.
glm::vec3 PlayerBot::HeadOf(const Player& knight, float lift) {
    const Transform* head = knight.HeadTransform();
    const glm::vec3 at =
        head ? head->Position()
             : knight.GetTransform().Position() + glm::vec3(0, KnightMeasures::kHeadAboveFeet, 0);
    return at + glm::vec3(0.0f, lift, 0.0f);
}

// Seconds until the next shot reaches the knight's head, the head `lift` higher than now and
// rising at `rate` (0: he stays).
float PlayerBot::SecondsToImpact(const Player& knight, float lift, float rate) const {
    const glm::vec3 head = HeadOf(knight, lift);
    float soonest = kNever;
    if (Enemy* enemy = CurrentEnemy(levelNow_);
        enemy && !enemy->IsDead() && !enemy->IsOutOfAmmo()) {
        const float toRelease = sight_->SecondsToRelease(*enemy, now_);
        if (std::isfinite(toRelease)) {
            const glm::vec3 from = ReleasePoint(*enemy);
            const glm::vec3 headThen = head + glm::vec3(0.0f, rate * toRelease, 0.0f);
            const float distance = std::max(glm::distance(from, headThen) - kContactReach, 0.0f);
            soonest = toRelease + distance / (enemy->m_fProjectileSpeed + rate);
        }
    }
    return std::min(soonest, SecondsToFlyingShots(head, rate));
}

// Shots already flying towards the knight.
float PlayerBot::SecondsToFlyingShots(const glm::vec3& head, float rate) const {
    GameObject* flying = GameObject::Find("Flying");
    if (!flying) return kNever;
    float soonest = kNever;
    for (Transform* shot : flying->GetTransform().Children()) {
        if (!shot->GetGameObject().ActiveInHierarchy() || !sight_->KnowsShot(*shot, now_)) continue;
        const auto* body = shot->GetGameObject().GetComponent<Rigidbody>();
        // Blocked or spent shots fall under gravity or are held still; only free flight counts.
        if (!body || body->IsKinematic() || body->UseGravity()) continue;
        const glm::vec3 velocity = body->Velocity();
        // Below the knight's feet a shot has passed him.
        if (shot->Position().y < head.y - KnightMeasures::kHeadAboveFeet) continue;
        const glm::vec3 toKnight = head - shot->Position();
        const float distance = glm::length(toKnight);
        const float speed = glm::length(velocity);
        if (distance > kShotWatchDistance || speed < 1e-3f) continue;
        if (glm::dot(velocity, toKnight) <= 0.0f && distance > kPointBlank) continue;
        soonest = std::min(soonest, std::max(distance - kContactReach, 0.0f) / (speed + rate));
    }
    return soonest;
}

// The knight's feet must rise this far for him to take the current foothold.
float PlayerBot::DistanceToKill(const Player& knight) const {
    Enemy* enemy = CurrentEnemy(levelNow_);
    if (!enemy) return kNever;
    const float killY = enemy->GetTransform().Position().y - KnightMeasures::kTakenBelowFoothold;
    return std::max(killY - knight.GetTransform().Position().y, 0.0f);
}

// The next step's length as the knight's controls give it: a fresh press is a tap, a held
// chain shortens each step until the shortest.
float PlayerBot::NextStepSeconds(const Player& knight) const {
    if (!holding_) return knight.Settings().tapDashTime;
    return std::max(knight.DashTime() * knight.Settings().heldDashFactor,
                    knight.Settings().shortestDashTime);
}

float PlayerBot::SecondsToClimb(const Player& knight, float distance) const {
    if (!std::isfinite(distance)) return kNever;
    if (knight.IsStun()) return kNever;
    float rise = StepRise(knight);
    if (rise <= 0.0f) return kNever;
    float fuel = knight.FeverFuel();
    float seconds = 0.0f;
    float step = NextStepSeconds(knight);
    for (float climbed = 0.0f; climbed < distance; climbed += rise) {
        // The last step counts only its rise; the others the whole period until the next.
        seconds +=
            climbed + rise >= distance ? knight.Settings().dashTweenTime : StepPeriod(knight, step);
        step =
            std::max(step * knight.Settings().heldDashFactor, knight.Settings().shortestDashTime);
        fuel = std::min(fuel + knight.FeverIncrease(), 1.0f);
        rise = knight.DashDistance() + fuel * knight.Settings().feverRiseBonus;
    }
    return seconds;
}

// How far the knight's feet must rise to be past the moving part of the trap over his head,
// when his next step would bring him near it; 0 without one.
float PlayerBot::DistanceThroughTrap(const Player& knight) const {
    const float feet = knight.GetTransform().Position().y;
    float nearest = 0.0f;
    for (const TrapFloor& floor : trapFloors_) {
        if (floor.trap->IsBroken() || !floor.part) continue;
        const float partY = floor.part->Position().y;
        // Only a trap still over his head: once his head is past it he climbs on through.
        const float overHead = partY - (feet + kKnightHeight);
        if (overHead < 0.0f || overHead > StepRise(knight) + kTrapLookUp) continue;
        const float distance = partY + kTrapClearance - feet;
        if (nearest == 0.0f || distance < nearest) nearest = distance;
    }
    return nearest;
}

// The castle's trap floors in their order, once a frame. The traps are the census's, so the
// floors without one cost a few pointer comparisons, not a search of their components.
void PlayerBot::FindTrapFloors() {
    trapFloors_.clear();
    Transform* castle =
        levelNow_ ? levelNow_->GetTransform().GetChild(LevelChildren::kCastle) : nullptr;
    if (!castle) return;
    traps_.Take();
    const std::vector<TrapCensus::Entry>& traps = traps_.All();
    for (Transform* floor : castle->Children()) {
        const GameObject* object = &floor->GetGameObject();
        // The floor's first trap, as GetComponent<Trap>() finds it.
        const auto it = std::find_if(traps.begin(), traps.end(), [object](const auto& entry) {
            return &entry.trap->GetGameObject() == object;
        });
        if (it == traps.end()) continue;
        trapFloors_.push_back(
            {floor, it->trap, it->spear, it->roller, floor->GetChild(FloorChildren::kTrapPart)});
    }
}

// Whether a trap's moving part would touch the knight within the horizon, the knight rising at
// `climbRate` (0: he stays where he is).
bool PlayerBot::TrapCatchesKnight(const Player& knight, double now, float climbRate) const {
    const glm::vec3 feet = knight.GetTransform().Position();
    for (const TrapFloor& floor : trapFloors_) {
        if (floor.trap->IsBroken() || !floor.part) continue;
        // Far below or far above the knight's reach within the horizon: no danger.
        const float floorY = floor.floor->Position().y;
        if (floorY + 3.0f < feet.y ||
            floorY - 3.0f > feet.y + kKnightHeight + climbRate * kTrapHorizon)
            continue;
        const Transform& part = *floor.part;
        const BoxCollider* box = part.GetGameObject().GetComponent<BoxCollider>();
        if (!box || !box->Enabled()) continue;
        if (TrapPartCatches(floor, *box, feet, now, climbRate)) return true;
    }
    return false;
}

// The samples of one trap's part over the horizon against the knight's height.
bool PlayerBot::TrapPartCatches(const TrapFloor& floor, const BoxCollider& box,
                                const glm::vec3& feet, double now, float climbRate) const {
    const Transform& part = *floor.part;
    const float spinRate = floor.roller ? sight_->RollerSpin(*floor.roller) : 0.0f;
    const float watchOut = sight_->TrapMargin();
    // The spear's next thrust and the sweep of its part towards the thrust: the same at every
    // sample of the horizon.
    const double next = floor.spear ? sight_->NextThrust(*floor.spear, now) : -1.0;
    const bool unknown = next < 0.0;
    const double thrustAt = unknown ? now : next;
    const double thrustEnd = thrustAt + SpearTrap::kThrustSeconds + SpearTrap::kHoldSeconds +
                             SpearTrap::kReturnSeconds + watchOut;
    // The knight's samples into the part's frame (InverseTransformPoint with the matrix read once).
    const glm::mat4 toPart = part.WorldToLocal();
    std::array<float, kSpearSweepSamples + 1> sweep{0.0f};
    if (floor.spear) {
        const float z = part.LocalPosition().z;
        for (int i = 1; i <= kSpearSweepSamples; ++i)
            sweep[static_cast<std::size_t>(i)] = (SpearTrap::kThrustZ - z) * i / kSpearSweepSamples;
    }
    for (float t = 0.0f; t <= kTrapHorizon; t += kTrapSampleSeconds) {
        // Where the part will be at t, as offsets applied in its own frame.
        std::size_t shifts = 1;
        if (floor.spear) {
            const double at = now + t;
            if (unknown || (at >= thrustAt - kTrapSampleSeconds - watchOut && at <= thrustEnd))
                shifts = sweep.size();
        }
        glm::quat back{1.0f, 0.0f, 0.0f, 0.0f};
        if (floor.roller) back = glm::angleAxis(-glm::radians(spinRate * t), glm::vec3(0, 0, 1));
        const float y = feet.y + climbRate * t;
        for (float h = 0.0f; h <= kKnightHeight; h += kKnightSampleStep) {
            glm::vec3 local = glm::vec3(toPart * glm::vec4(feet.x, y + h, feet.z, 1.0f));
            if (floor.roller) local = back * local;
            if (NearBox(local, box, kKnightHalfWidth, sweep, shifts)) return true;
        }
    }
    return false;
}

}  // namespace sc
