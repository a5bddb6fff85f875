#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "ui/skin_manager.h"

namespace sc {

class Text;
class Transform;

// On the SKIN panel: shows the outfits and shields with their locks and selection marks and
// lets the player select an unlocked outfit and an unlocked shield. Below the grids it tells
// how locked items are won (the prize wheel after a night stage) and which stage is the next
// night stage, or that every item is won.
class UISkinPanel : public Component {
  public:
    static constexpr int kMarkChild = 1;
    static constexpr int kLockChild = 2;

    // The item slots in unlock order, outfits and shields mixed; entry i is the (i+1)-th item.
    std::array<Transform*, SkinManager::kSkinCount> m_transform_skinOrder{};
    // Child n is the slot of outfit n, and of shield n.
    Transform* m_transform_skins = nullptr;
    Transform* m_transform_shields = nullptr;
    // The hint below the grids (set in the scene; either may be missing).
    Text* m_text_winHint = nullptr;
    Text* m_text_nextNight = nullptr;

    static constexpr const char* kWinHintKey = "UISkinHint";
    static constexpr const char* kNextNightKey = "UINextNight";
    static constexpr const char* kAllWonKey = "UIAllSkinsWon";

    // The translation of kNextNightKey with the stage number in place of "{0}".
    static std::string NextNightText(int iStage);

    void OnEnable() override { SetSkinPanel(); }

    void SetSkinPanel();
    void SelectSkin(int iIdx);
    void SelectShieldSkin(int iIdx);

  private:
    // False (and logged) when the slot is missing or locked.
    static bool IsSelectable(Transform* grid, int iIdx, const char* what);
    static void SetChildActive(Transform* slot, int iChild, bool bActive);
    static Transform* SlotOf(Transform* grid, int iIdx);
    void RefreshHint(bool bAllUnlocked);
};

}  // namespace sc
