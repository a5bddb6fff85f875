/*
 * Checks that Clock turns its text form into a time point and back, refuses other text, and can be
 * held at a fixed time. The time source is shared by all callers of Clock, so a test that fixes it
 * must hand it back.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace sc {
namespace {

using namespace std::chrono_literals;

class ClockTest : public ::testing::Test {
  protected:
    // Runs even when an assertion has ended the test early, so a fixed time does not leak into the
    // next one.
    void TearDown() override { Clock::UseSystem(); }
};

// The dates include a leap day, a year's last second and the first second past a signed 32-bit
// count.
TEST_F(ClockTest, FormatAndParseRoundTrip) {
    for (const char* text : {"1970/01/01 00:00:00", "2024/02/29 23:59:59", "2023/12/31 23:59:59",
                             "2000/03/01 12:00:00", "2038/01/19 03:14:08", "2099/07/04 08:05:09"}) {
        const auto parsed = Clock::Parse(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(Clock::Format(*parsed), text);
    }
    // One day and one second is 86400 + 1. This pins the epoch, which a round trip cannot, as
    // equal errors in Parse and Format would cancel out.
    EXPECT_EQ(Clock::Parse("1970/01/02 00:00:01")->time_since_epoch(), 86401s);
}

TEST_F(ClockTest, ParseRefusesWhatIsNotADate) {
    for (const char* text :
         {"", "garbage", "2024/01/01", "2024-01-01 00:00:00", "2024/13/01 00:00:00",
          "2024/00/10 00:00:00", "2024/01/32 00:00:00", "2024/01/01 24:00:00",
          "2024/01/01 00:60:00", "2024/01/01 00:00:00 extra", "2023/02/29 00:00:00",
          "2024/04/31 10:00:00",
          // Outside what a time point holds (1678 to 2261): these used to wrap into other dates.
          "1677/01/01 00:00:00", "2300/01/01 00:00:00", "9999/12/31 23:59:59",
          "-001/01/01 00:00:00", "2201/01/01 00:00:00",
          // Only the form the timers write: no signs, spaces or short fields in the digits.
          "2024/+1/01 00:00:00", " 2024/01/01 00:00:00", "2024/1/1 0:0:0", "2024/01/01 00:00:-0",
          "2024/01/01 00:00:00\n"}) {
        EXPECT_FALSE(Clock::Parse(text)) << text;
    }
}

TEST_F(ClockTest, TheLastYearATimerCanHoldStillParses) {
    // One second later, 2201/01/01 00:00:00, is refused in the test above.
    const auto last = Clock::Parse("2200/12/31 23:59:59");
    ASSERT_TRUE(last);
    EXPECT_EQ(Clock::Format(*last), "2200/12/31 23:59:59");
}

TEST_F(ClockTest, AFixedTimeStaysUntilAdvanced) {
    const auto t = *Clock::Parse("2025/06/01 10:00:00");
    Clock::SetFixed(t);
    EXPECT_EQ(Clock::UtcNow(), t);
    EXPECT_EQ(Clock::UtcNow(), t);
    Clock::Advance(3600s);
    EXPECT_EQ(Clock::Format(Clock::UtcNow()), "2025/06/01 11:00:00");
    Clock::UseSystem();
    const auto now = std::chrono::system_clock::now();
    // The two clocks are read at slightly different moments, so a small gap is allowed.
    EXPECT_LT(std::chrono::abs(Clock::UtcNow() - now), 5s);
}

}  // namespace
}  // namespace sc
