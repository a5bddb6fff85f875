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
    // The rhythm every enemy keeps (gameplay/enemy): the first wind-up of each attack is random
    // from kFirstWindUpMin to kFirstWindUpMax; without a pattern every later one is random from
    // kRandomWindUpMin to kRandomWindUpMax. Each shot's attack lasts kAttackSeconds, and the shot
    // leaves the hand kReleaseSeconds into it (the attack clip's "Fire" event).
    static constexpr float kFirstWindUpMin = 0.75f;
    static constexpr float kFirstWindUpMax = 2.0f;
    static constexpr float kRandomWindUpMin = 0.75f;
    static constexpr float kRandomWindUpMax = 3.0f;
    static constexpr float kAttackSeconds = 0.5f;
    static constexpr float kReleaseSeconds = 0.15f;

    ENEMY_CATEGORY m_category = ENEMY_CATEGORY::ARCHER;
    std::vector<float> m_listFirePattern;

    bool operator==(const EnemyData&) const = default;
};

}  // namespace sc
