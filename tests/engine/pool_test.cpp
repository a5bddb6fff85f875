/*
 * Drives the object pool through a live engine: objects built from a two-level template are
 * spawned, despawned, ticked and spawned again, while counters in a probe component record which
 * callbacks ran. A despawn deactivates the object and changes the pool's counts within the call,
 * whereas the tests look for the object under the "ObjectPool" container only after a Tick. Reuse
 * hands out the same object with its state reset, so raw pointers still compare equal while
 * handles from the earlier use expire.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/pool/object_pool.h"
#include "engine/tween/tweens.h"

namespace sc {
namespace {

class Probe : public Component {
  public:
    int awakes = 0, spawns = 0, despawns = 0, enables = 0;
    int shots = 0;  // game state the component resets itself
    // Overwritten by each OnSpawn: true if Awake had already run and the object was active in the
    // hierarchy at that moment.
    bool awokeBeforeSpawn = false;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnSpawn() override {
        ++spawns;
        // The reset belongs here and not in Awake, because a reused object is not awakened again:
        // after one reuse, awakes is still 1 while spawns is 2.
        shots = 0;
        awokeBeforeSpawn = awakes > 0 && GetGameObject().ActiveInHierarchy();
    }
    void OnDespawn() override { ++despawns; }
};

class PoolTest : public ::testing::Test {
  protected:
    // Pairs the name under which the pool's counts are queried with a builder that creates the
    // whole hierarchy below the given parent.
    static ObjectTemplate ProbeTemplate() {
        return {"Probe", [](Transform* parent) {
                    GameObject* root = GameObject::Create("Probe", parent);
                    root->AddComponent<Probe>();
                    // Differs from the default scale of 1, so a reuse that restored a plain unit
                    // scale and not the template's own would be noticed.
                    root->GetTransform().SetLocalScale(glm::vec3(2.0f));
                    // The probe on the child shows that spawn and despawn callbacks reach
                    // descendants as well as the root.
                    GameObject::Create("Tip", &root->GetTransform())->AddComponent<Probe>();
                    return root;
                }};
    }
    static Probe& RootProbe(GameObject* o) { return *o->GetComponent<Probe>(); }
    // Relies on "Tip" being child 0, the one child the template creates.
    static Probe& TipProbe(GameObject* o) {
        return *o->GetTransform().GetChild(0)->GetGameObject().GetComponent<Probe>();
    }

    // Members are initialised in declaration order, so the engine must stay first: holder calls
    // GameObject::Create while the fixture is being constructed.
    Engine engine;
    GameObject* holder = GameObject::Create("Projectiles");
    ObjectTemplate tmpl = ProbeTemplate();
};

TEST_F(PoolTest, SpawnBuildsAtThePoseUnderTheParentThenCallsOnSpawnAfterAwake) {
    // The parent's offset separates world from local pose. If the spawn position were taken as
    // local, the object would end up at y = 12 and not at 2.
    holder->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    const glm::quat turn = Transform::QuatFromEuler({0.0f, 90.0f, 0.0f});
    GameObject* o = ObjectPool::Spawn(tmpl, {1.0f, 2.0f, 3.0f}, turn, &holder->GetTransform());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_NEAR(glm::distance(o->GetTransform().Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    // A quaternion and its negation describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(o->GetTransform().Rotation(), turn)), 1.0f, 1e-5f);
    EXPECT_EQ(RootProbe(o).awakes, 1);
    EXPECT_EQ(RootProbe(o).spawns, 1);
    EXPECT_EQ(TipProbe(o).spawns, 1);
    EXPECT_TRUE(RootProbe(o).awokeBeforeSpawn);
    EXPECT_TRUE(ObjectPool::IsSpawned(o));
    EXPECT_EQ(ObjectPool::SpawnedCount("Probe"), 1u);
}

TEST_F(PoolTest, ReuseResetsPoseScaleAndActivityAndExpiresOldHandles) {
    GameObject* o = ObjectPool::Spawn(tmpl, {1.0f, 0.0f, 0.0f}, {}, &holder->GetTransform());
    Probe& probe = RootProbe(o);
    // The shots and the scale are dirtied on purpose; reuse has to bring them back to 0 and to the
    // template's 2.
    probe.shots = 4;
    o->GetTransform().SetLocalScale(glm::vec3(0.5f));
    // Handles to the root, a component and a child cover the three ways to hold on to the first
    // use. They stay valid through the despawn and expire when the object is handed out again.
    Handle<GameObject> oldObject(o);
    Handle<Probe> oldProbe(&probe);
    Handle<GameObject> oldTip(&o->GetTransform().GetChild(0)->GetGameObject());

    ObjectPool::Despawn(o);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(probe.despawns, 1);
    EXPECT_EQ(TipProbe(o).despawns, 1);
    EXPECT_TRUE(oldObject);  // still valid while parked
    engine.Tick(0.1f);
    ASSERT_NE(o->GetTransform().Parent(), nullptr);
    EXPECT_EQ(o->GetTransform().Parent()->GetGameObject().Name(), "ObjectPool");
    EXPECT_EQ(ObjectPool::ParkedCount("Probe"), 1u);

    // A null parent means the object has to leave the container and become a root again.
    GameObject* again = ObjectPool::Spawn(tmpl, {0.0f, 5.0f, 0.0f}, {}, nullptr);
    EXPECT_EQ(again, o);
    EXPECT_TRUE(o->ActiveInHierarchy());
    EXPECT_EQ(o->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(o->GetTransform().Position(), glm::vec3(0, 5, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(o->GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(probe.awakes, 1);
    EXPECT_EQ(probe.spawns, 2);
    EXPECT_EQ(probe.shots, 0);
    // OnEnable runs once per activation, so the first spawn and the reuse give 2.
    EXPECT_EQ(probe.enables, 2);
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldProbe);
    EXPECT_FALSE(oldTip);
    // Only handles taken during the earlier use expire; one made now refers to the current use.
    EXPECT_TRUE(Handle<GameObject>(o));
    EXPECT_EQ(ObjectPool::ParkedCount("Probe"), 0u);
}

TEST_F(PoolTest, TweensOfTheEarlierUseDieOnReuse) {
    GameObject* o = ObjectPool::Spawn(tmpl, {}, {}, nullptr);
    // After one 0.1 s tick the tween still has most of its second to run. If it survived the
    // reuse, the next tick would pull y away from the 1 given to the second spawn.
    Tween old = Tweens::MoveY(o->GetTransform(), 50.0f, 1.0f);
    engine.Tick(0.1f);
    ObjectPool::Despawn(o);
    ObjectPool::Spawn(tmpl, {0.0f, 1.0f, 0.0f}, {}, nullptr);
    engine.Tick(0.1f);
    EXPECT_FALSE(old.IsActive());
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 1.0f);
}

TEST_F(PoolTest, DespawnTwiceIsLoggedAndHarmless) {
    LogCapture log;
    GameObject* o = ObjectPool::Spawn(tmpl, {}, {}, nullptr);
    ObjectPool::Despawn(o);
    // The repeated call is logged, but it neither runs OnDespawn again nor parks the object a
    // second time. A double entry would let two spawns receive the same object.
    ObjectPool::Despawn(o);
    EXPECT_TRUE(log.Contains("already despawned"));
    EXPECT_EQ(RootProbe(o).despawns, 1);
    EXPECT_EQ(ObjectPool::ParkedCount("Probe"), 1u);
    engine.Tick(0.1f);
    // Repeated once the frame has ended, to cover an object that was parked in an earlier frame.
    ObjectPool::Despawn(o);
    EXPECT_EQ(ObjectPool::ParkedCount("Probe"), 1u);
}

TEST_F(PoolTest, DespawnOfAnObjectNoPoolHandedOutDestroysIt) {
    LogCapture log;
    GameObject* stray = GameObject::Create("Stray");
    Handle<GameObject> handle(stray);
    // An object the pool does not know is logged and destroyed. Destruction waits for the end of
    // the frame, so the handle is checked after the tick.
    ObjectPool::Despawn(stray);
    EXPECT_TRUE(log.Contains("\"Stray\" was not spawned from a pool"));
    engine.Tick(0.1f);
    EXPECT_FALSE(handle);
}

TEST_F(PoolTest, DespawnWhileWalkingTheParentsChildrenIsSafe) {
    for (int i = 0; i < 3; ++i) ObjectPool::Spawn(tmpl, {}, {}, &holder->GetTransform());
    // Each despawn happens while the parent's children are being walked. SpawnedCount drops to 0
    // right away, but the holder is expected to be empty only after the tick.
    for (Transform* child : holder->GetTransform().Children())
        ObjectPool::Despawn(&child->GetGameObject());
    EXPECT_EQ(ObjectPool::SpawnedCount("Probe"), 0u);
    engine.Tick(0.1f);
    EXPECT_EQ(holder->GetTransform().ChildCount(), 0);
    EXPECT_EQ(ObjectPool::ParkedCount("Probe"), 3u);
}

TEST_F(PoolTest, DespawnMessageBroadcastToAContainerReturnsEveryChild) {
    for (int i = 0; i < 3; ++i) {
        GameObject* o = ObjectPool::Spawn(tmpl, {}, {}, &holder->GetTransform());
        // Each root registers its own handler, so one broadcast to the holder despawns all three
        // while the broadcast is still visiting the hierarchy. The counts are checked without a
        // tick.
        RootProbe(o).RegisterMessage("Despawn", [o](const MessageArg&) { ObjectPool::Despawn(o); });
    }
    holder->BroadcastMessage("Despawn", {}, SendOptions::DontRequireReceiver);
    EXPECT_EQ(ObjectPool::SpawnedCount("Probe"), 0u);
    EXPECT_EQ(ObjectPool::ParkedCount("Probe"), 3u);
}

TEST_F(PoolTest, ObjectsDestroyedWhileParkedOrSpawnedLeaveThePool) {
    GameObject* a = ObjectPool::Spawn(tmpl, {}, {}, nullptr);
    GameObject* b = ObjectPool::Spawn(tmpl, {}, {}, nullptr);
    ObjectPool::Despawn(a);
    // The tick leaves the two objects in different states: a is parked under the container and b
    // is still spawned. Destroying b and the container then has to remove both from the pool's
    // counts.
    engine.Tick(0.1f);
    Destroy(b);
    Destroy(GameObject::Find("ObjectPool"));  // as a scene unload takes the container
    engine.Tick(0.1f);
    EXPECT_EQ(ObjectPool::ParkedCount("Probe"), 0u);
    EXPECT_EQ(ObjectPool::SpawnedCount("Probe"), 0u);
    // Nothing is parked any more, so this spawn has to run the builder again and not return a
    // destroyed object.
    GameObject* fresh = ObjectPool::Spawn(tmpl, {}, {}, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(RootProbe(fresh).awakes, 1);
    ObjectPool::Despawn(fresh);
    engine.Tick(0.1f);  // a new container takes it
    EXPECT_EQ(fresh->GetTransform().Parent()->GetGameObject().Name(), "ObjectPool");
}

TEST_F(PoolTest, ReusedInTheFrameItWasDespawnedItStaysWhereItWasSpawned) {
    GameObject* o = ObjectPool::Spawn(tmpl, {}, {}, &holder->GetTransform());
    ObjectPool::Despawn(o);
    // The object is back in use before the frame ends. A move to the container left over from the
    // despawn must not be carried out by the tick, or the object would lose its parent.
    EXPECT_EQ(ObjectPool::Spawn(tmpl, {}, {}, &holder->GetTransform()), o);
    engine.Tick(0.1f);
    EXPECT_EQ(o->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_TRUE(o->ActiveInHierarchy());
}

TEST_F(PoolTest, BrokenTemplatesAreLoggedAndSpawnNothing) {
    LogCapture log;
    EXPECT_EQ(ObjectPool::Spawn(ObjectTemplate{"Empty", nullptr}), nullptr);
    EXPECT_TRUE(log.Contains("\"Empty\" has no builder"));
    EXPECT_EQ(ObjectPool::Spawn(
                  ObjectTemplate{"Null", [](Transform*) -> GameObject* { return nullptr; }}),
              nullptr);
    EXPECT_TRUE(log.Contains("\"Null\" built nothing"));

    // A template without a name still builds its object, but the pool does not track the result,
    // so IsSpawned is false.
    GameObject* unnamed = ObjectPool::Spawn(ObjectTemplate{"", tmpl.build});
    ASSERT_NE(unnamed, nullptr);
    EXPECT_TRUE(log.Contains("template without a name"));
    EXPECT_FALSE(ObjectPool::IsSpawned(unnamed));
}

}  // namespace
}  // namespace sc
