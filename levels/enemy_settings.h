#pragma once

#include <glm/vec3.hpp>

#include "common/game_types.h"

namespace sc {

// Each enemy kind's tuning, in one table (enemy_settings.cpp): the enemy templates
// (scenes/enemy_templates.cpp) build every kind with it, and the reaction window's check
// measures the kind's shots by it.
struct EnemySettings {
    // Units a second; the launch impulse is speed × mass, so the mass does not change it.
    float projectileSpeed = 0.0f;
    // The wind-up clip's natural length in seconds.
    float readyAnimSpeed = 1.0f;
    // The hand anchor, where the shot leaves, in the enemy's own frame.
    glm::vec3 handAt{0.0f};

    // The settings of `kind`; the archer's for an out-of-range kind.
    static const EnemySettings& For(ENEMY_CATEGORY kind);
};

}  // namespace sc
