// SPDX-License-Identifier: GPL-3.0-or-later
#include "scope/frequency_axis.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::int64_t RoundStep(std::int64_t wanted) {
    std::int64_t power = 1;
    while (true) {
        for (const std::int64_t factor : {1, 2, 5}) {
            if (power * factor >= wanted)
                return power * factor;
        }
        power *= 10;
    }
}

int DecimalsFor(std::int64_t step) {
    int decimals = 6;
    for (std::int64_t unit = 10; unit <= step && decimals > 3; unit *= 10)
        --decimals;
    return decimals;
}

std::int64_t CeilToStep(std::int64_t hz, std::int64_t step) {
    const std::int64_t down = hz / step * step;
    return down < hz ? down + step : down;
}

} // namespace

std::vector<AxisTick> FrequencyTicks(std::int64_t lowHz, std::int64_t highHz, int most) {
    std::vector<AxisTick> ticks;
    if (highHz <= lowHz || most < 1)
        return ticks;
    const std::int64_t step = RoundStep(std::max<std::int64_t>(1, (highHz - lowHz) / most));
    const int decimals = DecimalsFor(step);
    for (std::int64_t hz = CeilToStep(lowHz, step); hz <= highHz; hz += step) {
        const QString sign = hz < 0 ? QStringLiteral("-") : QString();
        const std::int64_t magnitude = std::abs(hz);
        QString text = QString::number(magnitude / 1'000'000) + QLatin1Char('.') +
                       QStringLiteral("%1").arg(magnitude % 1'000'000, 6, 10, QLatin1Char('0'));
        text.chop(6 - decimals);
        ticks.push_back({hz, sign + text});
    }
    return ticks;
}

QString MegahertzText(std::int64_t hz) {
    const std::int64_t magnitude = std::abs(hz);
    return (hz < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 1'000'000) +
           QLatin1Char('.') +
           QStringLiteral("%1").arg(magnitude % 1'000'000, 6, 10, QLatin1Char('0'));
}
