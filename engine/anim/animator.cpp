/*
 * Plays the states of a shared, read-only controller on one game object: parameters choose the
 * transitions, and the current clip poses child transforms and sends timed events. Step binds
 * tracks if needed, tries the condition transitions, then runs the clip to its earliest exit
 * transition or the end of the step, carrying leftover time into the next state. Parameter values
 * and track bindings are stored by index into the current controller, so SetController must reset
 * both when it swaps one in. Event handlers may call back into the animator while a Step runs, and
 * stateChangedByCall_ tells that Step to stop.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_system.h"
#include "engine/core/borrowed_list.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace sc {

namespace {

// Enough for a long step through several clips; a cycle of zero-length clips stops here.
constexpr int kMaxTransitionsPerStep = 8;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// A function-local static, so that Parameters() can return a reference even when there is no
// controller.
const std::vector<AnimatorParameter>& NoParameters() {
    static const std::vector<AnimatorParameter> none;
    return none;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// Drops all that was indexed by the old controller, then enters the default state at time 0.
// Tracks are not bound here but on the first Step or ApplyPose, so this needs no child objects
// yet. If the default state's name is unknown, state_ stays -1 and Step falls back to the first
// state.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    bindings_.clear();
    trackBindings_.clear();
    bound_ = false;
    state_ = -1;
    stateTime_ = 0.0f;
    ResetParameters();
    if (!controller_) return;
    for (const auto& problem : controller_->Problems())
        Log::Error("AnimatorController {}: {}", controller_->name, problem);
    const int start = controller_->StateIndex(controller_->defaultState);
    if (start >= 0) Enter(start, 0.0f);
}

const std::vector<AnimatorParameter>& Animator::Parameters() const {
    return controller_ ? controller_->parameters : NoParameters();
}

// Rebuilds values_ with one entry per controller parameter, in the same order; the setters,
// getters and conditions index both lists with the same number. Triggers start unset even if
// defaultBool is true, because they share the b field with bools.
void Animator::ResetParameters() {
    values_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        ParameterValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        values_.push_back(v);
    }
}

void Animator::OnEnable() {
    Engine::Current().GetSystem<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    // Uses the lookup that can give null, so disabling still works when there is no animator
    // system to leave.
    if (auto* system = Engine::Current().FindSystem<AnimatorSystem>()) system->Remove(*this);
}

// Gives the index of a parameter with this name and this type, or -1, which makes setters do
// nothing and getters return false or 0. A name that exists with another type counts as not found.
// The warning is remembered by name alone, so a second kind of mistake with the same name stays
// silent.
int Animator::FindParameter(const std::string& name, AnimatorParameterType type,
                            const char* call) const {
    const int index = controller_ ? controller_->ParameterIndex(name) : -1;
    const bool typeOk =
        index >= 0 && controller_->parameters[static_cast<std::size_t>(index)].type == type;
    if (typeOk) return index;
    // Said once per name, so that a per-frame call does not flood the log.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        Log::Warn("Animator on {}: {}(\"{}\"): no {} parameter of that name", Name(), call, name,
                  TypeName(type));
    }
    return -1;
}

void Animator::SetTrigger(const std::string& name) {
    const int i = FindParameter(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    const int i = FindParameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    const int i = FindParameter(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetFloat(const std::string& name, float value) {
    const int i = FindParameter(name, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    const int i = FindParameter(name, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
bool Animator::GetBool(const std::string& name) const {
    const int i = FindParameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
float Animator::GetFloat(const std::string& name) const {
    const int i = FindParameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
    const int i = FindParameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
// Only looks at the trigger; it stays set until a transition that tests it is taken or
// ResetTrigger clears it.
bool Animator::IsTriggerSet(const std::string& name) const {
    const int i = FindParameter(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
bool Animator::HasParameter(const std::string& name) const {
    return controller_ && controller_->ParameterIndex(name) >= 0;
}

bool Animator::IsInState(const std::string& stateName, int layer) const {
    return layer == 0 && state_ >= 0 && CurrentStateName() == stateName;
}

// The reference points into the controller, or to a static empty string when no state is active,
// so copy it if it must outlive the controller.
const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    if (!controller_ || state_ < 0) return none;
    return controller_->states[static_cast<std::size_t>(state_)].name;
}

// Not wrapped or capped: a looping clip halfway through its third pass gives 2.5. A clip without
// length counts as finished and gives 1.
float Animator::NormalizedTime() const {
    if (!controller_ || state_ < 0) return 0.0f;
    const float length = controller_->states[static_cast<std::size_t>(state_)].clip.length;
    return length > 0.0f ? stateTime_ / length : 1.0f;
}

// Jumps straight to a state, passing over conditions and leaving triggers set; events before the
// start time are not sent. With a 4 second clip, a normalizedTime of 0.5 starts at 2 seconds. The
// pose is written at once rather than at the next Step, and the flag makes a Step that is firing
// events keep this choice.
void Animator::Play(const std::string& stateName, float normalizedTime) {
    const int index = controller_ ? controller_->StateIndex(stateName) : -1;
    if (index < 0) {
        Log::Warn("Animator on {}: Play(\"{}\"): no such state", Name(), stateName);
        return;
    }
    const float length = controller_->states[static_cast<std::size_t>(index)].clip.length;
    Enter(index, std::max(normalizedTime, 0.0f) * length);
    stateChangedByCall_ = true;
    ApplyPose();
}

// Call this after children are added, renamed or moved: paths are otherwise looked up once per
// controller, and a missing one stays unbound.
void Animator::Rebind() {
    bound_ = false;
    BindTracks();
}

float Animator::FrameDelta() const {
    return updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDelta() : Time::Delta();
}

void Animator::Enter(int state, float time) {
    state_ = state;
    stateTime_ = time;
}

// All conditions must hold, so an empty list always passes, while a condition on an unknown
// parameter blocks the transition. Int parameters are compared as floats with the threshold, and
// triggers are read like bools without being cleared.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const int i = controller_->ParameterIndex(c.parameter);
        if (i < 0) return false;
        const ParameterValue& v = values_[static_cast<std::size_t>(i)];
        const auto type = controller_->parameters[static_cast<std::size_t>(i)].type;
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        const int i = controller_->ParameterIndex(c.parameter);
        if (i >= 0 && controller_->parameters[static_cast<std::size_t>(i)].type ==
                          AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(i)].b = false;
    }
}

// Looks the destination up before clearing anything, so a transition to an unknown state leaves
// its triggers set and lets the caller try the next one.
bool Animator::TakeTransition(const AnimatorTransition& t) {
    const int destination = controller_->StateIndex(t.destination);
    if (destination < 0) return false;
    ConsumeTriggers(t);
    Enter(destination, 0.0f);
    return true;
}

// Takes at most one transition: any-state ones go before the state's own, and within a list the
// first that fits wins.
bool Animator::TryConditionTransitions() {
    for (const auto& t : controller_->anyStateTransitions) {
        if (t.hasExitTime || !ConditionsHold(t)) continue;
        // Without this check a bool that stays true would re-enter the same state on each step and
        // hold its clip at the start.
        if (!t.canTransitionToSelf && controller_->StateIndex(t.destination) == state_) continue;
        if (TakeTransition(t)) return true;
    }
    if (state_ < 0) return false;
    for (const auto& t : controller_->states[static_cast<std::size_t>(state_)].transitions)
        if (!t.hasExitTime && ConditionsHold(t) && TakeTransition(t)) return true;
    return false;
}

// Finds the transition with an exit time that comes first in [from, to] and puts its moment, in
// state seconds, in `at`. On a tie the one listed first wins. `at` means nothing when the result
// is null.
const AnimatorTransition* Animator::ExitTransitionIn(float from, float to, float& at) const {
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(state_)];
    const float length = s.clip.length;
    const AnimatorTransition* best = nullptr;
    for (const auto& t : s.transitions) {
        if (!t.hasExitTime || !ConditionsHold(t)) continue;
        float exitAt = std::max(t.exitTime, 0.0f) * length;
        // With a 2 second looping clip and exitTime 0.75 the exit point is 1.5. From 4.2 that is
        // ceil(2.7 / 2) = 2 passes later, at 5.5. An exitTime of 1 or more is a single point
        // counted over whole passes and is not repeated.
        if (s.clip.loop && t.exitTime < 1.0f && length > 0.0f && exitAt < from) {
            // A looping clip offers a fractional exit time again on every pass.
            exitAt += std::ceil((from - exitAt) / length) * length;
        }
        // Once past the exit point of a clip, the transition waits only for its conditions.
        if (exitAt < from) exitAt = from;
        if (exitAt > to) continue;
        if (!best || exitAt < at) {
            best = &t;
            at = exitAt;
        }
    }
    return best;
}

float Animator::CurrentSpeed() const {
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(state_)];
    float multiplier = 1.0f;
    if (!s.speedParameter.empty()) {
        const int i = controller_->ParameterIndex(s.speedParameter);
        if (i >= 0) multiplier = values_[static_cast<std::size_t>(i)].f;
    }
    // Held at zero or above, because Step, ExitTransitionIn and FireEvents all count on time not
    // running backwards.
    return std::max(0.0f, speed * s.speed * multiplier);
}

// Advances by dt seconds, where a negative dt counts as 0. Each turn of the loop plays one state
// up to its exit or to the end of the step.
void Animator::Step(float dt) {
    if (!controller_ || controller_->states.empty()) return;
    if (!bound_) BindTracks();
    if (state_ < 0) Enter(std::max(controller_->StateIndex(controller_->defaultState), 0), 0.0f);
    stateChangedByCall_ = false;
    float remaining = std::max(dt, 0.0f);
    // Parameters are looked at once, at the start of the step: one set trigger moves one state
    // on, and a trigger left set is not taken by the states an exit time passes through.
    TryConditionTransitions();
    for (int hops = 0; hops <= kMaxTransitionsPerStep; ++hops) {
        const float rate = CurrentSpeed();
        const float from = stateTime_;
        const float to = from + remaining * rate;
        float exitAt = 0.0f;
        const AnimatorTransition* exit = ExitTransitionIn(from, to, exitAt);
        const float until = exit ? exitAt : to;
        // Events go out before stateTime_ moves on, so a handler that calls Play has its new time
        // kept: the break skips the assignment below.
        FireEvents(from, until);
        if (stateChangedByCall_) break;  // an event handler chose the state itself
        stateTime_ = until;
        if (!exit) break;
        ApplyPose();  // the last pose of the state we leave
        // Turns clip time back into step time. With 0.5 seconds left, rate 2, from 1.0 and an exit
        // at 1.4, the state used 0.2 seconds, and the next one gets 0.3 at its own rate. A stopped
        // state passes no time on.
        remaining = rate > 0.0f ? remaining - (until - from) / rate : 0.0f;
        TakeTransition(*exit);
    }
    ApplyPose();
}

namespace {
// Points into the clip, so it may be used only until the first handler runs.
struct Due {
    float at;
    const AnimationEvent* event;
};
using Call = std::pair<std::string, MessageArg>;
}  // namespace

// Sends the events in [from, to). The open end keeps an event on the border of two steps from
// firing twice, since the next step starts there.
void Animator::FireEvents(float from, float to) {
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(state_)];
    const AnimationClip& clip = s.clip;
    if (clip.events.empty() || !(to > from) || !(clip.length > 0.0f)) return;
    // Lists kept between frames (one a depth: a handler may step another animator).
    thread_local std::vector<std::vector<Due>> spareDue;
    thread_local std::vector<std::vector<Call>> spareCalls;
    BorrowedList<Due> dueList(spareDue);
    std::vector<Due>& due = *dueList;
    const float length = clip.length;
    for (const auto& e : clip.events) {
        const float t = std::clamp(e.time, 0.0f, length);
        if (!clip.loop) {
            // Only the first pass; an event at the very end fires when the clip reaches it.
            const bool inside = from <= t && t < to;
            const bool atEnd = t >= length && from < length && to >= length;
            if (inside || atEnd) due.push_back({t, &e});
            continue;
        }
        const float firstPass = std::floor(from / length);
        // For a looping clip of length 1 with an event at 0.25, going from 0.9 to 2.5 starts at
        // pass 0. There 0.25 is already past, then 1.25 and 2.25 are queued, and 3.25 ends the
        // loop. One long step can thus send the same event several times.
        for (float pass = firstPass; pass * length + t < to; pass += 1.0f) {
            const float at = pass * length + t;
            if (at >= from) due.push_back({at, &e});
        }
    }
    // In time order, ties as listed. An insertion sort: a few events, and no buffer to ask for
    // (std::stable_sort takes one from the heap).
    for (std::size_t i = 1; i < due.size(); ++i)
        for (std::size_t j = i; j > 0 && due[j].at < due[j - 1].at; --j)
            std::swap(due[j], due[j - 1]);
    // Copies: a handler may replace the controller that owns the events.
    BorrowedList<Call> callList(spareCalls);
    std::vector<Call>& calls = *callList;
    for (const auto& d : due) calls.emplace_back(d.event->function, d.event->argument);
    // Holds the old controller during the calls, so that the comparison below cannot be fooled by
    // a new one at the same address.
    const auto keepAlive = controller_;
    for (const auto& [function, argument] : calls) {
        GetGameObject().SendMessage(function, argument, SendOptions::DontRequireReceiver);
        // A handler that called Play or swapped the controller has left this state, so its
        // remaining events are dropped.
        if (stateChangedByCall_ || controller_ != keepAlive) {
            stateChangedByCall_ = true;
            return;
        }
    }
}

// Resolves each distinct path once, however many states and tracks use it. trackBindings_ holds,
// for each state and track, an index into bindings_.
void Animator::BindTracks() {
    bindings_.clear();
    trackBindings_.clear();
    bound_ = true;
    if (!controller_) return;
    for (const auto& s : controller_->states) {
        std::vector<std::size_t>& indices = trackBindings_.emplace_back();
        for (const auto& track : s.clip.tracks) {
            const auto known = std::find_if(bindings_.begin(), bindings_.end(),
                                            [&](const auto& b) { return b.first == track.path; });
            // For a new path this is the current size of bindings_, which is exactly where the
            // emplace_back below puts it.
            indices.push_back(static_cast<std::size_t>(known - bindings_.begin()));
            if (known != bindings_.end()) continue;
            Transform* t = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
            if (!t)
                Log::Warn("Animator on {}: clip \"{}\" animates \"{}\", which is not under it",
                          Name(), s.clip.name, track.path);
            // A path that was not found is stored too, with an empty handle: the indexes stay
            // right and the warning comes once per binding.
            bindings_.emplace_back(track.path, t ? &t->GetGameObject() : nullptr);
        }
    }
}

Transform* Animator::Bound(std::size_t track) const {
    const Handle<GameObject>& object =
        bindings_[trackBindings_[static_cast<std::size_t>(state_)][track]].second;
    return object ? &object->GetTransform() : nullptr;
}

// Writes only the properties the current clip has tracks for; others keep what an earlier state or
// other code gave them.
void Animator::ApplyPose() {
    if (!controller_ || state_ < 0) return;
    if (!bound_) BindTracks();
    const AnimationClip& clip = controller_->states[static_cast<std::size_t>(state_)].clip;
    if (clip.tracks.empty()) return;
    // stateTime_ itself keeps growing, so it is folded here: at 5 seconds a looping 2 second clip
    // is sampled at 1, a non-looping one at its end, 2.
    float t = stateTime_;
    if (clip.length > 0.0f) {
        if (clip.loop) {
            t = std::fmod(stateTime_, clip.length);
        } else {
            t = std::min(stateTime_, clip.length);
        }
    }
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const auto& track = clip.tracks[i];
        Transform* target = Bound(i);
        if (!target) continue;
        switch (track.property) {
            case TransformProperty::LocalPosition:
                target->SetLocalPosition(track.SampleVector(t));
                break;
            case TransformProperty::LocalRotation:
                target->SetLocalRotation(track.SampleRotation(t));
                break;
            case TransformProperty::LocalScale:
                target->SetLocalScale(track.SampleVector(t));
                break;
        }
    }
}

}  // namespace sc
