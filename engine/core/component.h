#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/handle.h"
#include "engine/core/message.h"
#include "engine/core/routine.h"

namespace sc {

class GameObject;
class Transform;
struct Collision;
class Collider;

// The contact callbacks a component may hear. The physics world gives a pair that nothing
// pushes apart only to objects that hear it, so pairs nobody listens to cost nothing.
namespace ContactEvents {
inline constexpr std::uint8_t kTrigger = 1;    // OnTriggerEnter
inline constexpr std::uint8_t kCollision = 2;  // OnCollisionEnter
}  // namespace ContactEvents

// The hooks a component's class overrides, known from its type when it is attached.
struct ComponentOverrides {
    std::uint8_t phases = 0;    // a bit for each per-frame phase (FixedUpdate, Update, LateUpdate)
    std::uint8_t contacts = 0;  // ContactEvents
};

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

    // The contact callbacks its class overrides (ContactEvents bits).
    std::uint8_t HeardContacts() const { return heardContacts_; }

    // What T, or a class between it and Component, overrides: the address of an inherited
    // member has the type of the class that declares it.
    template <typename T>
    static constexpr ComponentOverrides OverridesOf() {
        ComponentOverrides o;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            o.phases |= 1u << kFixedUpdatePhase;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            o.phases |= 1u << kUpdatePhase;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            o.phases |= 1u << kLateUpdatePhase;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>)
            o.contacts |= ContactEvents::kTrigger;
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter),
                                      void (Component::*)(const Collision&)>)
            o.contacts |= ContactEvents::kCollision;
        return o;
    }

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
    std::uint8_t heardContacts_ = 0;
};

}  // namespace sc
