/*
 * Checks what the analytics service does when its event file cannot be used. A damaged file is
 * renamed and storing works again; where no store can be opened, events stay in memory and
 * EventsStored answers false.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "services/kit/analytics_service.h"
#include "tests/support/prefs_test_dir.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

struct BrokenStore {
    const char* label;
    std::string bytes;
};

// A store that cannot keep events is replaced, so that the events a run reports as stored are.
TEST(AnalyticsStoreTest, ABrokenEventStoreIsMovedAsideAndEventsAreStoredAfresh) {
    // The length of 16 keeps the closing zero byte, which a plain C string would lose. The
    // "scribbled" file therefore begins like a real database and goes wrong after that, in its
    // 8192 filler bytes.
    const std::string header("SQLite format 3\0", 16);
    for (const BrokenStore& broken :
         {BrokenStore{"text", "this is not a database"},
          BrokenStore{"scribbled", header + std::string(8192, '\x5a')}}) {
        test::TempFolder dir;
        { std::ofstream(dir.Path() / "analytics.sqlite3", std::ios::binary) << broken.bytes; }
        LogCapture log;
        AnalyticsService analytics;
        ASSERT_TRUE(analytics.Open(dir.Path().string())) << broken.label;
        EXPECT_TRUE(log.Contains("moved it to")) << broken.label;
        analytics.SetCollectionEnabled(true);
        analytics.LogEvent("Stage_start_tuto_0001", 0.0);
        EXPECT_TRUE(analytics.EventsStored()) << broken.label;
        bool asideKept = false;
        // rfind with position 0 is a starts-with test, and |= lets one match stand whatever
        // entries follow.
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            asideKept |=
                entry.path().filename().string().rfind("analytics.sqlite3.broken-", 0) == 0;
        EXPECT_TRUE(asideKept) << broken.label;
    }
}

TEST(AnalyticsStoreTest, EventsThatFindNoStoreAreNotReportedAsStored) {
    test::TempFolder dir;
    // A regular file used as the folder path, so no store can be created below it.
    const fs::path notAFolder = dir.Path() / "file";
    { std::ofstream(notAFolder) << "x"; }
    AnalyticsService analytics;
    EXPECT_FALSE(analytics.Open(notAFolder.string()));
    analytics.SetCollectionEnabled(true);
    analytics.LogEvent("Stage_start_tuto_0001", 0.0);
    EXPECT_EQ(analytics.RecordedEvents().size(), 1u);
    EXPECT_FALSE(analytics.EventsStored());
}

}  // namespace
}  // namespace sc
