#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace sc {

// A chain of cubic Bézier segments sampled into 10 points per segment, so that a tween can
// move along it at constant speed. Points are P0, then (control 1, control 2, end) for each
// segment: 1 + 3n points for n segments.
class TweenPath {
  public:
    static constexpr int kSamplesPerSegment = 10;

    // Points that do not make whole segments are dropped (and logged by the caller's check).
    explicit TweenPath(const std::vector<glm::vec3>& points);
    static bool IsWellFormed(std::size_t pointCount) {
        return pointCount >= 4 && (pointCount - 1) % 3 == 0;
    }

    // The point at this fraction of the path's length (0 start, 1 end).
    glm::vec3 At(float fraction) const;
    glm::vec3 Start() const { return samples_.front(); }
    glm::vec3 End() const { return samples_.back(); }
    float Length() const { return lengths_.back(); }
    const std::vector<glm::vec3>& Samples() const { return samples_; }

  private:
    std::vector<glm::vec3> samples_;
    std::vector<float> lengths_;  // along the polyline up to each sample
};

}  // namespace sc
