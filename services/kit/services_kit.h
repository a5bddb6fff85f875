#pragma once

#include <string>

#include "engine/core/engine_system.h"
#include "services/kit/ads_mode.h"
#include "services/kit/analytics_service.h"
#include "services/kit/local_notifications.h"
#include "services/kit/native_dialogs.h"
#include "services/kit/push_messaging.h"
#include "services/kit/rewarded_video_provider.h"

namespace sc {

// Our mobile services kit: rewarded videos, native dialogs, notifications, analytics and push
// messages, stepped once per frame on real time. Only the services bridge talks to it.
class ServicesKit : public EngineSystem {
  public:
    static constexpr float kInboxPollSeconds = 1.0f;

    // The kit of the current engine.
    static ServicesKit& Get();

    void Configure(AdsMode mode, const std::string& dataDir);
    AdsMode Mode() const { return ads.Mode(); }
    bool InternetReachable() const { return ads.Mode() != AdsMode::Offline; }
    bool IsRuntimeInitialized() const { return runtimeInitialized_; }
    void InitializeRuntime() { runtimeInitialized_ = true; }

    void BeginFrame() override;

    RewardedVideoProvider ads;
    NativeDialogs dialogs;
    LocalNotifications notifications;
    AnalyticsService analytics;
    PushMessaging push;

  private:
    bool runtimeInitialized_ = false;
    float sinceInboxPoll_ = 0.0f;
};

}  // namespace sc
