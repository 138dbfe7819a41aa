// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/operator_console.h"

#include "tools/civ-sim/bcd.h"
#include "tools/civ-sim/clock.h"
#include "tools/civ-sim/command_handler.h"
#include "tools/civ-sim/line_control.h"
#include "tools/civ-sim/radio_model.h"
#include "tools/civ-sim/radio_state.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace civsim {

namespace {

constexpr std::uint64_t kFloodStepHz = 10;
constexpr long kMostFloodReports = 1'000'000;

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    while (!(text = trim(text)).empty()) {
        const auto end = std::min(text.find_first_of(" \t"), text.size());
        result.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return result;
}

template <typename T> bool parseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

std::string error(const std::string& message) {
    return "error: " + message;
}

} // namespace

OperatorConsole::OperatorConsole(RadioState& state, CommandHandler& handler,
                                 const RadioModel& model, std::uint8_t address, LineControl& line)
    : m_state(state), m_handler(handler), m_model(model), m_address(address), m_line(line),
      m_transmit(state, model), m_controls(state.controls(), model) {}

std::optional<std::string> OperatorConsole::execute(std::string_view line) {
    line = trim(line);
    if (line.empty())
        return std::nullopt;
    const auto space = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view command = line.substr(0, space);
    const std::string_view args = trim(line.substr(space));
    static constexpr std::array<std::string_view, 11> kBare{
        "off", "on", "unplug", "plug", "vanish", "appear", "hangup", "state", "quit", "help", "cw"};
    if (!args.empty() && std::find(kBare.begin(), kBare.end(), command) != kBare.end())
        return error(std::string(command) + " takes no arguments");
    if (auto reply = m_transmit.execute(command, args))
        return reply;
    if (auto reply = m_handler.memories().execute(command, args))
        return reply;
    if (auto reply = m_controls.execute(command, args))
        return reply;
    if (command == "cw")
        return m_handler.keyer().report(nowNanos());
    if (command == "dial")
        return dial(args);
    if (command == "mode")
        return mode(args);
    if (command == "off" || command == "on")
        return power(command == "on");
    if (command == "unplug" || command == "plug")
        return plug(command == "plug");
    if (command == "transceive")
        return transceive(args);
    if (command == "vanish")
        return vanish();
    if (command == "appear")
        return appear();
    if (command == "hangup")
        return hangup();
    if (command == "raw")
        return raw(args);
    if (command == "refuse")
        return refuse(args);
    if (command == "flood")
        return flood(args);
    if (command == "memory")
        return memory(args);
    if (command == "state")
        return state();
    if (command == "quit")
        return quit();
    if (command == "help")
        return "commands: dial MHZ | mode NAME [narrow] | off | on | unplug | plug | "
               "transceive on|off | vanish | appear | hangup | raw HEX... | refuse HEX... | "
               "refuse none | flood N | memory N | "
               "state | cw | signal MHZ DBM | signal clear | signals | scope | quit | " +
               std::string(TransmitConsole::kHelp) + " | " + std::string(MemoryBank::kHelp) +
               " | " + std::string(ControlConsole::kHelp);
    return error("unknown command '" + std::string(command) + "' (try help)");
}

void OperatorConsole::report(Bytes frame) {
    // With transceive off the radio keeps its changes to itself; a controller must ask.
    if (m_state.transceive())
        m_line.sendReport(std::move(frame));
}

std::string OperatorConsole::dial(std::string_view args) {
    double mhz = 0;
    if (!parseWhole(args, mhz) || !std::isfinite(mhz))
        return error("dial takes a frequency in MHz, such as dial 7.05");
    const double hz = std::round(mhz * 1e6);
    if (hz < 0 || hz > 1e12 || !m_model.tunes(static_cast<std::uint64_t>(hz)))
        return error("the " + std::string(m_model.name) + " tunes " + m_model.rangeText());
    if (!m_state.poweredOn())
        return error("the radio is off");
    m_state.tune(static_cast<std::uint64_t>(hz));
    report(m_handler.frequencyReport());
    return "ok";
}

std::string OperatorConsole::mode(std::string_view args) {
    const auto parts = words(args);
    const auto chosen = parts.empty() ? std::nullopt : modeFromName(parts[0]);
    const bool narrow = parts.size() == 2 && parts[1] == "narrow";
    const bool normal = parts.size() == 2 && parts[1] == "normal";
    if (!chosen || parts.size() > 2 || (parts.size() == 2 && !narrow && !normal))
        return error("mode takes LSB, USB, AM, CW, RTTY, FM or WFM, then narrow if wanted");
    if (narrow && !m_model.modeHasFilter)
        return error("the " + std::string(m_model.name) + " has no filter choice");
    if (!m_state.poweredOn())
        return error("the radio is off");
    m_state.setMode(*chosen, narrow);
    report(m_handler.modeReport());
    return "ok";
}

std::string OperatorConsole::power(bool on) {
    m_state.setPower(on);
    return "ok";
}

std::string OperatorConsole::plug(bool plugged) {
    m_line.setPlugged(plugged);
    return "ok";
}

std::string OperatorConsole::transceive(std::string_view args) {
    if (args != "on" && args != "off")
        return error("transceive takes on or off");
    m_state.setTransceive(args == "on");
    return "ok";
}

std::string OperatorConsole::vanish() {
    if (m_line.devicePath().empty())
        return error("the device is gone already (appear brings it back)");
    m_line.removeDevice();
    return "ok";
}

std::string OperatorConsole::appear() {
    if (!m_line.devicePath().empty())
        return error("the device is there: " + m_line.devicePath());
    std::string why;
    if (!m_line.restoreDevice(why))
        return error(why);
    return m_line.devicePath();
}

std::string OperatorConsole::hangup() {
    if (m_line.devicePath().empty())
        return error("the device is gone (appear brings it back)");
    std::string why;
    if (!m_line.replaceDevice(why))
        return error(why);
    return m_line.devicePath();
}

std::string OperatorConsole::refuse(std::string_view args) {
    if (args == "none") {
        m_handler.refuseNone();
        return "ok";
    }
    const auto bytes = parseHex(args);
    if (!bytes || bytes->empty())
        return error("refuse takes a command and the data it begins with in hexadecimal, such as "
                     "refuse 06 06, or none");
    m_handler.refuse(*bytes);
    return "ok";
}

std::string OperatorConsole::raw(std::string_view args) {
    const auto bytes = parseHex(args);
    if (!bytes || bytes->empty())
        return error("raw takes bytes in hexadecimal, such as raw FE FE E0 48 FB FD");
    if (!m_line.plugged())
        return error("the line is unplugged");
    m_line.sendRaw(*bytes);
    return "ok";
}

std::string OperatorConsole::flood(std::string_view args) {
    long count = 0;
    if (!parseWhole(args, count) || count < 1 || count > kMostFloodReports)
        return error("flood takes a number of reports, 1 to " + std::to_string(kMostFloodReports));
    if (!m_state.poweredOn())
        return error("the radio is off");
    // The dial turned quickly: each report 10 Hz on from the last, downwards at the top end.
    for (long i = 0; i < count; ++i) {
        const std::uint64_t hz = m_state.operating().hz;
        m_state.tune(m_model.tunes(hz + kFloodStepHz) ? hz + kFloodStepHz : hz - kFloodStepHz);
        report(m_handler.frequencyReport());
    }
    return "ok";
}

std::string OperatorConsole::memory(std::string_view args) {
    int number = 0;
    if (!parseWhole(args, number) || number < 1 || number > RadioState::kChannels)
        return error("memory takes a channel number, 1 to " +
                     std::to_string(RadioState::kChannels));
    return m_state.describeChannel(number);
}

std::string OperatorConsole::state() const {
    const std::string device = m_line.devicePath();
    return m_state.describe(m_model, m_address,
                            std::string("line=") + (m_line.plugged() ? "plugged" : "unplugged") +
                                " device=" + (device.empty() ? "gone" : device));
}

std::string OperatorConsole::quit() {
    m_line.requestQuit();
    return "bye";
}

} // namespace civsim
