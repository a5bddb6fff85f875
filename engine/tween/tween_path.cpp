/*
 * Turns control points into a polyline of samples with the running length up to each, then finds a
 * position by distance along it. Equal steps in the fraction therefore cover equal distances,
 * which equal steps in the curve's own parameter would not. The constructor leaves at least one
 * sample, so the start, end and length can be read even for an empty input.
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

TweenPath::TweenPath(const std::vector<glm::vec3>& points) {
    samples_.push_back(points.empty() ? glm::vec3(0.0f) : points.front());
    for (std::size_t i = 0; i + 3 < points.size(); i += 3)
        for (int k = 1; k <= kSamplesPerSegment; ++k)
            samples_.push_back(Bezier(points[i], points[i + 1], points[i + 2], points[i + 3],
                                      static_cast<float>(k) / kSamplesPerSegment));
    // Too few points for a curve: go straight to the last one.
    if (samples_.size() == 1 && points.size() > 1) samples_.push_back(points.back());
    lengths_.reserve(samples_.size());
    lengths_.push_back(0.0f);
    for (std::size_t i = 1; i < samples_.size(); ++i)
        lengths_.push_back(lengths_.back() + glm::distance(samples_[i - 1], samples_[i]));
}

glm::vec3 TweenPath::At(float fraction) const {
    // Written as a negation so that NaN also gives the start.
    if (samples_.size() == 1 || !(fraction > 0.0f)) return samples_.front();
    if (fraction >= 1.0f) return samples_.back();
    const float total = lengths_.back();
    if (total <= 0.0f) return samples_.back();
    const float want = fraction * total;
    // With lengths 0, 2, 6 and fraction 0.5, want is 3: hi is 2, lo is 1, and t is 0.25.
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), want);
    const std::size_t hi = std::min<std::size_t>(it - lengths_.begin(), samples_.size() - 1);
    const std::size_t lo = hi - 1;
    const float span = lengths_[hi] - lengths_[lo];
    const float t = span > 0.0f ? (want - lengths_[lo]) / span : 0.0f;
    return glm::mix(samples_[lo], samples_[hi], t);
}

}  // namespace sc
