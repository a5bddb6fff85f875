#pragma once

#include <functional>
#include <string>

namespace sc {

// Where game code sends analytics events by name. The services bridge connects its sender
// with SetAnalyticsSender; until then events are only written to the debug log.
using AnalyticsSender = std::function<void(const std::string& eventName)>;
void SetAnalyticsSender(AnalyticsSender sender);
void LogAnalyticsEvent(const std::string& eventName);

}  // namespace sc
