/*
 * Forwards each call on a handle to the tween core it refers to, if that core is still there.
 * Every method resolves the handle anew through Core; on null, setters and controls do nothing and
 * queries return false or zero. Setters return the handle itself, so chains keep working after the
 * tween has ended.
 */
#include "engine/tween/tween.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_pool.h"

namespace sc {

// A generation that differs from the slot's means the handle's tween is gone, even if the slot
// holds another. The result points at the core but shares ownership of the slot, so the slot's
// memory lasts while the caller holds it.
std::shared_ptr<TweenCore> Tween::Core() const {
    std::shared_ptr<TweenSlot> slot = slot_.lock();
    if (!slot || slot->generation != generation_ || !slot->core) return nullptr;
    TweenCore* core = &*slot->core;
    return std::shared_ptr<TweenCore>(std::move(slot), core);
}

Tween& Tween::SetEase(Ease ease) {
    if (auto c = Core()) c->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto c = Core()) c->SetDelay(seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, Loop type) {
    if (auto c = Core()) {
        c->loops = count < 0 ? -1 : count;
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (auto c = Core()) c->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto c = Core()) c->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (auto c = Core()) c->target = target;
    return *this;
}

Tween& Tween::SetLink(GameObject& owner) {
    if (auto c = Core()) c->SetOwner(&owner);
    return *this;
}

Tween& Tween::SetOwner(Component& component) {
    if (auto c = Core()) {
        c->target = &component;
        c->SetOwner(&component.GetGameObject());
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Read when the start value is captured, which happens once, after the delay; set it before
    // then.
    if (auto c = Core()) c->relative = relative;
    return *this;
}

Tween& Tween::OnStart(Callback fn) {
    if (auto c = Core()) c->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(Callback fn) {
    if (auto c = Core()) c->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(Callback fn) {
    if (auto c = Core()) c->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(Callback fn) {
    if (auto c = Core()) c->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    auto c = Core();
    if (!c) return;
    if (complete)
        c->Complete();
    else
        c->Kill();
}

void Tween::Complete() {
    // Jumps to the last cycle, or stays in the current one if endless. With 3 loops it applies the
    // end of cycle index 2 and runs the step callback once, not for each skipped cycle.
    if (auto c = Core()) c->Complete();
}

void Tween::Pause() {
    // Advance returns before counting down the delay, so a pause holds that too.
    if (auto c = Core()) c->paused = true;
}

void Tween::Play() {
    if (auto c = Core()) c->paused = false;
}

bool Tween::IsActive() const {
    auto c = Core();
    // The owner is checked as well because a tween whose owner has gone is not marked killed until
    // it is next advanced or completed.
    return c && !c->IsKilled() && !c->OwnerGone();
}

bool Tween::IsPlaying() const {
    auto c = Core();
    // IsActive is false for a null core, so it has to be tested before paused is read.
    return IsActive() && !c->paused;
}

float Tween::Duration() const {
    auto c = Core();
    return c ? c->Duration() : 0.0f;
}

float Tween::Elapsed() const {
    auto c = Core();
    return c ? static_cast<float>(c->Position()) : 0.0f;
}

int Tween::CompletedLoops() const {
    auto c = Core();
    return c ? c->CompletedCycles() : 0;
}

}  // namespace sc
