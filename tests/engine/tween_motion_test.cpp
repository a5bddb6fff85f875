/*
 * Drives transform, colour, path, punch, shake and sequence tweens through a real Engine and
 * compares the result after chosen ticks. Tweens are started through Tweens, and Engine::Tick
 * moves them on, so each check depends on the sum of the ticks before it. Most checks sit at half
 * time and at the end, where the expected value can be worked out by hand. Rotations are compared
 * as angles between quaternions, because different Euler triples can mean the same orientation.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/tween/tween_path.h"
#include "engine/tween/tweens.h"

namespace sc {
namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them, so a dot
// of 0.7071 gives 90 degrees. The absolute value makes q and -q, which are the same rotation,
// count as equal. Capping at 1 keeps a rounding excess from turning acos into NaN.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

// Declaration order matters here: the engine is constructed before the objects, parent is used to
// build go, and go is used to bind t.
class TweenMotionTest : public ::testing::Test {
  protected:
    Engine engine;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* go = GameObject::Create("Knight", &parent->GetTransform());
    Transform& t = go->GetTransform();
};

TEST_F(TweenMotionTest, OneAxisMovesLeaveTheOtherAxesAlone) {
    parent->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    t.SetLocalPosition({1.0f, 2.0f, 3.0f});
    // The world height can be checked directly because the parent is shifted along x alone. The
    // local x target of -1.45 must come out unchanged by that shift of 10.
    Tweens::MoveY(t, 7.0f, 0.5f);
    Tweens::MoveLocalX(t, -1.45f, 0.5f);
    engine.Tick(0.25f);
    // A tween that runs alongside on another axis is not undone by this one.
    t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.0f, 0.0f, 1.0f));
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(t.Position().y, 7.0f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, -1.45f);
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 4.0f);
    // Kill returns how many tweens it ended for this target, so 0 shows that neither move is still
    // registered.
    EXPECT_EQ(Tweens::Kill(&t), 0);  // both done
}

TEST_F(TweenMotionTest, WorldAndLocalMovesAndScale) {
    parent->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    Tweens::Move(t, {1.0f, 1.0f, -2.4f}, 0.5f);
    Tweens::Scale(t, 3.0f, 0.5f).SetEase(Ease::InOutSine);
    engine.Tick(0.25f);
    // InOutSine is 0.5 at half time, so the scale is 1 + (3 - 1) * 0.5 = 2.
    EXPECT_NEAR(t.LocalScale().x, 2.0f, 1e-5f);
    engine.Tick(0.25f);
    EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(1.0f, 1.0f, -2.4f)), 0.0f, 1e-5f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(3.0f));
    // The parent stands at y = 5, so a local target of zero is the world point (0, 5, 0) checked
    // below.
    Tweens::MoveLocal(t, {0.0f, 0.0f, 0.0f}, 0.25f);
    engine.Tick(0.25f);
    EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(0.0f, 5.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(TweenMotionTest, FastRotationTakesTheShortWayAndBeyond360SpinsTheAngles) {
    // A yaw of 270 is the same orientation as -90. The short way from 0 therefore passes -45 at
    // half time, where interpolating the angles would pass 135.
    Tweens::RotateLocal(t, {0.0f, 270.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    engine.Tick(0.25f);
    EXPECT_LT(AngleBetween(t.LocalRotation(), Transform::QuatFromEuler({0.0f, -45.0f, 0.0f})),
              0.01f);
    engine.Tick(0.25f);
    EXPECT_LT(AngleBetween(t.LocalRotation(), Transform::QuatFromEuler({0.0f, 270.0f, 0.0f})),
              0.01f);

    // Back to the identity (glm takes w first), so the second half measures from zero again.
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // 360 degrees ends on the starting orientation, so the short way would not move at all.
    // Interpolating the angle instead gives 180 at half time.
    Tweens::RotateLocal(t, {0.0f, 360.0f, 0.0f}, 0.5f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    engine.Tick(0.25f);
    EXPECT_LT(AngleBetween(t.LocalRotation(), Transform::QuatFromEuler({0.0f, 180.0f, 0.0f})),
              0.01f);
}

TEST_F(TweenMotionTest, IncrementalRotationKeepsTurningTheSameWay) {
    t.SetLocalEulerAngles({0.0f, -45.0f, 0.0f});
    // One cycle adds 90 degrees about z. Five ticks of 0.25 s make 2.5 cycles of 0.5 s, so z
    // stands at 2.5 * 90 = 225. The yaw starts and ends at -45 and must not build up.
    Tweens::RotateLocal(t, {0.0f, -45.0f, 90.0f}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, Loop::Incremental);
    for (int i = 0; i < 5; ++i) engine.Tick(0.25f);
    EXPECT_LT(AngleBetween(t.LocalRotation(), Transform::QuatFromEuler({0.0f, -45.0f, 225.0f})),
              0.1f);
}

TEST_F(TweenMotionTest, YoyoRotationRocksBetweenStartAndEnd) {
    Tweens::RotateLocal(t, {0.0f, 0.0f, 2.0f}, 0.2f).SetEase(Ease::Linear).SetLoops(-1, Loop::Yoyo);
    engine.Tick(0.2f);
    EXPECT_NEAR(t.LocalEulerAngles().z, 2.0f, 1e-3f);
    // The second cycle runs backwards and brings the rotation back to the identity.
    engine.Tick(0.2f);
    EXPECT_LT(AngleBetween(t.LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.01f);
}

TEST_F(TweenMotionTest, ColourTweenReachesOpaqueBlack) {
    glm::vec4 colour(0.0f);
    // Start and end differ in alpha alone, so w carries the whole check: 0.5 at half time under
    // InOutSine.
    Tweens::ToColor([&] { return colour; }, [&](const glm::vec4& c) { colour = c; },
                    {0.0f, 0.0f, 0.0f, 1.0f}, 0.5f)
        .SetEase(Ease::InOutSine);
    engine.Tick(0.25f);
    EXPECT_NEAR(colour.w, 0.5f, 1e-5f);
    engine.Tick(0.25f);
    EXPECT_EQ(colour, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(TweenPathTest, SamplesTenPointsPerSegmentAndMovesAtConstantSpeed) {
    // The curve's own parameter runs fast then slow along x: at t = 0.5 it is at x = 8.
    const TweenPath path({{0, 0, 0}, {9, 0, 0}, {9, 0, 0}, {10, 0, 0}});
    // Ten points for the segment plus the starting point make 11. Two segments share their joint,
    // which gives 21 below rather than 22.
    EXPECT_EQ(path.Samples().size(), 11u);
    EXPECT_NEAR(path.Length(), 10.0f, 1e-4f);
    // At takes a share of the length: half of 10 is x = 5, although the curve itself is at 8 for t
    // = 0.5.
    EXPECT_NEAR(path.At(0.5f).x, 5.0f, 1e-4f);
    EXPECT_NEAR(path.At(0.25f).x, 2.5f, 1e-4f);
    EXPECT_EQ(path.At(1.0f), glm::vec3(10, 0, 0));
    EXPECT_EQ(path.At(1.3f), glm::vec3(10, 0, 0));  // overshooting eases stop at the end

    // Seven points form two cubic segments that share (1, 0, 0): one start, then three points for
    // each segment.
    const TweenPath two(
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, -1, 0}, {2, -1, 0}, {2, 0, 0}});
    EXPECT_EQ(two.Samples().size(), 21u);
    EXPECT_EQ(two.End(), glm::vec3(2, 0, 0));
}

TEST_F(TweenMotionTest, PathTweenEndsOnTheLastPoint) {
    const glm::vec3 start(0.0f, 0.0f, 0.0f), dir(0.6f, 0.8f, 0.0f), dest(5.0f, 9.0f, 0.0f);
    t.SetPosition(start);
    int arrived = 0;
    // The first control point lies 300 units out along dir and pulls the curve far past the
    // destination. Repeating dest makes it both the last control point and the end.
    Tweens::Path(t, {start, start + 300.0f * dir, dest, dest}, 1.0f)
        .SetEase(Ease::InOutSine)
        .OnComplete([&] { ++arrived; });
    engine.Tick(0.3f);
    EXPECT_GT(glm::length(t.Position()), 10.0f);  // bursts out first
    // 0.3 s and seven ticks of 0.1 s add up to the full second.
    for (int i = 0; i < 7; ++i) engine.Tick(0.1f);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(glm::distance(t.Position(), dest), 0.0f, 1e-4f);
}

TEST_F(TweenMotionTest, MalformedPathIsLoggedAndStillEndsSomewhereSensible) {
    // Has to exist before the path is made, since the message is expected from that call and not
    // from a later tick.
    LogCapture log;
    // Five points do not fit the pattern of one start plus three per segment. The first four form
    // a segment ending at (3, 0, 0), and the stray (9, 9, 9) must not become the end.
    Tweens::Path(t, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {9, 9, 9}}, 0.25f);
    EXPECT_TRUE(log.Contains("cubic path"));
    engine.Tick(0.25f);
    EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(3, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(TweenMotionTest, PunchSwingsPastTheStartAndSettlesOnIt) {
    t.SetLocalScale(glm::vec3(1.0f));
    Tweens::PunchScale(t, glm::vec3(0.2f), 1.0f, 5, 1.0f);
    float high = 1.0f, low = 1.0f;
    // The extremes are gathered over the whole second, so the test does not depend on when the
    // peaks fall. The high may reach 1 + 0.2 at most, and the last tick must land exactly on 1.
    for (int i = 0; i < 100; ++i) {
        engine.Tick(0.01f);
        high = std::max(high, t.LocalScale().x);
        low = std::min(low, t.LocalScale().x);
    }
    EXPECT_GT(high, 1.1f);
    EXPECT_LE(high, 1.2f + 1e-5f);
    EXPECT_LT(low, 0.95f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

TEST_F(TweenMotionTest, PunchWithoutElasticityNeverDipsBelowTheStart) {
    // Sixty ticks of 0.01 s cover three cycles of 0.2 s, so the joins between cycles are checked
    // for dips as well.
    Tweens::PunchScale(t, glm::vec3(0.1f), 0.2f, 10, 0.0f).SetLoops(-1);
    float low = 1.0f;
    for (int i = 0; i < 60; ++i) {
        engine.Tick(0.01f);
        low = std::min(low, t.LocalScale().x);
    }
    EXPECT_GE(low, 1.0f);
}

// Records the camera's local position after each of 30 frames. Every run builds its own Engine
// from the seed, so two runs share no random state. 30 frames of 1/60 s make up the 0.5 s of the
// shake, which puts the last entry at its end.
std::vector<glm::vec3> ShakeRun(std::uint64_t seed) {
    Engine engine(seed);
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform().SetLocalPosition({0.0f, 10.0f, -10.0f});
    Tweens::ShakePosition(cam->GetTransform(), 0.5f, 3.0f, 10, 90.0f, true);
    std::vector<glm::vec3> trail;
    for (int i = 0; i < 30; ++i) {
        engine.Tick(1.0f / 60.0f);
        trail.push_back(cam->GetTransform().LocalPosition());
    }
    return trail;
}

TEST(TweenShakeTest, ReplaysWithTheSeedStaysInStrengthAndEndsOnTheStart) {
    const auto first = ShakeRun(7);
    EXPECT_EQ(first, ShakeRun(7));
    EXPECT_NE(first, ShakeRun(8));
    bool moved = false;
    for (const glm::vec3& p : first) {
        EXPECT_LE(std::abs(p.x), 3.0f + 1e-4f);
        EXPECT_LE(std::abs(p.y - 10.0f), 3.0f + 1e-4f);
        EXPECT_EQ(p.z, -10.0f);  // a single strength shakes the screen plane only
        // Without this a shake that stays still would pass all the bounds above.
        moved |= glm::distance(p, glm::vec3(0.0f, 10.0f, -10.0f)) > 0.5f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(first.back(), glm::vec3(0.0f, 10.0f, -10.0f));
}

TEST_F(TweenMotionTest, SequencePlaysAppendedJoinedIntervalsAndCallbacksInOrder) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    std::vector<std::string> events;
    // Builds a linear tween of v to 1 over d seconds. It keeps a reference to v, so the variable
    // has to outlive the tween.
    auto to = [](float& v, float d) {
        return Tweens::ToFloat([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, d)
            .SetEase(Ease::Linear);
    };
    Sequence seq = Tweens::NewSequence();
    // Timeline: a runs from 0 to 0.5, the interval lasts until 0.75 and the callback fires there.
    // Then b runs from 0.75 to 1.25, with c joined at b's start and done at 1.0.
    seq.Append(to(a, 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback([&] { events.push_back("mid"); })
        .Append(to(b, 0.5f))
        .Join(to(c, 0.25f));
    seq.OnComplete([&] { events.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);  // advanced by the sequence only, not twice
    engine.Tick(0.25f);
    EXPECT_EQ(a, 1.0f);
    // At 0.5 s the interval has just begun, so the callback behind it must still wait.
    EXPECT_TRUE(events.empty());
    engine.Tick(0.25f);
    EXPECT_EQ(events, std::vector<std::string>{"mid"});
    EXPECT_NEAR(b, 0.0f, 1e-5f);
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(c, 1.0f);
    engine.Tick(0.25f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"mid", "done"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenMotionTest, RestartingSequenceRewindsItsTweens) {
    float a = 0.0f;
    int calls = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::ToFloat([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.5f)
                   .SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; });
    seq.SetLoops(2);
    engine.Tick(0.25f);
    // The total is 0.55 s. The first loop ended at 0.5 with one call, and 0.05 s of the second
    // gives 0.05 / 0.5 = 0.1, which needs a to have been rewound to 0.
    engine.Tick(0.3f);  // into the second loop
    EXPECT_NEAR(a, 0.1f, 1e-5f);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 3; ++i) engine.Tick(0.15f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenMotionTest, KillingASequenceStopsItsTweensAndCallbacks) {
    float a = 0.0f;
    int calls = 0;
    Sequence seq = Tweens::NewSequence();
    // The target is set on the sequence, so one Kill ends it as a single entry and its inner tween
    // stops with it.
    seq.SetTarget(&t);
    seq.Append(Tweens::ToFloat([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f))
        .AppendCallback([&] { ++calls; });
    engine.Tick(0.5f);
    EXPECT_EQ(Tweens::Kill(&t), 1);
    const float held = a;
    // Long enough to pass the end of the tween and the callback, had either survived the kill.
    engine.Tick(1.0f);
    EXPECT_EQ(a, held);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace sc
