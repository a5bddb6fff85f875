/*
 * Pays a stored gain when its object is disabled while tagged as the carrier: coins go to GameMgr,
 * population to a registered callback.
 */
#include "occupy/ui_collect_token.h"

#include "common/game_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace sc {

namespace {
// A function-local static is built on first use, so registration does not depend on the
// initialization order of other statics.
std::function<void(int)>& PopulationCreditor() {
    static std::function<void(int)> creditor;
    return creditor;
}
}  // namespace

// Replaces the previous callback. With an empty function, population gains are logged as not
// credited.
void UICollectToken::SetPopulationCreditor(std::function<void(int)> creditor) {
    PopulationCreditor() = std::move(creditor);
}

void UICollectToken::SetToken(COLLECT_CATEGORY category, int iAmount) {
    m_category = category;
    m_iAmount = iAmount;
}

void UICollectToken::OnDisable() {
    // The other tokens of a stream stop here.
    if (!GetGameObject().CompareTag(kCarrierTag)) return;
    Credit();
    // Credited once: a token parked with the carrier tag must not pay again.
    GetGameObject().SetTag("Untagged");
}

void UICollectToken::Credit() {
    if (m_iAmount <= 0) return;
    if (m_category == COLLECT_CATEGORY::POPULATION) {
        if (auto& creditor = PopulationCreditor())
            creditor(m_iAmount);
        else
            Log::Error("UICollectToken: {} population not credited: no occupy state", m_iAmount);
        return;
    }
    if (GameMgr* game = GameMgr::getInstance())
        game->AddCoin(m_iAmount);
    else
        Log::Error("UICollectToken: {} coins not credited: no GameMgr", m_iAmount);
}

}  // namespace sc
