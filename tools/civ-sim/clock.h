// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace civsim {

// Nanoseconds on the monotonic clock (the clock of std::chrono::steady_clock on Linux), so log
// timestamps compare directly with the times a test or benchmark takes itself.
using Nanos = std::int64_t;

Nanos nowNanos();

constexpr Nanos kNanosPerMilli = 1'000'000;

} // namespace civsim
