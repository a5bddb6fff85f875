#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "common/game_types.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {
struct PushMessage;
class ServicesKit;
}  // namespace sc

namespace sc::Ostrel {

// The one gateway between the game and the outside services (rewarded videos, native dialogs,
// notifications, the rating dialog, analytics and push messages). It lives on a master-scene
// object that survives scene loads; callers reach it through Instance().
class ExternalFunctions : public Component {
  public:
    using AdCallback = std::function<void(RewardAdResult)>;

    // An ad that has not loaded after this long (real time) is given up: the player is told
    // there is no video and the requester hears Cancel, so no panel waits for it forever.
    static constexpr float kLoadTimeoutSeconds = 8.0f;

    static ExternalFunctions* Instance();
    // Whether a rewarded video is being fetched or played now.
    static bool VideoPending();

    // True when the request was taken: `result` will then be called exactly once, with
    // Complete, Skip (closed early) or Cancel (no ad could be loaded). False when another
    // video is pending or the device is offline: `result` is never called.
    bool ShowVideo(AdCallback result);
    void LogEvent(const std::string& key);
    void LogEvent(const std::vector<std::string>& keys);
    void LogEvent(int key);
    void LogEvent(const std::vector<int>& keys);
    void SetLocalNotification(int delay, const std::string& title, const std::string& subTitle,
                              const std::string& message);
    void CancelLocalNotifications();
    void OpenStarRate(const std::string& title, const std::string& message,
                      const std::string& lowRatingMessage, const std::string& highRatingMessage,
                      const std::string& postponeButtonText, const std::string& refuseButtonText,
                      const std::string& rateButtonText, const std::string& cancelButtonText,
                      const std::string& feedbackButtonText);
    bool CheckNetworkState() const;
    void DebugLog(const std::string& log) const;
    void IOS_StopInBackground() {}

    // Handlers the services call.
    void OnRewardedAdCompleted(const std::string& adNetwork, const std::string& placement);
    void OnRewardedAdSkipped(const std::string& adNetwork, const std::string& placement);
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const PushMessage& message);

    void NotificationInit();
    void StartAnalytics();
    void InitializeAnalytics();

    bool _showLog = false;
    AdCallback advertiseResult;
    // Written by the analytics worker thread, read by LogEvent on the main thread.
    std::atomic<bool> IsAnalyticsInitialized{false};
    bool IsStartAdvertise = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    Routine RewardAdLoadAndPlay();
    void CloseVideo(RewardAdResult result);
    void GiveUpVideo();
    void Answer(RewardAdResult result);
    static void TellPlayer(const char* key);

    inline static Handle<ExternalFunctions> _instance;
    std::uint64_t m_iCompletedToken = 0;
    std::uint64_t m_iSkippedToken = 0;
    bool m_bSubscribedToAds = false;
    bool m_bDuplicate = false;
    ServicesKit* m_kit = nullptr;
    std::uint64_t m_iPushMessageToken = 0;
    std::uint64_t m_iPushTokenToken = 0;
};

}  // namespace sc::Ostrel
