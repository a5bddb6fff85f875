#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/handle.h"
#include "engine/core/message.h"
#include "engine/core/routine.h"

namespace sc {

class GameObject;
class Transform;
struct Collision;
class Collider;

// Behaviour attached to a game object. The engine calls the lifecycle hooks in the usual
// order: Awake and OnEnable when the object first becomes active, Start before the first
// update after that, then FixedUpdate / Update / LateUpdate each frame, and OnDisable /
// OnDestroy on the way out.
class Component : public Lifetime {
  public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine calls these only on components that override them: the base versions tell it
    // so the first time they run, and it stops visiting them in that phase.
    virtual void FixedUpdate() { LeavePhase(kFixedUpdatePhase); }
    virtual void Update() { LeavePhase(kUpdatePhase); }
    virtual void LateUpdate() { LeavePhase(kLateUpdatePhase); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    // Pooled objects: called when the pool hands the object out and when it takes it back.
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}

    // Routines run their first step inside this call. Stopping a name stops every instance.
    RoutineId StartRoutine(std::string_view name, Routine routine);
    RoutineId StartRoutine(Routine routine) { return StartRoutine({}, std::move(routine)); }
    void StopRoutine(std::string_view name);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    // A handler for messages sent by name to this object (SendMessage / BroadcastMessage).
    void RegisterMessage(const std::string& name, MessageHandler handler);
    bool ReceiveMessage(const std::string& name, const MessageArg& arg);

  private:
    friend class GameObject;
    friend class Engine;

    static constexpr int kFixedUpdatePhase = 0;
    static constexpr int kUpdatePhase = 1;
    static constexpr int kLateUpdatePhase = 2;
    static constexpr int kPhaseCount = 3;
    void LeavePhase(int phase) { leftPhases_ |= static_cast<std::uint8_t>(1u << phase); }
    bool LeftPhase(int phase) const { return (leftPhases_ >> phase) & 1u; }

    GameObject* gameObject_ = nullptr;
    std::unordered_map<std::string, MessageHandler> messages_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;
    bool destroyed_ = false;
    std::size_t registryIndex_ = 0;
    std::array<std::size_t, kPhaseCount> phaseIndex_{};
    std::uint8_t leftPhases_ = 0;
};

}  // namespace sc
