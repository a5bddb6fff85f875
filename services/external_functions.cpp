/*
 * Joins the game to its outside services: rewarded videos, analytics, push messages, local
 * notifications and the rating dialog, all reached through ServicesKit. One bridge survives scene
 * changes, and a duplicate destroys itself in Awake. A video request stores its callback and
 * raises IsStartAdvertise, then the provider's completed or skipped event, or a load timeout,
 * lowers the flag and answers the callback. Analytics starts on a worker thread, so its ready flag
 * is atomic and OnDestroy waits for that worker before letting go of the push handlers.
 */
#include "services/external_functions.h"

#include "engine/platform/localization.h"

#include "common/analytics_seam.h"
#include "common/game_mgr.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/time.h"
#include "services/kit/rating_rule.h"
#include "services/kit/services_kit.h"
#include "services/utilities.h"

namespace sc::Ostrel {

// Searches the scene objects only while the cached handle is empty. A search that finds nothing
// leaves it empty, so the next call searches again.
ExternalFunctions* ExternalFunctions::Instance() {
    if (ExternalFunctions* cached = _instance.Get()) return cached;
    _instance = Handle<ExternalFunctions>(Engine::Current().FindObjectOfType<ExternalFunctions>());
    return _instance.Get();
}

bool ExternalFunctions::VideoPending() {
    const ExternalFunctions* bridge = Instance();
    return bridge && bridge->IsStartAdvertise;
}

void ExternalFunctions::Awake() {
    // The search counts this bridge too, so more than one means another is already there. The flag
    // is needed because the other lifecycle methods can still run on this object, and they must
    // not subscribe or start services a second time.
    if (Engine::Current().FindObjectsOfType<ExternalFunctions>().size() > 1) {
        m_bDuplicate = true;
        Destroy(&GetGameObject());
        return;
    }
    Scenes().DontDestroyOnLoad(GetGameObject());
    m_kit = &ServicesKit::Get();
    // The sender looks the bridge up on each event instead of capturing `this`, so an event sent
    // while no bridge exists is dropped.
    SetAnalyticsSender([](const std::string& name) {
        if (ExternalFunctions* bridge = Instance()) bridge->LogEvent(name);
    });
    if (!m_kit->IsRuntimeInitialized()) m_kit->InitializeRuntime();
}

void ExternalFunctions::OnEnable() {
    // The subscribed flag keeps one pair of tokens at a time. A second subscription would
    // overwrite them, and the first handlers could then no longer be removed.
    if (m_bDuplicate || m_bSubscribedToAds) return;
    RewardedVideoProvider& ads = ServicesKit::Get().ads;
    m_iCompletedToken = ads.completed.Subscribe(
        [this](const std::string& n, const std::string& p) { OnRewardedAdCompleted(n, p); });
    m_iSkippedToken = ads.skipped.Subscribe(
        [this](const std::string& n, const std::string& p) { OnRewardedAdSkipped(n, p); });
    m_bSubscribedToAds = true;
}

void ExternalFunctions::OnDisable() {
    if (!m_bSubscribedToAds) return;
    RewardedVideoProvider& ads = ServicesKit::Get().ads;
    ads.completed.Unsubscribe(m_iCompletedToken);
    ads.skipped.Unsubscribe(m_iSkippedToken);
    m_bSubscribedToAds = false;
}

void ExternalFunctions::OnDestroy() {
    // The analytics answer may still be on its way; it must not find this bridge gone.
    ServicesKit& kit = ServicesKit::Get();
    // The wait must come before the unsubscribe: InitializeAnalytics writes the push tokens on the
    // worker, and handlers added after this point would keep a pointer to a destroyed bridge.
    kit.analytics.WaitForWorker();
    kit.push.Unsubscribe(m_iPushMessageToken, m_iPushTokenToken);
    // A duplicate leaves the sender alone, because it belongs to the bridge that stays.
    if (!m_bDuplicate) SetAnalyticsSender({});
}

void ExternalFunctions::Start() {
    if (m_bDuplicate) return;  // on its way out
    NotificationInit();
    StartAnalytics();
}

// False means the request was refused, because a video is already under way or there is no
// internet, and `result` will not be called for it. True means the answer comes later through the
// callback.
bool ExternalFunctions::ShowVideo(AdCallback result) {
    if (IsStartAdvertise) return false;
    ServicesKit& kit = ServicesKit::Get();
    if (!kit.InternetReachable()) {
        // An alert without words left the player guessing why nothing played.
        TellPlayer("UINoVideo");
        return false;
    }
    // Callback and flag are set before Show, so that a closing event finds them however soon it
    // comes.
    advertiseResult = std::move(result);
    IsStartAdvertise = true;
    DebugLog("ShowVideo");
    if (kit.ads.IsReady())
        kit.ads.Show();
    else
        StartRoutine("RewardAdLoadAndPlay", RewardAdLoadAndPlay());
    return true;
}

Routine ExternalFunctions::RewardAdLoadAndPlay() {
    RewardedVideoProvider& ads = ServicesKit::Get().ads;
    ads.Load();
    // Real time: the game may be paused while the player waits for the video.
    float waited = 0.0f;
    // Readiness is tested before the time limit, so an ad that becomes ready on the very frame the
    // limit is reached is still shown.
    while (!ads.IsReady()) {
        if (waited >= kLoadTimeoutSeconds) {
            GiveUpVideo();
            co_return;
        }
        co_await NextFrame();
        waited += Time::UnscaledDelta();
    }
    ads.Show();
}

void ExternalFunctions::GiveUpVideo() {
    Log::Warn("ExternalFunctions: no rewarded ad loaded in {} s; the request is given up",
              kLoadTimeoutSeconds);
    // Lowered before the callback runs, so that the callback may ask for another video without
    // being refused.
    IsStartAdvertise = false;
    TellPlayer("UINoVideo");
    Answer(RewardAdResult::Cancel);
}

void ExternalFunctions::TellPlayer(const char* key) {
    ServicesKit::Get().dialogs.ShowAlert({"", Localization::Translate(key), "OK"});
}

void ExternalFunctions::OnRewardedAdCompleted(const std::string&, const std::string&) {
    CloseVideo(RewardAdResult::Complete);
}

void ExternalFunctions::OnRewardedAdSkipped(const std::string&, const std::string&) {
    CloseVideo(RewardAdResult::Skip);
}

// Shared end of completed and skipped videos. It sets the time scale to 1 whatever it was before,
// and announces the unmute only when the player's sound switch is on, so a muted game stays muted.
void ExternalFunctions::CloseVideo(RewardAdResult result) {
    Time::SetScale(1.0f);
    if (GameMgr* game = GameMgr::getInstance(); game && game->SoundOn())
        game->OnSoundUnmuted().Invoke();
    IsStartAdvertise = false;
    if (!advertiseResult) return;
    // Every caller pays on Complete only: a player who closed the video must know why
    // nothing came.
    if (result == RewardAdResult::Skip) TellPlayer("UIVideoSkipped");
    Answer(result);
    // Loads the next ad ahead, so that a later ShowVideo can show it at once instead of waiting in
    // RewardAdLoadAndPlay.
    ServicesKit::Get().ads.Load();
}

void ExternalFunctions::Answer(RewardAdResult result) {
    if (!advertiseResult) return;
    // Copy: the callback may ask for the next video, which replaces the stored one.
    AdCallback callback = advertiseResult;
    callback(result);
}

void ExternalFunctions::LogEvent(const std::string& key) {
    // Events sent before analytics is ready are dropped, not queued. The acquire pairs with the
    // release store at the end of InitializeAnalytics.
    if (!IsAnalyticsInitialized.load(std::memory_order_acquire)) return;
    ServicesKit::Get().analytics.LogEvent(key, Time::Seconds());
}

void ExternalFunctions::LogEvent(const std::vector<std::string>& keys) {
    for (const auto& key : keys) LogEvent(key);
}

// A number is logged under its decimal text: 12 becomes the event "12".
void ExternalFunctions::LogEvent(int key) {
    LogEvent(std::to_string(key));
}

void ExternalFunctions::LogEvent(const std::vector<int>& keys) {
    for (int key : keys) LogEvent(key);
}

void ExternalFunctions::NotificationInit() {
    ServicesKit& kit = ServicesKit::Get();
    if (kit.notifications.IsInitialized()) {
        kit.dialogs.ShowAlert(
            {"Already Initialized", "Notification module is already initalized.", "OK"});
        return;
    }
    kit.notifications.Initialize();
}

// `delay` is in seconds from now: 3600 fires an hour ahead. Before NotificationInit has run, the
// call does nothing.
void ExternalFunctions::SetLocalNotification(int delay, const std::string& title,
                                             const std::string& subTitle,
                                             const std::string& message) {
    LocalNotifications& notifications = ServicesKit::Get().notifications;
    if (!notifications.IsInitialized()) return;
    LocalNotification n;
    n.title = title;
    n.subtitle = subTitle;
    n.body = message;
    n.userInfo["string"] = std::string("OK");
    n.userInfo["number"] = 3;
    n.badge = notifications.AppIconBadgeNumber() + 1;
    n.fireAt = Clock::UtcNow() + std::chrono::seconds(delay);
    notifications.Schedule(std::move(n));
}

void ExternalFunctions::CancelLocalNotifications() {
    LocalNotifications& notifications = ServicesKit::Get().notifications;
    if (notifications.IsInitialized()) notifications.CancelAll();
}

void ExternalFunctions::OpenStarRate(
    const std::string& title, const std::string& message, const std::string& lowRatingMessage,
    const std::string& highRatingMessage, const std::string& postponeButtonText,
    const std::string& refuseButtonText, const std::string& rateButtonText,
    const std::string& cancelButtonText, const std::string& feedbackButtonText) {
    if (!RatingRule::MayRequestNow()) return;
    // Recorded before the dialog opens, so the request counts whatever the player answers.
    RatingRule::RecordRequest();
    ServicesKit::Get().dialogs.ShowRatingDialog(
        {title, message, lowRatingMessage, highRatingMessage, postponeButtonText, refuseButtonText,
         rateButtonText, cancelButtonText, feedbackButtonText});
}

bool ExternalFunctions::CheckNetworkState() const {
    return ServicesKit::Get().InternetReachable();
}

void ExternalFunctions::DebugLog(const std::string& log) const {
    if (_showLog) Log::Info("{}", log);
}

void ExternalFunctions::StartAnalytics() {
    ServicesKit::Get().analytics.CheckAndFixDependenciesAsync(
        [this](AnalyticsService::DependencyStatus status) {
            // Any other status leaves analytics off for good: the ready flag stays false and
            // LogEvent keeps dropping its events.
            if (status == AnalyticsService::DependencyStatus::Available) InitializeAnalytics();
        });
}

void ExternalFunctions::InitializeAnalytics() {
    if (IsAnalyticsInitialized.load(std::memory_order_acquire)) return;
    // Runs on the analytics worker thread: use the kit found on the main thread.
    ServicesKit& kit = m_kit ? *m_kit : ServicesKit::Get();
    DebugLog("Enabling data collection.");
    kit.analytics.SetCollectionEnabled(true);
    DebugLog("Set up push messaging: message and token handlers.");
    m_iPushMessageToken =
        kit.push.SubscribeMessages([this](const PushMessage& m) { OnMessageReceived(m); });
    m_iPushTokenToken =
        kit.push.SubscribeToken([this](const std::string& t) { OnTokenReceived(t); });
    // Stored last, so that a thread which reads true also sees collection enabled and both push
    // handlers in place.
    IsAnalyticsInitialized.store(true, std::memory_order_release);
}

void ExternalFunctions::OnTokenReceived(const std::string&) {
    DebugLog("Received Registration Token: ");
}

void ExternalFunctions::OnMessageReceived(const PushMessage& message) {
    // Only a message the player opened from its notification is acted on; one that merely arrives,
    // or carries no data, is ignored.
    if (!message.notificationOpened || message.data.empty()) return;
    for (const auto& [key, value] : message.data) {
        DebugLog("  " + LogText::Printable(key) + ": " + LogText::Printable(value));
        if (key == "url") Utilities::OpenURL(true, value);
    }
}

}  // namespace sc::Ostrel
