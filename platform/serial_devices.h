// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The USB serial devices plugged in, as udev names them under /dev/serial/by-id: a name that
// stays the same whichever order the cables were plugged in, unlike /dev/ttyUSB0.
struct SerialDevice {
    std::string path;    // "/dev/serial/by-id/usb-Silicon_Labs_CP2102_..._0001-if00-port0"
    std::string device;  // what it points to: "/dev/ttyUSB0"
    std::string product; // the USB product string, "CP2102 USB to UART Bridge Controller";
                         // empty when the system does not tell
};

inline constexpr const char* kSerialByIdFolder = "/dev/serial/by-id";
inline constexpr const char* kSysFolder = "/sys";

// Sorted by path; none when the folder is missing (no USB serial device is plugged in). The
// folders are parameters for the tests.
std::vector<SerialDevice> ListSerialDevices(const std::string& byIdFolder = kSerialByIdFolder,
                                            const std::string& sysFolder = kSysFolder);

// "/dev/serial/by-id/usb-Silicon_Labs_CP2102_..._0001-if00-port0 (/dev/ttyUSB0, CP2102 USB to
// UART Bridge Controller)": one device in a line of text.
std::string DescribeSerialDevice(const SerialDevice& device);
