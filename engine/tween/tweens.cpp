/*
 * Builds tweens for values, rotations, paths, punches, shakes and sequences and hands them to the
 * engine's TweenManager. The value builders pair a capture function, which reads the start when
 * the tween begins, with an apply function, which writes the value for an eased progress; both
 * share one heap track, so what the first reads is there for the second in later frames. The
 * Transform builders wrap the general ones and tie the tween to the transform's object. The
 * functions at the end pass kills and queries on to the manager.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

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

Tween Add(float duration, TweenCore::CaptureFn capture, TweenCore::ApplyFn apply) {
    return Manager().Add(
        std::make_shared<TweenCore>(duration, std::move(capture), std::move(apply)));
}

// The apply lambdas hold t by reference, so the link matters: once the object is gone the core
// ends the tween before it calls them. The target lets Kill and IsTweening find the tween by its
// transform.
Tween OnTransform(Tween tween, Transform& t) {
    return tween.SetTarget(&t).SetLink(t.GetGameObject());
}

// Every plain value goes through one four-component track: one instantiation for all kinds.
struct VectorTrack {
    Getter<glm::vec4> get;
    Setter<glm::vec4> set;
    glm::vec4 end;
    glm::vec4 start{0.0f};
    glm::vec4 change{0.0f};
};

Tween VectorTween(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end,
                  float duration) {
    auto track = std::make_shared<VectorTrack>(VectorTrack{std::move(get), std::move(set), end});
    return Add(
        duration,
        [track](bool relative) {
            // Read at the start rather than at creation, so a delayed or sequenced tween sets out
            // from the value of that moment. It is read once: loops and rewinds reuse it.
            track->start = track->get();
            track->change = relative ? track->end : track->end - track->start;
        },
        [track](float eased, int cycles) {
            // Incremental loops add whole changes: from 2 to 5 the change is 3, and halfway
            // through the third cycle (cycles 2) the value is 2 + 3 * 2.5 = 9.5.
            track->set(track->start + track->change * (eased + static_cast<float>(cycles)));
        });
}

// Only x carries the value; the other three are zero at both ends and the setter ignores them.
Tween AxisTween(Getter<float> get, Setter<float> set, float end, float duration) {
    return VectorTween([get = std::move(get)] { return glm::vec4(get(), 0.0f, 0.0f, 0.0f); },
                       [set = std::move(set)](const glm::vec4& v) { set(v.x); },
                       glm::vec4(end, 0.0f, 0.0f, 0.0f), duration);
}

struct RotationTrack {
    Getter<glm::quat> get;
    Setter<glm::quat> set;
    glm::quat end;
    glm::quat start{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;
};

// The turn from start to end as an axis and an angle of at most half a turn, so that a part
// of it (or, for incremental loops, several of it) can be taken.
void CaptureTurn(RotationTrack& track, bool relative) {
    track.start = track.get();
    // A relative end is multiplied on the right, so the offset turns about the start orientation's
    // own axes.
    const glm::quat end = relative ? track.start * track.end : track.end;
    // Solves turn * start = end, which is why the apply step multiplies the turn on the left.
    glm::quat turn = glm::normalize(end * glm::inverse(track.start));
    // q and -q are the same orientation, and a negative w means more than half a turn. For 270
    // degrees w is cos(135) = -0.71; negated, it is 90 degrees the other way round.
    if (turn.w < 0.0f) turn = -turn;
    const float halfSin = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
    // halfSin and w are the sine and cosine of half the angle. atan2 stays accurate for tiny turns
    // and accepts a w that rounding has pushed above 1, where acos would give NaN.
    track.angle = 2.0f * std::atan2(halfSin, turn.w);
    if (halfSin > 1e-6f) track.axis = glm::vec3(turn.x, turn.y, turn.z) / halfSin;
}

Tween RotationTween(Getter<glm::quat> get, Setter<glm::quat> set, const glm::quat& end,
                    float duration) {
    auto track =
        std::make_shared<RotationTrack>(RotationTrack{std::move(get), std::move(set), end});
    return Add(
        duration, [track](bool relative) { CaptureTurn(*track, relative); },
        [track](float eased, int cycles) {
            const float angle = track->angle * (eased + static_cast<float>(cycles));
            track->set(glm::angleAxis(angle, track->axis) * track->start);
        });
}

Tween EulerTween(Getter<glm::quat> get, Setter<glm::quat> set, const glm::vec3& euler,
                 float duration, RotateMode mode) {
    // Going through a quaternion loses whole turns: from yaw 0, an end of 270 turns 90 backwards
    // here, while the angle tween below turns the full 270.
    if (mode == RotateMode::Fast)
        return RotationTween(std::move(get), std::move(set), Transform::QuatFromEuler(euler),
                             duration);
    return VectorTween(
        [get = std::move(get)] { return glm::vec4(Transform::EulerFromQuat(get()), 0.0f); },
        [set = std::move(set)](const glm::vec4& v) { set(Transform::QuatFromEuler(glm::vec3(v))); },
        glm::vec4(euler, 0.0f), duration);
}

glm::vec4 Widen(const glm::vec3& v) {
    return glm::vec4(v, 0.0f);
}

struct PunchTrack {
    Getter<glm::vec3> get;
    Setter<glm::vec3> set;
    glm::vec3 punch;
    // Half sine waves over the duration, at least 1.
    int swings;
    // Scales the swings against the punch direction: 0 leaves them out, 1 keeps them full.
    float elasticity;
    glm::vec3 start{0.0f};
};

struct ShakeTrack {
    Getter<glm::vec3> get;
    Setter<glm::vec3> set;
    glm::vec3 strength;
    // Number of steps between offsets, at least 2; offsets holds keys + 1 entries.
    int keys;
    float randomness;
    bool fadeOut;
    glm::vec3 start{0.0f};
    std::vector<glm::vec3> offsets;  // from the start value, one per key; first and last zero
};

constexpr float kPi = 3.14159265358979f;

void DrawShakeOffsets(ShakeTrack& track) {
    Random& random = Random::Shared();
    track.offsets.assign(1, glm::vec3(0.0f));
    float angle = random.Range(0.0f, 360.0f);
    float depth = random.Range(0.0f, 360.0f);
    for (int k = 1; k < track.keys; ++k) {
        if (k > 1) {
            // Half a turn plus some stray sends each offset roughly opposite the last one. With
            // randomness 0 the shake goes back and forth on one line; with 180 the next direction
            // is wide open.
            angle += 180.0f + random.Range(-track.randomness, track.randomness);
            depth += 180.0f + random.Range(-track.randomness, track.randomness);
        }
        const float fade =
            track.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(track.keys) : 1.0f;
        const float a = angle * kPi / 180.0f;
        const float d = depth * kPi / 180.0f;
        track.offsets.push_back(glm::vec3(std::cos(a) * track.strength.x,
                                          std::sin(a) * track.strength.y,
                                          std::sin(d) * track.strength.z) *
                                fade);
    }
    track.offsets.push_back(glm::vec3(0.0f));
}

glm::vec3 ShakeOffsetAt(const ShakeTrack& track, float t) {
    // Clamped because an ease that overshoots would index outside offsets. With 10 keys, t = 0.34
    // gives 3.4: 0.4 of the way from offset 3 to offset 4.
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(track.keys);
    // At t = 1 scaled equals keys; holding lo one lower keeps lo + 1 on the last entry, with a
    // blend of 1.
    const int lo = std::min(static_cast<int>(scaled), track.keys - 1);
    return glm::mix(track.offsets[lo], track.offsets[lo + 1], scaled - static_cast<float>(lo));
}

}  // namespace

Tween ToFloat(Getter<float> get, Setter<float> set, float end, float duration) {
    return AxisTween(
        std::move(get), [set = std::move(set)](float v) { set(v); }, end, duration);
}

Tween ToInt(Getter<int> get, Setter<int> set, int end, float duration) {
    return AxisTween([get = std::move(get)] { return static_cast<float>(get()); },
                     [set = std::move(set)](float v) { set(static_cast<int>(std::nearbyint(v))); },
                     static_cast<float>(end), duration);
}

Tween ToVector(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& end, float duration) {
    return VectorTween([get = std::move(get)] { return Widen(get()); },
                       [set = std::move(set)](const glm::vec4& v) { set(glm::vec3(v)); },
                       Widen(end), duration);
}

Tween ToColor(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration) {
    return VectorTween(std::move(get), std::move(set), end, duration);
}

Tween ToRotation(Getter<glm::quat> get, Setter<glm::quat> set, const glm::quat& end,
                 float duration) {
    return RotationTween(std::move(get), std::move(set), end, duration);
}

Tween ToPath(Getter<glm::vec3> get, Setter<glm::vec3> set, std::vector<glm::vec3> points,
             float duration) {
    if (!TweenPath::IsWellFormed(points.size()))
        Log::Error(
            "Tweens: a cubic path needs 1 + 3n points (n >= 1), got {}; extra points dropped",
            points.size());
    if (points.empty()) points.push_back(get());
    auto path = std::make_shared<TweenPath>(points);
    // Nothing is captured, so SetRelative has no effect and the tween sets out from the first
    // point, wherever the value was. Incremental loops shift the path by its start-to-end offset
    // each cycle, which joins the cycles end to start.
    return Add(duration, nullptr, [path, set = std::move(set)](float eased, int cycles) {
        set(path->At(eased) + (path->End() - path->Start()) * static_cast<float>(cycles));
    });
}

Tween DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
    return Add(delay, nullptr, nullptr).OnComplete(std::move(callback)).SetUpdate(unscaled);
}

Tween Move(Transform& t, const glm::vec3& end, float duration) {
    return OnTransform(ToVector([&t] { return t.Position(); },
                                [&t](const glm::vec3& p) { t.SetPosition(p); }, end, duration),
                       t);
}

namespace {
Tween MoveAxis(Transform& t, int axis, bool local, float end, float duration) {
    auto get = [&t, axis, local] { return (local ? t.LocalPosition() : t.Position())[axis]; };
    auto set = [&t, axis, local](float v) {
        // The position is read afresh on every write, so MoveX and MoveY can run together without
        // undoing each other.
        glm::vec3 p = local ? t.LocalPosition() : t.Position();
        p[axis] = v;
        if (local)
            t.SetLocalPosition(p);
        else
            t.SetPosition(p);
    };
    return OnTransform(AxisTween(get, set, end, duration), t);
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

Tween RotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return OnTransform(RotationTween([&t] { return t.Rotation(); },
                                     [&t](const glm::quat& q) { t.SetRotation(q); }, end, duration),
                       t);
}

Tween RotateLocalQuaternion(Transform& t, const glm::quat& end, float duration) {
    return OnTransform(
        RotationTween([&t] { return t.LocalRotation(); },
                      [&t](const glm::quat& q) { t.SetLocalRotation(q); }, end, duration),
        t);
}

Tween Scale(Transform& t, const glm::vec3& end, float duration) {
    return OnTransform(ToVector([&t] { return t.LocalScale(); },
                                [&t](const glm::vec3& s) { t.SetLocalScale(s); }, end, duration),
                       t);
}

Tween Scale(Transform& t, float end, float duration) {
    // With SetRelative this adds to each axis rather than multiplying: scale 2 with end 0.5 ends
    // at 2.5.
    return Scale(t, glm::vec3(end), duration);
}

Tween Path(Transform& t, std::vector<glm::vec3> points, float duration) {
    return OnTransform(
        ToPath([&t] { return t.Position(); }, [&t](const glm::vec3& p) { t.SetPosition(p); },
               std::move(points), duration),
        t);
}

Tween PathLocal(Transform& t, std::vector<glm::vec3> points, float duration) {
    return OnTransform(
        ToPath([&t] { return t.LocalPosition(); },
               [&t](const glm::vec3& p) { t.SetLocalPosition(p); }, std::move(points), duration),
        t);
}

Tween Punch(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& punch, float duration,
            int vibrato, float elasticity) {
    auto track = std::make_shared<PunchTrack>(PunchTrack{std::move(get), std::move(set), punch,
                                                         std::max(vibrato, 1),
                                                         std::clamp(elasticity, 0.0f, 1.0f)});
    // The formula already shapes the motion over time, so the ease is Linear instead of the
    // default. The motion comes back to the start value, so relative is ignored.
    return Add(
               duration, [track](bool) { track->start = track->get(); },
               [track](float t, int) {
                   // With 2 swings and elasticity 0.5: at t = 0.25 the sine is 1 and the offset
                   // 0.75 of the punch; at t = 0.75 it is -1, halved, then faded to -0.125.
                   float swing = std::sin(kPi * static_cast<float>(track->swings) * t);
                   if (swing < 0.0f) swing *= track->elasticity;
                   track->set(track->start + track->punch * (swing * (1.0f - t)));
               })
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

Tween Shake(Getter<glm::vec3> get, Setter<glm::vec3> set, float duration, const glm::vec3& strength,
            int vibrato, float randomness, bool fadeOut) {
    // vibrato counts per second: 10 over 0.5 s gives 5. At least 2 are needed, since the first and
    // last offsets are zero and 1 would leave nothing between them.
    const int keys = std::max(2, static_cast<int>(std::lround(std::max(vibrato, 1) * duration)));
    auto track = std::make_shared<ShakeTrack>(ShakeTrack{std::move(get),
                                                         std::move(set),
                                                         strength,
                                                         keys,
                                                         std::clamp(randomness, 0.0f, 180.0f),
                                                         fadeOut,
                                                         glm::vec3(0.0f),
                                                         {}});
    return Add(
               duration,
               [track](bool) {
                   track->start = track->get();
                   // Drawn once, when the tween starts, so later cycles and sequence replays
                   // repeat the same shake.
                   DrawShakeOffsets(*track);
               },
               [track](float t, int) { track->set(track->start + ShakeOffsetAt(*track, t)); })
        .SetEase(Ease::Linear);
}

Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                    float randomness, bool fadeOut) {
    return OnTransform(Shake([&t] { return t.LocalPosition(); },
                             [&t](const glm::vec3& p) { t.SetLocalPosition(p); }, duration,
                             strength, vibrato, randomness, fadeOut),
                       t);
}

Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    // No z strength: the shake stays in the local x-y plane.
    return ShakePosition(t, duration, glm::vec3(strength, strength, 0.0f), vibrato, randomness,
                         fadeOut);
}

Sequence NewSequence() {
    auto timeline = std::make_shared<SequenceTimeline>();
    // The sequence's tween owns its timeline and moves it along with its own progress.
    auto core = std::make_shared<TweenCore>(0.0f, nullptr, [timeline](float eased, int) {
        // The duration is kept equal to the length, so with a linear ease one second of the tween
        // is one second of the timeline.
        timeline->GoTo(eased * timeline->Length());
    });
    // A plain pointer back: the core owns the timeline through its apply function, so a shared one
    // would keep both alive for good.
    timeline->SetSequence(core.get());
    // The handle gets only a weak link to the timeline. Until something is added the duration is
    // 0, and a pass of the manager would finish the sequence at once.
    return Sequence(Manager().Add(core).SetEase(Ease::Linear), timeline);
}

int Kill(const void* target, bool complete) {
    return Manager().Kill(target, complete);
}
int Kill(const std::string& id, bool complete) {
    return Manager().KillById(id, complete);
}
// A string literal would otherwise pick the const void* overload, since that conversion ranks
// above building a std::string, and its address would be matched as a target.
int Kill(const char* id, bool complete) {
    return Manager().KillById(id ? id : "", complete);
}
int KillAll(bool complete) {
    return Manager().KillAll(complete);
}
int Complete(const void* target) {
    return Manager().Complete(target);
}
bool IsTweening(const void* target) {
    return Manager().IsTweening(target);
}
bool IsTweening(const std::string& id) {
    return Manager().IsTweeningId(id);
}
// Needed for the same overload reason as Kill(const char*).
bool IsTweening(const char* id) {
    return Manager().IsTweeningId(id ? id : "");
}
std::size_t ActiveCount() {
    return Manager().ActiveCount();
}

}  // namespace sc::Tweens
