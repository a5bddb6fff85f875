#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace sc {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If/IfNot test a bool or a trigger; the others compare a float or int with the threshold.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// A move to `destination` when every condition holds. With an exit time it waits until the
// state's normalized time reaches `exitTime` (1 = the end of the clip; a looping clip checks
// it on every pass). A transition without conditions needs an exit time.
struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorTransition& OnTrigger(const std::string& trigger);
    AnimatorTransition& WhenBool(const std::string& parameter, bool value);
    AnimatorTransition& WhenGreater(const std::string& parameter, float threshold);
    AnimatorTransition& WhenLess(const std::string& parameter, float threshold);
    AnimatorTransition& WhenEquals(const std::string& parameter, float value);
    AnimatorTransition& AtExitTime(float normalizedTime = 1.0f);
    AnimatorTransition& ToSelf(bool allowed = true);
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter multiplying speed ("readySpeed"), or ""
    std::vector<AnimatorTransition> transitions;
};

// The description of an animator, written in code by the object templates: parameters, one
// layer of states and the transitions between them. The first state added is the default.
class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // checked before the current state's
    std::string defaultState;

    AnimatorController& AddTrigger(const std::string& parameter);
    AnimatorController& AddBool(const std::string& parameter, bool value = false);
    AnimatorController& AddFloat(const std::string& parameter, float value = 0.0f);
    AnimatorController& AddInt(const std::string& parameter, int value = 0);
    // The returned references stay valid until the next state is added.
    AnimatorState& AddState(const std::string& stateName, AnimationClip clip);
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
    AnimatorTransition& AddAnyStateTransition(const std::string& to);

    int StateIndex(const std::string& stateName) const;
    int ParameterIndex(const std::string& parameter) const;
    // What is wrong with the description (unknown states or parameters, bad lengths), one line
    // each; empty when it is sound.
    std::vector<std::string> Problems() const;
};

}  // namespace sc
