#pragma once

#include "common/game_types.h"

namespace sc {

// What ended a run: the shot that struck the knight's body or the trap that caught him. The
// game-over panel names it in a word and shows it.
enum class DeathCause { Unknown, Arrow, Barrel, Cannonball, SpearTrap, RollerTrap };

inline DeathCause DeathCauseOfShot(ENEMY_CATEGORY category) {
    switch (category) {
        case ENEMY_CATEGORY::BULKY:
            return DeathCause::Barrel;
        case ENEMY_CATEGORY::CANNON:
            return DeathCause::Cannonball;
        default:
            return DeathCause::Arrow;
    }
}

// The localization key of the cause's word, and the sprite that draws it.
inline const char* DeathCauseKey(DeathCause cause) {
    switch (cause) {
        case DeathCause::Arrow:
            return "UICauseArrow";
        case DeathCause::Barrel:
            return "UICauseBarrel";
        case DeathCause::Cannonball:
            return "UICauseCannonball";
        case DeathCause::SpearTrap:
            return "UICauseSpearTrap";
        case DeathCause::RollerTrap:
            return "UICauseRollerTrap";
        default:
            return "";
    }
}

inline const char* DeathCauseSprite(DeathCause cause) {
    switch (cause) {
        case DeathCause::Arrow:
            return "ui_cause_arrow";
        case DeathCause::Barrel:
            return "ui_cause_barrel";
        case DeathCause::Cannonball:
            return "ui_cause_cannonball";
        case DeathCause::SpearTrap:
            return "ui_cause_spear";
        case DeathCause::RollerTrap:
            return "ui_cause_roller";
        default:
            return "";
    }
}

}  // namespace sc
