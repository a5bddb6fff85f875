#include "engine/core/clock.h"

#include <ctime>
#include <mutex>
#include <string_view>

#include <fmt/core.h>

namespace sc {

namespace {
std::mutex g_mutex;
std::optional<Clock::TimePoint> g_fixed;

// Days from 1970-01-01 to the civil date (proleptic Gregorian), after H. Hinnant.
long long DaysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long long>(era) * 146097 + static_cast<long long>(doe) - 719468;
}

constexpr int kMinYear = 1900;
constexpr int kMaxYear = 2200;

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}
}  // namespace

Clock::TimePoint Clock::UtcNow() {
    std::lock_guard lock(g_mutex);
    if (g_fixed) return *g_fixed;
    return std::chrono::system_clock::now();
}

void Clock::SetFixed(TimePoint t) {
    std::lock_guard lock(g_mutex);
    g_fixed = std::chrono::time_point_cast<std::chrono::seconds>(t);
}

void Clock::Advance(std::chrono::seconds by) {
    std::lock_guard lock(g_mutex);
    if (!g_fixed)
        g_fixed =
            std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    *g_fixed += by;
}

void Clock::UseSystem() {
    std::lock_guard lock(g_mutex);
    g_fixed.reset();
}

std::string Clock::Format(TimePoint t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::optional<Clock::TimePoint> Clock::Parse(const std::string& text) {
    // Exactly the form Format writes: digits where digits belong, nothing before or after.
    static constexpr std::string_view kForm = "dddd/dd/dd dd:dd:dd";
    if (text.size() != kForm.size()) return std::nullopt;
    for (std::size_t i = 0; i < kForm.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) return std::nullopt;
    }
    const auto field = [&text](std::size_t at, std::size_t width) {
        int value = 0;
        for (std::size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const int y = field(0, 4), mo = field(5, 2), d = field(8, 2);
    const int h = field(11, 2), mi = field(14, 2), s = field(17, 2);
    // A time point counts nanoseconds in 64 bits (years 1678 to 2261); a stored date outside
    // the years a real timer can hold is damaged, and must not wrap into another date.
    if (y < kMinYear || y > kMaxYear) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 60)
        return std::nullopt;
    // A stored timer naming 31 April is damaged, not 1 May.
    if (d > DaysInMonth(y, mo)) return std::nullopt;
    const long long days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    const long long total = days * 86400LL + h * 3600LL + mi * 60LL + s;
    return TimePoint(std::chrono::seconds(total));
}

}  // namespace sc
