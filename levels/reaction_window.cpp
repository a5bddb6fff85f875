#include "levels/reaction_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "common/knight_measures.h"
#include "common/play_camera.h"
#include "levels/enemy_settings.h"

namespace sc {

namespace {

constexpr float kFloorHeight = LevelData::kFloorHeight;
// The camera follows the knight with its centre this far above his feet.
constexpr float kCameraAboveFeet = PlayCamera::kOffsetY * PlayCamera::kOrthoSize;
constexpr float kOutOfAmmo = EnemyData::kOutOfAmmo;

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

float ReactionWindow::WindowSeconds(ENEMY_CATEGORY kind, float windUp, float footholdY,
                                    float feetY) {
    const KindGeometry g = Geometry(kind);
    const float cameraY = feetY + kCameraAboveFeet;
    float releaseY = footholdY + g.handHeight;
    if (cameraY < footholdY - PlayCamera::kFarBelowCamera)
        releaseY = cameraY + PlayCamera::kEnterBelowTop;
    const float headY = feetY + KnightMeasures::kHeadAboveFeet;
    const float dy = releaseY - headY;
    const float flight = std::sqrt(dy * dy + g.handReach * g.handReach) / g.speed;
    // A wind-up shorter than a reaction is no warning; the shot itself is, once it is in view.
    float sign = windUp >= kReactionSeconds ? windUp + EnemyData::kReleaseSeconds : 0.0f;
    if (sign == 0.0f) {
        const float viewTop = cameraY + PlayCamera::kOrthoSize;
        const float vertical = std::abs(dy) / std::max(std::hypot(dy, g.handReach), 1e-6f);
        const float outOfView = std::max(releaseY - viewTop, 0.0f);
        sign = -outOfView / std::max(g.speed * vertical, 1e-6f);
    }
    return sign + flight;
}

ReactionWindow::Verdict ReactionWindow::Check(const LevelData& level) {
    Verdict verdict;
    verdict.tightest.seconds = std::numeric_limits<float>::infinity();
    if (!level.m_enemyData || level.m_iTowerHeight < 2) return verdict;
    const float footholdY = static_cast<float>(level.m_iTowerHeight - 1) * kFloorHeight;
    const float highestFeet = footholdY - KnightMeasures::kTakenBelowFoothold;
    const std::vector<float> windUps = WindUps(*level.m_enemyData);
    for (int floor = 0; floor < level.m_iTowerHeight - 1; ++floor) {
        // The highest point on this floor is the nearest to the enemy: the worst case.
        const float feetY = std::min(static_cast<float>(floor + 1) * kFloorHeight, highestFeet);
        for (std::size_t s = 0; s < windUps.size(); ++s) {
            Shot shot{static_cast<int>(s) + 1, windUps[s], floor,
                      WindowSeconds(level.m_enemyData->m_category, windUps[s], footholdY, feetY)};
            if (shot.seconds < verdict.tightest.seconds) verdict.tightest = shot;
            if (shot.seconds < kRequiredSeconds) verdict.tooShort.push_back(shot);
        }
    }
    verdict.fair = verdict.tooShort.empty();
    return verdict;
}

std::string ReactionWindow::Describe(const Shot& shot) {
    return fmt::format(
        "shot {} (wind-up {:.2f} s) at floor {}: {:.2f} s from the first sign to the impact, "
        "{:.2f} s needed",
        shot.index, shot.windUp, shot.floor + 1, shot.seconds, kRequiredSeconds);
}

}  // namespace sc
