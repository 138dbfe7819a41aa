// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The machine a run measured: processors, CPU model, kernel, Qt and its platform plugin.
struct MachineInfo {
    unsigned processors = 0;
    std::string cpuModel;
    std::string kernel;
    std::string qtVersion;
    std::string qpaPlatform;
};

// The first three fields of /proc/loadavg: other work on the machine skews the tails.
std::string LoadAverage();

MachineInfo DescribeMachine();
