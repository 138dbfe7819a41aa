// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

// The summary every measurement prints: median, 99th percentile (nearest rank) and extremes.
struct SampleStats {
    std::size_t count = 0;
    double median = 0.0;
    double p99 = 0.0;
    double min = 0.0;
    double max = 0.0;
};

SampleStats Summarise(std::vector<double> samples);
