/*
 * Passes events to one process-wide sender, or to the debug log while none is set.
 */
#include "common/analytics_seam.h"

#include <utility>

#include "engine/core/log.h"

namespace sc {

namespace {
AnalyticsSender& Sender() {
    static AnalyticsSender sender;
    return sender;
}
}  // namespace

void SetAnalyticsSender(AnalyticsSender sender) {
    Sender() = std::move(sender);
}

void LogAnalyticsEvent(const std::string& eventName) {
    // An empty std::function tests false, so an empty sender restores logging.
    if (AnalyticsSender& sender = Sender()) {
        sender(eventName);
        return;
    }
    Log::Debug("Analytics event {}", eventName);
}

}  // namespace sc
