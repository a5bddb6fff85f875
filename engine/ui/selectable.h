#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace sc {

// A control the pointer can press: the base of Button, Toggle, Dropdown and InputField. It is
// interactable when its own switch and every canvas group above allow it. Its look follows
// its state: the colour tint is multiplied into the target graphic (the Graphic on the same
// object unless set), the scale look scales the object's Transform while pressed.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
  public:
    enum class Transition { None, ColorTint, Scale };
    enum class State { Normal, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.92f;
    Handle<Graphic> targetGraphic;

    // Enabled, active, its own switch on and no canvas group above turning input off.
    bool IsInteractable() const;
    State CurrentState() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    void LateUpdate() override;
    void OnDisable() override;

  protected:
    // A click that the control accepted (interactable at press and release).
    virtual void Pressed(const PointerEventData& /*data*/) {}
    void ApplyLook();

  private:
    Graphic* ResolveTarget();
    void RestoreScale();

    bool pressed_ = false;
    bool pressAccepted_ = false;
    bool scaled_ = false;
    glm::vec3 baseScale_{1.0f};
};

}  // namespace sc
