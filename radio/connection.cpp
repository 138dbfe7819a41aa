// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/connection.h"

#include "platform/pause.h"
#include "platform/port_names.h"
#include "platform/serial_port.h"
#include "platform/settings.h"
#include "radio/civ_commands.h"
#include "radio/probe_answer.h"
#include "radio/radio_link.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

namespace {

constexpr std::array<std::uint32_t, kBaudCount> kBaudByIndex{1200,  2400,  4800,  9600,
                                                             19200, 38400, 57600, 115200};
constexpr int kProbeAnswerLength = 8;

// Settings defaults lie outside the index ranges, so a first start opens nothing.
constexpr int kDefaultPortIndex = 12;
constexpr int kDefaultBaudIndex = 19200;

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return 0;
}

// Two byte times of 10 bits at the line speed, and never less than the short read's wait.
std::chrono::milliseconds QuietTimeFor(std::uint32_t baud) {
    const std::chrono::milliseconds readWait(kShortReadTimeouts.readTotalConstant);
    if (baud == 0) {
        return readWait;
    }
    return std::max(readWait, std::chrono::milliseconds(2 * 10 * 1000 / baud + 1));
}

// The echo of the request (when the line has one), then the reply. A slow line brings them byte
// by byte, so reading goes on until the line has been quiet for two byte times (at least one read
// wait); at 19200 baud that is the single short read. Returns the bytes that came.
int ReadProbeAnswer(Port& port, std::uint32_t baud,
                    std::array<std::uint8_t, kProbeAnswerLength>& answer) {
    int got = 0;
    const auto quiet = QuietTimeFor(baud);
    auto lastArrival = std::chrono::steady_clock::now();
    while (got < kProbeAnswerLength) {
        const int n = port.read(answer.data() + got, kProbeAnswerLength - got);
        const auto now = std::chrono::steady_clock::now();
        if (n > 0) {
            got += n;
            lastArrival = now;
        } else if (now - lastArrival >= quiet) {
            break;
        }
    }
    return got;
}

// The port held before goes first: its lock would refuse a reopen of the same device.
void OpenPortAt(RadioLink& link, const std::string& path, std::string portName) {
    link.dropPort();
    auto port = std::make_unique<SerialPort>();
    link.setProblem(port->open(path) ? std::string() : port->lastError());
    link.setPort(std::move(port), std::move(portName));
}

} // namespace

std::uint32_t BaudForIndex(int speedIndex) {
    if (speedIndex < 0 || speedIndex >= kBaudCount) {
        return 0;
    }
    return kBaudByIndex[static_cast<std::size_t>(speedIndex)];
}

int ParseRadioAddress(std::string_view text) {
    const int high = text.size() > 0 ? HexDigitValue(text[0]) : 0;
    const int low = text.size() > 1 ? HexDigitValue(text[1]) : 0;
    return 16 * high + low;
}

void OpenComPort(RadioLink& link, int portIndex) {
    if (portIndex < 0 || portIndex >= kComPortCount) {
        if (!link.isOpen()) {
            link.setProblem("no port chosen");
        }
        return;
    }
    OpenPortAt(link, DevicePathForPort(portIndex), ComPortName(portIndex));
}

void OpenDevice(RadioLink& link, const std::string& path, std::string portName) {
    OpenPortAt(link, path, std::move(portName));
}

bool ProbeRadio(RadioLink& link) {
    if (!link.isOpen()) {
        return false;
    }
    Port& port = *link.port();
    link.configure();
    Pause(100);
    const CivFrame request = BuildCivFrame(link.address(), {kCmdReadMode});

    CommTimeouts timeouts = port.timeouts();
    timeouts.readInterval = kTimeoutMax;
    timeouts.readTotalMultiplier = kTimeoutMax;
    timeouts.readTotalConstant = kShortReadTimeouts.readTotalConstant;
    link.write(request);
    port.setTimeouts(timeouts);
    Pause(50);

    std::array<std::uint8_t, kProbeAnswerLength> answer{};
    const int got = ReadProbeAnswer(port, link.baud(), answer);
    const bool answered = IsProbeAnswer(std::span(answer.data(), static_cast<std::size_t>(got)));
    link.setProblem(answered ? std::string() : link.portLabel() + ": the radio did not answer");
    return answered;
}

bool ConnectRadio(RadioLink& link, const ConnectionOverrides& overrides) {
    link.setProblem({});
    const int portIndex = GetProfileInt(kSettingsSection, "port", kDefaultPortIndex);
    const int baudIndex = GetProfileInt(kSettingsSection, "baud", kDefaultBaudIndex);
    const std::string radio =
        overrides.radio.value_or(GetProfileString(kSettingsSection, "radio", ""));

    link.setAddress(static_cast<std::uint8_t>(ParseRadioAddress(radio) & 0xFF));
    if (const std::uint32_t baud = overrides.baud.value_or(BaudForIndex(baudIndex)); baud != 0) {
        link.setBaud(baud);
    }
    link.setPollInterval(LoadPollSetting().interval());
    if (overrides.device) {
        OpenDevice(link, *overrides.device);
    } else {
        OpenComPort(link, portIndex);
    }
    return link.isOpen() && ProbeRadio(link);
}

std::string ConnectionSummary(const RadioLink& link) {
    if (const std::string down = link.lineDown(); !down.empty()) {
        return "no radio: " + down + (link.retrying() ? ", retrying" : "");
    }
    if (link.isOpen() && link.problem().empty()) {
        std::string summary = link.portLabel();
        if (link.baud() != 0) {
            summary += " " + std::to_string(link.baud());
        }
        if (link.radioSilent()) {
            summary += ": radio not answering";
        }
        return summary;
    }
    if (!link.problem().empty()) {
        return "no radio: " + link.problem();
    }
    return link.port() != nullptr ? "no radio: " + link.portLabel() + " closed"
                                  : "no radio: no port chosen";
}

PollSetting LoadPollSetting() {
    PollSetting setting;
    setting.on = GetProfileInt(kSettingsSection, kPollEntry, 0) == 1;
    setting.intervalMs =
        std::clamp(GetProfileInt(kSettingsSection, kPollIntervalEntry, kDefaultPollMs),
                   kShortestPollMs, kLongestPollMs);
    return setting;
}

void SavePollSetting(const PollSetting& setting) {
    WriteProfileInt(kSettingsSection, kPollEntry, setting.on ? 1 : 0);
    WriteProfileInt(kSettingsSection, kPollIntervalEntry, setting.intervalMs);
}
