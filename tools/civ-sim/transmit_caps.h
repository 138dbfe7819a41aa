// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace civsim {

struct RadioModel;

// How a radio sets and reads its data mode (USB-D and the like), if it has one.
enum class DataModeForm {
    None,
    WithFilter, // 1A 06 <data> <filter>
    DataOnly,   // 1A 04 <data>, the IC-7200
};

// What a radio does beyond tuning: transmit on command (1C 00), its meters (15 02 S-meter,
// 15 11 output power, 15 12 SWR, 15 13 ALC) and data mode. The first thirteen radios have none
// of it; the later ones as Hamlib 4.5's Icom backends list them.
struct TransmitCaps {
    bool pttSet;  // 1C 00 00 / 1C 00 01
    bool pttRead; // 1C 00 answered
    bool signalMeter;
    bool powerMeter;
    bool swrMeter;
    bool alcMeter;
    DataModeForm dataMode;

    bool any() const {
        return pttSet || pttRead || signalMeter || powerMeter || swrMeter || alcMeter ||
               dataMode != DataModeForm::None;
    }
};

const TransmitCaps& transmitCapsFor(const RadioModel& model);

} // namespace civsim
