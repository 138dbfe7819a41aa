// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/serial_devices.h"

#include "platform/first_line.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The tty's device folder in sysfs leads, some levels up, to the USB device that carries the
// product string (an interface folder lies between them).
std::string ProductOf(const std::string& device, const std::string& sysFolder) {
    std::error_code error;
    const fs::path tty = fs::path(sysFolder) / "class" / "tty" / fs::path(device).filename();
    fs::path folder = fs::canonical(tty / "device", error);
    for (int up = 0; !error && up < 4 && folder.has_relative_path(); ++up) {
        if (fs::exists(folder / "product", error)) {
            return FirstLineOf((folder / "product").string());
        }
        folder = folder.parent_path();
    }
    return {};
}

} // namespace

std::vector<SerialDevice> ListSerialDevices(const std::string& byIdFolder,
                                            const std::string& sysFolder) {
    std::vector<SerialDevice> devices;
    std::error_code error;
    for (fs::directory_iterator it(byIdFolder, error), end; !error && it != end;
         it.increment(error)) {
        SerialDevice device;
        device.path = it->path().string();
        const fs::path target = fs::canonical(it->path(), error);
        device.device = error ? std::string() : target.string();
        error.clear();
        device.product =
            device.device.empty() ? std::string() : ProductOf(device.device, sysFolder);
        devices.push_back(std::move(device));
    }
    std::ranges::sort(devices, {}, &SerialDevice::path);
    return devices;
}

std::string DescribeSerialDevice(const SerialDevice& device) {
    std::string text = device.path;
    std::string details = device.device;
    if (!device.product.empty()) {
        details += (details.empty() ? "" : ", ") + device.product;
    }
    return details.empty() ? text : text + " (" + details + ")";
}
