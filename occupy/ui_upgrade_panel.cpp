#include "occupy/ui_upgrade_panel.h"

#include <string>

#include <fmt/format.h>

#include "common/child_slots.h"
#include "common/game_mgr.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "occupy/occupy_castle.h"
#include "occupy/occupy_land.h"
#include "occupy/occupy_manager.h"
#include "occupy/occupy_ui_manager.h"
#include "occupy/ui_castle_tax.h"
#include "services/external_functions.h"
#include "services/sound_manager.h"

namespace sc {

namespace {

void SetActive(GameObject* object, bool bActive) {
    if (object) object->SetActive(bActive);
}

void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

std::string LevelText(int level) {
    return fmt::format("LV.{}", level);
}

glm::vec3 WorldPositionOf(const char* name) {
    GameObject* object = GameObject::Find(name);
    return object ? object->GetTransform().Position() : glm::vec3(0.0f);
}

void LogEvent(const std::string& name) {
    if (Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance())
        bridge->LogEvent(name);
}

void PlayUpgradeSound() {
    if (SoundManager* sound = SoundManager::getInstance()) sound->PlaySound("upgrade_done", 1.0f);
}

// Returns null for a missing parent or child, which SetActive ignores. The index must not be
// negative.
GameObject* Child(GameObject* object, int index) {
    if (!object || object->GetTransform().ChildCount() <= index) return nullptr;
    return &object->GetTransform().GetChild(index)->GetGameObject();
}

}  // namespace

void UIUpgradePanel::Awake() {
    occupy = OccupyManager::getInstance();
}

// The number is put in by plain replacement, since a translated text may hold other braces that
// fmt would reject. "{0} per hour" with 120 gives "120 per hour"; only the first placeholder is
// filled.
std::string UIUpgradePanel::PerHour(int amount) {
    const std::string format = Localization::Translate("UIPerHour");
    if (format.find("{0}") == std::string::npos) return fmt::format("{} / Hour", amount);
    std::string text = format;
    text.replace(text.find("{0}"), 3, std::to_string(amount));
    return text;
}

// The slot index is also the child index, so the order of children under each container must match
// the castle order. A child that lacks the component gives null without the log entry.
template <typename T>
T* UIUpgradePanel::SlotComponent(const char* container, int iCastleIdx) const {
    GameObject* object = GameObject::Find(container);
    if (!object || iCastleIdx < 0 || iCastleIdx >= object->GetTransform().ChildCount()) {
        Log::Error("UIUpgradePanel: no child {} of \"{}\"", iCastleIdx, container);
        return nullptr;
    }
    return object->GetTransform().GetChild(iCastleIdx)->GetGameObject().GetComponent<T>();
}

UICastleTax* UIUpgradePanel::TaxOf(int iCastleIdx) const {
    return SlotComponent<UICastleTax>("UICastles", iCastleIdx);
}

void UIUpgradePanel::ShowButton(GameObject* button, const char* key, bool bEnabled) {
    if (!button) return;
    if (Button* control = button->GetComponent<Button>()) control->interactable = bEnabled;
    Transform* child = ChildAt(&button->GetTransform(), ButtonChildren::kLabel);
    if (Text* label = child ? child->GetGameObject().GetComponent<Text>() : nullptr) {
        label->localizationKey = key;
        label->text = Localization::Translate(key);
    }
}

void UIUpgradePanel::RefreshPanel(int iCastleIdx) {
    m_iCurrentCastleIdx = iCastleIdx;
    // The castle part must come first: it caches m_iCurrentCastleLevel and sets the land price's
    // visibility, and the land part builds on both.
    RefreshCastle(iCastleIdx);
    RefreshCastleLand(iCastleIdx);
    // Stopping the old check keeps two from driving the same button; the new one begins with the
    // animation off.
    StopRoutine("UpgradableCheck");
    StartRoutine("UpgradableCheck", UpgradableCheck());
}

void UIUpgradePanel::RefreshCastle(int iCastleIdx) {
    if (!occupy) return;
    const int level = occupy->CastleLevel(iCastleIdx);
    m_iCurrentCastleLevel = level;
    UICastleTax* tax = TaxOf(iCastleIdx);
    if (tax) tax->RefreshTax();
    SetText(m_text_castleIncome, PerHour(tax ? tax->CastleIncomePerHour() : 0));
    bool showIncome = false;
    // The land row keeps its title on an empty seat, so its level and reward read as the land's.
    SetActive(m_obj_landTitle, true);
    SetActive(m_obj_landLockedNote, level == 0);
    // An empty seat is built; a castle at its top level takes no more.
    ShowButton(
        m_obj_castleUpgradeBtn,
        level == 0 ? "UIBuild" : (level >= OccupyManager::kMaxCastleLevel ? "UIMax" : "UIUpgrade"),
        level < OccupyManager::kMaxCastleLevel);
    if (level == 0) {
        SetActive(m_obj_landUpgradeBtn, false);
        SetActive(m_obj_castleLandPrice, false);
        SetText(m_text_castleLevel, "");
    } else {
        SetActive(m_obj_landUpgradeBtn, true);
        SetActive(m_obj_castleLandPrice, true);
        if (level >= OccupyManager::kMaxCastleLevel) {
            SetText(m_text_castleLevel, Localization::Translate("UIMax"));
            SetActive(m_obj_castlePopReward, false);
            SetActive(m_obj_castlePrice, false);
            if (m_text_castleIncome) m_text_castleIncome->GetGameObject().SetActive(true);
            return;
        }
        SetText(m_text_castleLevel, LevelText(level));
        showIncome = true;
    }
    SetActive(m_obj_castlePopReward, true);
    SetActive(m_obj_castlePrice, true);
    if (m_text_castleIncome) m_text_castleIncome->GetGameObject().SetActive(showIncome);
    const CastleDOB* row = occupy->CastleRow(iCastleIdx, level);
    SetText(m_text_castleReward, fmt::format("+{}", row ? row->PopReward_iCastle : 0));
    SetText(m_text_castlePrice, std::to_string(row ? row->Price_iCastle : 0));
}

void UIUpgradePanel::RefreshCastleLand(int iCastleIdx) {
    if (!occupy) return;
    const int land = occupy->CastleLandLevel(iCastleIdx);
    const int maxLand = occupy->MaxCastleLandLevel(iCastleIdx);
    m_iCurrentCastleLandLevel = land;
    ShowButton(m_obj_landUpgradeBtn, land >= maxLand ? "UIMax" : "UIUpgrade", land < maxLand);
    UICastleTax* tax = TaxOf(iCastleIdx);
    SetText(m_text_castleLandIncome, PerHour(tax ? tax->LandIncomePerHour() : 0));
    bool showIncome = false;
    if (land == 1 && maxLand > 1) {
        SetText(m_text_castleLandLevel, LevelText(1));
        SetActive(Child(m_obj_castleLandPrice, LandPriceChildren::kFree), true);
        SetActive(Child(m_obj_castleLandPrice, LandPriceChildren::kVideo), false);
        SetActive(m_obj_castleLandPopReward, true);
        if (m_iCurrentCastleLevel != 0) SetActive(m_obj_castleLandPrice, true);
    } else if (land >= maxLand) {
        SetText(m_text_castleLandLevel, Localization::Translate("UIMax"));
        SetActive(m_obj_castleLandPopReward, false);
        SetActive(m_obj_castleLandPrice, false);
        if (m_text_castleLandIncome) m_text_castleLandIncome->GetGameObject().SetActive(true);
        return;
    } else {
        SetActive(Child(m_obj_castleLandPrice, LandPriceChildren::kFree), false);
        SetActive(Child(m_obj_castleLandPrice, LandPriceChildren::kVideo), true);
        SetText(m_text_castleLandLevel, LevelText(land));
        SetActive(m_obj_castleLandPopReward, true);
        SetActive(m_obj_castleLandPrice, m_iCurrentCastleLevel != 0);
        showIncome = true;
    }
    if (m_text_castleLandIncome) m_text_castleLandIncome->GetGameObject().SetActive(showIncome);
    const CastleDOB* row = occupy->CastleRow(iCastleIdx, land);
    SetText(m_text_castleLandReward, fmt::format("+{}", row ? row->PopReward_iCastleLand : 0));
}

void UIUpgradePanel::SetPoing(bool bOn) {
    m_bPoing = bOn;
    if (!m_obj_castleUpgradeBtn) return;
    if (Animator* animator = m_obj_castleUpgradeBtn->GetComponent<Animator>())
        animator->SetBool("Poing", bOn);
}

// The local flag mirrors the animation, so the animator is told only when affordability changes.
// At the maximum level the routine ends, and the next RefreshPanel starts a new one.
Routine UIUpgradePanel::UpgradableCheck() {
    bool upgradable = false;
    SetPoing(false);
    while (true) {
        if (m_iCurrentCastleLevel >= OccupyManager::kMaxCastleLevel || !occupy) {
            SetPoing(false);
            co_return;
        }
        const CastleDOB* row = occupy->CastleRow(m_iCurrentCastleIdx, m_iCurrentCastleLevel);
        GameMgr* game = GameMgr::getInstance();
        const int coins = game ? game->CurrentCoin() : 0;
        const bool affordable = row && coins >= row->Price_iCastle;
        if (upgradable && !affordable) {
            SetPoing(false);
            upgradable = false;
        }
        if (!upgradable && affordable) {
            SetPoing(true);
            upgradable = true;
        }
        co_await NextFrame();
    }
}

void UIUpgradePanel::UpgradeCastle() {
    const int i = m_iCurrentCastleIdx;
    const int level = m_iCurrentCastleLevel;
    if (!occupy || level >= OccupyManager::kMaxCastleLevel) return;
    const CastleDOB* row = occupy->CastleRow(i, level);
    if (!row || occupy->CastleLevel(i) >= OccupyManager::kMaxCastleLevel) return;
    const int price = row->Price_iCastle;
    const int reward = row->PopReward_iCastle;
    GameMgr* game = GameMgr::getInstance();
    if (!game || game->CurrentCoin() < price) {
        GameObject* ui = GameObject::Find("UI");
        if (OccupyUIManager* panels = ui ? ui->GetComponent<OccupyUIManager>() : nullptr)
            panels->NeedMoreGoldPopUp();
        return;
    }
    const std::string event = fmt::format("Occupy_upgrade_castle_{:02}_{:02}", i, level);
    // The price, the new level and its population are stored together before anything shows:
    // a crash at any moment leaves either the upgrade bought whole or not at all.
    if (!occupy->RaiseCastleLevel(i, reward, WorldPositionOf("CastlePopReward"),
                                  [game, price] { return game->UseCoin(price); })) {
        game->ReloadFromStore();
        return;
    }
    LogEvent(event);
    if (OccupyCastle* castle = SlotComponent<OccupyCastle>("OccupyCastles", i))
        castle->CastleLevelUp(occupy->CastleLevel(i));
    if (UICastleTax* tax = TaxOf(i)) tax->RefreshTax();
    PlayUpgradeSound();
    RefreshPanel(i);
}

void UIUpgradePanel::UpgradeCastleLand() {
    const int i = m_iCurrentCastleIdx;
    if (!occupy) return;
    const int maxLand = occupy->MaxCastleLandLevel(i);
    if (m_iCurrentCastleLandLevel >= maxLand) return;
    const CastleDOB* row = occupy->CastleRow(i, m_iCurrentCastleLandLevel);
    if (!row || !occupy->CanUpgradeCastleLand(i)) return;
    const int reward = row->PopReward_iCastleLand;
    PlayUpgradeSound();
    // A free upgrade is applied at once; otherwise nothing changes until the video reports back.
    if (!occupy->LandUpgradeNeedsVideo(i)) {
        ApplyLandUpgrade(i, reward);
        return;
    }
    Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance();
    if (!bridge) {
        Log::Error("UIUpgradePanel: no services bridge for the land upgrade video");
        return;
    }
    const int landBefore = occupy->CastleLandLevel(i);
    // The panel may be gone by the time the video ends, so the callback holds a handle instead of
    // the bare pointer.
    Handle<UIUpgradePanel> self(this);
    // The video pays for the land it was asked for: the slot and level are the ones of the
    // request, and a land that changed meanwhile is not raised twice.
    bridge->ShowVideo([self, i, reward, landBefore](RewardAdResult result) {
        // Any result other than a completed video leaves the land as it was.
        if (result != RewardAdResult::Complete) return;
        UIUpgradePanel* panel = self.Get();
        if (!panel || !panel->occupy || panel->occupy->CastleLandLevel(i) != landBefore) return;
        panel->ApplyLandUpgrade(i, reward);
        LogEvent("WatchVideo_LandUpgrade");
    });
}

void UIUpgradePanel::ApplyLandUpgrade(int iCastleIdx, int iReward) {
    const int before = occupy->CastleLandLevel(iCastleIdx);
    if (!occupy->RaiseCastleLandLevel(iCastleIdx, iReward, WorldPositionOf("CastleLandPopReward")))
        return;
    LogEvent(fmt::format("Occupy_upgrade_land_{:02}_{:02}", iCastleIdx, before));
    if (OccupyLand* land = SlotComponent<OccupyLand>("OccupyLands", iCastleIdx))
        land->LandLevelUp(occupy->CastleLandLevel(iCastleIdx));
    if (UICastleTax* tax = TaxOf(iCastleIdx)) tax->RefreshTax();
    RefreshPanel(iCastleIdx);
}

}  // namespace sc
