/*
 * Keeps the coin label in step with the balance by polling it once a frame. Enabling starts one
 * routine that finds the label, takes the current balance as it stands, then loops: a changed
 * balance starts a tween on the shown number, and each pass writes that number as text.
 */
#include "ui/ui_coin.h"

#include <string>

#include "common/child_slots.h"
#include "common/game_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

namespace sc {

void UICoin::OnEnable() {
    StartRoutine("CoinRefresh", CoinRefresh());
}

Routine UICoin::CoinRefresh() {
    GameMgr* game = GameMgr::getInstance();
    if (!game) co_return;
    if (Transform* label =
            ChildAt(GetTransform().GetChild(CoinCounterChildren::kIcon), CoinIconChildren::kAmount))
        m_textCoin = label->GetGameObject().GetComponent<Text>();
    if (!m_textCoin) Log::Warn("UICoin on '{}': no amount text on its coin icon", Name());
    m_iUICoin = game->CurrentCoin();
    m_iTweenTargetCoin = m_iUICoin;
    for (;;) {
        game = GameMgr::getInstance();
        if (!game) co_return;
        if (m_iTweenTargetCoin != game->CurrentCoin()) {
            // The old count stops first, so that two never drive the number at once; at 40 on the
            // way to 100, a new balance of 150 counts on from 40.
            Tweens::Kill(static_cast<const Component*>(this));
            Tweens::ToInt([this] { return m_iUICoin; }, [this](const int& v) { m_iUICoin = v; },
                          game->CurrentCoin(), kCountSeconds)
                .SetEase(Ease::InOutSine)
                .SetOwner(*this);
            m_iTweenTargetCoin = game->CurrentCoin();
        }
        if (m_textCoin) m_textCoin->text = std::to_string(m_iUICoin);
        co_await NextFrame();
    }
}

}  // namespace sc
