#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include <glm/vec3.hpp>

namespace sc {

// A chain of cubic Bézier segments sampled into 10 points per segment, so that a tween can
// move along it at constant speed. Points are P0, then (control 1, control 2, end) for each
// segment: 1 + 3n points for n segments, n at most kMaxSegments. The samples sit inside the
// object, so a path tween started in play allocates nothing.
class TweenPath {
  public:
    static constexpr int kSamplesPerSegment = 10;
    static constexpr int kMaxSegments = 3;
    static constexpr std::size_t kMaxPoints = 1 + 3 * kMaxSegments;

    // Points that do not make whole segments, or segments past kMaxSegments, are dropped (and
    // logged by the caller's check).
    explicit TweenPath(std::span<const glm::vec3> points);
    explicit TweenPath(std::initializer_list<glm::vec3> points)
        : TweenPath(std::span<const glm::vec3>(points.begin(), points.size())) {}
    static bool IsWellFormed(std::size_t pointCount) {
        return pointCount >= 4 && (pointCount - 1) % 3 == 0 && pointCount <= kMaxPoints;
    }

    // The point at this fraction of the path's length (0 start, 1 end).
    glm::vec3 At(float fraction) const;
    glm::vec3 Start() const { return samples_.front(); }
    glm::vec3 End() const { return samples_[count_ - 1]; }
    float Length() const { return lengths_[count_ - 1]; }
    std::span<const glm::vec3> Samples() const { return {samples_.data(), count_}; }

  private:
    static constexpr std::size_t kMaxSamples = 1 + kSamplesPerSegment * kMaxSegments;

    void Push(const glm::vec3& sample) { samples_[count_++] = sample; }

    std::array<glm::vec3, kMaxSamples> samples_{};
    std::array<float, kMaxSamples> lengths_{};  // along the polyline up to each sample
    std::size_t count_ = 0;
};

}  // namespace sc
