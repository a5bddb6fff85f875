/*
 * Times the physics step and single raycasts against a synthetic 40-floor tower. Each benchmark
 * makes its Engine first, then fills it from shared builders: static boxes for the castle, jointed
 * kinematic capsules for the knight, and bodies that cast a ray as they fly. Some ticks run before
 * the timed loop, so the first-step work on new objects is not measured. The loops move objects
 * back to a start position, which keeps the load similar however many iterations the library
 * chooses.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/game_layers.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace sc {
namespace {

// 40 floors of 2.5 make a tower 100 high. The raycast benchmark's turning point of 95 is written
// by hand to stay below that, so it needs changing along with these.
constexpr int kFloors = 40;
constexpr float kFloorHeight = 2.5f;

// A projectile's flight check: one ray from the launch point to the tip, every physics step.
class FlightCheck : public Component {
  public:
    void FixedUpdate() override {
        // The ray starts at the launch point, not at the last position, so it lengthens as the
        // projectile flies: about 0.2 per 0.02 s at speed 10.
        const glm::vec3 tip = GetTransform().Position();
        RaycastHit hit;
        hits += Physics::Raycast(origin, tip - origin, hit, glm::length(tip - origin), mask);
    }
    glm::vec3 origin{0.0f};
    int mask = 0;
    int hits = 0;
};

// The position is relative to the parent. The box is returned so that a caller can add a tag or
// turn it into a trigger.
GameObject* Box(const char* name, Transform* parent, const glm::vec3& at, const glm::vec3& size,
                int layer) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().SetLocalPosition(at);
    o->SetLayer(layer);
    o->AddComponent<BoxCollider>().SetSize(size);
    return o;
}

void BuildCastle() {
    GameObject* castle = GameObject::Create("Castle");
    // Walls 2.5 high and centred at 1.25 reach exactly to the next floor. The side at negative z
    // has no wall; the ladders stand there, alternating left and right. Every fifth one, from
    // floor 0 on, is on the moving ladder layer, which the projectiles' mask leaves out.
    for (int i = 0; i < kFloors; ++i) {
        GameObject* floor = GameObject::Create("Floor", &castle->GetTransform());
        floor->GetTransform().SetLocalPosition({0, i * kFloorHeight, 0});
        Box("Slab", &floor->GetTransform(), {0, 0, 0}, {4, 0.3f, 4}, GameLayers::kTerrain)
            ->SetTag("Terrain");
        Box("WallL", &floor->GetTransform(), {-2, 1.25f, 0}, {0.3f, 2.5f, 4}, GameLayers::kCastle);
        Box("WallR", &floor->GetTransform(), {2, 1.25f, 0}, {0.3f, 2.5f, 4}, GameLayers::kCastle);
        Box("WallB", &floor->GetTransform(), {0, 1.25f, 2}, {4, 2.5f, 0.3f}, GameLayers::kCastle);
        const float side = (i % 2) ? 1.45f : -1.45f;
        Box("Ladder", &floor->GetTransform(), {side, 1.25f, -1.6f}, {0.6f, 2.5f, 0.1f},
            i % 5 == 0 ? GameLayers::kMovingLadder : GameLayers::kTerrain);
    }
}

void BuildRagdoll() {
    GameObject* knight = GameObject::Create("Player");
    // Height 10 is the base of floor 4, whose ladder is also at x -1.45, so the knight starts in
    // front of it.
    knight->GetTransform().SetPosition({-1.45f, 10, -2});
    struct PartDef {
        const char* name;
        int parent;
        glm::vec3 at;
    };
    // Each parent is an index into this same table and must come before its children, because the
    // loop looks it up among the parts already made. The shield's 4 is ArmR, which hangs from
    // Spine (1) and then Hips (0); -1 means the knight object itself.
    const PartDef defs[] = {{"Hips", -1, {0, 0, 0}},        {"Spine", 0, {0, 0.4f, 0}},
                            {"Head", 1, {0, 0.4f, 0}},      {"ArmL", 1, {-0.3f, 0.2f, 0}},
                            {"ArmR", 1, {0.3f, 0.2f, 0}},   {"LegL", 0, {-0.15f, -0.5f, 0}},
                            {"LegR", 0, {0.15f, -0.5f, 0}}, {"Shield", 4, {0.2f, 0, -0.2f}}};
    std::vector<GameObject*> parts;
    for (const PartDef& d : defs) {
        Transform* under =
            d.parent < 0 ? &knight->GetTransform() : &parts[d.parent]->GetTransform();
        GameObject* o = GameObject::Create(d.name, under);
        o->GetTransform().SetLocalPosition(d.at);
        o->SetLayer(GameLayers::kPlayer);
        o->SetTag(std::string(d.name) == "Shield" ? "Shield" : "Player");
        auto& capsule = o->AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.1f);
        capsule.SetHeight(0.35f);
        // Every part gets its body before any child is made, so the child's joint finds one to
        // connect to. The hips have no parent part and so no joint.
        o->AddComponent<Rigidbody>().SetIsKinematic(true);
        if (d.parent >= 0) {
            auto& joint = o->AddComponent<CharacterJoint>();
            joint.SetConnectedBody(parts[d.parent]->GetComponent<Rigidbody>());
        }
        parts.push_back(o);
    }
}

std::vector<GameObject*> BuildProjectiles(int count) {
    std::vector<GameObject*> out;
    const int mask = LayerMask::Bit(GameLayers::kPlayer) | LayerMask::Bit(GameLayers::kTerrain);
    // Arrow 41 starts at height 1 * 2.5 + 1 = 3.5 and z -3.6. With 200 arrows each floor height
    // gets five, set apart by their z. They carry no collider, so each adds a moving body and one
    // ray but no contact shape.
    for (int i = 0; i < count; ++i) {
        GameObject* p = GameObject::Create("Arrow");
        // Spread in front of the tower, flying sideways across it.
        const glm::vec3 start(-6.0f, (i % kFloors) * kFloorHeight + 1.0f, -3.0f - (i % 7) * 0.1f);
        p->GetTransform().SetPosition(start);
        auto& body = p->AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity({10, 0, 0});
        auto& check = p->AddComponent<FlightCheck>();
        check.origin = start;
        check.mask = mask;
        out.push_back(p);
    }
    return out;
}

void BM_PhysicsStepCastleWithProjectiles(benchmark::State& state) {
    Engine engine;
    BuildCastle();
    BuildRagdoll();
    auto projectiles = BuildProjectiles(static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i) engine.Tick(0.02f);
    int step = 0;
    for (auto _ : state) {
        // Relaunch before they leave the tower, so every ray stays a whole-path ray.
        if (++step % 50 == 0)
            for (GameObject* p : projectiles) {
                // 50 ticks of 0.02 s at speed 10 cover 10 units, from x -6 to about 4, before the
                // arrow is put back. This relaunch is inside the timed loop, so its small cost is
                // part of the result.
                p->GetTransform().SetPosition(p->GetComponent<FlightCheck>()->origin);
                p->GetComponent<Rigidbody>()->SetVelocity({10, 0, 0});
            }
        engine.Tick(0.02f);
    }
    // Items are arrow steps, so the run with 0 arrows reports none; it is the baseline that shows
    // what the castle and knight cost alone.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStepCastleWithProjectiles)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// A foothold's trigger: counts the parts that enter it.
class EntryCounter : public Component {
  public:
    void OnTriggerEnter(Collider&) override { ++entries; }
    int entries = 0;
};

// The knight climbing as a stage animates him: kinematic parts through the floors' walls (which
// nobody listens to) and the footholds' triggers (which a listener hears), every physics step.
// `pairs` is the object pairs the narrow phase tests each step.
void BM_AnimatedKnightClimbsThroughTheCastle(benchmark::State& state) {
    Engine engine;
    BuildCastle();
    // Ten footholds, 10 units apart. The one at floor 4 is centred at 11.6 and spans 11.1 to 12.1,
    // wider than the tower so that the climbing parts pass through it.
    for (int i = 0; i < kFloors; i += 4) {
        GameObject* foothold =
            Box("Foothold", nullptr, {0, i * kFloorHeight + 1.6f, 0}, {6, 1, 6}, 0);
        foothold->GetComponent<BoxCollider>()->SetIsTrigger(true);
        foothold->AddComponent<EntryCounter>();
    }
    BuildRagdoll();
    Transform& knight = GameObject::Find("Player")->GetTransform();
    engine.Tick(0.02f);
    std::size_t pairs = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        // Moving the root carries all the parts with it. At 0.05 a step the knight climbs from 10
        // to the top in about 1800 steps, then restarts at 1, so long runs never leave the tower.
        glm::vec3 at = knight.Position() + glm::vec3(0, 0.05f, 0);
        if (at.y > kFloors * kFloorHeight) at.y = 1.0f;
        knight.SetPosition(at);
        engine.Tick(0.02f);
        // Read after the tick and summed, so the counter reports the average over all steps
        // instead of the last step's count.
        pairs += engine.GetSystem<PhysicsWorld>().PairCount();
        ++steps;
    }
    state.counters["pairs"] = steps ? static_cast<double>(pairs) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_AnimatedKnightClimbsThroughTheCastle)->Unit(benchmark::kMicrosecond);

void BM_RaycastAgainstCastle(benchmark::State& state) {
    Engine engine;
    BuildCastle();
    engine.Tick(0.02f);
    const int mask = LayerMask::Bit(GameLayers::kPlayer) | LayerMask::Bit(GameLayers::kTerrain);
    float y = 0.0f;
    for (auto _ : state) {
        // The height rises by 0.37 each time and returns to 0 once past 95, so the rays sample
        // many heights and not one repeated query.
        y = y > 95.0f ? 0.0f : y + 0.37f;
        benchmark::DoNotOptimize(Physics::Raycast({-6, y, -3}, {1, 0, 0}, 12.0f, mask));
    }
}
BENCHMARK(BM_RaycastAgainstCastle);

}  // namespace
}  // namespace sc
