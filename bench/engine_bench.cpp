/*
 * Times whole engine ticks under different loads, and a spawn and despawn pair from the object
 * pool. Each benchmark makes its own engine first and then creates objects, routines or tweens
 * without being handed that engine, so the engine has to exist before them. Setup stays outside
 * the timed loop. The empty frame gives the base cost to compare the loaded ticks with.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/pool/object_pool.h"
#include "engine/tween/tweens.h"

namespace sc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Drifter : public Component {
  public:
    void Update() override {
        Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.0f, 0.01f, 0.0f));
    }
    // A wait of 1e9 seconds is over thirty years, so this routine stays pending for the whole run.
    Routine WaitLong() { co_await WaitForSeconds(1e9f); }
    // Nothing here sets the flag, so the condition stays false and is still pending at the end.
    Routine WaitForFlag() {
        co_await WaitUntil([this] { return flag; });
    }
    bool flag = false;
};

// Drifters 0 to 99 wait on time and 100 to 199 on the flag, while all 1000 also move each frame.
// Items count the 1000 updates only.
void BM_EngineTick_1000Updating_200Waiting(benchmark::State& state) {
    Engine engine;
    std::vector<Drifter*> drifters;
    for (int i = 0; i < 1000; ++i)
        drifters.push_back(&GameObject::Create("Drifter")->AddComponent<Drifter>());
    for (int i = 0; i < 100; ++i) {
        drifters[i]->StartRoutine("Long", drifters[i]->WaitLong());
        drifters[i + 100]->StartRoutine("Flag", drifters[i + 100]->WaitForFlag());
    }
    engine.Tick(kFrame);  // Start runs
    for (auto _ : state) engine.Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EngineTick_1000Updating_200Waiting);

void BM_EngineTick_1000FloatTweens(benchmark::State& state) {
    Engine engine;
    std::vector<float> values(1000, 0.0f);
    // The lambdas hold references into the vector, so it must not be resized while the tweens run.
    // Endless loops keep all 1000 alive however many frames are timed.
    for (float& v : values)
        Tweens::ToFloat([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f)
            .SetLoops(-1, Loop::Yoyo)
            .SetEase(Ease::InOutSine);
    for (auto _ : state) engine.Tick(kFrame);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EngineTick_1000FloatTweens);

void BM_EngineTick_1000TransformTweens(benchmark::State& state) {
    Engine engine;
    // Even objects move and odd ones rotate, which gives 500 endless tweens of each sort.
    for (int i = 0; i < 1000; ++i) {
        Transform& t = GameObject::Create("Mover")->GetTransform();
        if (i % 2 == 0)
            Tweens::MoveY(t, 5.0f, 0.5f).SetLoops(-1, Loop::Yoyo);
        else
            Tweens::RotateLocal(t, {0.0f, 0.0f, 90.0f}, 1.0f).SetLoops(-1, Loop::Incremental);
    }
    for (auto _ : state) engine.Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EngineTick_1000TransformTweens);

void BM_EngineTick_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Tick(kFrame);
}
BENCHMARK(BM_EngineTick_EmptyFrame);

void BM_PoolSpawnDespawn(benchmark::State& state) {
    Engine engine;
    // The factory builds two objects per shot, a root with a Drifter and a child, so the pool
    // handles a small hierarchy.
    const ObjectTemplate shot{"Shot", [](Transform* parent) {
                                  GameObject* o = GameObject::Create("Shot", parent);
                                  o->AddComponent<Drifter>();
                                  GameObject::Create("Trail", &o->GetTransform());
                                  return o;
                              }};
    GameObject* holder = GameObject::Create("Projectiles");
    // Each shot goes back before the next is asked for, so one at most is out at a time.
    for (auto _ : state) {
        GameObject* o = ObjectPool::Spawn(shot, {0.0f, 1.0f, -2.0f}, {}, &holder->GetTransform());
        ObjectPool::Despawn(o);
        benchmark::DoNotOptimize(o);
    }
    engine.Tick(kFrame);
}
BENCHMARK(BM_PoolSpawnDespawn);

}  // namespace
}  // namespace sc
