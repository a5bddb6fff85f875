#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace sc {

class Transform;

// The language list: one button per language, each named after its language; the current
// language's button shows the selected picture and its check mark.
class UILocalPanel : public Component {
  public:
    static constexpr int kCheckChild = 1;

    Transform* m_trans_langContents = nullptr;
    // Entry 0: not selected; entry 1: selected.
    std::vector<std::string> m_sprite_buttons;

    void OnEnable() override { RefreshPanel(); }

    void RefreshPanel();
    void SetLocal(const std::string& lang);

  private:
    const std::string& ButtonSprite(bool bSelected) const;
};

}  // namespace sc
