#include "occupy/ui_castle_tax.h"

#include <algorithm>
#include <string>

#include "common/child_slots.h"
#include "common/game_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_group_fade.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "occupy/occupy_manager.h"

namespace sc {

namespace {
constexpr glm::vec2 kBadgeOverSeat{85.0f, -300.0f};
constexpr glm::vec2 kBadgeOverCastle{0.0f, -200.0f};
}  // namespace

void UICastleTax::Awake() {
    RegisterMessage("HideCastleTax",
                    [this](const MessageArg& arg) { HideCastleTax(arg.Get<bool>(false)); });
}

void UICastleTax::Start() {
    m_canvasGroup = GetGameObject().GetComponent<CanvasGroup>();
    if (!m_textGold) Log::Error("UICastleTax on '{}' has no amount text", Name());
    // Such a slot runs neither routine, so its m_iShown stays at -1, and EarnTax refuses taps on
    // it.
    if (m_bUpgradeSoon) return;
    StartRoutine("TaxTimer", TaxTimer());
    StartRoutine("UpgradableCheck", UpgradableCheck());
}

Transform* UICastleTax::Bubble() const {
    if (!m_textGold) return nullptr;
    Transform* parent = m_textGold->GetTransform().Parent();
    return parent ? parent->Parent() : nullptr;
}

Transform* UICastleTax::Badge() const {
    return GetTransform().GetChild(CastleTaxChildren::kBadge);
}

void UICastleTax::RefreshTax() {
    if (!m_occupyMgr) m_occupyMgr = OccupyManager::getInstance();
    if (!m_occupyMgr) return;
    m_iCastleLevel = m_occupyMgr->CastleLevel(m_iCastleIdx);
    // The income keeps to the full hour even before the timer has started, so an early call
    // from the upgrade panel never divides by a zero charge time.
    m_rate = CastleTax::RateOf(*m_occupyMgr, m_iCastleIdx);
}

Routine UICastleTax::TaxTimer() {
    m_occupyMgr = OccupyManager::getInstance();
    ShowAmount(0);
    if (!m_occupyMgr) co_return;
    while (!m_occupyMgr->IsValueSet()) co_await NextFrame();
    RefreshTax();
    while (m_iCastleLevel == 0) co_await NextFrame();
    while (true) {
        ShowAmount(CastleTax::Accrued(*m_occupyMgr, m_iCastleIdx));
        co_await NextFrame();
    }
}

void UICastleTax::ShowAmount(int amount) {
    // Visibility is set on every call, ahead of the early return; the text is rewritten only when
    // the number changes.
    if (Transform* bubble = Bubble()) bubble->GetGameObject().SetActive(amount != 0);
    if (amount == m_iShown || !m_textGold) return;
    m_iShown = amount;
    m_textGold->text = std::to_string(amount);
}

void UICastleTax::EarnTax() {
    if (m_bUpgradeSoon || !m_occupyMgr || !m_textGold) return;
    // What is paid is what has accrued at the tap, read from the timer rather than from the
    // text, so a frame-old label can neither add nor lose a coin.
    CastleTax::Earn(*m_occupyMgr, m_iCastleIdx, m_textGold->GetTransform().Position());
    ShowAmount(CastleTax::Accrued(*m_occupyMgr, m_iCastleIdx));
}

void UICastleTax::Drag(bool bStart) {
    if (Button* button = GetGameObject().GetComponent<Button>()) button->interactable = !bStart;
}

void UICastleTax::HideCastleTax(bool bHide) {
    // The message can arrive before Start has cached the group, hence the second lookup.
    CanvasGroup* group =
        m_canvasGroup ? m_canvasGroup : GetGameObject().GetComponent<CanvasGroup>();
    if (!group) return;
    m_canvasGroup = group;
    Tweens::Kill(group);
    // A faded bubble takes no taps: nothing is collected where nothing can be seen.
    group->blocksRaycasts = !bHide;
    FadeCanvasGroup(*group, bHide ? 0.0f : 1.0f, kFadeSeconds).SetEase(Ease::InOutSine);
}

void UICastleTax::SetBadge(bool bOn) {
    Transform* badge = Badge();
    // The flag is kept even when there is no badge object, so UpgradableCheck does not ask for the
    // same change every frame.
    m_bBadgeOn = bOn;
    if (!badge) return;
    Tweens::Kill(badge);
    badge->GetGameObject().SetActive(bOn);
    if (!bOn) return;
    // A killed punch can leave the badge in mid-pulse, so the scale is reset before the endless
    // punch starts from it.
    badge->SetLocalScale(glm::vec3(1.0f));
    Tweens::PunchScale(*badge, glm::vec3(kBadgePunch), kBadgePunchSeconds, kBadgeVibrato, 1.0f)
        .SetLoops(-1);
}

// A slot takes part only once the population level exceeds its index: slot 2 waits for level 3. At
// the highest castle level the routine ends for good.
Routine UICastleTax::UpgradableCheck() {
    GameMgr* game = GameMgr::getInstance();
    OccupyManager* occupy = OccupyManager::getInstance();
    SetBadge(false);
    if (!occupy) co_return;
    while (occupy->GetPopLevel() <= m_iCastleIdx) co_await NextFrame();
    while (true) {
        if (m_iCastleLevel >= OccupyManager::kMaxCastleLevel) {
            SetBadge(false);
            co_return;
        }
        if (Transform* badge = Badge())
            RectTransform::Of(badge->GetGameObject())
                .SetAnchoredPosition(m_iCastleLevel == 0 ? kBadgeOverSeat : kBadgeOverCastle);
        const CastleDOB* row = occupy->CastleRow(m_iCastleIdx, m_iCastleLevel);
        const int coins = game ? game->CurrentCoin() : 0;
        const bool affordable = row && coins >= row->Price_iCastle;
        // SetBadge is called only on a change, as a call every frame would keep restarting the
        // pulse.
        if (m_bBadgeOn && !affordable) SetBadge(false);
        if (!m_bBadgeOn && affordable) SetBadge(true);
        co_await NextFrame();
    }
}

}  // namespace sc
