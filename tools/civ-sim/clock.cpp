// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/clock.h"

#include <chrono>

namespace civsim {

// Counts from the steady clock's own epoch, so only differences between readings are meaningful.
Nanos nowNanos() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace civsim
