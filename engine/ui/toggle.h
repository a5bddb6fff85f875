#pragma once

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace sc {

// An on/off switch; a click flips it. The graphic (a check mark) is shown while it is on.
class Toggle : public Selectable {
  public:
    Event<bool> onValueChanged;
    Handle<GameObject> graphic;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override;

  protected:
    void Pressed(const PointerEventData& data) override;

  private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace sc
