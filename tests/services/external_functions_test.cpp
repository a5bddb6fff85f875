/*
 * Tests the bridge between the game and its outside services: rewarded videos, analytics, push
 * messages, local notifications and the system browser. A test usually chooses how ads behave
 * through MakeBridge, moves time on with Step, and then reads the result from its own callbacks or
 * from the shared ServicesKit, which keeps the alerts, events and notifications. Several services
 * come up only on the first tick or on a worker, so what a call does depends on whether that has
 * happened yet. The browser tests need no engine and work on static state that they reset
 * themselves.
 */
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "common/game_mgr.h"
#include "engine/core/log_capture.h"
#include "engine/platform/localization.h"
#include "services/kit/push_messaging.h"
#include "services/utilities.h"
#include "services_fixture.h"

namespace sc {
namespace {

using Ostrel::ExternalFunctions;

class ExternalFunctionsTest : public ServicesFixture {};

TEST_F(ExternalFunctionsTest, CompletedVideoAnswersCompleteAndRestoresTimeScale) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    std::vector<RewardAdResult> answers;
    // With game time stopped the ad must still load, play and answer, so its waiting cannot hang
    // on scaled time. Closing it sets the scale to 1.
    Time::SetScale(0.0f);
    bridge.ShowVideo([&](RewardAdResult r) { answers.push_back(r); });
    EXPECT_TRUE(bridge.IsStartAdvertise);
    // Loading and playing one after the other, and half a second to spare.
    Step(RewardedVideoProvider::kLoadSeconds + RewardedVideoProvider::kVideoSeconds + 0.5f);
    EXPECT_EQ(answers, std::vector<RewardAdResult>{RewardAdResult::Complete});
    EXPECT_FALSE(bridge.IsStartAdvertise);
    EXPECT_EQ(Time::Scale(), 1.0f);
}

TEST_F(ExternalFunctionsTest, ASecondRequestWhileOneIsPendingIsIgnored) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::NeverReady);
    int first = 0, second = 0;
    EXPECT_TRUE(bridge.ShowVideo([&](RewardAdResult) { ++first; }));
    // The refused call must neither replace the first callback nor keep its own for later, hence
    // the sum of both counts below.
    EXPECT_FALSE(bridge.ShowVideo([&](RewardAdResult) { ++second; }));
    // One second short of the timeout, so the request must still be open.
    Step(ExternalFunctions::kLoadTimeoutSeconds - 1.0f);
    EXPECT_TRUE(bridge.IsStartAdvertise) << "an ad still loading keeps the request open";
    EXPECT_EQ(first + second, 0);
    EXPECT_TRUE(bridge.IsRoutineRunning("RewardAdLoadAndPlay"));
}

// An ad that never loads must not hold every video button of the game for good.
TEST_F(ExternalFunctionsTest, AnAdThatNeverLoadsIsGivenUpWithTheNoVideoAlert) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::NeverReady);
    std::vector<RewardAdResult> answers;
    Time::SetScale(0.0f);
    ASSERT_TRUE(bridge.ShowVideo([&](RewardAdResult r) { answers.push_back(r); }));
    Step(ExternalFunctions::kLoadTimeoutSeconds + 0.5f);
    EXPECT_EQ(answers, std::vector<RewardAdResult>{RewardAdResult::Cancel});
    EXPECT_FALSE(bridge.IsStartAdvertise);
    EXPECT_FALSE(bridge.IsRoutineRunning("RewardAdLoadAndPlay"));
    const auto& alerts = ServicesKit::Get().dialogs.Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back().message, Localization::Translate("UINoVideo"));
    // After giving up, more time must not bring a second answer.
    Step(5.0f);
    EXPECT_EQ(answers.size(), 1u);
    // The scale is static and not tied to the bridge, so the test puts back what it changed.
    Time::SetScale(1.0f);
}

TEST_F(ExternalFunctionsTest, OfflineShowsTheNoVideoAlertAndNeverCallsBack) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Offline);
    int calls = 0;
    // Refused at once: the return value is the caller's only sign, since the callback is not run
    // later either.
    EXPECT_FALSE(bridge.ShowVideo([&](RewardAdResult) { ++calls; }));
    Step(8.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(bridge.IsStartAdvertise);
    const auto& alerts = ServicesKit::Get().dialogs.Alerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back().title, "");
    EXPECT_EQ(alerts.back().message, Localization::Translate("UINoVideo"));
    // The check above would also hold if both sides were the bare key; this one rules that out.
    EXPECT_NE(alerts.back().message, "UINoVideo") << "the table has the text";
}

TEST_F(ExternalFunctionsTest, SkippedVideoAnswersSkip) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Skip);
    std::vector<RewardAdResult> answers;
    bridge.ShowVideo([&](RewardAdResult r) { answers.push_back(r); });
    Step(5.0f);
    EXPECT_EQ(answers, std::vector<RewardAdResult>{RewardAdResult::Skip});
    const auto& alerts = ServicesKit::Get().dialogs.Alerts();
    // A skip is answered and explained, and the single alert shows that the text for a missing
    // video is not added to it.
    ASSERT_EQ(alerts.size(), 1u) << "the player is told why nothing came";
    EXPECT_EQ(alerts.back().message, Localization::Translate("UIVideoSkipped"));
    EXPECT_NE(alerts.back().message, "UIVideoSkipped") << "the table has the text";
}

TEST_F(ExternalFunctionsTest, ADuplicateBridgeDestroysItselfAndTheFirstKeepsItsCallback) {
    ExternalFunctions& first = MakeBridge(AdsMode::Complete);
    int calls = 0;
    first.ShowVideo([&](RewardAdResult) { ++calls; });
    // Made while the first bridge has a video pending, the moment at which a takeover would lose
    // the player's reward. After the wait one bridge is left, it is the first, and its callback
    // has run exactly once.
    GameObject::Create("ExternalFunctions")->AddComponent<ExternalFunctions>();
    Step(7.0f);
    EXPECT_EQ(engine.FindObjectsOfType<ExternalFunctions>().size(), 1u);
    EXPECT_EQ(ExternalFunctions::Instance(), &first);
    EXPECT_EQ(calls, 1);
}

TEST_F(ExternalFunctionsTest, EventsBeforeAnalyticsAreDroppedAndIntegersBecomeNames) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    // Sent before analytics is up, and missing from the list below: early events are dropped and
    // not queued for later.
    bridge.LogEvent("too_early");
    WaitForAnalytics(bridge);
    // Each number becomes an event of its own, so 3 and 12 are recorded as "3" and "12", in that
    // order.
    bridge.LogEvent(std::vector<int>{3, 12});
    bridge.LogEvent("Stage_start_tuto_0001");
    EXPECT_EQ(ServicesKit::Get().analytics.RecordedEvents(),
              (std::vector<std::string>{"3", "12", "Stage_start_tuto_0001"}));
}

TEST_F(ExternalFunctionsTest, AFailedDependencyCheckKeepsAnalyticsOff) {
    // Set before the bridge is made, as the bridge's start-up asks for it.
    ServicesKit::Get().analytics.SetDependencyAnswer(
        AnalyticsService::DependencyStatus::UnavailableMissing);
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    engine.Tick(1.0f / 60.0f);
    // The check runs on a worker. Without this wait the flag could be false only because the
    // answer had not come yet, and the test would prove nothing.
    ServicesKit::Get().analytics.WaitForWorker();
    EXPECT_FALSE(bridge.IsAnalyticsInitialized.load());
    bridge.LogEvent("dropped");
    EXPECT_TRUE(ServicesKit::Get().analytics.RecordedEvents().empty());
}

TEST_F(ExternalFunctionsTest, APushMessageOpenedFromANotificationOpensItsUrl) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    // The first field tells whether the player opened the message from a notification. This one
    // arrived with the game in front, so its address must not open.
    PushMessage inFront{false, {{"url", "https://example.org/front"}}};
    ServicesKit::Get().push.Deliver(inFront);
    EXPECT_NE(SystemBrowser::LastOpened(), "https://example.org/front");
    PushMessage opened{true, {{"title", "News"}, {"url", "https://example.org/news"}}};
    ServicesKit::Get().push.Deliver(opened);
    EXPECT_EQ(SystemBrowser::LastOpened(), "https://example.org/news");
    ASSERT_NE(Ostrel::Utilities::webView(), nullptr);
    EXPECT_EQ(Ostrel::Utilities::webView()->marginTop, 50);
}

TEST_F(ExternalFunctionsTest, MessagesDroppedIntoTheInboxAreDeliveredOnce) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    std::filesystem::create_directories(dataDir / "inbox");
    {
        // Each stream is a temporary that is closed at the end of its statement, so both files are
        // complete before the first poll.
        std::ofstream(dataDir / "inbox" / "001.json")
            << R"({"notification_opened": true, "data": {"url": "http://example.org/a"}})";
        std::ofstream(dataDir / "inbox" / "002.json") << "not json";
    }
    Step(2.5f);  // the broken one goes aside at the second poll, once it is seen unchanged
    EXPECT_EQ(SystemBrowser::LastOpened(), "http://example.org/a");
    // Both files have to leave the inbox, the good one and the broken one, or a later poll would
    // take them up again.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "inbox" / "001.json"));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "inbox" / "002.json"));
}

TEST(SystemBrowserTest, OnlyHttpAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (const Case& c :
         {Case{"https://example.org/x?y=1", true}, Case{"HTTP://example.org", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"https://", false}, Case{"https://a.org/ b", false},
          Case{"https://a.org/\n--x", false}, Case{"-https://a.org", false},
          // U+202E shows "https://example.org/gpj.exe" as ".../exe.jpg".
          Case{"https://example.org/\u202Egpj.exe", false},
          Case{"https://\u2066evil.org\u2069/", false}, Case{"https://b\u00fccher.example/", true}})
        EXPECT_EQ(SystemBrowser::IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST(SystemBrowserTest, AnInternationalHostIsLoggedInItsAsciiForm) {
    // Keeps the test from starting a real browser; Open still answers and logs as usual.
    SystemBrowser::SetLaunchEnabled(false);
    SystemBrowser::ResetPace();
    LogCapture log;
    ASSERT_TRUE(SystemBrowser::Open("https://b\u00fccher.example/x"));
    EXPECT_TRUE(log.Contains("(host xn--bcher-kva.example)"));
    // Without this the second Open would come too soon after the first and be refused.
    SystemBrowser::ResetPace();
    // A Cyrillic look-alike of "apple.com".
    ASSERT_TRUE(SystemBrowser::Open("https://\u0430\u0440\u0440\u04cf\u0435.com/"));
    EXPECT_TRUE(log.Contains("(host xn--80ak6aa92e.com)"));
}

TEST(SystemBrowserTest, OneBrowserOpensEveryFewSecondsAtMost) {
    SystemBrowser::SetLaunchEnabled(false);
    SystemBrowser::ResetPace();
    LogCapture log;
    EXPECT_TRUE(SystemBrowser::Open("https://example.org/1"));
    // Comes right after the first, so it is refused: the answer is false, LastOpened() keeps the
    // earlier address, and the log names the one left out.
    EXPECT_FALSE(SystemBrowser::Open("https://example.org/2"));
    EXPECT_EQ(SystemBrowser::LastOpened(), "https://example.org/1");
    EXPECT_TRUE(log.Contains("Not opening https://example.org/2"));
}

}  // namespace
}  // namespace sc

namespace sc {
namespace {

using Ostrel::ExternalFunctions;

TEST_F(ExternalFunctionsTest, OnlyTheExactKeyUrlOpensAnAddress) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    struct Case {
        const char* key;
        const char* url;
        bool opens;
    };
    // Each case has an address of its own, so finding it in LastOpened() can only come from this
    // delivery. Capitals in the key are enough to have it passed over.
    for (const Case& c : {Case{"URL", "https://example.org/upper", false},
                          Case{"Url", "https://example.org/mixed", false},
                          Case{"link", "https://example.org/link", false},
                          Case{"url", "https://example.org/exact", true}}) {
        SCOPED_TRACE(c.key);
        ServicesKit::Get().push.Deliver(PushMessage{true, {{c.key, c.url}}});
        EXPECT_EQ(SystemBrowser::LastOpened() == c.url, c.opens);
    }
}

TEST_F(ExternalFunctionsTest, ASecondNotificationInitShowsTheAlreadyInitializedAlert) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    // The bridge starts the notification module by itself in this tick, which makes the call below
    // the second one.
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(ServicesKit::Get().notifications.IsInitialized());
    // Copied as a number before the call, so that alerts from start-up do not count.
    const std::size_t before = ServicesKit::Get().dialogs.Alerts().size();
    bridge.NotificationInit();
    const auto& alerts = ServicesKit::Get().dialogs.Alerts();
    ASSERT_EQ(alerts.size(), before + 1);
    EXPECT_EQ(alerts.back().title, "Already Initialized");
    EXPECT_EQ(alerts.back().message, "Notification module is already initalized.");
}

TEST_F(ExternalFunctionsTest, ALocalNotificationCarriesItsTextsUserInfoAndTheNextBadge) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    bridge.SetLocalNotification(60, "Title", "Sub", "Body");
    // A notification set before the first tick is dropped and not kept for later, which is why
    // exactly one is pending after the second call.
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
    // The values are variants: std::get throws when the type stored is another one, so the type is
    // tested along with the value.
    EXPECT_EQ(std::get<std::string>(n.userInfo.at("string")), "OK");
    EXPECT_EQ(std::get<int>(n.userInfo.at("number")), 3);
    // The badge is the number the app icon would show next, one above the present one, and not a
    // fixed value.
    EXPECT_EQ(n.badge, ServicesKit::Get().notifications.AppIconBadgeNumber() + 1);
    bridge.CancelLocalNotifications();
    EXPECT_TRUE(ServicesKit::Get().notifications.Pending().empty());
}

TEST_F(ExternalFunctionsTest, AClosedVideoUnmutesOnlyWhenSoundIsOn) {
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
        // Cleared after SetSoundOn, so that only what the video does is counted, even if switching
        // the sound on raises the event as well.
        unmuted = 0;
        std::vector<RewardAdResult> answers;
        bridge.ShowVideo([&](RewardAdResult r) { answers.push_back(r); });
        Step(RewardedVideoProvider::kLoadSeconds + RewardedVideoProvider::kVideoSeconds + 0.5f);
        // The video has to run to its end in both cases; otherwise a count of 0 with the sound off
        // would mean nothing.
        EXPECT_EQ(answers, std::vector<RewardAdResult>{RewardAdResult::Complete});
        EXPECT_EQ(unmuted, c.unmutes);
    }
}

// The same call is made with the switch off and then on, in one log. The last check therefore
// covers both calls: the switch lets the line through, but never the token itself.
TEST_F(ExternalFunctionsTest, DebugLinesAreWrittenOnlyWithTheLogSwitch) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    LogCapture log;
    bridge.OnTokenReceived("secret-token");
    EXPECT_FALSE(log.Contains("Received Registration Token: "));
    bridge._showLog = true;
    bridge.OnTokenReceived("secret-token");
    EXPECT_TRUE(log.Contains("Received Registration Token: "));
    EXPECT_FALSE(log.Contains("secret-token")) << "the token is never written";
}

}  // namespace
}  // namespace sc
