/*
 * Keeps the player's stage, coin balance, sound and vibration toggles and language for the running
 * game. Awake reads stage, coins and language from the secure preferences and the toggles from the
 * plain ones. A change of stage or coins is written to the store in the same call, and a stage
 * change also goes to the level data manager, so that field, store and level data move together.
 */
#include "flow/game_mgr.h"

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/localization.h"
#include "engine/platform/prefs.h"
#include "flow/analytics_seam.h"
#include "flow/collect_request.h"
#include "levels/level_data_mgr.h"

namespace sc {

namespace {
constexpr const char* kEffectPanel = "EffectPanel";
constexpr int kFrameRate = 60;
}  // namespace

void GameMgr::Awake() {
    Application::SetTargetFrameRate(kFrameRate);
    Application::SetMultiTouchEnabled(false);
    m_lvlDataMgr = LevelDataMgr::getInstance();
    m_iStage = Prefs::Secure().GetInt(kStageKey, 1);
    m_iCoin = Prefs::Secure().GetInt(kCoinKey, 0);
    if (m_lvlDataMgr) m_lvlDataMgr->SetStageLevel(m_iStage);
    CheckToggles();
    CheckLocal();
}

int GameMgr::CurrentStage() {
    // Zero counts as a stage not read yet, so the store is asked again; with nothing saved the
    // answer is 1.
    if (m_iStage == 0) m_iStage = Prefs::Secure().GetInt(kStageKey, 1);
    return m_iStage;
}

void GameMgr::SetSoundOn(bool bOn) {
    if (bOn)
        m_onSoundUnmuted.Invoke();
    else
        m_onSoundMuted.Invoke();
    m_bSoundOn = bOn;
}

void GameMgr::AddCoin(int iCoin) {
    m_iCoin += iCoin;
    StoreCoin();
}

void GameMgr::UseCoin(int iCoin) {
    m_iCoin -= iCoin;
    StoreCoin();
}

void GameMgr::SetCoin(int iCoin) {
    m_iCoin = iCoin;
    StoreCoin();
}

// Only sends the request for the effect; the balance in m_iCoin stays as it is.
void GameMgr::AddCoinEffect(int iCoin, glm::vec3 clickPos) {
    if (iCoin == 0) return;
    GameObject* panel = GameObject::Find(kEffectPanel);
    if (!panel) {
        Log::Warn("Can't find \"{}\": the collect effect of {} coins is skipped", kEffectPanel,
                  iCoin);
        return;
    }
    // The collect effect registers "CollectStart"; without it the send is logged.
    panel->SendMessage("CollectStart", CollectRequest{iCoin, COLLECT_CATEGORY::COIN, clickPos});
}

void GameMgr::SetStage(int iStage) {
    m_iStage = iStage;
    StoreStage();
    if (m_lvlDataMgr) m_lvlDataMgr->SetStageLevel(m_iStage);
}

// From stage 7 this stores 8, logs "Stage_record_0008" and selects level 8.
void GameMgr::NextStage() {
    m_iStage += 1;
    StoreStage();
    // Recorded with the stage the player has just reached, so the event counts arrivals.
    LogAnalyticsEvent(fmt::format("Stage_record_{:04}", m_iStage));
    if (m_lvlDataMgr) m_lvlDataMgr->SetStageLevel(m_iStage);
}

void GameMgr::CheckToggles() {
    m_bSoundOn = Prefs::Plain().GetInt(kSoundToggleKey, 1) != 0;
    m_bVibrateOn = Prefs::Plain().GetInt(kVibrateToggleKey, 1) != 0;
}

void GameMgr::CheckLocal() {
    std::string language = Prefs::Secure().GetString(kLocalizationKey, "");
    // The device language is used but not saved here, so without a stored choice the next start
    // asks the device again.
    if (language.empty()) language = Localization::DeviceLanguage();
    Localization::SetCurrentLanguage(language);
}

void GameMgr::StoreStage() {
    Prefs::Secure().SetInt(kStageKey, m_iStage);
}

void GameMgr::StoreCoin() {
    Prefs::Secure().SetInt(kCoinKey, m_iCoin);
}

}  // namespace sc
