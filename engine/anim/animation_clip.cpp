/*
 * Builds the keyframe tracks and events of a clip and samples a track at a given time. Adding a
 * key or an event keeps its list ordered by time, and the binary search behind the sampling
 * depends on that order.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/transform.h"

namespace sc {

namespace {

// Index i such that keys[i].time <= time < keys[i + 1].time, with the fraction between them.
std::pair<std::size_t, float> Locate(const std::vector<TransformKeyframe>& keys, float time) {
    // The time must lie strictly between the first and last key, which both samplers ensure before
    // calling; otherwise an index would leave the vector. With keys at 0, 0.2 and 0.6, time 0.3
    // gives index 1 and fraction 0.25.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const TransformKeyframe& k) { return t < k.time; });
    const std::size_t next = static_cast<std::size_t>(after - keys.begin());
    const std::size_t i = next - 1;
    const float span = keys[next].time - keys[i].time;
    const float f = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
    return {i, std::clamp(f, 0.0f, 1.0f)};
}

}  // namespace

glm::vec3 TransformTrack::SampleVector(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto [i, f] = Locate(keys, time);
    return glm::mix(keys[i].value, keys[i + 1].value, f);
}

glm::quat TransformTrack::SampleRotation(float time) const {
    if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (time <= keys.front().time) return Transform::QuatFromEuler(keys.front().value);
    if (time >= keys.back().time) return Transform::QuatFromEuler(keys.back().value);
    const auto [i, f] = Locate(keys, time);
    // Slerp takes the shorter arc, so a turn of more than 180 degrees needs a key in between.
    return glm::slerp(Transform::QuatFromEuler(keys[i].value),
                      Transform::QuatFromEuler(keys[i + 1].value), f);
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function, MessageArg argument) {
    events.push_back({time, std::move(function), std::move(argument)});
    // The stable sort keeps events of equal time in the order they were added.
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return *this;
}

AnimationClip& AnimationClip::AddKey(const std::string& path, TransformProperty property,
                                     float time, glm::vec3 value) {
    auto track = std::find_if(tracks.begin(), tracks.end(), [&](const TransformTrack& t) {
        return t.path == path && t.property == property;
    });
    if (track == tracks.end()) {
        tracks.push_back({path, property, {}});
        // The push may have moved the vector's storage, so the iterator is taken again.
        track = tracks.end() - 1;
    }
    auto& keys = track->keys;
    const auto at =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const TransformKeyframe& k) { return t < k.time; });
    // A key at an already used time goes after the older one, which makes the value jump there.
    keys.insert(at, {time, value});
    return *this;
}

}  // namespace sc
