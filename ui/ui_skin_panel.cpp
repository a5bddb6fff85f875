/*
 * The panel is redrawn from SkinManager's unlock count and selections, both when it is enabled and
 * after each selection. Drawing sets a lock on every slot of the unlock order, and selecting later
 * reads that lock to decide whether a slot may be chosen. So the locks on screen must be up to
 * date before a select method is called.
 */
#include "ui/ui_skin_panel.h"

#include "common/game_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/localization.h"
#include "engine/ui/text.h"
#include "levels/level_data_mgr.h"

namespace sc {

// Returns null for a missing grid or an index outside its children, which SetChildActive accepts
// without complaint.
Transform* UISkinPanel::SlotOf(Transform* grid, int iIdx) {
    return grid && iIdx >= 0 && iIdx < grid->ChildCount() ? grid->GetChild(iIdx) : nullptr;
}

void UISkinPanel::SetChildActive(Transform* slot, int iChild, bool bActive) {
    if (slot && iChild < slot->ChildCount())
        slot->GetChild(iChild)->GetGameObject().SetActive(bActive);
}

// Clears the marks in the whole unlock order first, then marks the two selected slots. A slot left
// out of that order would keep its old mark and lock.
void UISkinPanel::SetSkinPanel() {
    SkinManager* skins = SkinManager::getInstance();
    if (!skins) return;
    const int iCount = skins->SkinCount();
    const int iUnlocked = skins->UnlockedSkin();
    for (int i = 0; i < iCount && i < static_cast<int>(m_transform_skinOrder.size()); ++i) {
        Transform* slot = m_transform_skinOrder[static_cast<std::size_t>(i)];
        if (!slot) {
            Log::Error("UISkinPanel: item {} of the unlock order has no slot", i + 1);
            continue;
        }
        SetChildActive(slot, kMarkChild, false);
        // Unlocking is a count along the order: with 3 unlocked, entries 0 to 2 lose their lock
        // and entry 3 onward shows it.
        SetChildActive(slot, kLockChild, i >= iUnlocked);
    }
    SetChildActive(SlotOf(m_transform_skins, skins->SelectedSkin()), kMarkChild, true);
    SetChildActive(SlotOf(m_transform_shields, skins->SelectedShieldSkin()), kMarkChild, true);
    RefreshHint(iUnlocked >= iCount);
}

std::string UISkinPanel::NextNightText(int iStage) {
    std::string text = Localization::Translate(kNextNightKey);
    const std::string number = std::to_string(iStage);
    if (const auto at = text.find("{0}"); at != std::string::npos)
        return text.replace(at, 3, number);
    // A translation without the placeholder still shows the number, added at the end.
    return text + " " + number;
}

void UISkinPanel::RefreshHint(bool bAllUnlocked) {
    if (m_text_winHint) {
        // The key is stored along with the text, so the label's key matches the wording it shows.
        m_text_winHint->localizationKey = bAllUnlocked ? kAllWonKey : kWinHintKey;
        m_text_winHint->text = Localization::Translate(m_text_winHint->localizationKey);
    }
    if (!m_text_nextNight) return;
    m_text_nextNight->GetGameObject().SetActive(!bAllUnlocked);
    GameMgr* game = GameMgr::getInstance();
    // Without a GameMgr the search for the next night stage starts from stage 1.
    m_text_nextNight->text =
        NextNightText(LevelDataMgr::NextNightStage(game ? game->CurrentStage() : 1));
}

bool UISkinPanel::IsSelectable(Transform* grid, int iIdx, const char* what) {
    Transform* slot = SlotOf(grid, iIdx);
    if (!slot) {
        Log::Error("UISkinPanel: there is no {} slot {}", what, iIdx);
        return false;
    }
    if (slot->ChildCount() <= kLockChild) {
        // Without a lock to tell, the slot cannot be known to be unlocked.
        Log::Error("UISkinPanel: {} slot {} has no lock", what, iIdx);
        return false;
    }
    // Reads the lock's own active flag, so the answer does not depend on whether its parents are
    // shown.
    return !slot->GetChild(kLockChild)->GetGameObject().ActiveSelf();
}

void UISkinPanel::SelectSkin(int iIdx) {
    SkinManager* skins = SkinManager::getInstance();
    if (!skins || !IsSelectable(m_transform_skins, iIdx, "outfit")) return;
    // The choice is saved before the redraw because SetSkinPanel reads the selected index back
    // from the manager to place the mark.
    skins->SaveSkin(iIdx);
    SetSkinPanel();
    skins->RefreshSkin();
}

void UISkinPanel::SelectShieldSkin(int iIdx) {
    SkinManager* skins = SkinManager::getInstance();
    if (!skins || !IsSelectable(m_transform_shields, iIdx, "shield")) return;
    skins->SaveShieldSkin(iIdx);
    SetSkinPanel();
    skins->RefreshSkin();
}

}  // namespace sc
