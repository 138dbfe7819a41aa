// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

// The monotonic clock of std::chrono::steady_clock, which the simulator's wire log also uses:
// its microseconds and this program's nanoseconds count from the same origin.
inline std::int64_t NowNanos() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

inline constexpr double kNanosPerMilli = 1e6;
inline constexpr std::int64_t kNanosPerMicro = 1000;
