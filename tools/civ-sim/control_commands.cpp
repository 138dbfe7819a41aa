// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/control_commands.h"

#include "tools/civ-sim/bcd.h"
#include "tools/civ-sim/control_state.h"

#include <array>
#include <cstdlib>

namespace civsim {

namespace {

constexpr std::uint8_t kAttenuator = 0x11;
constexpr std::uint8_t kLevel = 0x14;
constexpr std::uint8_t kFunction = 0x16;
constexpr std::uint8_t kOffsetCommand = 0x21;

// How a knob's value travels: two BCD bytes (00 00 to 02 55), one plain byte, one BCD byte of dB,
// or the offset's two BCD bytes (lowest digits first) and its sign.
enum class Form { Level, Byte, Decibel, Offset };

struct Address {
    Knob knob;
    std::uint8_t command;
    int subCommand; // -1: none
    Form form;
};

constexpr std::array<Address, kKnobCount> kAddresses{{
    {Knob::Af, kLevel, 0x01, Form::Level},
    {Knob::Rf, kLevel, 0x02, Form::Level},
    {Knob::Squelch, kLevel, 0x03, Form::Level},
    {Knob::RfPower, kLevel, 0x0A, Form::Level},
    {Knob::Mic, kLevel, 0x0B, Form::Level},
    {Knob::Attenuator, kAttenuator, -1, Form::Decibel},
    {Knob::Preamp, kFunction, 0x02, Form::Byte},
    {Knob::NoiseBlanker, kFunction, 0x22, Form::Byte},
    {Knob::NoiseReduction, kFunction, 0x40, Form::Byte},
    {Knob::Agc, kFunction, 0x12, Form::Byte},
    {Knob::Lock, kFunction, 0x50, Form::Byte},
    {Knob::Offset, kOffsetCommand, 0x00, Form::Offset},
    {Knob::Rit, kOffsetCommand, 0x01, Form::Byte},
    {Knob::Xit, kOffsetCommand, 0x02, Form::Byte},
}};

using Answer = TransmitCommands::Answer;

Answer refused() {
    return {Answer::Kind::Refused, {}};
}

Bytes encode(Form form, int value) {
    switch (form) {
    case Form::Level:
        return {encodeBcdByte(value / 100), encodeBcdByte(value % 100)};
    case Form::Byte:
        return {static_cast<std::uint8_t>(value)};
    case Form::Decibel:
        return {encodeBcdByte(value)};
    case Form::Offset: {
        const int hz = std::abs(value);
        return {encodeBcdByte(hz % 100), encodeBcdByte(hz / 100),
                static_cast<std::uint8_t>(value < 0 ? 1 : 0)};
    }
    }
    return {};
}

std::optional<int> decode(Form form, const Bytes& data, std::size_t from) {
    const std::size_t size = data.size() - from;
    switch (form) {
    case Form::Level: {
        if (size != 2)
            return std::nullopt;
        const auto high = decodeBcdByte(data[from]);
        const auto low = decodeBcdByte(data[from + 1]);
        if (!high || !low)
            return std::nullopt;
        return *high * 100 + *low;
    }
    case Form::Byte:
        if (size != 1)
            return std::nullopt;
        return data[from];
    case Form::Decibel:
        if (size != 1)
            return std::nullopt;
        return decodeBcdByte(data[from]);
    case Form::Offset: {
        if (size != 3 || data[from + 2] > 1)
            return std::nullopt;
        const auto low = decodeBcdByte(data[from]);
        const auto high = decodeBcdByte(data[from + 1]);
        if (!low || !high)
            return std::nullopt;
        const int hz = *high * 100 + *low;
        return data[from + 2] == 1 ? -hz : hz;
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<Answer> ControlCommands::answer(std::uint8_t command, const Bytes& data) {
    if (command != kAttenuator && command != kLevel && command != kFunction &&
        command != kOffsetCommand)
        return std::nullopt;
    const Address* address = nullptr;
    for (const Address& a : kAddresses) {
        if (a.command == command &&
            (a.subCommand < 0 || (!data.empty() && data[0] == a.subCommand)))
            address = &a;
    }
    if (address == nullptr || !m_caps.hasKnob(address->knob) || m_state.refuses(address->knob))
        return refused();
    const std::size_t from = address->subCommand < 0 ? 0 : 1;
    Bytes reply{command};
    if (address->subCommand >= 0)
        reply.push_back(static_cast<std::uint8_t>(address->subCommand));
    if (data.size() == from) {
        const Bytes value = encode(address->form, m_state.value(address->knob));
        reply.insert(reply.end(), value.begin(), value.end());
        return Answer{Answer::Kind::Reply, reply};
    }
    const auto value = decode(address->form, data, from);
    const Knob knob = address->knob;
    if (!value || *value < knobLowest(knob) || *value > knobHighest(knob, m_caps) ||
        (knob == Knob::Attenuator && !m_caps.takesAttenuation(*value)))
        return refused();
    m_state.setValue(knob, *value);
    return Answer{Answer::Kind::Accepted, {}};
}

} // namespace civsim
