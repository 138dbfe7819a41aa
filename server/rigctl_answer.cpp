// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rigctl_answer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The protocol's names of the window's modes, with the passbands that stand for the normal and
// the narrow filter. A passband asked for below the normal one selects the narrow filter.
struct ModeName {
    RigMode mode;
    std::string_view name;
    unsigned hamlibBit; // the mode's bit in Hamlib's mode masks
    std::int64_t normalHz;
    std::int64_t narrowHz;
};

constexpr std::array<ModeName, 7> kModeNames{{
    {RigMode::Usb, "USB", 0x04, 2400, 1800},
    {RigMode::Lsb, "LSB", 0x08, 2400, 1800},
    {RigMode::Am, "AM", 0x01, 6000, 3000},
    {RigMode::Fm, "FM", 0x20, 15000, 6000},
    {RigMode::Wfm, "WFM", 0x40, 230000, 50000},
    {RigMode::Cw, "CW", 0x02, 2400, 500},
    {RigMode::Rtty, "RTTY", 0x10, 2400, 500},
}};

constexpr std::int64_t kPassbandNoChange = -1;
constexpr std::int64_t kPassbandNormal = 0;

const ModeName& NameOf(RigMode mode) {
    return kModeNames[static_cast<std::size_t>(mode)];
}

struct Result {
    int code = kRigctlOk;
    // Keyed values of a get, in the order they are sent.
    std::vector<std::pair<std::string_view, std::string>> values;
};

Result Failed(int code) {
    Result result;
    result.code = code;
    return result;
}

Result Values(std::vector<std::pair<std::string_view, std::string>> values) {
    return {kRigctlOk, std::move(values)};
}

template <typename Number> std::optional<Number> ParseWhole(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A frequency in Hz, whole or with decimals, rounded to the hertz; within the radio's range.
std::optional<std::int64_t> ParseFrequency(std::string_view text, const RigLimits& limits) {
    double hz = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hz);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(hz))
        return std::nullopt;
    const double rounded = std::round(hz);
    // Checked as a double first: a huge value does not fit the integer.
    if (rounded < 0 || rounded > 1e12 || !limits.tunes(static_cast<std::int64_t>(rounded)))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

std::optional<RigMode> ParseMode(std::string_view name) {
    for (const ModeName& m : kModeNames)
        if (m.name == name)
            return m.mode;
    return std::nullopt;
}

// Mode and passband; "-1" keeps the filter the radio has now, "0" is the normal filter.
std::optional<RigModeSetting> ParseModeSetting(std::string_view name, std::string_view passband,
                                               const std::optional<RigModeSetting>& now) {
    const auto mode = ParseMode(name);
    const auto hz = ParseWhole<std::int64_t>(passband);
    if (!mode || !hz || *hz < kPassbandNoChange)
        return std::nullopt;
    bool narrow = false;
    if (*hz == kPassbandNoChange)
        narrow = now && now->narrow;
    else if (*hz != kPassbandNormal)
        narrow = *hz < NameOf(*mode).normalHz;
    return RigModeSetting{*mode, narrow};
}

std::vector<std::pair<std::string_view, std::string>>
ModeValues(const std::optional<RigModeSetting>& mode, std::string_view modeKey,
           std::string_view passbandKey) {
    if (!mode)
        return {{modeKey, "None"}, {passbandKey, "0"}};
    const ModeName& name = NameOf(mode->mode);
    const std::int64_t hz = mode->narrow ? name.narrowHz : name.normalHz;
    return {{modeKey, std::string(name.name)}, {passbandKey, std::to_string(hz)}};
}

std::string_view VfoName(RigVfo vfo) {
    return vfo == RigVfo::A ? "VFOA" : "VFOB";
}

// The names Hamlib's clients use for the two VFOs; "currVFO" is the one selected now.
std::optional<RigVfo> ParseVfo(std::string_view name, RigVfo current) {
    if (name == "VFOA" || name == "Main")
        return RigVfo::A;
    if (name == "VFOB" || name == "Sub")
        return RigVfo::B;
    if (name == "currVFO")
        return current;
    return std::nullopt;
}

Result SetSplitVfo(const RigctlCommand& command, RigControl& rig) {
    const auto split = ParseWhole<int>(command.arguments[0]);
    const RigStatus status = rig.status();
    const auto txVfo = ParseVfo(command.arguments[1], status.vfo);
    if (!split || (*split != 0 && *split != 1) || !txVfo)
        return Failed(kRigctlInvalidParameter);
    // The radio transmits on VFO B in split.
    if (*split == 1 && *txVfo != RigVfo::B)
        return Failed(kRigctlInvalidParameter);
    rig.setSplit(*split == 1);
    return {};
}

Result Run(const RigctlCommand& command, RigControl& rig) {
    if (command.argumentsMissing)
        return Failed(kRigctlInvalidParameter);
    const auto& args = command.arguments;
    switch (command.info->op) {
    case RigctlOp::SetFreq:
    case RigctlOp::SetSplitFreq: {
        const auto hz = ParseFrequency(args[0], rig.limits());
        if (!hz)
            return Failed(kRigctlInvalidParameter);
        if (command.info->op == RigctlOp::SetFreq)
            rig.setFrequency(*hz);
        else
            rig.setSplitFrequency(*hz);
        return {};
    }
    case RigctlOp::GetFreq:
        return Values({{"Frequency", std::to_string(rig.status().frequencyHz)}});
    case RigctlOp::SetMode:
    case RigctlOp::SetSplitMode: {
        const RigStatus status = rig.status();
        const bool main = command.info->op == RigctlOp::SetMode;
        const auto mode = ParseModeSetting(args[0], args[1], main ? status.mode : status.splitMode);
        if (!mode)
            return Failed(kRigctlInvalidParameter);
        if (main)
            rig.setMode(*mode);
        else
            rig.setSplitMode(*mode);
        return {};
    }
    case RigctlOp::GetMode:
        return Values(ModeValues(rig.status().mode, "Mode", "Passband"));
    case RigctlOp::SetVfo: {
        const auto vfo = ParseVfo(args[0], rig.status().vfo);
        if (!vfo)
            return Failed(kRigctlInvalidParameter);
        rig.selectVfo(*vfo);
        return {};
    }
    case RigctlOp::GetVfo:
        return Values({{"VFO", std::string(VfoName(rig.status().vfo))}});
    case RigctlOp::SetSplitVfo:
        return SetSplitVfo(command, rig);
    case RigctlOp::GetSplitVfo: {
        const RigStatus status = rig.status();
        const RigVfo txVfo = status.split ? RigVfo::B : status.vfo;
        return Values(
            {{"Split", status.split ? "1" : "0"}, {"TX VFO", std::string(VfoName(txVfo))}});
    }
    case RigctlOp::GetSplitFreq:
        return Values({{"TX Frequency", std::to_string(rig.status().splitFrequencyHz)}});
    case RigctlOp::GetSplitMode:
        return Values(ModeValues(rig.status().splitMode, "TX Mode", "TX Passband"));
    case RigctlOp::SetPtt:
        return Failed(kRigctlNotAvailable); // this program has no transmit control
    case RigctlOp::GetPtt:
        return Values({{"PTT", "0"}});
    case RigctlOp::SetMem: {
        const auto channel = ParseWhole<int>(args[0]);
        const RigLimits limits = rig.limits();
        if (!channel || *channel < limits.minMemoryChannel || *channel > limits.maxMemoryChannel)
            return Failed(kRigctlInvalidParameter);
        rig.recallMemory(*channel);
        return {};
    }
    case RigctlOp::GetMem:
        return Values({{"Memory#", std::to_string(rig.status().memoryChannel)}});
    case RigctlOp::GetPowerStat:
        return Values({{"Power Status", rig.status().radioOn ? "1" : "0"}});
    case RigctlOp::GetLockMode:
        return Values({{"Locked", "0"}});
    case RigctlOp::ChkVfo:
    case RigctlOp::DumpState:
    case RigctlOp::Quit:
        break; // worded apart, see AnswerRigctlCommand
    }
    return Failed(kRigctlNotImplemented);
}

// The plain answer: a get's values one a line, else the result line. The extended answer: the
// command echoed, then "Key: value" records, then the result, joined by the separator.
std::string Word(const RigctlCommand& command, const Result& result) {
    if (command.separator == '\0') {
        if (result.code != kRigctlOk || result.values.empty())
            return RigctlReport(result.code);
        std::string text;
        for (const auto& [key, value] : result.values)
            text += value + '\n';
        return text;
    }
    std::string text(command.info->longName);
    text += ':';
    for (const std::string& argument : command.arguments)
        text += ' ' + argument;
    text += command.separator;
    for (const auto& [key, value] : result.values) {
        text += key;
        text += ": ";
        text += value;
        text += command.separator;
    }
    text += "RPRT " + std::to_string(result.code) + '\n';
    return text;
}

std::string Hex(unsigned value) {
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
    return "0x" + std::string(digits.data(), end);
}

} // namespace

std::string RigctlReport(int code) {
    return "RPRT " + std::to_string(code) + '\n';
}

std::string RigctlDumpState(const RigLimits& limits) {
    unsigned modes = 0;
    for (const ModeName& m : kModeNames)
        modes |= m.hamlibBit;
    const std::string vfos = "0x3"; // VFO A and VFO B
    std::string text;
    text += "1\n"; // protocol version
    text += "2\n"; // model: NET rigctl
    text += "0\n"; // ITU region: not stated
    // Receive ranges: start, end, modes, lowest and highest power (none), VFOs, antennas.
    for (const RigFrequencyRange& range : limits.ranges)
        text += std::to_string(range.lowHz) + ".000000 " + std::to_string(range.highHz) +
                ".000000 " + Hex(modes) + " -1 -1 " + vfos + " 0x1\n";
    text += "0 0 0 0 0 0 0\n";
    // No transmit ranges: a client gets no transmit control through this program.
    text += "0 0 0 0 0 0 0\n";
    text += Hex(modes) + " 1\n"; // tuning step: 1 Hz in every mode
    text += "0 0\n";
    for (const ModeName& m : kModeNames) {
        text += Hex(m.hamlibBit) + ' ' + std::to_string(m.normalHz) + '\n';
        text += Hex(m.hamlibBit) + ' ' + std::to_string(m.narrowHz) + '\n';
    }
    text += "0 0\n";
    text += "0\n0\n0\n"; // largest RIT, XIT and IF shift
    text += "0\n";       // announcements
    text += "0\n0\n";    // preamplifiers, attenuators: none
    // Functions, levels and parameters, got and set: none.
    for (int i = 0; i < 6; ++i)
        text += "0x0\n";
    text += "vfo_ops=0x0\n"
            "ptt_type=0x0\n"
            // Not targetable: the client selects VFO B to read it, rather than reading the
            // selected VFO's frequency in its place.
            "targetable_vfo=0x0\n"
            "has_set_vfo=1\n"
            "has_get_vfo=1\n"
            "has_set_freq=1\n"
            "has_get_freq=1\n"
            "has_set_conf=0\n"
            "has_get_conf=0\n"
            "has_power2mW=0\n"
            "has_mW2power=0\n"
            "done\n";
    return text;
}

RigctlAnswer AnswerRigctlCommand(const RigctlCommand& command, RigControl& rig) {
    if (!command.info)
        return {RigctlReport(kRigctlNotImplemented)};
    const bool extended = command.separator != '\0';
    switch (command.info->op) {
    case RigctlOp::ChkVfo:
        return {extended ? "ChkVFO: 0\n" : "0\n"}; // no VFO argument on commands
    case RigctlOp::DumpState: {
        const std::string state = RigctlDumpState(rig.limits());
        if (!extended)
            return {state};
        return {"dump_state:" + std::string(1, command.separator) + state +
                RigctlReport(kRigctlOk)};
    }
    case RigctlOp::Quit:
        return {RigctlReport(kRigctlOk), true};
    default:
        return {Word(command, Run(command, rig))};
    }
}

RigctlAnswer AnswerRigctlLine(std::string_view line, RigControl& rig) {
    RigctlAnswer all;
    for (const RigctlCommand& command : ParseRigctlLine(line)) {
        RigctlAnswer answer = AnswerRigctlCommand(command, rig);
        all.text += answer.text;
        if (answer.quit) {
            all.quit = true;
            break;
        }
    }
    return all;
}
