#pragma once

namespace sc {

class EnemyFactory;

// The three enemy templates (archer, bulky barrel thrower, cannoneer) with their anchors,
// and the factory's editor-set list of them.
namespace EnemyTemplates {
void Configure(EnemyFactory& factory);
}  // namespace EnemyTemplates

}  // namespace sc
