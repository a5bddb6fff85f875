/*
 * Runs the analytics service from two threads at once: the dependency check calls back on a worker
 * while the main thread goes on logging. WaitForWorker is the meeting point. After it the results
 * can be read without a race, and the callbacks, which hold references to locals of the test, have
 * finished. The last case creates the same overlap through the bridge and the engine's frames.
 */
#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/kit/analytics_service.h"
#include "services/kit/push_messaging.h"
#include "services_fixture.h"

namespace sc {
namespace {

// The dependency check answers on a worker thread; these cases keep the main thread busy with
// the same service meanwhile, so the thread sanitizer build (./test tsan) sees both sides.

TEST(AnalyticsServiceTest, EventsLoggedWhileTheWorkerEnablesCollectionAreKeptInOrder) {
    AnalyticsService service;
    std::atomic<bool> answered{false};
    service.CheckAndFixDependenciesAsync([&](AnalyticsService::DependencyStatus status) {
        if (status == AnalyticsService::DependencyStatus::Available)
            service.SetCollectionEnabled(true);
        answered.store(true);
    });
    std::vector<std::string> logged;
    // The count bounds the loop when the answer is slow. How many of these events are kept depends
    // on timing, so their number is not checked.
    for (int i = 0; i < 2000 && !answered.load(); ++i) service.LogEvent("before", 0.0);
    service.WaitForWorker();
    ASSERT_TRUE(service.CollectionEnabled());
    service.LogEvent("after", 1.0);
    const std::vector<std::string> events = service.RecordedEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "after");
    // With "after" as the only event the loop makes no pass.
    for (std::size_t i = 0; i + 1 < events.size(); ++i) EXPECT_EQ(events[i], "before");
}

TEST(AnalyticsServiceTest, ASecondCheckWaitsForTheFirstAnswer) {
    AnalyticsService service;
    std::vector<AnalyticsService::DependencyStatus> answers;  // written by the workers only
    service.SetDependencyAnswer(AnalyticsService::DependencyStatus::UnavailableDisabled);
    service.CheckAndFixDependenciesAsync([&](auto status) { answers.push_back(status); });
    // Changing the answer straight after the first call must not alter what that call reports. The
    // vector has no lock, so the two callbacks must not overlap either.
    service.SetDependencyAnswer(AnalyticsService::DependencyStatus::Available);
    service.CheckAndFixDependenciesAsync([&](auto status) { answers.push_back(status); });
    service.WaitForWorker();
    EXPECT_EQ(answers, (std::vector<AnalyticsService::DependencyStatus>{
                           AnalyticsService::DependencyStatus::UnavailableDisabled,
                           AnalyticsService::DependencyStatus::Available}));
}

TEST(AnalyticsServiceTest, TheStoreIsWrittenFromBothThreads) {
    test::TestDataDir data("sc_analytics_threads");
    AnalyticsService service;
    ASSERT_TRUE(service.Open(data.Path().string()));
    service.SetCollectionEnabled(true);
    service.CheckAndFixDependenciesAsync([&](AnalyticsService::DependencyStatus) {
        for (int i = 0; i < 50; ++i) service.LogEvent("worker", i);
    });
    for (int i = 0; i < 50; ++i) service.LogEvent("main", i);
    service.WaitForWorker();
    // 50 events from each thread make 100. A lost event would show here, while the way they
    // interleave is left open.
    EXPECT_EQ(service.RecordedEvents().size(), 100u);
    EXPECT_TRUE(service.EventsStored());
}

class AnalyticsBridgeThreadsTest : public ServicesFixture {};

TEST_F(AnalyticsBridgeThreadsTest, TheGameKeepsRunningWhileTheAnswerSetsUpPushMessages) {
    Ostrel::ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    // The first frame starts the check; the frames after it run while the worker answers.
    for (int i = 0; i < 30; ++i) {
        engine.Tick(1.0f / 60.0f);
        bridge.LogEvent("frame");
        ServicesKit::Get().push.Deliver(PushMessage{false, {{"title", "News"}}});
    }
    ServicesKit::Get().analytics.WaitForWorker();
    ASSERT_TRUE(bridge.IsAnalyticsInitialized.load());
    // The number of "frame" events that got through varies with the worker, so the test compares
    // the last entry.
    bridge.LogEvent("Stage_start_tuto_0001");
    EXPECT_EQ(ServicesKit::Get().analytics.RecordedEvents().back(), "Stage_start_tuto_0001");
}

}  // namespace
}  // namespace sc
