#include "levels/reaction_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "common/headless_frame.h"
#include "common/knight_measures.h"
#include "common/play_camera.h"
#include "levels/enemy_settings.h"

namespace sc {

namespace {

constexpr float kFloorHeight = LevelData::kFloorHeight;
// The camera follows the knight with its centre this far above his feet.
constexpr float kCameraAboveFeet = PlayCamera::kOffsetY * PlayCamera::kOrthoSize;
constexpr float kOutOfAmmo = EnemyData::kOutOfAmmo;
constexpr float kInfinite = std::numeric_limits<float>::infinity();
// A random wind-up, on average: what a person can count on from an enemy without a pattern.
constexpr float kMeanRandomWindUp = (EnemyData::kRandomWindUpMin + EnemyData::kRandomWindUpMax) / 2;
// Ground a cycle of shots must leave the knight, at least, for the climb to count as progress.
constexpr float kLeastProgress = 0.1f;

// The enemy's hand sideways from the knight's climbing line, by kind.
float HandReach(ENEMY_CATEGORY kind) {
    switch (kind) {
        case ENEMY_CATEGORY::BULKY:
            return 0.14f;
        case ENEMY_CATEGORY::CANNON:
            return 0.64f;
        default:
            return 0.35f;
    }
}

bool IsTrap(CASTLE_CATEGORY kind) {
    return kind == CASTLE_CATEGORY::SPEAR || kind == CASTLE_CATEGORY::ROLLER;
}

float FreeSeconds(CASTLE_CATEGORY trap) {
    return trap == CASTLE_CATEGORY::ROLLER ? ReactionWindow::kRollerFreeSeconds
                                           : ReactionWindow::kSpearFreeSeconds;
}

// A step's period as the knight's controls run it: whole frames, the rise tween at least, and
// the frame on which the next one starts.
float StepPeriod(float stepSeconds) {
    const float frames = std::ceil(std::max(stepSeconds, ReactionWindow::kClimb.dashTweenTime) /
                                       HeadlessFrame::kSeconds -
                                   1e-3f);
    return (frames + 1.0f) * HeadlessFrame::kSeconds;
}

float NextStep(float step) {
    return std::max(step * ReactionWindow::kClimb.heldDashFactor,
                    ReactionWindow::kClimb.shortestDashTime);
}

// The shots a person may wait for to do something that takes a while (pass a trap, cross the
// stretch under the foothold): each with its wind-up, in firing order; a silenced enemy leaves
// all the time in the world after its last shot.
struct NextShot {
    int index;
    float windUp;
};

// The random opening comes once, with the knight at the ladder's foot: it is no gap to wait for.
std::vector<NextShot> ShotsToWaitFor(const EnemyData& enemy) {
    const std::vector<float> windUps = ReactionWindow::WindUps(enemy);
    std::vector<NextShot> shots;
    for (std::size_t s = 1; s < windUps.size(); ++s)
        shots.push_back({static_cast<int>(s) + 1, windUps[s]});
    const auto& pattern = enemy.m_listFirePattern;
    if (pattern.empty()) shots.push_back({2, kMeanRandomWindUp});
    const bool silenced =
        std::any_of(pattern.begin(), pattern.end(), [](float v) { return v >= kOutOfAmmo; });
    if (silenced) shots.push_back({static_cast<int>(windUps.size()) + 1, kInfinite});
    return shots;
}

// Free time before a shot, from the block of the one before: its attack and wind-up, less the
// stall of the block and the reaction that sees the wind-up begin.
float FreeBefore(const NextShot& shot, ENEMY_CATEGORY kind) {
    return EnemyData::kAttackSeconds + shot.windUp - ReactionWindow::StallSeconds(kind) -
           ReactionWindow::kReactionSeconds;
}

NextShot LongestWait(const std::vector<NextShot>& shots, ENEMY_CATEGORY kind) {
    NextShot best{0, -kInfinite};
    for (const NextShot& s : shots)
        if (best.index == 0 || FreeBefore(s, kind) > FreeBefore(best, kind)) best = s;
    return best;
}

}  // namespace

std::vector<float> ReactionWindow::WindUps(const EnemyData& enemy) {
    const auto& pattern = enemy.m_listFirePattern;
    // A first value that silences the enemy stops it before its opening shot.
    if (!pattern.empty() && pattern.front() >= kOutOfAmmo) return {};
    std::vector<float> windUps{EnemyData::kFirstWindUpMin};
    if (pattern.empty()) return windUps;
    for (std::size_t i = 1; i <= pattern.size(); ++i) {
        const float v = pattern[i % pattern.size()];
        if (v >= kOutOfAmmo) break;
        windUps.push_back(v);
    }
    return windUps;
}

ReactionWindow::KindGeometry ReactionWindow::Geometry(ENEMY_CATEGORY kind) {
    // The kind's shot speed and hand height; the hand's reach sideways from the knight's
    // ladder follows from where the enemy stands and turns on the foothold (a test measures it).
    const EnemySettings& s = EnemySettings::For(kind);
    return {s.projectileSpeed, s.handAt.y, HandReach(kind)};
}

float ReactionWindow::KnockBack(ENEMY_CATEGORY kind) {
    switch (kind) {
        case ENEMY_CATEGORY::BULKY:
            return 2.0f;
        case ENEMY_CATEGORY::CANNON:
            return 3.5f;
        default:
            return 1.0f;
    }
}

float ReactionWindow::GroundLost(ENEMY_CATEGORY kind) {
    return KnockBack(kind) >= kStunKnockBack ? KnockBack(kind) : 0.0f;
}

float ReactionWindow::StallSeconds(ENEMY_CATEGORY kind) {
    // The push down takes a tenth of a second per unit, and the stun of a heavy block lasts as
    // long: they run together. A lighter push ends with the next step.
    return GroundLost(kind) * 0.1f;
}

float ReactionWindow::FlightSeconds(ENEMY_CATEGORY kind, float footholdY, float feetY) {
    const KindGeometry g = Geometry(kind);
    const float cameraY = feetY + kCameraAboveFeet;
    float releaseY = footholdY + g.handHeight;
    if (cameraY < footholdY - PlayCamera::kFarBelowCamera)
        releaseY = cameraY + PlayCamera::kEnterBelowTop;
    const float dy = releaseY - (feetY + KnightMeasures::kHeadAboveFeet);
    return std::sqrt(dy * dy + g.handReach * g.handReach) / g.speed;
}

float ReactionWindow::WindowSeconds(ENEMY_CATEGORY kind, float windUp, float footholdY,
                                    float feetY) {
    // The alert marker is drawn at the screen's edge from the wind-up's start, however far
    // above the view the enemy stands.
    return windUp + EnemyData::kReleaseSeconds + FlightSeconds(kind, footholdY, feetY);
}

float ReactionWindow::ClimbSeconds(float distance) {
    if (distance <= 0.0f) return 0.0f;
    float seconds = 0.0f;
    float step = kClimb.tapDashTime;
    for (float climbed = 0.0f; climbed < distance; climbed += kClimb.dashDistance) {
        // The last step counts only its rise; the others the whole period until the next.
        seconds +=
            climbed + kClimb.dashDistance >= distance ? kClimb.dashTweenTime : StepPeriod(step);
        step = NextStep(step);
    }
    return seconds;
}

float ReactionWindow::ClimbDistance(float seconds) {
    float climbed = 0.0f;
    float step = kClimb.tapDashTime;
    for (float t = kClimb.dashTweenTime; t <= seconds; t += StepPeriod(step), step = NextStep(step))
        climbed += kClimb.dashDistance;
    return climbed;
}

ReactionWindow::Verdict ReactionWindow::Check(const LevelData& level) {
    Verdict verdict;
    verdict.tightest.seconds = kInfinite;
    if (!level.m_enemyData || level.m_iTowerHeight < 2) return verdict;
    const ENEMY_CATEGORY kind = level.m_enemyData->m_category;
    const float footholdY = static_cast<float>(level.m_iTowerHeight - 1) * kFloorHeight;
    const float highestFeet = footholdY - KnightMeasures::kTakenBelowFoothold;
    const std::vector<float> windUps = WindUps(*level.m_enemyData);
    const int floors = level.m_iTowerHeight - 1;

    // Every shot from the highest point of every floor.
    std::vector<Shot> worstOfShot(windUps.size());
    for (int floor = 0; floor < floors; ++floor) {
        // The highest point on this floor is the nearest to the enemy: the worst case.
        const float feetY = std::min(static_cast<float>(floor + 1) * kFloorHeight, highestFeet);
        for (std::size_t s = 0; s < windUps.size(); ++s) {
            Shot shot{static_cast<int>(s) + 1, windUps[s], floor,
                      WindowSeconds(kind, windUps[s], footholdY, feetY)};
            if (shot.seconds < verdict.tightest.seconds) verdict.tightest = shot;
            if (shot.seconds >= kRequiredSeconds) continue;
            verdict.tooShort.push_back(shot);
            if (worstOfShot[s].index == 0 || shot.seconds < worstOfShot[s].seconds)
                worstOfShot[s] = shot;
        }
    }
    for (const Shot& shot : worstOfShot)
        if (shot.index > 0)
            verdict.findings.push_back({Finding::Gap::Shot, shot.floor + 1, shot.index,
                                        CASTLE_CATEGORY::CASTLE, shot.seconds, kRequiredSeconds});

    if (!windUps.empty()) {
        const std::vector<NextShot> waits = ShotsToWaitFor(*level.m_enemyData);
        const NextShot longest = LongestWait(waits, kind);
        const float longestFree = FreeBefore(longest, kind);

        // Knock-back: somewhere in a round of the pattern there must be a gap between blocks
        // long enough to climb back more than a heavy block pushes the knight down; without
        // one he never gains ground. The silenced enemy's last gap is endless.
        if (GroundLost(kind) > 0.0f) {
            const float free = std::max(longestFree + kReactionSeconds - kRequiredSeconds, 0.0f);
            const float needed = ClimbSeconds(GroundLost(kind) + kLeastProgress);
            if (free < needed)
                verdict.findings.push_back({Finding::Gap::KnockBack, 1, longest.index,
                                            CASTLE_CATEGORY::CASTLE, free, needed});
        }

        // Traps: each is climbed past in one go, in a stretch where it leaves the ladder free,
        // and between two shots. Spears side by side thrust together over more than the
        // knight's height, so a run of them is one pass.
        const auto floorKind = [&](int f) {
            return level.m_listCastleCategory[static_cast<std::size_t>(f)];
        };
        for (int floor = 0; floor < floors; ++floor) {
            if (!IsTrap(floorKind(floor))) continue;
            const bool spear = floorKind(floor) == CASTLE_CATEGORY::SPEAR;
            if (spear && floor > 0 && floorKind(floor - 1) == CASTLE_CATEGORY::SPEAR) continue;
            int last = floor + 1;
            while (spear && last < floors && floorKind(last) == CASTLE_CATEGORY::SPEAR) ++last;
            const float free = FreeSeconds(floorKind(floor));
            const float pass = ClimbSeconds(static_cast<float>(last - 1 - floor) * kFloorHeight +
                                            kTrapPassDistance);
            const CASTLE_CATEGORY trap = floorKind(floor);
            if (free - kReactionSeconds < pass)
                verdict.findings.push_back(
                    {Finding::Gap::Trap, floor + 1, 0, trap, free - kReactionSeconds, pass});
            else if (longestFree < pass + KnightMeasures::kShieldRaiseSeconds)
                verdict.findings.push_back({Finding::Gap::Trap, floor + 1, longest.index, trap,
                                            longestFree,
                                            pass + KnightMeasures::kShieldRaiseSeconds});
        }

        // The stretch under the foothold is crossed between two shots, up to the foothold.
        const float exposed = ClimbSeconds(kExposedDepth + kClimb.dashDistance);
        if (longestFree < exposed)
            verdict.findings.push_back({Finding::Gap::Exposed, floors, longest.index,
                                        CASTLE_CATEGORY::CASTLE, longestFree, exposed});
    }
    verdict.fair = verdict.findings.empty();
    return verdict;
}

std::string ReactionWindow::Describe(const Shot& shot) {
    return fmt::format(
        "shot {} (wind-up {:.2f} s) at floor {}: {:.2f} s from the first sign to the impact, "
        "{:.2f} s needed",
        shot.index, shot.windUp, shot.floor + 1, shot.seconds, kRequiredSeconds);
}

const char* ReactionWindow::GapName(Finding::Gap gap) {
    switch (gap) {
        case Finding::Gap::Trap:
            return "trap";
        case Finding::Gap::KnockBack:
            return "knock-back";
        case Finding::Gap::Exposed:
            return "exposed";
        case Finding::Gap::Shot:
            break;
    }
    return "shot";
}

std::string ReactionWindow::Describe(const Finding& f) {
    const float left = std::max(f.seconds, 0.0f);
    switch (f.gap) {
        case Finding::Gap::Shot:
            return fmt::format("shot {} at floor {} gives {:.2f} s to react; a person needs {:.2f}",
                               f.shot, f.floor, left, f.needed);
        case Finding::Gap::Trap:
            return fmt::format(
                "the {} trap at floor {} leaves {:.2f} s to climb past it{}; a person needs {:.2f}",
                f.trap == CASTLE_CATEGORY::ROLLER ? "roller" : "spear", f.floor, left,
                f.shot > 0 ? fmt::format(" before shot {}", f.shot) : std::string(), f.needed);
        case Finding::Gap::KnockBack:
            return fmt::format(
                "the knock-back at floor {1}: the longest gap between blocks (before shot {0}) "
                "leaves {2:.2f} s to climb; a person needs {3:.2f} to win back the ground",
                f.shot, f.floor, left, f.needed);
        case Finding::Gap::Exposed:
            return fmt::format(
                "floor {} under the foothold, where shots come in under the shield, leaves "
                "{:.2f} s to cross before shot {}; a person needs {:.2f}",
                f.floor, left, f.shot, f.needed);
    }
    return {};
}

}  // namespace sc
