#pragma once

#include "engine/core/component.h"

namespace sc {

class Animator;
class GameObject;
class OccupyManager;
class Text;
class UICastleTax;

// The upgrade panel of one castle slot: the castle section (level, population reward, coin
// price, income, upgrade button) and the land section (level, reward, free or video marker,
// income, upgrade button). Castle upgrades are bought with coins; the first land upgrade is
// free and every later one is paid for with a rewarded video watched to its end.
class UIUpgradePanel : public Component {
  public:
    void Awake() override;

    void RefreshPanel(int iCastleIdx);
    void RefreshCastle(int iCastleIdx);
    void RefreshCastleLand(int iCastleIdx);
    void UpgradeCastle();
    void UpgradeCastleLand();

    int CurrentCastleIdx() const { return m_iCurrentCastleIdx; }
    bool Pulsing() const { return m_bPoing; }

    // Scene settings.
    Text* m_text_castleLevel = nullptr;
    Text* m_text_castleLandLevel = nullptr;
    Text* m_text_castleReward = nullptr;
    Text* m_text_castleLandReward = nullptr;
    Text* m_text_castlePrice = nullptr;
    Text* m_text_castleIncome = nullptr;
    Text* m_text_castleLandIncome = nullptr;
    GameObject* m_obj_castlePopReward = nullptr;
    GameObject* m_obj_castleLandPopReward = nullptr;
    GameObject* m_obj_castlePrice = nullptr;
    GameObject* m_obj_castleLandPrice = nullptr;
    GameObject* m_obj_castleUpgradeBtn = nullptr;
    GameObject* m_obj_landUpgradeBtn = nullptr;
    GameObject* m_obj_landTitle = nullptr;
    // Stands where the land button will be while the seat has no castle.
    GameObject* m_obj_landLockedNote = nullptr;

  private:
    Routine UpgradableCheck();
    void SetPoing(bool bOn);
    void ApplyLandUpgrade(int iCastleIdx, int iReward);
    UICastleTax* TaxOf(int iCastleIdx) const;
    template <typename T>
    T* SlotComponent(const char* container, int iCastleIdx) const;
    static std::string PerHour(int amount);
    // The button's word ("Build", "Upgrade", "MAX") and whether it takes a tap.
    static void ShowButton(GameObject* button, const char* key, bool bEnabled);

    OccupyManager* occupy = nullptr;
    int m_iCurrentCastleIdx = 0;
    int m_iCurrentCastleLevel = 0;
    int m_iCurrentCastleLandLevel = 0;
    bool m_bPoing = false;
};

}  // namespace sc
