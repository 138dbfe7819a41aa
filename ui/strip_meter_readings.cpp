// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strip_meter_readings.h"

#include "radio/meter_scale.h"

// Overwrites the reading of the one meter named; the other three keep their last values, so
// readings can arrive one at a time.
void RawMeterReadings::take(MeterKind kind, int raw) {
    switch (kind) {
    case MeterKind::Signal:
        signal = raw;
        break;
    case MeterKind::Power:
        power = raw;
        break;
    case MeterKind::Swr:
        swr = raw;
        break;
    case MeterKind::Alc:
        alc = raw;
        break;
    }
}

StripMeterReadings StripReadingsFromRaw(const RawMeterReadings& raw, double ratedWatts) {
    StripMeterReadings readings;
    // Tests whether a reading has arrived, not its value: a raw 0 is converted like any other,
    // while a meter not yet read leaves its fields at their defaults.
    if (raw.signal) {
        const SignalStrength strength = SignalFromRaw(*raw.signal);
        readings.sUnits = strength.sUnits;
        readings.dbOverS9 = strength.dbOverS9;
    }
    if (raw.power) {
        readings.powerPercent = PowerPercentFromRaw(*raw.power);
        if (ratedWatts > 0) {
            readings.powerWatts = PowerWattsFromRaw(*raw.power, ratedWatts);
        }
    }
    if (raw.swr) {
        readings.swr = SwrFromRaw(*raw.swr);
    }
    if (raw.alc) {
        readings.alcFraction = AlcFractionFromRaw(*raw.alc);
    }
    return readings;
}
