// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/status_strip.h"
#include "radio/radio_capabilities.h"

#include <optional>

// The radio's meter answers as the status strip shows them: the last raw reading of each meter
// (15 02, 15 11, 15 12, 15 13) on the operator's scales.
struct RawMeterReadings {
    std::optional<int> signal;
    std::optional<int> power;
    std::optional<int> swr;
    std::optional<int> alc;

    void take(MeterKind kind, int raw);
};

// ratedWatts 0 (not known): the power reading is shown in percent only.
StripMeterReadings StripReadingsFromRaw(const RawMeterReadings& raw, double ratedWatts);
