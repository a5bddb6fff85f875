#pragma once

#include "common/game_types.h"
#include "engine/core/object_template.h"

namespace sc {

// The missiles of the three enemy kinds: the archer's arrow (sticks where it lands), the bulky
// one's barrel and the cannoneer's ball (both bounce off and fall; the ball stuns).
namespace ProjectileTemplates {

struct Settings {
    const char* name;
    bool sticky;
    float knockBack;  // world units a block pushes the knight down; 3 or more also stuns
    float mass;
    float tipZ;  // the tested point, ahead of the centre along the flight
};

const Settings& SettingsFor(ENEMY_CATEGORY category);
// The pool template fired by enemies of `category` (ARCHER for an out-of-range kind).
ObjectTemplate For(ENEMY_CATEGORY category);
// Registers the missiles' meshes ("projectile_arrow_shaft", "projectile_barrel",
// "projectile_barrel_hoops", ...) and materials; the bulky enemy holds the same barrel.
void RegisterLooks();

}  // namespace ProjectileTemplates

}  // namespace sc
