/*
 * Samples a chain of cubic curves into a polyline with running lengths. The constructor fills both
 * arrays, and At searches the lengths for the wanted distance and blends the two samples around
 * it, so equal steps of fraction cover equal distance.
 */
#include "engine/tween/tween_path.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace sc {

namespace {
glm::vec3 Bezier(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                 float t) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}
}  // namespace

TweenPath::TweenPath(std::span<const glm::vec3> points) {
    Push(points.empty() ? glm::vec3(0.0f) : points.front());
    const std::size_t usable = std::min(points.size(), kMaxPoints);
    for (std::size_t i = 0; i + 3 < usable; i += 3)
        for (int k = 1; k <= kSamplesPerSegment; ++k)
            Push(Bezier(points[i], points[i + 1], points[i + 2], points[i + 3],
                        static_cast<float>(k) / kSamplesPerSegment));
    // Too few points for a curve: go straight to the last one.
    if (count_ == 1 && points.size() > 1) Push(points.back());
    lengths_[0] = 0.0f;
    for (std::size_t i = 1; i < count_; ++i)
        lengths_[i] = lengths_[i - 1] + glm::distance(samples_[i - 1], samples_[i]);
}

glm::vec3 TweenPath::At(float fraction) const {
    // Written as a negation so that a NaN fraction also gives the start.
    if (count_ == 1 || !(fraction > 0.0f)) return samples_.front();
    if (fraction >= 1.0f) return End();
    const float total = Length();
    if (total <= 0.0f) return End();
    const float want = fraction * total;
    const auto* end = lengths_.begin() + count_;
    const auto it = std::upper_bound(lengths_.begin(), end, want);
    // The first length is zero and want is not negative, so hi is at least 1; the cap covers a
    // want that no length exceeds.
    const std::size_t hi = std::min<std::size_t>(it - lengths_.begin(), count_ - 1);
    const std::size_t lo = hi - 1;
    const float span = lengths_[hi] - lengths_[lo];
    const float t = span > 0.0f ? (want - lengths_[lo]) / span : 0.0f;
    return glm::mix(samples_[lo], samples_[hi], t);
}

}  // namespace sc
