/*
 * Sends wagons across the map for as long as its creator routine runs. WagonCreator waits for the
 * shown population to leave zero, then makes wagons at random intervals, and each one gets its own
 * WagonMove routine that drives it and destroys it at the far end. The trip of 310 units at 2
 * units per second takes about 155 s, longer than the wait between wagons, so several are on the
 * road together.
 */
#include "occupy/occupy_ambient_objects.h"

#include "common/child_slots.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "occupy/occupy_manager.h"

namespace sc {

namespace {
constexpr float kFirstWaitMin = 10.0f;
constexpr float kFirstWaitMax = 15.0f;
constexpr float kNextWaitMin = 45.0f;
constexpr float kNextWaitMax = 65.0f;
constexpr float kRockDegrees = 2.0f;
constexpr float kRockSeconds = 0.2f;
constexpr float kBobHeight = 0.1f;
constexpr float kBobSeconds = 0.15f;
}  // namespace

void OccupyAmbientObjects::OnEnable() {
    StartRoutine("WagonCreator", WagonCreator());
}

Routine OccupyAmbientObjects::WagonCreator() {
    OccupyManager* occupy = OccupyManager::getInstance();
    // Without a manager there is no population to wait for, so no wagons come.
    if (!occupy) co_return;
    while (occupy->ShownPopulation() == 0) co_await NextFrame();
    co_await WaitForSeconds(Random::Shared().Range(kFirstWaitMin, kFirstWaitMax));
    while (true) {
        CreateWagon();
        co_await WaitForSeconds(Random::Shared().Range(kNextWaitMin, kNextWaitMax));
    }
}

GameObject* OccupyAmbientObjects::CreateWagon() {
    GameObject* parent = GameObject::Find("Wagons");
    if (!m_tmpl_wagon.build) {
        Log::Error("OccupyAmbientObjects: no wagon template");
        return nullptr;
    }
    // The quarter turn about y has to make the wagon's forward axis point towards larger x,
    // because WagonMove drives along Forward and ends on x alone.
    GameObject* wagon =
        Instantiate(m_tmpl_wagon, {kStartX, 0.0f, 0.0f}, Transform::QuatFromEuler({0, 90, 0}),
                    parent ? &parent->GetTransform() : nullptr);
    if (!wagon) return nullptr;
    ++m_iWagonsMade;
    StartRoutine("WagonMove", WagonMove(Handle<GameObject>(wagon)));
    return wagon;
}

Routine OccupyAmbientObjects::WagonMove(Handle<GameObject> wagon) {
    if (!wagon) co_return;
    Transform& t = wagon->GetTransform();
    // Endless back-and-forth tweens: the body and the running gear use different periods, so they
    // drift out of step.
    if (Transform* body = t.GetChild(WagonChildren::kBody))
        Tweens::RotateLocal(*body, {0.0f, 0.0f, kRockDegrees}, kRockSeconds)
            .SetLoops(-1, Loop::Yoyo);
    if (Transform* running = t.GetChild(WagonChildren::kRunning))
        Tweens::MoveY(*running, kBobHeight, kBobSeconds).SetLoops(-1, Loop::Yoyo);
    // The handle is tested again after every frame, since the wagon may have been destroyed while
    // the routine was suspended.
    while (wagon && wagon->GetTransform().Position().x < kEndX) {
        Transform& moving = wagon->GetTransform();
        moving.SetPosition(moving.Position() + moving.Forward() * (kSpeed * Time::Delta()));
        co_await NextFrame();
    }
    if (wagon) Destroy(wagon.Get());
}

}  // namespace sc
