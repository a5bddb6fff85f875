#pragma once

#include <cstddef>
#include <iterator>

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

// The localization key of the cause's word, and the sprite that draws it ("" for Unknown).
struct DeathCauseLook {
    const char* key;
    const char* sprite;
};

inline DeathCauseLook LookOf(DeathCause cause) {
    constexpr DeathCauseLook kLooks[] = {{"", ""},
                                         {"UICauseArrow", "ui_cause_arrow"},
                                         {"UICauseBarrel", "ui_cause_barrel"},
                                         {"UICauseCannonball", "ui_cause_cannonball"},
                                         {"UICauseSpearTrap", "ui_cause_spear"},
                                         {"UICauseRollerTrap", "ui_cause_roller"}};
    const auto k = static_cast<std::size_t>(cause);
    return k < std::size(kLooks) ? kLooks[k] : kLooks[0];
}

inline const char* DeathCauseKey(DeathCause cause) {
    return LookOf(cause).key;
}

inline const char* DeathCauseSprite(DeathCause cause) {
    return LookOf(cause).sprite;
}

}  // namespace sc
