#include "occupy/ui_collect_token.h"

#include "common/game_mgr.h"
#include "engine/core/game_object.h"

namespace sc {

namespace {
std::function<void(int)>& PopulationArrival() {
    static std::function<void(int)> arrival;
    return arrival;
}
}  // namespace

void UICollectToken::SetPopulationArrival(std::function<void(int)> arrival) {
    PopulationArrival() = std::move(arrival);
}

void UICollectToken::SetToken(COLLECT_CATEGORY category, int iAmount) {
    m_category = category;
    m_iAmount = iAmount;
}

void UICollectToken::OnDisable() {
    if (!GetGameObject().CompareTag(kCarrierTag)) return;
    Arrive();
    // Shown once: a token parked with the carrier tag must not show it again.
    GetGameObject().SetTag("Untagged");
}

// With nobody left to show it (the scene or the state went away) there is nothing to do: the
// amount was stored when the stream started.
void UICollectToken::Arrive() {
    if (m_iAmount <= 0) return;
    if (m_category == COLLECT_CATEGORY::POPULATION) {
        if (auto& arrival = PopulationArrival()) arrival(m_iAmount);
        return;
    }
    if (GameMgr* game = GameMgr::getInstance()) game->CoinArrived(m_iAmount);
}

}  // namespace sc
