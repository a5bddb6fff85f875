#pragma once

#include "engine/core/component.h"

namespace sc {

class Text;

// The coin counter: counts smoothly to the current balance whenever it changes.
class UICoin : public Component {
  public:
    static constexpr float kCountSeconds = 0.75f;

    void OnEnable() override;

    Text* m_textCoin = nullptr;

  private:
    int m_iUICoin = 0;
    int m_iTweenTargetCoin = 0;

    Routine CoinRefresh();
};

}  // namespace sc
