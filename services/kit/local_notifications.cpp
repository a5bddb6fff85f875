/*
 * Appends each notification to the pending list, which keeps scheduling order and does not drop
 * entries whose time has passed.
 */
#include "services/kit/local_notifications.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace sc {

void LocalNotifications::Schedule(LocalNotification notification) {
    Log::Info("Local notification '{}' scheduled for {} UTC", notification.title,
              Clock::Format(notification.fireAt));
    pending_.push_back(std::move(notification));
}

}  // namespace sc
