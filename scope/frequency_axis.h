// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The labelled marks along the scope's frequency axis: round steps (1, 2 or 5 times a power of
// ten hertz) inside the window, labelled in MHz with as many decimals as the step needs (at least
// kHz).
struct AxisTick {
    std::int64_t hz;
    QString label; // "14.075"
};

// At most `most` ticks between lowHz and highHz, both included.
std::vector<AxisTick> FrequencyTicks(std::int64_t lowHz, std::int64_t highHz, int most);

// "14.074000": the frequency in MHz to the hertz, as the window's frequency field shows it.
QString MegahertzText(std::int64_t hz);
