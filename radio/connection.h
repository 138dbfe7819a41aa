// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/link_schedule.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class RadioLink;

// Setting up the link from the settings store: the radio's address, the line speed and the
// port, then a probe that the radio answers. Each step leaves on the link why it is not good.

// The speeds of the Set Serial Port dialog: 1200 to 19200 baud at 0 to 4 as always, then the
// USB links' 38400, 57600 and 115200 at 5 to 7.
inline constexpr int kBaudCount = 8;
// 0 for an index outside 0 to 7.
std::uint32_t BaudForIndex(int speedIndex);

int ParseRadioAddress(std::string_view text);
// Opens COM1-COM8 (index 0-7) on the link, replacing the port it held. An index outside leaves
// the port as it is, and the problem "no port chosen" when that is not open.
void OpenComPort(RadioLink& link, int portIndex);
// Sets the speed, asks for the mode and waits for the reply (after the echo, on a line that has
// one). False, with the problem "<port>: the radio did not answer", when it does not come.
bool ProbeRadio(RadioLink& link);
// Values one run puts in place of the saved ones (the command line). They are never saved.
struct ConnectionOverrides {
    std::optional<std::string> device; // opened instead of the device the saved port maps to
    std::optional<std::string> radio;  // the "radio" entry's text: the address first
    std::optional<std::uint32_t> baud; // a speed of the table, in baud
};

// Opens a device by its path on the link, replacing the port it held, under the port's name
// ("COM5"; none for a device given by its path alone).
void OpenDevice(RadioLink& link, const std::string& path, std::string portName = {});
// Address, speed and port from the settings (or the overrides), then the probe: true when the
// radio answered.
bool ConnectRadio(RadioLink& link, const ConnectionOverrides& overrides = {});
// Asking the radio on a quiet line (polling), as the settings keep it: "poll" 1 switches it on
// (off when absent or anything else), "pollMs" is the quiet time in milliseconds, 500 when absent,
// held to 100 to 60000.
inline constexpr const char* kPollEntry = "poll";
inline constexpr const char* kPollIntervalEntry = "pollMs";
inline constexpr int kDefaultPollMs = static_cast<int>(LinkSchedule::kDefaultPollInterval.count());
inline constexpr int kShortestPollMs =
    static_cast<int>(LinkSchedule::kShortestPollInterval.count());
inline constexpr int kLongestPollMs = 60000;
struct PollSetting {
    bool on = false;
    int intervalMs = kDefaultPollMs;
    // The link's poll interval: zero while off.
    std::chrono::milliseconds interval() const {
        return std::chrono::milliseconds(on ? intervalMs : 0);
    }
    bool operator==(const PollSetting&) const = default;
};
PollSetting LoadPollSetting();
void SavePollSetting(const PollSetting& setting);

// One line for the window's caption: "COM5 /dev/ttyUSB0 19200", or "no radio: <reason>", e.g.
// "no radio: COM5 /dev/ttyUSB0: the radio did not answer". A port that failed and is being
// reopened: "no radio: cable unplugged, retrying", or the reason it failed (without
// ", retrying" for a device that cannot come back). An open port whose radio was asked and has
// said nothing for a while: "COM5 /dev/ttyUSB0 19200: radio not answering".
std::string ConnectionSummary(const RadioLink& link);
