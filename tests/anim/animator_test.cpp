/*
 * Checks how an Animator runs a controller: which transitions it takes and what becomes of their
 * triggers, how clip time carries over between states, when clip events fire, and how position and
 * rotation keys pose child objects. The fixture gives one object an event probe and an animator
 * with a small enemy controller. Tests drive it with Engine::Tick, which also moves the game clock
 * the probe reads, or with Animator::Step, which advances the animator directly. Tests that need
 * other states or tracks build their own controller.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/core/time.h"
#include "tests/support/case_names.h"

namespace sc {
namespace {

// Records the clip events that reach the object, with the scaled time they arrived at.
class EventProbe : public Component {
  public:
    std::vector<std::pair<std::string, double>> calls;
    void Awake() override {
        // The lambda copies the pointer, not the text. That is enough because both names are
        // string literals, which outlive the loop and the probe.
        for (const char* name : {"Fire", "ShieldOn"})
            RegisterMessage(name, [this, name](const MessageArg&) {
                calls.emplace_back(name, Time::Seconds());
            });
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c.first == name;
        return n;
    }
};

// An enemy's controller: idle -> ready (on "ready", speed "readySpeed") -> attack (on
// "attack"; its clip fires at 0.3 s) -> idle at the end of the attack clip.
std::shared_ptr<AnimatorController> EnemyController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "enemy";
    c->AddTrigger("ready").AddTrigger("attack").AddTrigger("idle").AddFloat("readySpeed", 1.0f);
    c->AddState("idle", AnimationClip("idle", 1.0f, true));
    AnimatorState& ready = c->AddState("ready", AnimationClip("ready", 1.0f, false));
    // The parameter scales how fast clip time runs, so event times are in clip seconds: at
    // readySpeed 2 the ShieldOn event at 0.5 is reached after 0.25 s of game time.
    ready.speedParameter = "readySpeed";
    ready.clip.AddEvent(0.5f, "ShieldOn");
    c->AddState("attack", AnimationClip("attack", 0.5f, false).AddEvent(0.3f, "Fire"));
    c->AddTransition("idle", "ready").OnTrigger("ready");
    c->AddTransition("ready", "attack").OnTrigger("attack");
    // The exit time is a fraction of the clip, not seconds: 1.0 means the end of the 0.5 s attack,
    // with no trigger needed.
    c->AddTransition("attack", "idle").AtExitTime(1.0f);
    // Applies from ready and attack alike, but not from idle to itself;
    // AnyStateTransitionInterrupts relies on that.
    c->AddAnyStateTransition("idle").OnTrigger("idle");
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    // The engine is a member, so it already exists when this body creates the object. The three
    // pointers are borrowed: the fixture does not delete what they point to.
    AnimatorTest() {
        object = GameObject::Create("Enemy");
        probe = &object->AddComponent<EventProbe>();
        animator = &object->AddComponent<Animator>(EnemyController());
    }
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
    Engine engine;
    GameObject* object = nullptr;
    EventProbe* probe = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerMovesOnAndIsUsedUp) {
    EXPECT_TRUE(animator->IsInState("idle"));
    animator->SetTrigger("ready");
    EXPECT_TRUE(animator->IsTriggerSet("ready"));
    engine.Tick(0.1f);
    EXPECT_TRUE(animator->IsInState("ready"));
    EXPECT_FALSE(animator->IsTriggerSet("ready")) << "the transition consumed it";
    // From ready the ways out ask for "attack" or "idle", so this second "ready" finds no
    // transition to use it and has to be reset by hand.
    animator->SetTrigger("ready");
    engine.Tick(0.1f);
    EXPECT_TRUE(animator->IsInState("ready")) << "no transition uses it here";
    EXPECT_TRUE(animator->IsTriggerSet("ready")) << "so it stays set";
    animator->ResetTrigger("ready");
    EXPECT_FALSE(animator->IsTriggerSet("ready"));
}

TEST_F(AnimatorTest, ClipEndReturnsToIdleCarryingTheRestOfTheStep) {
    animator->Play("attack");
    engine.Tick(0.25f);
    EXPECT_TRUE(animator->IsInState("attack"));
    // The step runs from 0.25 to 0.55 s. It passes the Fire event at 0.3 and the clip end at 0.5,
    // and the remaining 0.05 s is played in idle.
    engine.Tick(0.3f);
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_NEAR(animator->StateTime(), 0.05f, 1e-5f) << "0.05 s of the step went past the end";
    EXPECT_EQ(probe->Count("Fire"), 1);
}

TEST_F(AnimatorTest, AnyStateTransitionInterrupts) {
    animator->Play("ready");
    animator->SetTrigger("idle");
    engine.Tick(0.05f);
    EXPECT_TRUE(animator->IsInState("idle"));
    animator->SetTrigger("idle");
    engine.Tick(0.05f);
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_TRUE(animator->IsTriggerSet("idle")) << "no self transition, so it is kept";
}

struct EventTimingCase {
    float readySpeed;
    float dt;
    double expectedAt;  // scaled time of the frame that delivers ShieldOn
};

class AnimatorEventTiming : public AnimatorTest,
                            public ::testing::WithParamInterface<EventTimingCase> {};

TEST_P(AnimatorEventTiming, EventFiresOncePerPassAtTheSpeedsTime) {
    const EventTimingCase& c = GetParam();
    animator->SetFloat("readySpeed", c.readySpeed);
    animator->SetTrigger("ready");
    // About three seconds in all, longer than the slowest case needs: at speed 0.5 the 1 s clip
    // lasts 2 s. The clip does not loop and nothing sets "attack" or "idle", so the animator stays
    // in ready and one event is the right count.
    Run(static_cast<int>(3.0f / c.dt), c.dt);
    ASSERT_EQ(probe->Count("ShieldOn"), 1);
    // Example for speed 0.5 and steps of 0.15 s: the event is due 0.5 / 0.5 = 1.0 s after entry.
    // Frame 6 ends at 0.9 s and frame 7 at 1.05 s, so the probe notes 1.05. The tolerance covers
    // the rounding of summed float steps.
    EXPECT_NEAR(probe->calls[0].second, c.expectedAt, 1e-4);
}

// The event sits at 0.5 s of a 1 s clip; the state is entered in the first frame, which
// already plays it, so the event arrives with the first frame whose end passes 0.5 ÷ speed.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorEventTiming,
                         ::testing::Values(EventTimingCase{1.0f, 0.03f, 0.51},
                                           EventTimingCase{2.0f, 0.03f, 0.27},
                                           EventTimingCase{2.0f, 0.07f, 0.28},
                                           EventTimingCase{2.0f, 0.3f, 0.3},
                                           EventTimingCase{0.5f, 0.15f, 1.05}),
                         [](const ::testing::TestParamInfo<EventTimingCase>& info) {
                             const auto& p = info.param;
                             // Speed 2 occurs in three cases, so the step has to be part of the
                             // name to keep it unique. gtest accepts just letters, digits and
                             // underscores here, so a plain "0.03" could not be used.
                             return std::string("Speed" + test::NumberName(p.readySpeed) + "_Step" +
                                                test::NumberName(p.dt));
                         });

TEST_F(AnimatorTest, LoopingClipFiresOnEveryPassEvenInOneLargeStep) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("loop", AnimationClip("loop", 0.5f, true).AddEvent(0.0f, "Fire"));
    animator->SetController(c);
    animator->Step(2.0f);
    EXPECT_EQ(probe->Count("Fire"), 4) << "passes starting at 0, 0.5, 1.0, 1.5";
    // The large step ended exactly at 2.0 s, and the event of the pass starting there was left for
    // the next step. These two steps cover 2.0 to 2.5 s and deliver it once; the pass that starts
    // at 2.5 s is again left for later.
    animator->Step(0.25f);
    animator->Step(0.25f);
    EXPECT_EQ(probe->Count("Fire"), 5);
}

TEST_F(AnimatorTest, ALargeStepThroughSeveralStatesFiresEachEventOnce) {
    animator->SetFloat("readySpeed", 2.0f);
    animator->SetTrigger("ready");
    // A step of no length still takes transitions, which puts the animator in ready at clip time
    // 0.
    animator->Step(0.0f);
    ASSERT_TRUE(animator->IsInState("ready"));
    animator->SetTrigger("attack");
    // Ready is left before any time is spent in it. Attack then plays its 0.5 s, firing at 0.3,
    // and idle takes up the remaining 9.5 s.
    animator->Step(10.0f);
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_EQ(probe->Count("Fire"), 1);
    EXPECT_EQ(probe->Count("ShieldOn"), 0) << "ready was left before its event";
}

TEST_F(AnimatorTest, UnscaledModeRunsUnderTimeScaleZero) {
    Time::SetScale(0.0f);
    animator->Play("attack");
    // Twenty frames make 1 s of unscaled time, twice the length of the attack clip, so an animator
    // that ignored the scale would have reached idle by now.
    Run(20, 0.05f);
    EXPECT_TRUE(animator->IsInState("attack")) << "scaled animators stand still";
    EXPECT_EQ(probe->Count("Fire"), 0);
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    // Seven frames reach 0.35 s, clear of the event at 0.3; six would end right on it, where float
    // rounding could decide the result. The four frames after that reach 0.55 s, past the clip end
    // at 0.5.
    Run(7, 0.05f);
    EXPECT_EQ(probe->Count("Fire"), 1);
    Run(4, 0.05f);
    EXPECT_TRUE(animator->IsInState("idle"));
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsStateAndTriggers) {
    animator->SetEnabled(false);
    animator->SetTrigger("ready");
    Run(5, 0.1f);
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_TRUE(animator->IsTriggerSet("ready"));
    animator->SetEnabled(true);
    // The trigger set while the animator was disabled is used in the first frame after it is
    // enabled again.
    engine.Tick(0.1f);
    EXPECT_TRUE(animator->IsInState("ready"));
}

TEST_F(AnimatorTest, BoolAndFloatConditions) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Poing").AddFloat("speed");
    c->AddState("still", AnimationClip("still", 1.0f, true));
    c->AddState("poing", AnimationClip("poing", 1.0f, true));
    c->AddState("run", AnimationClip("run", 1.0f, true));
    c->AddTransition("still", "poing").WhenBool("Poing", true);
    c->AddTransition("poing", "still").WhenBool("Poing", false);
    c->AddTransition("still", "run").WhenGreater("speed", 0.5f);
    animator->SetController(c);
    animator->SetBool("Poing", true);
    engine.Tick(0.1f);
    EXPECT_TRUE(animator->IsInState("poing"));
    EXPECT_TRUE(animator->GetBool("Poing")) << "bools are not used up";
    // The type check keeps SetBool away from the float "speed"; a bool set on a float parameter is
    // logged as a mistake, as WrongNamesAreLoggedOnceAndChangeNothing shows.
    for (const auto& p : animator->Parameters())
        if (p.type == AnimatorParameterType::Bool) animator->SetBool(p.name, false);
    engine.Tick(0.1f);
    EXPECT_TRUE(animator->IsInState("still"));
    // Poing is false by now, so of the two ways out of still just the one to run can be taken, as
    // 0.7 is above its limit of 0.5.
    animator->SetFloat("speed", 0.7f);
    engine.Tick(0.1f);
    EXPECT_TRUE(animator->IsInState("run"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.7f);
}

TEST_F(AnimatorTest, WrongNamesAreLoggedOnceAndChangeNothing) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) animator->SetTrigger("jump");
    // The name exists, but as a float, so this tests a wrong type rather than an unknown name.
    animator->SetBool("readySpeed", true);
    EXPECT_EQ(log.Count("SetTrigger(\"jump\")"), 1);
    EXPECT_TRUE(log.Contains("no bool parameter"));
    animator->Play("dance");
    EXPECT_TRUE(log.Contains("Play(\"dance\")"));
    EXPECT_TRUE(animator->IsInState("idle"));
}

TEST(AnimatorControllerProblems, BrokenDescriptionsAreReported) {
    Engine engine;
    LogCapture log;
    auto c = std::make_shared<AnimatorController>();
    c->name = "broken";
    c->AddTrigger("go");
    c->AddState("a", AnimationClip("a", 0.0f));
    // "b" and "nowhere" are not added as states and "stop" is not declared as a parameter. A
    // broken description can still be put together; the faults come out when it is examined.
    c->AddTransition("a", "b").OnTrigger("stop");
    c->AddTransition("nowhere", "a");
    c->AddAnyStateTransition("a");
    const auto problems = c->Problems();
    // The count shows that the examination goes on after the first fault. The log is read after an
    // Animator has been given the controller, so its user is told without calling Problems.
    EXPECT_EQ(problems.size(), 4u);
    GameObject::Create("X")->AddComponent<Animator>(c);
    EXPECT_TRUE(log.Contains("AnimatorController broken: a -> unknown state \"b\""));
    EXPECT_TRUE(log.Contains("transition from unknown state \"nowhere\""));
}

TEST(AnimatorTracks, PosesMoveNamedChildren) {
    Engine engine;
    GameObject* knight = GameObject::Create("Player");
    GameObject* rig = GameObject::Create("Rig", &knight->GetTransform());
    GameObject* shield = GameObject::Create("Shield", &rig->GetTransform());
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("up_end").AddTrigger("up_start");
    // With a single key the track has the same value for the whole clip, so climb is a fixed pose
    // that can be compared exactly.
    AnimationClip climb("climb", 0.1f);
    climb.AddPositionKey("Rig/Shield", 0.0f, {0.3f, 0.8f, 0.0f});
    AnimationClip block("block", 0.2f);
    block.AddPositionKey("Rig/Shield", 0.0f, {0.3f, 0.8f, 0.0f})
        .AddPositionKey("Rig/Shield", 0.2f, {0.0f, 1.2f, -0.4f})
        .AddRotationKey("Rig/Shield", 0.0f, {0.0f, 0.0f, 0.0f})
        .AddRotationKey("Rig/Shield", 0.2f, {0.0f, 90.0f, 0.0f})
        .AddScaleKey("", 0.2f, {1.0f, 1.0f, 1.0f});
    c->AddState("climb", climb);
    c->AddState("block", block);
    c->AddTransition("climb", "block").OnTrigger("up_end");
    c->AddTransition("block", "climb").OnTrigger("up_start");
    Animator& animator = knight->AddComponent<Animator>(c);

    engine.Tick(0.05f);
    EXPECT_EQ(shield->GetTransform().LocalPosition(), glm::vec3(0.3f, 0.8f, 0.0f));
    animator.SetTrigger("up_end");
    // The trigger is taken at the start of the step and all of it plays in block: 0.1 of 0.2 s is
    // halfway. So x goes from 0.3 to 0.15, y from 0.8 to 1.0 and the turn from 0 to 45 degrees.
    engine.Tick(0.1f);
    const glm::vec3 half = shield->GetTransform().LocalPosition();
    EXPECT_NEAR(half.x, 0.15f, 1e-5f);
    EXPECT_NEAR(half.y, 1.0f, 1e-5f);
    EXPECT_NEAR(shield->GetTransform().LocalEulerAngles().y, 45.0f, 1e-3f);
    // This runs far past the end of block. The clip was not made to loop, so the last keys stay in
    // force.
    engine.Tick(0.5f);
    EXPECT_NEAR(shield->GetTransform().LocalPosition().z, -0.4f, 1e-5f) << "held at the end";
    // The knight and the rig were not moved from the origin, so the shield's world height equals
    // its local 1.2.
    EXPECT_NEAR(shield->GetTransform().Position().y, 1.2f, 1e-5f) << "world pose follows";
    animator.SetTrigger("up_start");
    engine.Tick(0.05f);
    EXPECT_EQ(shield->GetTransform().LocalPosition(), glm::vec3(0.3f, 0.8f, 0.0f));
}

TEST(AnimatorTracks, AMissingChildIsLoggedOnce) {
    Engine engine;
    LogCapture log;
    GameObject* go = GameObject::Create("Enemy");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("idle", AnimationClip("idle", 1.0f, true).AddPositionKey("Arm", 0.0f, {1, 0, 0}));
    go->AddComponent<Animator>(c);
    // The clip is posed on each of the five frames, so a count of one shows that the missing path
    // is not reported per frame.
    for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
    EXPECT_EQ(log.Count("animates \"Arm\""), 1);
}

// Each state's tracks drive the objects their paths name, also where states share a path; an
// animated object that is gone is skipped, a new controller brings its own tracks, and a rebind
// finds a child added after the first pose.
TEST(AnimatorTracks, TracksKeepToTheirObjectsAcrossStatesControllersAndRebinds) {
    Engine engine;
    GameObject* knight = GameObject::Create("Player");
    GameObject* arm = GameObject::Create("Arm", &knight->GetTransform());
    GameObject* leg = GameObject::Create("Leg", &knight->GetTransform());
    auto c = std::make_shared<AnimatorController>();
    // Arm is the second track here but the first in "b", so a track matched to its object by its
    // place in the clip would move the wrong one.
    c->AddState("a", AnimationClip("a", 1.0f, true)
                         .AddPositionKey("Leg", 0.0f, {0, 1, 0})
                         .AddPositionKey("Arm", 0.0f, {1, 0, 0}));
    c->AddState("b", AnimationClip("b", 1.0f, true)
                         .AddPositionKey("Arm", 0.0f, {2, 0, 0})
                         .AddPositionKey("Tail", 0.0f, {3, 0, 0}));
    Animator& animator = knight->AddComponent<Animator>(c);
    engine.Tick(0.1f);
    EXPECT_EQ(arm->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(leg->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
    animator.Play("b");
    engine.Tick(0.1f);
    EXPECT_EQ(arm->GetTransform().LocalPosition(), glm::vec3(2, 0, 0));
    GameObject* tail = GameObject::Create("Tail", &knight->GetTransform());
    engine.Tick(0.1f);
    EXPECT_EQ(tail->GetTransform().LocalPosition(), glm::vec3(0)) << "bound before it came";
    // Paths are looked up when the tracks are bound, so a child added later needs this call. The
    // current state is kept: Tail has a track in "b" alone, not in the starting state "a", and it
    // moves on the next tick.
    animator.Rebind();
    engine.Tick(0.1f);
    EXPECT_EQ(tail->GetTransform().LocalPosition(), glm::vec3(3, 0, 0));
    // The Arm track comes before the Tail track in "b", so this also shows that a destroyed object
    // does not stop the tracks after it.
    Engine::Current().DestroyImmediate(arm);
    engine.Tick(0.1f);
    EXPECT_EQ(tail->GetTransform().LocalPosition(), glm::vec3(3, 0, 0)) << "a gone arm skipped";
    auto other = std::make_shared<AnimatorController>();
    other->AddState("c", AnimationClip("c", 1.0f, true).AddPositionKey("Leg", 0.0f, {0, 5, 0}));
    // No Rebind is needed here: setting a controller binds its tracks and starts its first state.
    animator.SetController(other);
    engine.Tick(0.1f);
    EXPECT_EQ(leg->GetTransform().LocalPosition(), glm::vec3(0, 5, 0));
}

}  // namespace
}  // namespace sc
