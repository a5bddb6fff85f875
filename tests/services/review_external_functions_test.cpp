/*
 * Holds the bridge to its exact outward behaviour: the key that opens a push address, the alert
 * for a repeated notification set-up, the content of a local notification, the unmute after a
 * video and what reaches the log. The tests call the bridge or deliver a message, then read the
 * effect from the shared kit, GameMgr's signal or the captured log. Notifications need one tick
 * before they work, and the push case waits for analytics before it delivers.
 */
#include <string>
#include <variant>
#include <vector>

#include "common/game_mgr.h"
#include "engine/core/log_capture.h"
#include "services/kit/push_messaging.h"
#include "services_fixture.h"

namespace sc {
namespace {

using Ostrel::ExternalFunctions;

class BridgeReviewTest : public ServicesFixture {};

TEST_F(BridgeReviewTest, OnlyTheExactKeyUrlOpensAnAddress) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    struct Case {
        const char* key;
        const char* url;
        bool opens;
    };
    // The matching key comes last; until then LastOpened() has to differ from the address just
    // delivered.
    for (const Case& c : {Case{"URL", "https://example.org/upper", false},
                          Case{"Url", "https://example.org/mixed", false},
                          Case{"link", "https://example.org/link", false},
                          Case{"url", "https://example.org/exact", true}}) {
        SCOPED_TRACE(c.key);
        ServicesKit::Get().push.Deliver(PushMessage{true, {{c.key, c.url}}});
        EXPECT_EQ(SystemBrowser::LastOpened() == c.url, c.opens);
    }
}

TEST_F(BridgeReviewTest, ASecondNotificationInitShowsTheAlreadyInitializedAlert) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(ServicesKit::Get().notifications.IsInitialized());
    // Counting first keeps alerts raised during start-up out of the comparison.
    const std::size_t before = ServicesKit::Get().dialogs.Alerts().size();
    bridge.NotificationInit();
    const auto& alerts = ServicesKit::Get().dialogs.Alerts();
    ASSERT_EQ(alerts.size(), before + 1);
    EXPECT_EQ(alerts.back().title, "Already Initialized");
    // Compared letter for letter, so the literal follows the bridge's own wording.
    EXPECT_EQ(alerts.back().message, "Notification module is already initalized.");
}

TEST_F(BridgeReviewTest, ALocalNotificationCarriesItsTextsUserInfoAndTheNextBadge) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    // Sent before the first tick and therefore dropped, not queued: after the tick and the second
    // call the list holds 1 entry, not 2.
    bridge.SetLocalNotification(60, "Title", "Sub", "Body");
    EXPECT_TRUE(ServicesKit::Get().notifications.Pending().empty()) << "module not initialized";
    engine.Tick(1.0f / 60.0f);
    bridge.SetLocalNotification(60, "Title", "Sub", "Body");
    const auto& pending = ServicesKit::Get().notifications.Pending();
    ASSERT_EQ(pending.size(), 1u);
    const LocalNotification& n = pending.front();
    EXPECT_EQ(n.title, "Title");
    EXPECT_EQ(n.subtitle, "Sub");
    EXPECT_EQ(n.body, "Body");
    ASSERT_EQ(n.userInfo.size(), 2u);
    EXPECT_EQ(std::get<std::string>(n.userInfo.at("string")), "OK");
    EXPECT_EQ(std::get<int>(n.userInfo.at("number")), 3);
    EXPECT_EQ(n.badge, ServicesKit::Get().notifications.AppIconBadgeNumber() + 1);
    // Comes last, since n refers to an element of the pending list.
    bridge.CancelLocalNotifications();
    EXPECT_TRUE(ServicesKit::Get().notifications.Pending().empty());
}

TEST_F(BridgeReviewTest, AClosedVideoUnmutesOnlyWhenSoundIsOn) {
    GameMgr* game = GameMgr::getInstance();
    ASSERT_NE(game, nullptr);
    int unmuted = 0;
    game->OnSoundUnmuted().Subscribe([&] { ++unmuted; });
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    struct Case {
        bool soundOn;
        int unmutes;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.soundOn);
        game->SetSoundOn(c.soundOn);
        // Reset after SetSoundOn, so a signal caused by the switch itself is not counted for the
        // video.
        unmuted = 0;
        std::vector<RewardAdResult> answers;
        bridge.ShowVideo([&](RewardAdResult r) { answers.push_back(r); });
        Step(RewardedVideoProvider::kLoadSeconds + RewardedVideoProvider::kVideoSeconds + 0.5f);
        EXPECT_EQ(answers, std::vector<RewardAdResult>{RewardAdResult::Complete});
        EXPECT_EQ(unmuted, c.unmutes);
    }
}

TEST_F(BridgeReviewTest, DebugLinesAreWrittenOnlyWithTheLogSwitch) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    LogCapture log;
    bridge.OnTokenReceived("secret-token");
    // Checked before the switch goes on, because the capture keeps its lines and would find the
    // message of the later call.
    EXPECT_FALSE(log.Contains("Received Registration Token: "));
    bridge._showLog = true;
    bridge.OnTokenReceived("secret-token");
    EXPECT_TRUE(log.Contains("Received Registration Token: "));
    EXPECT_FALSE(log.Contains("secret-token")) << "the token is never written";
}

}  // namespace
}  // namespace sc
