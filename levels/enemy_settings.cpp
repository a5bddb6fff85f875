#include "levels/enemy_settings.h"

#include <array>
#include <cstddef>

namespace sc {

const EnemySettings& EnemySettings::For(ENEMY_CATEGORY kind) {
    static const std::array<EnemySettings, static_cast<std::size_t>(ENEMY_CATEGORY::END)> kinds{{
        // The archer: the common shot, from the bow held out at arm's length.
        {.projectileSpeed = 10.0f, .readyAnimSpeed = 1.0f, .handAt = {0.3f, 0.78f, 0.3f}},
        // The bulky one: a slower, bigger barrel, heaved from over his head.
        {.projectileSpeed = 8.0f, .readyAnimSpeed = 1.2f, .handAt = {0.0f, 2.0f, 0.3f}},
        // The cannoneer: the slowest shot, from the cannon's mouth.
        {.projectileSpeed = 7.0f, .readyAnimSpeed = 1.5f, .handAt = {0.5f, 0.5f, 0.5f}},
    }};
    const auto index = static_cast<std::size_t>(kind);
    return index < kinds.size() ? kinds[index] : kinds[0];
}

}  // namespace sc
