#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace sc {

// The one seeded source behind every draw, so that a run replays exactly. The draws are our
// own arithmetic (not std:: distributions) so that they agree on every platform.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint64_t NextU64();
    // Integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1].
    float Value();
    glm::vec3 InsideUnitSphere();

    // The current engine's source.
    static Random& Shared();

  private:
    std::uint64_t state_[4];
};

}  // namespace sc
