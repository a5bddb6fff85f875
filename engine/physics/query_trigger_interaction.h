#pragma once

namespace sc {

// Whether a query reports trigger colliders. UseGlobal follows PhysicsWorld's setting, which
// is off by default: a projectile's path must reach the shield behind a foothold's trigger.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace sc
