// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

inline constexpr int kComPortCount = 8;
// The settings section whose entries override the device paths.
inline constexpr const char* kPortsSection = "Ports";

// "COM1" to "COM8" (index 0 to 7) as device paths. COM1-COM4 default to /dev/ttyS0-3, COM5-COM8
// to /dev/ttyUSB0-3; section "Ports", entries "COM1" to "COM8" of the settings store override
// them per user. An index outside 0 to 7 gives an empty path.
std::string ComPortName(int index);
std::string DevicePathForPort(int index);
// The device a port opens where the settings name none (/dev/ttyUSB0 for COM5); empty for an
// index outside 0 to 7.
std::string StandardDevicePathForPort(int index);
// Saves the device a port opens ("Ports", entry "COM1" to "COM8"); nothing for an index outside.
void SaveDevicePathForPort(int index, const std::string& path);
