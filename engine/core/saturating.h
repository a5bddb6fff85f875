#pragma once

#include <cstdint>
#include <limits>

namespace sc {

// Integer sums that stop at the ends of int instead of wrapping: a forged balance near the
// limit plus a reward must not turn negative.
inline int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace sc
