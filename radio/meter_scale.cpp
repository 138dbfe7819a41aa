// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/meter_scale.h"

#include <algorithm>
#include <array>

namespace {

// Turns the radio's raw meter readings into S-units, SWR, output power and an ALC fraction.
// ParseMeterValue makes a number of an answer's two bytes or rejects them, and the other functions
// convert such a number. Signal, SWR and power go through Interpolate, each on its own table,
// while ALC is a plain ratio. Nothing is kept between calls.
struct ScalePoint {
    int raw;
    double value;
};

// Straight between neighbouring points; past the last one, on at the last step's rate.
template <std::size_t N> double Interpolate(const std::array<ScalePoint, N>& points, int raw) {
    const int held = std::clamp(raw, 0, kMeterRawMax);
    std::size_t upper = 1;
    while (upper + 1 < N && held > points[upper].raw) {
        ++upper;
    }
    const ScalePoint& a = points[upper - 1];
    const ScalePoint& b = points[upper];
    // Raw 64 on the SWR table gives 1.5 + 0.5 * 16 / 32 = 1.75. The double factor comes first, so
    // the integer division cannot truncate; two neighbours with equal raw would divide by zero.
    return a.value + (b.value - a.value) * (held - a.raw) / (b.raw - a.raw);
}

constexpr double kDbPerSUnit = 6.0;
constexpr double kS0DbOverS9 = -9 * kDbPerSUnit;

constexpr std::array<ScalePoint, 3> kSignalDb{
    {{0, kS0DbOverS9}, {kSignalRawS9, 0.0}, {kSignalRawS9Plus60, 60.0}}};
constexpr std::array<ScalePoint, 4> kSwr{{{0, 1.0}, {48, 1.5}, {80, 2.0}, {120, 3.0}}};
constexpr std::array<ScalePoint, 3> kPowerPercent{{{0, 0.0}, {143, 50.0}, {kPowerRawFull, 100.0}}};

std::optional<int> BcdPair(std::uint8_t byte) {
    const int high = byte >> 4;
    const int low = byte & 0x0F;
    if (high > 9 || low > 9) {
        return std::nullopt;
    }
    return high * 10 + low;
}

} // namespace

SignalStrength SignalFromRaw(int raw) {
    const double db = Interpolate(kSignalDb, raw);
    // Raw 60 gives -27 dB, which is S4.5; above S9 only the dB figure keeps rising.
    return {std::min(9.0, (db - kS0DbOverS9) / kDbPerSUnit), db};
}

double SwrFromRaw(int raw) {
    return Interpolate(kSwr, raw);
}

double PowerPercentFromRaw(int raw) {
    return Interpolate(kPowerPercent, raw);
}

double PowerWattsFromRaw(int raw, double ratedWatts) {
    return PowerPercentFromRaw(raw) * ratedWatts / 100.0;
}

double AlcFractionFromRaw(int raw) {
    // Without the cast, 60 / 120 would be 0 instead of 0.5.
    return static_cast<double>(std::clamp(raw, 0, kMeterRawMax)) / kAlcRawZoneTop;
}

std::optional<int> ParseMeterValue(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != 2) {
        return std::nullopt;
    }
    const auto high = BcdPair(bytes[0]);
    const auto low = BcdPair(bytes[1]);
    if (!high || !low) {
        return std::nullopt;
    }
    const int value = *high * 100 + *low;
    if (value > kMeterRawMax) {
        return std::nullopt;
    }
    return value;
}
