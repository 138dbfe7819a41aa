// SPDX-License-Identifier: GPL-3.0-or-later
#include "scope/waterfall_palette.h"

#include <algorithm>
#include <array>

namespace {

struct Stop {
    double at;
    int r, g, b;
};

// The floor sits in the first third: dark there, so that signals carry the colour.
constexpr std::array<Stop, 7> kStops{{
    {0.00, 0, 0, 0},
    {0.15, 0, 0, 70},
    {0.35, 0, 40, 200},
    {0.50, 0, 190, 230},
    {0.65, 40, 220, 40},
    {0.80, 250, 230, 0},
    {1.00, 255, 30, 0},
}};

int Blend(int from, int to, double share) {
    return from + static_cast<int>((to - from) * share + 0.5);
}

} // namespace

std::vector<QRgb> WaterfallPalette(int pointMax) {
    const int top = std::max(1, pointMax);
    std::vector<QRgb> colours(static_cast<std::size_t>(top) + 1);
    for (int value = 0; value <= top; ++value) {
        const double level = static_cast<double>(value) / top;
        std::size_t stop = 1;
        while (stop + 1 < kStops.size() && kStops[stop].at < level)
            ++stop;
        const Stop& a = kStops[stop - 1];
        const Stop& b = kStops[stop];
        const double share = std::clamp((level - a.at) / (b.at - a.at), 0.0, 1.0);
        colours[static_cast<std::size_t>(value)] =
            qRgb(Blend(a.r, b.r, share), Blend(a.g, b.g, share), Blend(a.b, b.b, share));
    }
    return colours;
}
