// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/port_names.h"

#include "platform/settings.h"

namespace {

bool IsPortIndex(int index) {
    return index >= 0 && index < kComPortCount;
}

// USB CI-V cables are the common case, so the upper four names go to USB serial devices.
std::string DefaultDevicePath(int index) {
    if (index < 4) {
        return "/dev/ttyS" + std::to_string(index);
    }
    return "/dev/ttyUSB" + std::to_string(index - 4);
}

} // namespace

std::string ComPortName(int index) {
    if (!IsPortIndex(index)) {
        return {};
    }
    return "COM" + std::to_string(index + 1);
}

std::string StandardDevicePathForPort(int index) {
    return IsPortIndex(index) ? DefaultDevicePath(index) : std::string();
}

std::string DevicePathForPort(int index) {
    if (!IsPortIndex(index)) {
        return {};
    }
    const std::string fallback = DefaultDevicePath(index);
    const std::string path = GetProfileString(kPortsSection, ComPortName(index), fallback);
    return path.empty() ? fallback : path;
}

void SaveDevicePathForPort(int index, const std::string& path) {
    if (IsPortIndex(index)) {
        WriteProfileString(kPortsSection, ComPortName(index), path);
    }
}
