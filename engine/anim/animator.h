#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays an AnimatorController on its object: one layer of states, switched by transitions on
// parameters and exit times, sending clip events to the object and posing named children.
// The animators are stepped once per frame after the frame's routines and before the tweens
// and LateUpdate, so a trigger set by Update or a routine takes effect in the same frame.
// Transitions are immediate (no cross-fade). A trigger stays set until a transition uses it
// or it is reset.
class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;  // multiplies every state's speed

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }
    const std::vector<AnimatorParameter>& Parameters() const;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Layer 0 is the only layer.
    bool IsInState(const std::string& stateName, int layer = 0) const;
    const std::string& CurrentStateName() const;
    // Time in the current state over its clip length; keeps growing past 1 (loops, holds).
    float NormalizedTime() const;
    float StateTime() const { return stateTime_; }
    // Switches to the state at once; an unknown name is logged and ignored.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    // Looks up the children the clips animate again (after the object tree changed).
    void Rebind();

    // Advances by dt seconds of this animator's clock (before speeds). The engine calls it.
    void Step(float dt);
    float FrameDelta() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Binding {
        Handle<GameObject> object;
    };

    int FindParameter(const std::string& name, AnimatorParameterType type, const char* call) const;
    void ResetParameters();
    void Enter(int state, float time);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    bool TryConditionTransitions();
    bool TakeTransition(const AnimatorTransition& t);
    // The earliest exit-time transition of the current state reached in (from, to].
    const AnimatorTransition* ExitTransitionIn(float from, float to, float& at) const;
    float CurrentSpeed() const;
    void FireEvents(float from, float to);
    void ApplyPose();
    void BindTracks();
    // The object animated by a track of the current state (null when it is gone or missing).
    Transform* Bound(std::size_t track) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParameterValue> values_;
    std::vector<std::pair<std::string, Handle<GameObject>>> bindings_;
    // For each state, for each track of its clip, the place of the track's path in bindings_.
    std::vector<std::vector<std::size_t>> trackBindings_;
    mutable std::vector<std::string> warned_;
    int state_ = -1;
    float stateTime_ = 0.0f;
    bool bound_ = false;
    bool stateChangedByCall_ = false;
};

}  // namespace sc
