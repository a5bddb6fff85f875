/*
 * Runs the enable and disable hooks, passes routine calls to the current engine with this
 * component as their owner, and dispatches messages by name. Names, transforms and activity come
 * from the game object, so gameObject_ must be set before they are used. onEnableCalled_ keeps
 * OnEnable and OnDisable in pairs.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace sc {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

const std::string& Component::Name() const {
    return gameObject_->Name();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && awoken_ && !destroyed_ && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or on an inactive object, only the flag changes and no hook runs here.
    if (!awoken_ || destroyed_ || !gameObject_->ActiveInHierarchy()) return;
    if (enabled && !onEnableCalled_) {
        // Set before the hook, so that SetEnabled(false) called inside OnEnable still reaches
        // OnDisable.
        onEnableCalled_ = true;
        OnEnable();
    } else if (!enabled && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(std::string_view name, Routine routine) {
    // An inactive object cannot start routines, as its routines would stop at once anyway.
    if (!gameObject_->ActiveInHierarchy() || destroyed_) {
        Log::Warn("Routine '{}' not started: '{}' is inactive", name, gameObject_->Name());
        return 0;
    }
    return Engine::Current().Routines().Start(this, name, std::move(routine));
}

void Component::StopRoutine(std::string_view name) {
    Engine::Current().Routines().Stop(this, name);
}

void Component::StopRoutine(RoutineId id) {
    Engine::Current().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(this);
}

bool Component::IsRoutineRunning(std::string_view name) const {
    return Engine::Current().Routines().IsRunning(this, name);
}

void Component::RegisterMessage(const std::string& name, MessageHandler handler) {
    // A later handler for the same name replaces the earlier one.
    messages_[name] = std::move(handler);
}

bool Component::ReceiveMessage(const std::string& name, const MessageArg& arg) {
    auto it = messages_.find(name);
    // False tells the caller that no handler ran, which is also the answer once the component is
    // destroyed.
    if (it == messages_.end() || destroyed_) return false;
    // Copy: the handler may replace itself.
    MessageHandler handler = it->second;
    handler(arg);
    return true;
}

}  // namespace sc
