#include "common/game_mgr.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "common/analytics_seam.h"
#include "common/collect_request.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/platform/localization.h"
#include "engine/platform/prefs.h"

namespace sc {

namespace {
constexpr int kFrameRate = 60;
}  // namespace

void GameMgr::Awake() {
    Application::SetTargetFrameRate(kFrameRate);
    Application::SetMultiTouchEnabled(false);
    m_stageFollower = s_stageFollowerLookup ? s_stageFollowerLookup() : nullptr;
    m_storeGeneration = Prefs::Generation();
    m_iStage = ReadStage();
    m_iCoin = Prefs::Secure().GetInt(kCoinKey, 0);
    if (m_stageFollower) m_stageFollower->SetStageLevel(m_iStage);
    CheckToggles();
    CheckLocal();
}

void GameMgr::Update() {
    Prefs::RetryLockWhenDue();
    if (m_storeGeneration == Prefs::Generation()) return;
    m_storeGeneration = Prefs::Generation();
    ReloadFromStore();
}

int GameMgr::CurrentStage() {
    if (m_iStage == 0) m_iStage = ReadStage();
    return m_iStage;
}

int GameMgr::ClampStage(int iStage) {
    return std::max(iStage, 1);
}

int GameMgr::ReadStage() const {
    const int stored = Prefs::Secure().GetInt(kStageKey, 1);
    if (stored < 1)
        Log::Warn("Preference '{}' holds stage {}, which cannot be played; playing stage 1",
                  kStageKey, stored);
    return ClampStage(stored);
}

void GameMgr::SetSoundOn(bool bOn) {
    ApplySoundSwitch(bOn);
    if (bOn)
        m_onSoundUnmuted.Invoke();
    else
        m_onSoundMuted.Invoke();
    m_bSoundOn = bOn;
}

bool GameMgr::AddCoin(int iCoin) {
    return ChangeStoredCoin(iCoin);
}

bool GameMgr::UseCoin(int iCoin) {
    return ChangeStoredCoin(
        iCoin == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -iCoin);
}

// Added to what is stored, in one transaction, so that nothing written meanwhile is lost.
bool GameMgr::ChangeStoredCoin(int iDelta) {
    if (const std::optional<int> stored = Prefs::Secure().AddInt(kCoinKey, iDelta, 0)) {
        m_iCoin = SaturatingAdd(*stored, -m_iPrepaidCoin);
        return true;
    }
    m_iCoin = SaturatingAdd(m_iCoin, iDelta);  // not saved: the save banner says so
    return false;
}

void GameMgr::SetCoin(int iCoin) {
    m_iCoin = iCoin;
    m_iPrepaidCoin = 0;
    StoreCoin();
}

void GameMgr::AddCoinEffect(int iCoin, glm::vec3 clickPos) {
    if (iCoin <= 0) return;  // no tokens fly for nothing, and none take coins away
    if (PayCoinEffect(iCoin, clickPos, {})) return;
    // Not stored (the disk refused it): the gain still shows, and the banner says it is not
    // kept.
    Log::Error("GameMgr: {} coins could not be stored", iCoin);
    m_iPrepaidCoin = SaturatingAdd(m_iPrepaidCoin, iCoin);
    StartCoinEffect(iCoin, clickPos);
}

bool GameMgr::PayCoinEffect(int iCoin, glm::vec3 clickPos, const std::function<bool()>& alongWith) {
    const int gain = std::max(iCoin, 0);
    std::optional<int> stored;
    const bool committed = Prefs::Transaction([&] {
        if (alongWith && !alongWith()) return false;
        stored = Prefs::Secure().AddInt(kCoinKey, gain, 0);
        return stored.has_value();
    });
    if (!committed) return false;
    m_iPrepaidCoin = SaturatingAdd(m_iPrepaidCoin, gain);
    m_iCoin = SaturatingAdd(*stored, -m_iPrepaidCoin);
    StartCoinEffect(gain, clickPos);
    return true;
}

void GameMgr::StartCoinEffect(int iCoin, glm::vec3 clickPos) {
    if (iCoin <= 0) return;
    GameObject* panel = GameObject::Find(CollectRequest::kEffectPanel);
    if (!panel ||
        !panel->SendMessage("CollectStart", CollectRequest{iCoin, COLLECT_CATEGORY::COIN, clickPos},
                            SendOptions::DontRequireReceiver)) {
        // No effect to show them (a tool, a scene without the panel): they count at once.
        Log::Info("No collect effect on \"{}\": {} coins shown without their effect",
                  CollectRequest::kEffectPanel, iCoin);
        CoinArrived(iCoin);
    }
}

void GameMgr::CoinArrived(int iCoin) {
    const int shown = std::clamp(iCoin, 0, m_iPrepaidCoin);
    m_iPrepaidCoin -= shown;
    m_iCoin = SaturatingAdd(m_iCoin, shown);
}

void GameMgr::ClaimClearReward(int iCoin, glm::vec3 clickPos) {
    const int nextStage = SaturatingAdd(CurrentStage(), 1);
    if (PayCoinEffect(iCoin, clickPos,
                      [&] { return Prefs::Secure().SetInt(kStageKey, nextStage); }))
        return;
    // Not committed: the coins are stored on their own, and the return to the lobby stores
    // the stage, as without a claim.
    AddCoinEffect(iCoin, clickPos);
}

void GameMgr::ReloadFromStore() {
    m_iCoin = SaturatingAdd(Prefs::Secure().GetInt(kCoinKey, 0), -m_iPrepaidCoin);
    const int stage = ReadStage();
    if (stage != m_iStage) {
        m_iStage = stage;
        if (m_stageFollower) m_stageFollower->SetStageLevel(m_iStage);
    }
}

void GameMgr::SetStage(int iStage) {
    m_iStage = ClampStage(iStage);
    StoreStage();
    if (m_stageFollower) m_stageFollower->SetStageLevel(m_iStage);
}

void GameMgr::NextStage() {
    m_iStage = SaturatingAdd(m_iStage, 1);
    StoreStage();
    // Recorded with the stage the player has just reached, so the event counts arrivals.
    LogAnalyticsEvent(fmt::format("Stage_record_{:04}", m_iStage));
    if (m_stageFollower) m_stageFollower->SetStageLevel(m_iStage);
}

void GameMgr::CheckToggles() {
    m_bSoundOn = Prefs::Plain().GetInt(kSoundToggleKey, 1) != 0;
    ApplySoundSwitch(m_bSoundOn);
    m_bVibrateOn = Prefs::Plain().GetInt(kVibrateToggleKey, 1) != 0;
}

// The device side obeys the switch too: a source that starts playing before its own mute is
// set (the lobby's music starts as its object is built) is not heard.
void GameMgr::ApplySoundSwitch(bool bOn) {
    Engine::Current().GetSystem<AudioEngine>().SetMuted(!bOn);
}

void GameMgr::CheckLocal() {
    std::string language = Prefs::Secure().GetString(kLocalizationKey, "");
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
