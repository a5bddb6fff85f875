#pragma once

#include <vector>

#include "common/game_types.h"

namespace sc {

// The enemy on a section's last floor: its kind and its shot rhythm. Each pattern value is a
// wind-up in seconds, used in order and repeated; 100 or more silences the enemy for good;
// an empty pattern means random wind-ups.
struct EnemyData {
    // A pattern value at or above this ends the enemy's firing for good.
    static constexpr float kOutOfAmmo = 100.0f;

    ENEMY_CATEGORY m_category = ENEMY_CATEGORY::ARCHER;
    std::vector<float> m_listFirePattern;

    bool operator==(const EnemyData&) const = default;
};

}  // namespace sc
