#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/message.h"

namespace sc {

// At `time` seconds into the clip the animator sends `function` (with `argument`) to its own
// object, without requiring a receiver: the knight's "ShieldOn", the enemy's "Fire".
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    MessageArg argument;
};

enum class TransformProperty { LocalPosition, LocalRotation, LocalScale };

// Rotation keys hold Euler angles in degrees (applied as Transform::QuatFromEuler does).
struct TransformKeyframe {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

// Keys of one property of one object under the animator; "" is the animator's own object,
// "Rig/Hand/Shield" a path of child names.
struct TransformTrack {
    std::string path;
    TransformProperty property = TransformProperty::LocalPosition;
    std::vector<TransformKeyframe> keys;  // by increasing time

    // Linear between keys, held before the first and after the last.
    glm::vec3 SampleVector(float time) const;
    glm::quat SampleRotation(float time) const;
};

// What one animator state plays: a length, whether it loops, its events and the keyframed
// local poses of named children.
class AnimationClip {
  public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, bool looping = false)
        : name(std::move(clipName)), length(clipLength), loop(looping) {}

    std::string name;
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<TransformTrack> tracks;

    AnimationClip& AddEvent(float time, std::string function, MessageArg argument = {});
    AnimationClip& AddKey(const std::string& path, TransformProperty property, float time,
                          glm::vec3 value);
    AnimationClip& AddPositionKey(const std::string& path, float time, glm::vec3 position) {
        return AddKey(path, TransformProperty::LocalPosition, time, position);
    }
    AnimationClip& AddRotationKey(const std::string& path, float time, glm::vec3 eulerDegrees) {
        return AddKey(path, TransformProperty::LocalRotation, time, eulerDegrees);
    }
    AnimationClip& AddScaleKey(const std::string& path, float time, glm::vec3 scale) {
        return AddKey(path, TransformProperty::LocalScale, time, scale);
    }
};

}  // namespace sc
