/*
 * Builds tweens and offers the calls that end or count them. A builder wraps what it animates in a
 * getter and a setter, places a track holding them in a core from the current engine's
 * TweenManager, and returns the handle. As the tween plays, eased progress reaches the track's
 * Apply, which works out a value from what Capture read and passes it to the setter. Builders for
 * a Transform hold it by reference and go through OnTransform, which ties the tween to that
 * transform and its object. The closing functions forward to the manager.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/sequence_timeline.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_path.h"

namespace sc::Tweens {

namespace {

TweenManager& Manager() {
    return Engine::Current().GetSystem<TweenManager>();
}

// A tween from the pool with its track built in place.
template <typename Track, typename... Args>
Tween Start(float duration, Args&&... args) {
    Tween tween = Manager().Add(duration);
    // The manager lists the tween as soon as it is added, so the track has to be in place before
    // the handle goes back to the caller.
    tween.Core()->EmplaceTrack<Track>(std::forward<Args>(args)...);
    return tween;
}

// The getters and setters below hold t by reference, so the tween is linked to the object that
// owns t. The target is the transform's address, which is what Kill and IsTweening are given to
// find it.
Tween OnTransform(Tween tween, Transform& t) {
    return tween.SetTarget(&t).SetLink(t.GetGameObject());
}

// Every plain value moves through four components; Carry says how a kind of value goes in and
// comes out.
template <typename T>
struct Carry {
    static glm::vec4 Widen(const T& v) { return glm::vec4(v); }
    static T Narrow(const glm::vec4& v) { return T(v); }
};
template <>
struct Carry<float> {
    static glm::vec4 Widen(float v) { return glm::vec4(v, 0.0f, 0.0f, 0.0f); }
    static float Narrow(const glm::vec4& v) { return v.x; }
};
// Moves through the reals and sets the nearest integer (halves to even).
template <>
struct Carry<int> {
    // A float holds whole numbers exactly only up to 16,777,216; beyond that the value set may
    // differ slightly from the integer asked for.
    static glm::vec4 Widen(int v) { return glm::vec4(static_cast<float>(v), 0.0f, 0.0f, 0.0f); }
    // Going from 0 to 5, an eased progress of 0.5 gives 2.5 and sets 2; going from 0 to 3 it gives
    // 1.5 and also sets 2.
    static int Narrow(const glm::vec4& v) { return static_cast<int>(std::nearbyint(v.x)); }
};
template <>
struct Carry<glm::vec3> {
    static glm::vec4 Widen(const glm::vec3& v) { return glm::vec4(v, 0.0f); }
    static glm::vec3 Narrow(const glm::vec4& v) { return glm::vec3(v); }
};
// An orientation moved through its Euler angles, so (0, 720, 0) spins twice.
struct EulerCarry {
    // A quaternion cannot tell 0 from 360 degrees, so the start loses any whole turns here. Only
    // the end, which is passed as plain angles, can carry them.
    static glm::vec4 Widen(const glm::quat& q) {
        return glm::vec4(Transform::EulerFromQuat(q), 0.0f);
    }
    static glm::quat Narrow(const glm::vec4& v) { return Transform::QuatFromEuler(glm::vec3(v)); }
};

// Moves a value in a straight line through the four components of its Carry. The change is fixed
// by Capture, so other writes to the value while the tween runs are overwritten rather than built
// upon.
template <typename T, typename C = Carry<T>>
class ValueTrack final : public TweenTrack {
  public:
    ValueTrack(Getter<T> get, Setter<T> set, const glm::vec4& end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}

    void Capture(bool relative) override {
        start_ = C::Widen(get_());
        // With a start of 2 and an end of 10 the change is 8, or 10 when relative, which then
        // finishes at 12.
        change_ = relative ? end_ : end_ - start_;
    }
    void Apply(float eased, int cycles) override {
        // Whole cycles add whole changes: start 2 and change 8 at eased 0.25 give 4, and 12 once
        // one incremental cycle is behind it.
        set_(C::Narrow(start_ + change_ * (eased + static_cast<float>(cycles))));
    }

  private:
    Getter<T> get_;
    Setter<T> set_;
    glm::vec4 end_;
    glm::vec4 start_{0.0f};
    glm::vec4 change_{0.0f};
};

// The end arrives already widened because for EulerCarry it holds angles that a value of type T, a
// quaternion, could not keep.
template <typename T, typename C = Carry<T>>
Tween ValueTween(Getter<T> get, Setter<T> set, const glm::vec4& end, float duration) {
    return Start<ValueTrack<T, C>>(duration, std::move(get), std::move(set), end);
}

// Turns about one fixed axis from start to end. Unlike EulerCarry it takes the shorter way round
// and cannot make extra turns on its own.
class RotationTrack final : public TweenTrack {
  public:
    RotationTrack(Getter<glm::quat> get, Setter<glm::quat> set, const glm::quat& end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}

    // The turn from start to end as an axis and an angle of at most half a turn, so that a
    // part of it (or, for incremental loops, several of it) can be taken.
    void Capture(bool relative) override {
        start_ = get_();
        // Multiplying on the right applies a relative end in the start's own frame, not about the
        // outer axes.
        const glm::quat end = relative ? start_ * end_ : end_;
        // This is the turn that gives end when multiplied on the left of start_; Apply has to keep
        // the same order to arrive there.
        glm::quat turn = glm::normalize(end * glm::inverse(start_));
        // A quaternion and its negation are the same orientation, and the one with w at or above
        // zero is the shorter turn. From 0 to 270 degrees about Y, w is about -0.707; negated, it
        // gives 90 degrees about -Y.
        if (turn.w < 0.0f) turn = -turn;
        const float halfSin = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
        angle_ = 2.0f * std::atan2(halfSin, turn.w);
        // For almost no turn the vector part is too short to give a direction, so the axis stays
        // as it was and the near-zero angle makes it harmless.
        if (halfSin > 1e-6f) axis_ = glm::vec3(turn.x, turn.y, turn.z) / halfSin;
    }
    void Apply(float eased, int cycles) override {
        // Scaling the angle lets cycles go past half a turn: with 90 degrees, eased 0.5 after two
        // cycles gives 225.
        const float angle = angle_ * (eased + static_cast<float>(cycles));
        set_(glm::angleAxis(angle, axis_) * start_);
    }

  private:
    Getter<glm::quat> get_;
    Setter<glm::quat> set_;
    glm::quat end_;
    glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 axis_{0.0f, 1.0f, 0.0f};
    float angle_ = 0.0f;
};

// Fast turns the angles into an orientation first, so (0, 720, 0) becomes no turn at all and (0,
// 270, 0) can go 90 degrees backwards. Other modes move the angles themselves and keep every turn.
Tween EulerTween(Getter<glm::quat> get, Setter<glm::quat> set, const glm::vec3& euler,
                 float duration, RotateMode mode) {
    if (mode == RotateMode::Fast)
        return Start<RotationTrack>(duration, std::move(get), std::move(set),
                                    Transform::QuatFromEuler(euler));
    return ValueTween<glm::quat, EulerCarry>(std::move(get), std::move(set), glm::vec4(euler, 0.0f),
                                             duration);
}

// Does not override Capture, so neither the current value nor the relative setting matters: the
// value jumps to the path's first point when the tween is applied.
class PathTrack final : public TweenTrack {
  public:
    PathTrack(std::span<const glm::vec3> points, Setter<glm::vec3> set)
        : path_(points), set_(std::move(set)) {}

    void Apply(float eased, int cycles) override {
        // Each incremental cycle begins where the last one ended. A path from x 0 to x 5 is
        // shifted by 10 after two cycles.
        set_(path_.At(eased) + (path_.End() - path_.Start()) * static_cast<float>(cycles));
    }

  private:
    TweenPath path_;
    Setter<glm::vec3> set_;
};

// Swings the value along punch and back around its start. The swings are half waves of a sine,
// shrinking in step with the remaining time, and the relative setting and cycle count have no
// effect.
class PunchTrack final : public TweenTrack {
  public:
    PunchTrack(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& punch, int swings,
               float elasticity)
        : get_(std::move(get)),
          set_(std::move(set)),
          punch_(punch),
          swings_(swings),
          elasticity_(elasticity) {}

    void Capture(bool) override { start_ = get_(); }
    void Apply(float t, int) override {
        float swing = std::sin(kPi * static_cast<float>(swings_) * t);
        // Odd half waves go towards punch and even ones go against it; an elasticity of 0 removes
        // the backward ones.
        if (swing < 0.0f) swing *= elasticity_;
        // With 4 swings and elasticity 0.5, t = 0.125 gives 0.875 of punch and t = 0.375 gives
        // -0.3125. The last factor is zero at t = 1, so the value ends on its start.
        set_(start_ + punch_ * (swing * (1.0f - t)));
    }

  private:
    static constexpr float kPi = 3.14159265358979f;

    Getter<glm::vec3> get_;
    Setter<glm::vec3> set_;
    glm::vec3 punch_;
    int swings_;
    float elasticity_;
    glm::vec3 start_{0.0f};
};

// Moves the value in straight lines between random offsets around its start. The constructor
// expects keys from 1 to kMaxKeys, since offsets_ holds one entry more than there are keys; Shake
// keeps to that range.
class ShakeTrack final : public TweenTrack {
  public:
    // Offsets drawn for a shake, the first and last zero; longer shakes move less often.
    static constexpr int kMaxKeys = 24;

    ShakeTrack(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& strength, int keys,
               float randomness, bool fadeOut)
        : get_(std::move(get)),
          set_(std::move(set)),
          strength_(strength),
          keys_(keys),
          randomness_(randomness),
          fadeOut_(fadeOut) {}

    void Capture(bool) override {
        start_ = get_();
        // Drawn on capture rather than in Apply, so one playthrough follows a fixed course and any
        // t can be applied again with the same result.
        DrawOffsets();
    }
    void Apply(float t, int) override {
        const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys_);
        // With 10 keys, t = 0.25 gives 2.5, halfway between offsets 2 and 3. At t = 1 the cap
        // holds lo at 9, so lo + 1 is the last offset instead of one past it.
        const int lo = std::min(static_cast<int>(scaled), keys_ - 1);
        set_(start_ + glm::mix(offsets_[lo], offsets_[lo + 1], scaled - static_cast<float>(lo)));
    }

  private:
    static constexpr float kPi = 3.14159265358979f;

    void DrawOffsets() {
        Random& random = Random::Shared();
        offsets_[0] = glm::vec3(0.0f);
        float angle = random.Range(0.0f, 360.0f);
        float depth = random.Range(0.0f, 360.0f);
        for (int k = 1; k < keys_; ++k) {
            if (k > 1) {
                // Each direction is roughly opposite to the one before. A randomness of 0 shakes
                // back and forth along one line, and 180 allows any direction next.
                angle += 180.0f + random.Range(-randomness_, randomness_);
                depth += 180.0f + random.Range(-randomness_, randomness_);
            }
            // With 10 keys the fifth offset is at half strength.
            const float fade =
                fadeOut_ ? 1.0f - static_cast<float>(k) / static_cast<float>(keys_) : 1.0f;
            const float a = angle * kPi / 180.0f;
            const float d = depth * kPi / 180.0f;
            // Sine and cosine stay within -1 and 1, so no component goes beyond its own strength.
            // Depth drives z apart from the angle shared by x and y.
            offsets_[k] = glm::vec3(std::cos(a) * strength_.x, std::sin(a) * strength_.y,
                                    std::sin(d) * strength_.z) *
                          fade;
        }
        offsets_[keys_] = glm::vec3(0.0f);
    }

    Getter<glm::vec3> get_;
    Setter<glm::vec3> set_;
    glm::vec3 strength_;
    int keys_;
    float randomness_;
    bool fadeOut_;
    glm::vec3 start_{0.0f};
    std::array<glm::vec3, kMaxKeys + 1> offsets_{};
};

class SequenceTrack final : public TweenTrack {
  public:
    explicit SequenceTrack(std::shared_ptr<SequenceTimeline> timeline)
        : timeline_(std::move(timeline)) {}

    // The length is asked for on every call, so progress always refers to the timeline's present
    // length. This needs a linear ease, or the sequence's own clock would be bent.
    void Apply(float eased, int) override { timeline_->GoTo(eased * timeline_->Length()); }

  private:
    std::shared_ptr<SequenceTimeline> timeline_;
};

}  // namespace

Tween ToFloat(Getter<float> get, Setter<float> set, float end, float duration) {
    return ValueTween<float>(std::move(get), std::move(set), Carry<float>::Widen(end), duration);
}

Tween ToInt(Getter<int> get, Setter<int> set, int end, float duration) {
    return ValueTween<int>(std::move(get), std::move(set), Carry<int>::Widen(end), duration);
}

Tween ToVector(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& end, float duration) {
    return ValueTween<glm::vec3>(std::move(get), std::move(set), Carry<glm::vec3>::Widen(end),
                                 duration);
}

Tween ToColor(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration) {
    return ValueTween<glm::vec4>(std::move(get), std::move(set), end, duration);
}

Tween ToRotation(Getter<glm::quat> get, Setter<glm::quat> set, const glm::quat& end,
                 float duration) {
    return Start<RotationTrack>(duration, std::move(get), std::move(set), end);
}

// A malformed path is logged but still plays with what TweenPath can use: of 5 points the first 4
// make one segment, and 2 or 3 points make a straight line to the last.
Tween ToPath(Getter<glm::vec3> get, Setter<glm::vec3> set, std::span<const glm::vec3> points,
             float duration) {
    if (!TweenPath::IsWellFormed(points.size()))
        Log::Error(
            "Tweens: a cubic path needs 1 + 3n points (n from 1 to {}), got {}; extra points "
            "dropped",
            TweenPath::kMaxSegments, points.size());
    // An empty path holds the value it has now, where TweenPath alone would send it to the origin.
    // The variable sits outside the condition because the span points at it until the track has
    // sampled it.
    const glm::vec3 here = points.empty() ? get() : glm::vec3(0.0f);
    if (points.empty()) points = std::span<const glm::vec3>(&here, 1);
    return Start<PathTrack>(duration, points, std::move(set));
}

Tween ToPath(Getter<glm::vec3> get, Setter<glm::vec3> set, std::initializer_list<glm::vec3> points,
             float duration) {
    return ToPath(std::move(get), std::move(set),
                  std::span<const glm::vec3>(points.begin(), points.size()), duration);
}

// The wait is the tween's duration, with no track to apply. As the callback runs on completion, a
// plain kill cancels the call and a kill with complete runs it early.
Tween DelayedCall(float delay, Tween::Callback callback, bool unscaled) {
    return Manager().Add(delay).OnComplete(std::move(callback)).SetUpdate(unscaled);
}

// Writes all three components each time, so an axis tween on the same transform would be
// overwritten or overwrite it, depending on which runs later in the pass.
Tween Move(Transform& t, const glm::vec3& end, float duration) {
    return OnTransform(ToVector([&t] { return t.Position(); },
                                [&t](const glm::vec3& p) { t.SetPosition(p); }, end, duration),
                       t);
}

namespace {
Tween MoveAxis(Transform& t, int axis, bool local, float end, float duration) {
    auto get = [&t, axis, local] { return (local ? t.LocalPosition() : t.Position())[axis]; };
    auto set = [&t, axis, local](float v) {
        // The position is read afresh on every set and only one component replaced, so tweens on
        // different axes of one transform can run together.
        glm::vec3 p = local ? t.LocalPosition() : t.Position();
        p[axis] = v;
        if (local)
            t.SetLocalPosition(p);
        else
            t.SetPosition(p);
    };
    return OnTransform(ToFloat(get, set, end, duration), t);
}
}  // namespace

Tween MoveX(Transform& t, float end, float duration) {
    return MoveAxis(t, 0, false, end, duration);
}
Tween MoveY(Transform& t, float end, float duration) {
    return MoveAxis(t, 1, false, end, duration);
}
Tween MoveZ(Transform& t, float end, float duration) {
    return MoveAxis(t, 2, false, end, duration);
}

Tween MoveLocal(Transform& t, const glm::vec3& end, float duration) {
    return OnTransform(ToVector([&t] { return t.LocalPosition(); },
                                [&t](const glm::vec3& p) { t.SetLocalPosition(p); }, end, duration),
                       t);
}

Tween MoveLocalX(Transform& t, float end, float duration) {
    return MoveAxis(t, 0, true, end, duration);
}
Tween MoveLocalY(Transform& t, float end, float duration) {
    return MoveAxis(t, 1, true, end, duration);
}
Tween MoveLocalZ(Transform& t, float end, float duration) {
    return MoveAxis(t, 2, true, end, duration);
}

Tween Rotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
    return OnTransform(
        EulerTween([&t] { return t.Rotation(); }, [&t](const glm::quat& q) { t.SetRotation(q); },
                   euler, duration, mode),
        t);
}

Tween RotateLocal(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
    return OnTransform(
        EulerTween([&t] { return t.LocalRotation(); },
                   [&t](const glm::quat& q) { t.SetLocalRotation(q); }, euler, duration, mode),
        t);
}

// Takes the shorter way round, like Rotate in Fast mode.
Tween RotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return OnTransform(ToRotation([&t] { return t.Rotation(); },
                                  [&t](const glm::quat& q) { t.SetRotation(q); }, end, duration),
                       t);
}

Tween RotateLocalQuaternion(Transform& t, const glm::quat& end, float duration) {
    return OnTransform(
        ToRotation([&t] { return t.LocalRotation(); },
                   [&t](const glm::quat& q) { t.SetLocalRotation(q); }, end, duration),
        t);
}

Tween Scale(Transform& t, const glm::vec3& end, float duration) {
    return OnTransform(ToVector([&t] { return t.LocalScale(); },
                                [&t](const glm::vec3& s) { t.SetLocalScale(s); }, end, duration),
                       t);
}

// All three axes end at the same value, so a scale of (1, 2, 1) loses its proportions on the way.
Tween Scale(Transform& t, float end, float duration) {
    return Scale(t, glm::vec3(end), duration);
}

// The points are sampled before this returns, so the caller's array need not outlive the call.
Tween Path(Transform& t, std::span<const glm::vec3> points, float duration) {
    return OnTransform(ToPath([&t] { return t.Position(); },
                              [&t](const glm::vec3& p) { t.SetPosition(p); }, points, duration),
                       t);
}

Tween Path(Transform& t, std::initializer_list<glm::vec3> points, float duration) {
    return Path(t, std::span<const glm::vec3>(points.begin(), points.size()), duration);
}

Tween PathLocal(Transform& t, std::span<const glm::vec3> points, float duration) {
    return OnTransform(
        ToPath([&t] { return t.LocalPosition(); },
               [&t](const glm::vec3& p) { t.SetLocalPosition(p); }, points, duration),
        t);
}

Tween PathLocal(Transform& t, std::initializer_list<glm::vec3> points, float duration) {
    return PathLocal(t, std::span<const glm::vec3>(points.begin(), points.size()), duration);
}

// Vibrato counts half waves over the whole duration, and at least one is needed for any movement.
// The ease is linear because PunchTrack shapes the motion itself.
Tween Punch(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& punch, float duration,
            int vibrato, float elasticity) {
    return Start<PunchTrack>(duration, std::move(get), std::move(set), punch, std::max(vibrato, 1),
                             std::clamp(elasticity, 0.0f, 1.0f))
        .SetEase(Ease::Linear);
}

Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                 float elasticity) {
    return OnTransform(
        Punch([&t] { return t.LocalScale(); }, [&t](const glm::vec3& s) { t.SetLocalScale(s); },
              punch, duration, vibrato, elasticity),
        t);
}

Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                    float elasticity) {
    return OnTransform(Punch([&t] { return t.LocalPosition(); },
                             [&t](const glm::vec3& p) { t.SetLocalPosition(p); }, punch, duration,
                             vibrato, elasticity),
                       t);
}

// Here vibrato is moves per second: 10 over 0.5 seconds makes 5 keys. Two is the least that moves,
// since the first and last offsets are zero. At 3 seconds the 30 keys are held to 24, so the moves
// become slower.
Tween Shake(Getter<glm::vec3> get, Setter<glm::vec3> set, float duration, const glm::vec3& strength,
            int vibrato, float randomness, bool fadeOut) {
    int keys = std::max(2, static_cast<int>(std::lround(std::max(vibrato, 1) * duration)));
    if (keys > ShakeTrack::kMaxKeys) {
        Log::Warn("Tweens: a shake of {} moves is held to {}", keys, ShakeTrack::kMaxKeys);
        keys = ShakeTrack::kMaxKeys;
    }
    return Start<ShakeTrack>(duration, std::move(get), std::move(set), strength, keys,
                             std::clamp(randomness, 0.0f, 180.0f), fadeOut)
        .SetEase(Ease::Linear);
}

Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                    float randomness, bool fadeOut) {
    return OnTransform(Shake([&t] { return t.LocalPosition(); },
                             [&t](const glm::vec3& p) { t.SetLocalPosition(p); }, duration,
                             strength, vibrato, randomness, fadeOut),
                       t);
}

// A single strength shakes x and y only and leaves local z alone.
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakePosition(t, duration, glm::vec3(strength, strength, 0.0f), vibrato, randomness,
                         fadeOut);
}

Sequence NewSequence() {
    // The pool owns the core, the core its track, and the track this timeline. The timeline
    // therefore gets only a weak pointer to the pool and a plain pointer to the core; owning ones
    // would close a circle.
    auto timeline = std::make_shared<SequenceTimeline>(Manager().Pool());
    // The sequence's tween owns its timeline and moves it along with its own progress.
    Tween tween = Start<SequenceTrack>(0.0f, timeline);
    timeline->SetSequence(tween.Core().get());
    return Sequence(tween.SetEase(Ease::Linear), timeline);
}

// A null target matches nothing and returns 0. Tweens adopted by a sequence are passed over, as
// they are no longer free.
int Kill(const void* target, bool complete) {
    return Manager().Kill(target, complete);
}
int Kill(const std::string& id, bool complete) {
    return Manager().KillById(id, complete);
}
// Without this overload a string literal would convert to const void* ahead of std::string and be
// taken for a target. Null is replaced because a string_view cannot be built from it.
int Kill(const char* id, bool complete) {
    return Manager().KillById(id ? id : "", complete);
}
int KillAll(bool complete) {
    return Manager().KillAll(complete);
}
int Complete(const void* target) {
    return Manager().Complete(target);
}
// False for a tween that is killed, has lost its owner or is driven by a sequence, even if its
// target matches.
bool IsTweening(const void* target) {
    return Manager().IsTweening(target);
}
bool IsTweening(const std::string& id) {
    return Manager().IsTweeningId(id);
}
// Needed for the same reason as the const char* overload of Kill: a literal would otherwise be
// compared as a target address.
bool IsTweening(const char* id) {
    return Manager().IsTweeningId(id ? id : "");
}
std::size_t ActiveCount() {
    return Manager().ActiveCount();
}

}  // namespace sc::Tweens
