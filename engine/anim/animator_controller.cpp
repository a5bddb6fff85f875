/*
 * Builds the description of an animator as plain vectors of parameters, states and transitions
 * that refer to each other by name. The adders append an entry and return a reference, so a setup
 * reads as one chain of calls and conditions pile up on the transition last returned. Names are
 * resolved by linear search through StateIndex and ParameterIndex. A source state must exist
 * before a transition leaves it, while destinations and parameters may be added later. Problems()
 * is therefore meant for a finished description, when every name can be looked up.
 */
#include "engine/anim/animator_controller.h"

#include "engine/core/log.h"

namespace sc {

// A trigger is tested with the same If mode as a true bool. Each call appends, so
// OnTrigger("fire").WhenBool("ready", true) leaves two conditions that must both hold.
AnimatorTransition& AnimatorTransition::OnTrigger(const std::string& trigger) {
    conditions.push_back({trigger, AnimatorConditionMode::If, 0.0f});
    return *this;
}
// The wanted value is carried by the mode, If for true and IfNot for false, so the threshold stays
// 0 and unused.
AnimatorTransition& AnimatorTransition::WhenBool(const std::string& parameter, bool value) {
    conditions.push_back(
        {parameter, value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, 0.0f});
    return *this;
}
AnimatorTransition& AnimatorTransition::WhenGreater(const std::string& parameter, float threshold) {
    conditions.push_back({parameter, AnimatorConditionMode::Greater, threshold});
    return *this;
}
AnimatorTransition& AnimatorTransition::WhenLess(const std::string& parameter, float threshold) {
    conditions.push_back({parameter, AnimatorConditionMode::Less, threshold});
    return *this;
}
AnimatorTransition& AnimatorTransition::WhenEquals(const std::string& parameter, float value) {
    conditions.push_back({parameter, AnimatorConditionMode::Equals, value});
    return *this;
}
// Adds to the conditions rather than replacing them. The time is a fraction of the clip: 0.9 on a
// 2 s clip means 1.8 s of state time.
AnimatorTransition& AnimatorTransition::AtExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

// Appends without looking for an existing entry; with a duplicate name, lookups find the first
// one.
AnimatorController& AnimatorController::AddTrigger(const std::string& parameter) {
    parameters.push_back({parameter, AnimatorParameterType::Trigger});
    return *this;
}
AnimatorController& AnimatorController::AddBool(const std::string& parameter, bool value) {
    AnimatorParameter p{parameter, AnimatorParameterType::Bool};
    p.defaultBool = value;
    parameters.push_back(p);
    return *this;
}
AnimatorController& AnimatorController::AddFloat(const std::string& parameter, float value) {
    AnimatorParameter p{parameter, AnimatorParameterType::Float};
    p.defaultFloat = value;
    parameters.push_back(p);
    return *this;
}
AnimatorController& AnimatorController::AddInt(const std::string& parameter, int value) {
    AnimatorParameter p{parameter, AnimatorParameterType::Int};
    p.defaultInt = value;
    parameters.push_back(p);
    return *this;
}

AnimatorState& AnimatorController::AddState(const std::string& stateName, AnimationClip clip) {
    if (clip.name.empty()) clip.name = stateName;
    AnimatorState state;
    state.name = stateName;
    state.clip = std::move(clip);
    states.push_back(std::move(state));
    // The first state becomes the default unless defaultState was already set by hand.
    if (defaultState.empty()) defaultState = stateName;
    return states.back();
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from,
                                                      const std::string& to) {
    // Only the source is looked up here, because the transition is stored inside it; the
    // destination may name a state added later.
    const int index = StateIndex(from);
    if (index < 0) {
        // Describing a controller is start-up code: keep the transition somewhere harmless and
        // let Problems() report it.
        Log::Error("AnimatorController {}: transition from unknown state \"{}\"", name, from);
        // Static so the returned reference outlives the call, and reset each time so conditions
        // chained after one failure don't show up in the next.
        static AnimatorTransition discarded;
        discarded = {};
        return discarded;
    }
    auto& list = states[static_cast<std::size_t>(index)].transitions;
    AnimatorTransition t;
    t.destination = to;
    list.push_back(std::move(t));
    // Points into the state's own list, so finish chaining on it before adding another transition
    // from the same state, which may move the elements.
    return list.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(const std::string& to) {
    AnimatorTransition t;
    t.destination = to;
    anyStateTransitions.push_back(std::move(t));
    return anyStateTransitions.back();
}

// Returns the position in the order of adding, the first match for a repeated name, or -1, which
// callers test as < 0.
int AnimatorController::StateIndex(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(const std::string& parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

// Collects every problem instead of stopping at the first, so one run shows all that needs
// correcting.
std::vector<std::string> AnimatorController::Problems() const {
    std::vector<std::string> problems;
    // Shared by state and any-state transitions; `from` is only the label that starts each
    // message.
    auto checkTransition = [&](const std::string& from, const AnimatorTransition& t) {
        if (StateIndex(t.destination) < 0)
            problems.push_back(from + " -> unknown state \"" + t.destination + "\"");
        for (const auto& c : t.conditions)
            if (ParameterIndex(c.parameter) < 0)
                problems.push_back(from + " -> " + t.destination + ": unknown parameter \"" +
                                   c.parameter + "\"");
        if (t.conditions.empty() && !t.hasExitTime)
            problems.push_back(from + " -> " + t.destination +
                               ": neither conditions nor exit time");
    };
    // A controller without states is not reported, since it has nothing to start in.
    if (!states.empty() && StateIndex(defaultState) < 0)
        problems.push_back("default state \"" + defaultState + "\" does not exist");
    for (const auto& s : states) {
        // Written as a negated comparison so that a NaN length is reported along with zero and
        // negative ones.
        if (!(s.clip.length > 0.0f))
            problems.push_back("state \"" + s.name + "\" has a clip without length");
        if (!s.speedParameter.empty() && ParameterIndex(s.speedParameter) < 0)
            problems.push_back("state \"" + s.name + "\": unknown speed parameter \"" +
                               s.speedParameter + "\"");
        for (const auto& t : s.transitions) checkTransition(s.name, t);
    }
    for (const auto& t : anyStateTransitions) checkTransition("any state", t);
    return problems;
}

}  // namespace sc
