#include "levels/reaction_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace sc {

namespace {

constexpr float kFloorHeight = LevelData::kFloorHeight;
// The knight's head above his feet, and how far under the foothold floor his feet are when he
// takes it (its trigger reaches down to his head).
constexpr float kHeadAboveFeet = 1.6f;
constexpr float kTakenBelowFoothold = 0.7f;
// The camera follows the knight with its centre this far above his feet (offset 0.625 of a
// half height of 6); the view reaches 6 above its centre. An enemy more than 5 above the centre
// fires from 5.5 above it instead of from its hand.
constexpr float kCameraAboveFeet = 3.75f;
constexpr float kViewHalfHeight = 6.0f;
constexpr float kFarBelowCamera = 5.0f;
constexpr float kEnterBelowTop = 5.5f;
constexpr float kOutOfAmmo = EnemyData::kOutOfAmmo;

}  // namespace

std::vector<float> ReactionWindow::WindUps(const EnemyData& enemy) {
    const auto& pattern = enemy.m_listFirePattern;
    // A first value that silences the enemy stops it before its opening shot.
    if (!pattern.empty() && pattern.front() >= kOutOfAmmo) return {};
    std::vector<float> windUps{kShortestRandomWindUp};
    if (pattern.empty()) return windUps;
    for (std::size_t i = 1; i <= pattern.size(); ++i) {
        const float v = pattern[i % pattern.size()];
        if (v >= kOutOfAmmo) break;
        windUps.push_back(v);
    }
    return windUps;
}

ReactionWindow::KindGeometry ReactionWindow::Geometry(ENEMY_CATEGORY kind) {
    // The enemy templates' projectile speeds and hand anchors, seen from the knight's ladder.
    switch (kind) {
        case ENEMY_CATEGORY::BULKY:
            return {8.0f, 2.0f, 0.14f};
        case ENEMY_CATEGORY::CANNON:
            return {7.0f, 0.5f, 0.64f};
        default:
            return {10.0f, 0.78f, 0.35f};
    }
}

float ReactionWindow::WindowSeconds(ENEMY_CATEGORY kind, float windUp, float footholdY,
                                    float feetY) {
    const KindGeometry g = Geometry(kind);
    const float cameraY = feetY + kCameraAboveFeet;
    float releaseY = footholdY + g.handHeight;
    if (cameraY < footholdY - kFarBelowCamera) releaseY = cameraY + kEnterBelowTop;
    const float headY = feetY + kHeadAboveFeet;
    const float dy = releaseY - headY;
    const float flight = std::sqrt(dy * dy + g.handReach * g.handReach) / g.speed;
    // A wind-up shorter than a reaction is no warning; the shot itself is, once it is in view.
    float sign = windUp >= kReactionSeconds ? windUp + kSwingSeconds : 0.0f;
    if (sign == 0.0f) {
        const float viewTop = cameraY + kViewHalfHeight;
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
    const float highestFeet = footholdY - kTakenBelowFoothold;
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
