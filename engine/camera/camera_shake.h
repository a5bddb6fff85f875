#pragma once

#include <array>
#include <cstddef>

#include <glm/vec2.hpp>

namespace sc {

class Random;
struct CameraShakePreset;

// One running shake: an offset path drawn once at the start, then played back over time. The
// path sits inside the object (a shake on every blocked shot allocates nothing); a preset with
// more changes than kMaxChanges is held to that many.
class CameraShake {
  public:
    static constexpr int kMaxChanges = 30;

    CameraShake(const CameraShakePreset& preset, Random& random);

    // Moves on by dt seconds and returns the offset at the new time.
    glm::vec2 Advance(float dt);
    glm::vec2 Offset() const;
    bool Finished() const { return elapsed_ >= duration_; }

  private:
    void Push(float x, float y) { points_[count_++] = glm::vec2(x, y); }

    std::array<glm::vec2, kMaxChanges + 2> points_{};  // 0, the drawn offsets, 0
    std::size_t count_ = 0;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
};

}  // namespace sc
