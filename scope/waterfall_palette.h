// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <vector>

// The waterfall's colours for point values 0 to pointMax: black through dark blue, blue, cyan,
// green and yellow to red, the order most scopes use, so that a weak signal already stands out
// from the floor and the strong ones read as hot.
std::vector<QRgb> WaterfallPalette(int pointMax);
