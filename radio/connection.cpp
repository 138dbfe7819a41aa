#include "radio/connection.h"

#include "platform/pause.h"
#include "platform/port_names.h"
#include "platform/serial_port.h"
#include "platform/settings.h"
#include "radio/civ_commands.h"
#include "radio/probe_answer.h"
#include "radio/send_ops.h"
#include "radio/shared_state.h"

#include <algorithm>
#include <array>
#include <chrono>

std::unique_ptr<Port> g_hComm;
std::atomic<int> g_radioAddress{0};
std::uint32_t g_baudRate = 0;
CommTimeouts g_commTimeouts{};

namespace {

constexpr std::array<std::uint32_t, kBaudCount> kBaudByIndex{1200,  2400,  4800,  9600,
                                                             19200, 38400, 57600, 115200};
constexpr int kProbeAnswerLength = 8;

// Settings defaults lie outside the index ranges, so a first start opens nothing.
constexpr int kDefaultPortIndex = 12;
constexpr int kDefaultBaudIndex = 19200;

// Why the link is not good, for the caption; empty while it is.
std::string g_connectionProblem;
// The port OpenComPort made and the index it was opened for, to name it in the caption.
const Port* g_openedPort = nullptr;
int g_openedPortIndex = -1;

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

std::string PortLabel() {
    std::string label;
    if (g_hComm && g_hComm.get() == g_openedPort) {
        label = ComPortName(g_openedPortIndex) + " ";
    }
    return label + (g_hComm ? g_hComm->device() : std::string());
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

void OpenComPort(int portIndex) {
    if (portIndex < 0 || portIndex >= kComPortCount) {
        if (!IsComPortOpen()) {
            g_connectionProblem = "no port chosen";
        }
        return;
    }
    // The port held before goes first: its lock would refuse a reopen of the same device.
    g_hComm.reset();
    auto port = std::make_unique<SerialPort>();
    if (port->open(DevicePathForPort(portIndex))) {
        g_connectionProblem.clear();
    } else {
        g_connectionProblem = port->lastError();
    }
    g_openedPort = port.get();
    g_openedPortIndex = portIndex;
    g_hComm = std::move(port);
}

bool IsComPortOpen() {
    return g_hComm && g_hComm->isOpen();
}

void ConfigureComPort() {
    if (IsComPortOpen()) {
        g_hComm->configure(g_baudRate);
    }
}

bool ProbeRadio() {
    if (!IsComPortOpen()) {
        return false;
    }
    ConfigureComPort();
    Pause(100);
    const int length = StoreCivCommand({kCmdReadMode});

    g_commTimeouts = g_hComm->timeouts();
    g_commTimeouts.readInterval = kTimeoutMax;
    g_commTimeouts.readTotalMultiplier = kTimeoutMax;
    g_commTimeouts.readTotalConstant = kShortReadTimeouts.readTotalConstant;
    WriteCivFrame(length);
    g_hComm->setTimeouts(g_commTimeouts);
    Pause(50);

    // The echo of the request (when the line has one), then the reply. A slow line brings them byte
    // by byte, so reading goes on until the line has been quiet for two byte times (at least one
    // read wait); at 19200 baud that is the single short read.
    std::array<std::uint8_t, kProbeAnswerLength> answer{};
    int got = 0;
    const auto quiet = QuietTimeFor(g_baudRate);
    auto lastArrival = std::chrono::steady_clock::now();
    while (got < kProbeAnswerLength) {
        const int n = g_hComm->read(answer.data() + got, kProbeAnswerLength - got);
        const auto now = std::chrono::steady_clock::now();
        if (n > 0) {
            got += n;
            lastArrival = now;
        } else if (now - lastArrival >= quiet) {
            break;
        }
    }
    g_bytesWritten = static_cast<std::uint32_t>(got);

    const bool answered = IsProbeAnswer(std::span(answer.data(), static_cast<std::size_t>(got)));
    if (answered) {
        g_connectionProblem.clear();
    } else {
        g_connectionProblem = PortLabel() + ": the radio did not answer";
    }
    return answered;
}

bool ConnectRadio() {
    g_connectionProblem.clear();
    const int portIndex = GetProfileInt(kSettingsSection, "port", kDefaultPortIndex);
    const int baudIndex = GetProfileInt(kSettingsSection, "baud", kDefaultBaudIndex);
    const std::string radio = GetProfileString(kSettingsSection, "radio", "");

    g_radioAddress = ParseRadioAddress(radio);
    g_civFrame[2] = static_cast<std::uint8_t>(g_radioAddress.load() & 0xFF);
    if (const std::uint32_t baud = BaudForIndex(baudIndex); baud != 0) {
        g_baudRate = baud;
    }
    OpenComPort(portIndex);
    return IsComPortOpen() && ProbeRadio();
}

void CloseComPort() {
    if (g_hComm) {
        g_hComm->close();
    }
}

std::string ConnectionSummary() {
    if (IsComPortOpen() && g_connectionProblem.empty()) {
        std::string summary = PortLabel();
        if (g_baudRate != 0) {
            summary += " " + std::to_string(g_baudRate);
        }
        return summary;
    }
    if (!g_connectionProblem.empty()) {
        return "no radio: " + g_connectionProblem;
    }
    return g_hComm ? "no radio: " + PortLabel() + " closed" : "no radio: no port chosen";
}

void ResetConnectionState() {
    g_hComm.reset();
    g_radioAddress = 0;
    g_baudRate = 0;
    g_commTimeouts = CommTimeouts{};
    g_connectionProblem.clear();
    g_openedPort = nullptr;
    g_openedPortIndex = -1;
}
