#pragma once

namespace sc::BulletUserIndex {

// What a Bullet object's user pointer points at, kept in its user index.
constexpr int kCollider = 1;
constexpr int kBody = 2;

}  // namespace sc::BulletUserIndex
