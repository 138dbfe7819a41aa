// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_controls.h"

#include "radio/civ_commands.h"

#include <algorithm>
#include <cstdlib>

namespace {

// How a control's value travels after its command and sub-command.
enum class Form {
    Level,   // two BCD bytes, 00 00 to 02 55
    Switch,  // one byte, 00 to the control's highest
    Decibel, // one BCD byte of dB (the attenuator, which has no sub-command)
    Offset,  // two BCD bytes, lowest digits first, then 00 up or 01 down
};

struct ControlForm {
    Control control;
    std::uint8_t command;
    std::optional<std::uint8_t> subCommand;
    Form form;
    int lowest;
    int highest;
    std::string_view name;
};

constexpr int kOffsetLimit = 9999;

constexpr std::array<ControlForm, kControlCount> kForms{{
    {Control::AfGain, kCmdLevel, kLevelAfGain, Form::Level, 0, kLevelTop, "AF"},
    {Control::RfGain, kCmdLevel, kLevelRfGain, Form::Level, 0, kLevelTop, "RF"},
    {Control::Squelch, kCmdLevel, kLevelSquelch, Form::Level, 0, kLevelTop, "SQL"},
    {Control::RfPower, kCmdLevel, kLevelRfPower, Form::Level, 0, kLevelTop, "RFPOWER"},
    {Control::MicGain, kCmdLevel, kLevelMicGain, Form::Level, 0, kLevelTop, "MICGAIN"},
    {Control::Attenuator, kCmdAttenuator, std::nullopt, Form::Decibel, 0, 99, "ATT"},
    {Control::Preamp, kCmdFunction, kFunctionPreamp, Form::Switch, 0, 2, "PREAMP"},
    {Control::NoiseBlanker, kCmdFunction, kFunctionNoiseBlanker, Form::Switch, 0, 1, "NB"},
    {Control::NoiseReduction, kCmdFunction, kFunctionNoiseReduction, Form::Switch, 0, 1, "NR"},
    {Control::Agc, kCmdFunction, kFunctionAgc, Form::Switch, kAgcFast, kAgcSlow, "AGC"},
    {Control::Lock, kCmdFunction, kFunctionLock, Form::Switch, 0, 1, "LOCK"},
    {Control::RitOffset, kCmdOffset, kOffsetFrequency, Form::Offset, -kOffsetLimit, kOffsetLimit,
     "RIT offset"},
    {Control::Rit, kCmdOffset, kOffsetRit, Form::Switch, 0, 1, "RIT"},
    {Control::Xit, kCmdOffset, kOffsetXit, Form::Switch, 0, 1, "XIT"},
}};

const ControlForm& FormOf(Control control) {
    return kForms[ControlSlot(control)];
}

std::uint8_t Bcd(int twoDigits) {
    return static_cast<std::uint8_t>(((twoDigits / 10) << 4) | (twoDigits % 10));
}

std::optional<int> FromBcd(std::uint8_t byte) {
    const int high = byte >> 4;
    const int low = byte & 0x0F;
    if (high > 9 || low > 9)
        return std::nullopt;
    return high * 10 + low;
}

class RequestBuilder {
  public:
    explicit RequestBuilder(const ControlForm& form) {
        add(form.command);
        if (form.subCommand)
            add(*form.subCommand);
    }
    RequestBuilder& add(std::uint8_t byte) {
        m_request.bytes[static_cast<std::size_t>(m_request.length++)] = byte;
        return *this;
    }
    CivRequest done() const { return m_request; }

  private:
    CivRequest m_request;
};

std::optional<int> DecodeValue(const ControlForm& form, std::span<const std::uint8_t> data) {
    switch (form.form) {
    case Form::Level: {
        if (data.size() != 2)
            return std::nullopt;
        const auto high = FromBcd(data[0]);
        const auto low = FromBcd(data[1]);
        if (!high || !low)
            return std::nullopt;
        return *high * 100 + *low;
    }
    case Form::Switch:
        if (data.size() != 1)
            return std::nullopt;
        return data[0];
    case Form::Decibel:
        if (data.size() != 1)
            return std::nullopt;
        return FromBcd(data[0]);
    case Form::Offset: {
        if (data.size() != 3 || data[2] > 1)
            return std::nullopt;
        const auto low = FromBcd(data[0]);
        const auto high = FromBcd(data[1]);
        if (!low || !high)
            return std::nullopt;
        const int hz = *high * 100 + *low;
        return data[2] == 1 ? -hz : hz;
    }
    }
    return std::nullopt;
}

} // namespace

bool ControlSet::any() const {
    return std::ranges::any_of(has, [](bool h) { return h; });
}

CivRequest ControlReadRequest(Control control) {
    return RequestBuilder(FormOf(control)).done();
}

std::optional<CivRequest> ControlSetRequest(Control control, int value) {
    const ControlForm& form = FormOf(control);
    if (value < form.lowest || value > form.highest)
        return std::nullopt;
    RequestBuilder request(form);
    switch (form.form) {
    case Form::Level:
        request.add(Bcd(value / 100)).add(Bcd(value % 100));
        break;
    case Form::Switch:
        request.add(static_cast<std::uint8_t>(value));
        break;
    case Form::Decibel:
        request.add(Bcd(value));
        break;
    case Form::Offset: {
        const int hz = std::abs(value);
        request.add(Bcd(hz % 100))
            .add(Bcd(hz / 100))
            .add(std::uint8_t{value < 0 ? std::uint8_t{1} : std::uint8_t{0}});
        break;
    }
    }
    return request.done();
}

std::uint8_t ControlCommand(Control control) {
    return FormOf(control).command;
}

bool IsControlCommand(std::uint8_t command) {
    return command == kCmdAttenuator || command == kCmdLevel || command == kCmdFunction ||
           command == kCmdOffset;
}

std::optional<ControlReport> DecodeControlReport(std::uint8_t command, std::uint8_t subCommand,
                                                 std::span<const std::uint8_t> data) {
    // The attenuator's answer has no sub-command: its one data byte comes where one would.
    if (command == kCmdAttenuator) {
        if (!data.empty())
            return std::nullopt;
        const std::uint8_t value[] = {subCommand};
        const auto db = DecodeValue(FormOf(Control::Attenuator), value);
        if (!db)
            return std::nullopt;
        return ControlReport{Control::Attenuator, *db};
    }
    for (const ControlForm& form : kForms) {
        if (form.command != command || form.subCommand != subCommand)
            continue;
        const auto value = DecodeValue(form, data);
        if (!value || *value < form.lowest || *value > form.highest)
            return std::nullopt;
        return ControlReport{form.control, *value};
    }
    return std::nullopt;
}

std::string_view ControlName(Control control) {
    return FormOf(control).name;
}
