// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <QString>

class CountingPort;
class SimRadio;
class WindowFixture;

// The window connected to the simulator through the settings store, as at a real start, with
// real pauses (the simulator paces its answers) and its port behind a counter; opened, shown,
// and showing the radio's answer to the opening request. device is the path the settings name:
// the simulator's device, or its link, the stable path that survives a re-plug. pollMs above 0
// switches polling on with that interval. Null, with a warning, when the window does not get
// there.
CountingPort* OpenOnSimulator(WindowFixture& f, const QString& device, int pollMs = 0,
                              const std::string& radioRow = "48   -   IC-706");

// What the process spent while the test waited ms milliseconds: the port's reads and reopens,
// and the processor's clock ticks (-1 when they cannot be read).
struct IdleCost {
    long long elapsedMs = 0;
    long long reads = 0;
    long long reopens = 0;
    long long ticks = -1;
};
IdleCost MeasureIdle(const CountingPort& port, int ms);
