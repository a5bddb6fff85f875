#pragma once

#include <chrono>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sc {

struct LocalNotification {
    std::string title;
    std::string subtitle;
    std::string body;
    std::map<std::string, std::variant<std::string, int>> userInfo;
    int badge = 0;
    std::chrono::system_clock::time_point fireAt;
};

// The notification module of the kit: scheduled notifications are kept (and logged); a
// desktop has no notification centre to hand them to.
class LocalNotifications {
  public:
    bool IsInitialized() const { return initialized_; }
    void Initialize() { initialized_ = true; }
    int AppIconBadgeNumber() const { return badge_; }
    void Schedule(LocalNotification notification);
    void CancelAll() { pending_.clear(); }
    const std::vector<LocalNotification>& Pending() const { return pending_; }

  private:
    bool initialized_ = false;
    int badge_ = 0;
    std::vector<LocalNotification> pending_;
};

}  // namespace sc
