// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/sample_stats.h"

#include <algorithm>
#include <cmath>

SampleStats Summarise(std::vector<double> samples) {
    SampleStats stats;
    stats.count = samples.size();
    if (samples.empty()) {
        return stats;
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    stats.median = n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    // Nearest rank: the smallest sample with at least 99 % of the samples at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    stats.p99 = samples[std::max<std::size_t>(rank, 1) - 1];
    stats.min = samples.front();
    stats.max = samples.back();
    return stats;
}
