/*
 * Checks number options as text, before CLI11 converts them, and turns parse errors into one line.
 * Each validator returns an empty string to accept a value, or else the message to show. The
 * limits are captured by value because the validator is used after its maker has returned.
 */
#include "app/option_checks.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <fmt/core.h>

namespace sc {

namespace {

// True when there is at least one character from this position on and all are digits, so "" and a
// lone "-" fail.
bool IsDigits(const std::string& text, std::size_t from) {
    if (text.size() <= from) return false;
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The text as a whole number, when it is one that fits 64 bits.
bool ReadWhole(const std::string& text, long long& value) {
    if (!IsDigits(text, text.empty() || text[0] != '-' ? 0 : 1)) return false;
    // strtoll sets errno on overflow but never clears it, so an old error would refuse a good
    // number. 9223372036854775808, one above the highest, is caught this way.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool ReadNumber(const std::string& text, double& value) {
    // strtod reads nothing from an empty text and leaves end at its terminator, which would pass
    // as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Refuses trailing text such as "5s", and also "inf", "nan" and numbers too large for a
    // double, like 1e999.
    return *end == '\0' && std::isfinite(value);
}

}  // namespace

CLI::Validator OptionChecks::Whole(long long lowest, long long highest) {
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            long long value = 0;
            if (!ReadWhole(text, value) || value < lowest || value > highest)
                return fmt::format("'{}' is not a whole number from {} to {}", text, lowest,
                                   highest);
            return {};
        },
        fmt::format("INT in [{} - {}]", lowest, highest));
}

CLI::Validator OptionChecks::Finite(double lowest, double highest) {
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            double value = 0.0;
            if (!ReadNumber(text, value) || value < lowest || value > highest)
                return fmt::format("'{}' is not a number from {} to {}", text, lowest, highest);
            return {};
        },
        fmt::format("NUMBER in [{} - {}]", lowest, highest));
}

CLI::Validator OptionChecks::FiniteAbove(double lowest, double highest) {
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            double value = 0.0;
            // The lowest value itself is refused: with a lower limit of 0, "0" fails and "0.1"
            // passes.
            if (!ReadNumber(text, value) || !(value > lowest) || value > highest)
                return fmt::format("'{}' is not a number above {} and at most {}", text, lowest,
                                   highest);
            return {};
        },
        fmt::format("NUMBER in ({} - {}]", lowest, highest));
}

CLI::Validator OptionChecks::Unsigned() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            errno = 0;
            char* end = nullptr;
            // The digits are tested first because strtoull accepts a minus sign and wraps: "-1"
            // would become 18446744073709551615.
            if (IsDigits(text, 0)) {
                std::strtoull(text.c_str(), &end, 10);
                if (errno == 0 && *end == '\0') return {};
            }
            return fmt::format("'{}' is not a whole number from 0 to {}", text,
                               std::numeric_limits<std::uint64_t>::max());
        },
        "UINT");
}

std::string OptionChecks::ErrorLine(const CLI::ParseError& error) {
    std::string line = error.what();
    for (char& c : line)
        if (c == '\n') c = ' ';
    return line;
}

}  // namespace sc
