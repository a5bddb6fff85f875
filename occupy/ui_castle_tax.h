#pragma once

#include "engine/core/component.h"
#include "occupy/castle_tax.h"

namespace sc {

class Button;
class CanvasGroup;
class OccupyManager;
class Text;

// The tax bubble over one castle slot: shows the coins accrued since the last collection
// (hidden while there are none), collects them on a tap, wears a pulsing badge while the
// castle's next upgrade is affordable, and fades out while a panel covers the map.
// Its object holds the bubble (the parent of `m_textGold`'s parent) and the badge
// (`CastleTaxChildren`).
class UICastleTax : public Component {
  public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kBadgePunch = 0.2f;
    static constexpr float kBadgePunchSeconds = 3.0f;
    static constexpr int kBadgeVibrato = 5;

    void Awake() override;
    void Start() override;

    int CastleIncomePerHour() const { return m_rate.CastleIncomePerHour(); }
    int LandIncomePerHour() const { return m_rate.LandIncomePerHour(); }
    // Re-reads the slot's table row and levels; the upgrade panel calls it after an upgrade.
    void RefreshTax();
    void EarnTax();
    void Drag(bool bStart);
    void HideCastleTax(bool bHide);

    bool BadgeOn() const { return m_bBadgeOn; }
    int ShownAmount() const { return m_iShown; }

    // Scene settings.
    int m_iCastleIdx = 0;
    Text* m_textGold = nullptr;
    bool m_bUpgradeSoon = false;

  private:
    int m_iCastleLevel = 0;

    Routine TaxTimer();
    Routine UpgradableCheck();
    void ShowAmount(int amount);
    void SetBadge(bool bOn);
    Transform* Bubble() const;
    Transform* Badge() const;

    OccupyManager* m_occupyMgr = nullptr;
    CanvasGroup* m_canvasGroup = nullptr;
    CastleTaxRate m_rate;
    bool m_bBadgeOn = false;
    int m_iShown = -1;
};

}  // namespace sc
