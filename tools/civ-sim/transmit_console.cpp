// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/transmit_console.h"

#include "tools/civ-sim/radio_model.h"
#include "tools/civ-sim/radio_state.h"
#include "tools/civ-sim/transmit_caps.h"
#include "tools/civ-sim/transmit_commands.h"

#include <charconv>
#include <cmath>

namespace civsim {

namespace {

constexpr int kRawS9 = 120;
constexpr int kRawS9Plus60 = 241;

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

std::optional<int> meterRaw(std::string_view text) {
    const auto value = wholeNumber(text);
    if (!value || *value < 0 || *value > TransmitState::kMeterMax)
        return std::nullopt;
    return value;
}

std::string error(const std::string& message) {
    return "error: " + message;
}

} // namespace

std::optional<int> parseSignal(std::string_view text) {
    if (text.empty() || (text[0] != 'S' && text[0] != 's'))
        return meterRaw(text);
    text.remove_prefix(1);
    const auto plus = text.find('+');
    const auto units = wholeNumber(text.substr(0, plus));
    if (!units || *units < 0 || *units > 9)
        return std::nullopt;
    if (plus == std::string_view::npos)
        return static_cast<int>(std::lround(*units * kRawS9 / 9.0));
    const auto db = wholeNumber(text.substr(plus + 1));
    if (*units != 9 || !db || *db < 1 || *db > 60)
        return std::nullopt;
    return kRawS9 + static_cast<int>(std::lround(*db * (kRawS9Plus60 - kRawS9) / 60.0));
}

TransmitConsole::TransmitConsole(RadioState& state, const RadioModel& model)
    : m_state(state), m_model(model), m_caps(transmitCapsFor(model)) {}

std::optional<std::string> TransmitConsole::execute(std::string_view command,
                                                    std::string_view args) {
    if (command == "smeter")
        return smeter(args);
    if (command == "power" || command == "swr" || command == "alc")
        return level(command, args);
    if (command == "ptt")
        return ptt(args);
    if (command == "data")
        return data(args);
    return std::nullopt;
}

std::string TransmitConsole::lacks(std::string_view what) const {
    return error("the " + std::string(m_model.name) + " has no " + std::string(what));
}

std::string TransmitConsole::smeter(std::string_view args) {
    if (!m_caps.signalMeter)
        return lacks("S-meter");
    if (args == "refuse" || args == "accept")
        return refuseMeter(Meter::Signal, args);
    const auto raw = parseSignal(args);
    if (!raw)
        return error("smeter takes a reading 0 to 255, or S0 to S9, or S9+1 to S9+60");
    m_state.transmit().setLevel(Meter::Signal, *raw);
    return "ok";
}

std::string TransmitConsole::level(std::string_view command, std::string_view args) {
    const bool power = command == "power";
    const bool swr = command == "swr";
    const bool has = power ? m_caps.powerMeter : swr ? m_caps.swrMeter : m_caps.alcMeter;
    if (!has)
        return lacks(power ? "power meter" : swr ? "SWR meter" : "ALC meter");
    const Meter meter = power ? Meter::Power : swr ? Meter::Swr : Meter::Alc;
    if (args == "refuse" || args == "accept")
        return refuseMeter(meter, args);
    const auto raw = meterRaw(args);
    if (!raw)
        return error(std::string(command) + " takes a reading 0 to 255");
    m_state.transmit().setLevel(meter, *raw);
    return "ok";
}

std::string TransmitConsole::refuseMeter(Meter meter, std::string_view args) {
    m_state.transmit().setRefuses(meter, args == "refuse");
    return "ok";
}

std::string TransmitConsole::ptt(std::string_view args) {
    if (!m_caps.pttSet && !m_caps.pttRead)
        return lacks("PTT over CI-V");
    TransmitState& transmit = m_state.transmit();
    if (args == "refuse" || args == "accept") {
        transmit.setRefusesPtt(args == "refuse");
        return "ok";
    }
    if (args != "on" && args != "off")
        return error("ptt takes on, off, refuse or accept");
    if (!m_state.poweredOn())
        return error("the radio is off");
    transmit.setTransmitting(args == "on");
    return "ok";
}

// "data on" presses the DATA key on what the radio works on; "data on B" on VFO B, as an operator
// who selects it, presses DATA and goes back (the radio reports none of it).
std::string TransmitConsole::data(std::string_view args) {
    if (m_caps.dataMode == DataModeForm::None)
        return lacks("data mode");
    const std::string_view key = args.substr(0, args.find(' '));
    const std::string_view vfo = key.size() < args.size() ? args.substr(key.size() + 1) : "";
    const int index = vfo == "A" || vfo == "a" ? 0 : vfo == "B" || vfo == "b" ? 1 : -1;
    if ((key != "on" && key != "off") || (!vfo.empty() && index < 0))
        return error("data takes on or off, then A or B if wanted");
    const bool on = key == "on";
    const Setting& setting = index < 0 ? m_state.operating() : m_state.vfo(index);
    if (on && !modeTakesData(static_cast<std::uint8_t>(setting.mode)))
        return error("data mode needs LSB, USB, AM or FM");
    if (index < 0)
        m_state.setDataMode(on, 1);
    else
        m_state.setVfoDataMode(index, on, 1);
    return "ok";
}

} // namespace civsim
