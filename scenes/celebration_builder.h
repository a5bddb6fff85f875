#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace sc {

class Transform;
class UIClearCelebration;

// The confetti and coins a cleared stage throws up over its reward.
namespace CelebrationBuilder {

// Builds the hidden pieces over `panel` (stretched across it); the bursts start at `origins`,
// in the panel's space from its centre, one after the other.
UIClearCelebration& Build(Transform& panel, std::vector<glm::vec2> origins);

}  // namespace CelebrationBuilder

}  // namespace sc
