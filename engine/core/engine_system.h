#pragma once

namespace sc {

class GameObject;

// A piece of the engine that takes part in the frame (physics, tweens, input, ...).
// The engine calls the hooks in the frame order described on Engine::Tick.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterFrameWaits() {}
    virtual void EndFrame() {}
    // Called once for each object just before it is deleted.
    virtual void ObjectDestroyed(GameObject& /*object*/) {}
    // The object gained a component that hears a contact callback its others did not.
    virtual void ContactListenerAdded(GameObject& /*object*/) {}
};

}  // namespace sc
