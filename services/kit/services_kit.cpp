/*
 * Feeds each frame's unscaled delta to the ads and polls the push inbox on a timer.
 */
#include "services/kit/services_kit.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace sc {

ServicesKit& ServicesKit::Get() {
    return Engine::Current().GetSystem<ServicesKit>();
}

void ServicesKit::Configure(AdsMode mode, const std::string& dataDir) {
    ads.SetMode(mode);
    if (dataDir.empty()) return;
    analytics.Open(dataDir);
    push.SetInbox((std::filesystem::path(dataDir) / "inbox").string());
}

void ServicesKit::BeginFrame() {
    const float realDelta = Time::UnscaledDelta();
    ads.Step(realDelta);
    sinceInboxPoll_ += realDelta;
    if (sinceInboxPoll_ >= kInboxPollSeconds) {
        // The excess is dropped: with frames of 0.4 s the poll comes at 1.2 s, then 1.2 s later.
        sinceInboxPoll_ = 0.0f;
        push.Poll();
    }
}

}  // namespace sc
