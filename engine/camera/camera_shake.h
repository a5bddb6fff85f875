#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace sc {

class Random;
struct CameraShakePreset;

// One running shake: an offset path drawn once at the start, then played back over time.
class CameraShake {
  public:
    CameraShake(const CameraShakePreset& preset, Random& random);

    // Moves on by dt seconds and returns the offset at the new time.
    glm::vec2 Advance(float dt);
    glm::vec2 Offset() const;
    bool Finished() const { return elapsed_ >= duration_; }

  private:
    std::vector<glm::vec2> points_;  // 0, the drawn offsets, 0
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
};

}  // namespace sc
