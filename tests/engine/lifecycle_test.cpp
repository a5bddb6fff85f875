#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"

namespace sc {
namespace {

// Shared by all recorders, so it shows the order of calls between objects as well as within one.
std::vector<std::string> g_calls;

class Recorder : public Component {
  public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(tag_ + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(tag_ + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }

  private:
    std::string tag_;
};

class LifecycleTest : public ::testing::Test {
  protected:
    // The list is global and outlives the fixture, so entries from an earlier test must be dropped
    // here.
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, RunsHooksInTheUsualOrder) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    // Awake and OnEnable have already run inside AddComponent; Start waits for the first tick.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    engine.Tick(0.02f);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    Destroy(go);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    // A tick of zero seconds runs no FixedUpdate, but the doomed object still gets Update and
    // LateUpdate before OnDisable and OnDestroy.
    engine.Tick(0.0f);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

// A phase is called on classes that override it anywhere below Component, and in creation order
// among them, whatever components without it sit in between.
class Mover : public Component {
  public:
    void Update() override { g_calls.push_back(GetGameObject().Name() + ".Update"); }
};
class PatrolMover : public Mover {
  public:
    void LateUpdate() override { g_calls.push_back(GetGameObject().Name() + ".LateUpdate"); }
};
class Idle : public Component {};

TEST_F(LifecycleTest, PhasesReachOverridesInheritedFromAnIntermediateClass) {
    GameObject::Create("A")->AddComponent<PatrolMover>();
    GameObject::Create("B")->AddComponent<Idle>();
    GameObject::Create("C")->AddComponent<Mover>();
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Update", "C.Update", "A.LateUpdate", "A.Update",
                                                 "C.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilTheTreeIsComplete) {
    {
        // Hooks are held back until this scope closes. They then run parent first, with Awake and
        // OnEnable of one object both done before its child's begin.
        BuildScope scope;
        GameObject* root = GameObject::Create("Root");
        root->AddComponent<Recorder>("root");
        GameObject* child = GameObject::Create("Child", &root->GetTransform());
        child->AddComponent<Recorder>("child");
        EXPECT_TRUE(g_calls.empty());
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake",
                                                 "child.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeWhenFirstActivated) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_calls.empty());
    // The child was never switched off itself; its inactive parent is enough to hold back its
    // Awake.
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    GameObject* go = GameObject::Create("Late");
    Destroy(go, 0.5f);
    // Four ticks of 0.1 s reach 0.4 s, short of the 0.5 s delay; the fifth tick below completes
    // it.
    for (int i = 0; i < 4; ++i) engine.Tick(0.1f);
    EXPECT_NE(GameObject::Find("Late"), nullptr);
    engine.Tick(0.1f);
    EXPECT_EQ(GameObject::Find("Late"), nullptr);
}

TEST_F(LifecycleTest, HandlesExpireWithTheirObject) {
    GameObject* go = GameObject::Create("H");
    // The handle turns false once the object is gone, which the raw pointer cannot show.
    Handle<GameObject> handle(go);
    EXPECT_TRUE(handle);
    Destroy(go);
    engine.Tick(0.0f);
    EXPECT_FALSE(handle);
}

// Keeps each value received, so a test sees how many times the message arrived as well as what it
// carried.
class Listener : public Component {
  public:
    void Awake() override {
        RegisterMessage("ActiveTrap",
                        [this](const MessageArg& a) { got.push_back(a.Get<bool>()); });
    }
    std::vector<bool> got;
};

TEST_F(LifecycleTest, BroadcastReachesActiveDescendantsAndLogsMissingReceivers) {
    GameObject* root = GameObject::Create("Castle");
    GameObject* a = GameObject::Create("Floor0", &root->GetTransform());
    GameObject* b = GameObject::Create("Floor1", &root->GetTransform());
    auto& la = a->AddComponent<Listener>();
    auto& lb = b->AddComponent<Listener>();
    // Switched off only after its listener has registered, so its silence comes from being
    // inactive and not from a missing handler.
    b->SetActive(false);
    LogCapture log;
    EXPECT_TRUE(root->BroadcastMessage("ActiveTrap", true, SendOptions::DontRequireReceiver));
    EXPECT_EQ(la.got, std::vector<bool>{true});
    EXPECT_TRUE(lb.got.empty());
    // With no handler for this message the call returns false, and DontRequireReceiver keeps the
    // log empty. The same broadcast with the default option, below, logs the complaint.
    EXPECT_FALSE(root->BroadcastMessage("RepairTrap", {}, SendOptions::DontRequireReceiver));
    EXPECT_TRUE(log.Lines().empty());
    root->BroadcastMessage("RepairTrap");
    EXPECT_TRUE(log.Contains("BroadcastMessage RepairTrap has no receiver!"));
}

}  // namespace
}  // namespace sc
