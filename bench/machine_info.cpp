// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/machine_info.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <fstream>
#include <sys/utsname.h>
#include <unistd.h>

// Collects what identifies the machine from the system, /proc and Qt, for main to print beside the
// results. The platform name is that of the running application, so main calls this after creating
// it. A source that cannot be read leaves its field empty.
MachineInfo DescribeMachine() {
    MachineInfo info;
    info.processors = static_cast<unsigned>(::sysconf(_SC_NPROCESSORS_ONLN));
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            info.cpuModel = colon == std::string::npos ? line : line.substr(colon + 2);
            // The first processor's entry stands for the whole machine.
            break;
        }
    }
    utsname name{};
    if (::uname(&name) == 0) {
        info.kernel = std::string(name.sysname) + " " + name.release + " " + name.machine;
    }
    info.qtVersion = qVersion();
    info.qpaPlatform = QGuiApplication::platformName().toStdString();
    return info;
}

// The fields stay text, since they are only printed.
std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one;
    std::string five;
    std::string fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}
