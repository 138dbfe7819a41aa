// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The radio's meter readings (15 02, 15 11, 15 12, 15 13) as numbers an operator reads, from
// Icom's published scales; between the published points the scale is taken as straight.
// A raw reading is 0 to 255.

inline constexpr int kMeterRawMax = 255;

// S-meter: 0 = S0, 120 = S9, 241 = S9+60 dB.
inline constexpr int kSignalRawS9 = 120;
inline constexpr int kSignalRawS9Plus60 = 241;
struct SignalStrength {
    double sUnits;   // 0 to 9; stays 9 above S9
    double dbOverS9; // -54 (S0, six dB an S-unit) to about +67 at 255
};
SignalStrength SignalFromRaw(int raw);

// SWR: 0 = 1.0, 48 = 1.5, 80 = 2.0, 120 = 3.0, and on above at the last step's rate.
double SwrFromRaw(int raw);

// Output power: 0 = 0 %, 143 = 50 %, 213 = 100 %, and on above at the last step's rate.
inline constexpr int kPowerRawFull = 213;
double PowerPercentFromRaw(int raw);
double PowerWattsFromRaw(int raw, double ratedWatts);

// ALC: 0 to 120 is the ALC zone; 1.0 is its top, readings above go past 1.
inline constexpr int kAlcRawZoneTop = 120;
double AlcFractionFromRaw(int raw);

// The two data bytes of a meter answer: four BCD digits, 00 00 to 02 55. Nothing for a digit
// that is not decimal or a value above 255.
std::optional<int> ParseMeterValue(std::span<const std::uint8_t> bytes);
