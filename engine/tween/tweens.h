#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/ease.h"
#include "engine/tween/loop.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_core.h"

namespace sc {

class Transform;

// Game code's way to start and stop tweens on the current engine. Every builder starts the
// tween at once (it advances in this frame's tween pass) with the default ease, OutQuad, on
// scaled time; chain settings on the returned handle. Builders on a Transform take it as the
// target and its object as the owner, so the tween dies with the object. Tweens come from the
// engine's pool and keep getters, setters and callbacks inline, so starting one in play
// allocates nothing; each of those may capture up to kTweenCallableBytes (a few handles).
namespace Tweens {

template <typename T>
using Getter = InlineFunction<T(), kTweenCallableBytes>;
template <typename T>
using Setter = InlineFunction<void(const T&), kTweenCallableBytes>;

// By getter and setter. The start value is read when the tween starts (after its delay).
Tween ToFloat(Getter<float> get, Setter<float> set, float end, float duration);
// Moves through the reals and sets the nearest integer (halves to even).
Tween ToInt(Getter<int> get, Setter<int> set, int end, float duration);
Tween ToVector(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& end, float duration);
Tween ToColor(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration);
// The shortest way between orientations.
Tween ToRotation(Getter<glm::quat> get, Setter<glm::quat> set, const glm::quat& end,
                 float duration);
// Along cubic Bézier segments (P0, then control 1, control 2, end per segment) at constant
// speed; a point count that is not 1 + 3n (n up to TweenPath::kMaxSegments) is logged and the
// extra points are dropped.
Tween ToPath(Getter<glm::vec3> get, Setter<glm::vec3> set, std::span<const glm::vec3> points,
             float duration);
Tween ToPath(Getter<glm::vec3> get, Setter<glm::vec3> set, std::initializer_list<glm::vec3> points,
             float duration);
// Waits `delay` seconds, then calls `callback`.
Tween DelayedCall(float delay, Tween::Callback callback, bool unscaled = false);

// Positions (world, then local), whole or one axis.
Tween Move(Transform& t, const glm::vec3& end, float duration);
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween MoveZ(Transform& t, float end, float duration);
Tween MoveLocal(Transform& t, const glm::vec3& end, float duration);
Tween MoveLocalX(Transform& t, float end, float duration);
Tween MoveLocalY(Transform& t, float end, float duration);
Tween MoveLocalZ(Transform& t, float end, float duration);
// Rotations to Euler angles in degrees, or to a quaternion.
Tween Rotate(Transform& t, const glm::vec3& euler, float duration,
             RotateMode mode = RotateMode::Fast);
Tween RotateLocal(Transform& t, const glm::vec3& euler, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform& t, const glm::quat& end, float duration);
Tween RotateLocalQuaternion(Transform& t, const glm::quat& end, float duration);
// Local scale.
Tween Scale(Transform& t, const glm::vec3& end, float duration);
Tween Scale(Transform& t, float end, float duration);
// World position along a cubic Bézier path (see ToPath).
Tween Path(Transform& t, std::span<const glm::vec3> points, float duration);
Tween Path(Transform& t, std::initializer_list<glm::vec3> points, float duration);
Tween PathLocal(Transform& t, std::span<const glm::vec3> points, float duration);
Tween PathLocal(Transform& t, std::initializer_list<glm::vec3> points, float duration);

// Oscillates around the start value with `vibrato` swings over `duration`, the amplitude
// falling to 0; elasticity 1 swings fully past the start, 0 only out and back. Linear ease.
Tween Punch(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& punch, float duration,
            int vibrato = 10, float elasticity = 1.0f);
Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
// Random offsets within `strength` per axis, `vibrato` new offsets per second, each turned
// from the last by 180 degrees give or take up to `randomness`; fading to nothing when asked.
// Ends back on the start value. Draws from Random::Shared(), so runs replay. Linear ease.
Tween Shake(Getter<glm::vec3> get, Setter<glm::vec3> set, float duration, const glm::vec3& strength,
            int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
// A single strength shakes x and y, the screen plane of the game's cameras.
Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

Sequence NewSequence();

// Ending tweens. Killed tweens do not run their completion callbacks unless `complete` asks
// for it (then they jump to their end values first). Each returns how many it ended.
int Kill(const void* target, bool complete = false);
int Kill(const std::string& id, bool complete = false);
int Kill(const char* id, bool complete = false);
int KillAll(bool complete = false);
int Complete(const void* target);
bool IsTweening(const void* target);
bool IsTweening(const std::string& id);
bool IsTweening(const char* id);
std::size_t ActiveCount();

}  // namespace Tweens

}  // namespace sc
