#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace sc {

// onClick fires when a press that started on the button is released over it, and the button
// was interactable at both moments.
class Button : public Selectable {
  public:
    Event<> onClick;
    // For the one-button keys: the key's press, not its release, clicks it (a start that a key
    // held from then on keeps acting on). The pointer keeps the tap.
    bool keyClicksOnPress = false;

    // What a tap would do, for code and tests that press a button without a pointer: fires
    // onClick when the button is interactable.
    bool Click();

  protected:
    void Pressed(const PointerEventData& data) override;
};

}  // namespace sc
