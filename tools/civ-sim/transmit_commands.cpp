// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/transmit_commands.h"

#include "tools/civ-sim/bcd.h"
#include "tools/civ-sim/radio_state.h"
#include "tools/civ-sim/transmit_caps.h"

#include <utility>

namespace civsim {

namespace {

constexpr std::uint8_t kMeters = 0x15;
constexpr std::uint8_t kSettings = 0x1A;
constexpr std::uint8_t kTransmit = 0x1C;
constexpr std::uint8_t kPtt = 0x00;
constexpr std::uint8_t kDataWithFilter = 0x06;
constexpr std::uint8_t kDataOnly = 0x04;
constexpr std::uint8_t kOff = 0x00;
constexpr std::uint8_t kOn = 0x01;
constexpr std::uint8_t kHighestFilter = 0x03;

using Kind = TransmitCommands::Answer::Kind;

const TransmitCommands::Answer kAccepted{Kind::Accepted, {}};
const TransmitCommands::Answer kRefused{Kind::Refused, {}};

std::optional<Meter> meterFor(std::uint8_t sub, const TransmitCaps& caps) {
    switch (sub) {
    case 0x02:
        return caps.signalMeter ? std::optional(Meter::Signal) : std::nullopt;
    case 0x11:
        return caps.powerMeter ? std::optional(Meter::Power) : std::nullopt;
    case 0x12:
        return caps.swrMeter ? std::optional(Meter::Swr) : std::nullopt;
    case 0x13:
        return caps.alcMeter ? std::optional(Meter::Alc) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

bool modeTakesData(std::uint8_t modeCode) {
    return modeCode <= 0x02 || modeCode == 0x05;
}

TransmitCommands::TransmitCommands(RadioState& state, const TransmitCaps& caps)
    : m_state(state), m_caps(caps) {}

std::optional<TransmitCommands::Answer> TransmitCommands::answer(std::uint8_t command,
                                                                 const Bytes& data) {
    switch (command) {
    case kTransmit:
        return ptt(data);
    case kMeters:
        return meter(data);
    case kSettings:
        return dataMode(data);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> TransmitCommands::takeNote() {
    return std::exchange(m_note, std::nullopt);
}

// 1C 00 reads the transmitter, 1C 00 00 / 1C 00 01 switch it.
TransmitCommands::Answer TransmitCommands::ptt(const Bytes& data) {
    if (data.empty() || data[0] != kPtt || data.size() > 2)
        return kRefused;
    TransmitState& transmit = m_state.transmit();
    if (data.size() == 1) {
        if (!m_caps.pttRead)
            return kRefused;
        return {Kind::Reply, {kTransmit, kPtt, transmit.transmitting() ? kOn : kOff}};
    }
    if (!m_caps.pttSet || (data[1] != kOff && data[1] != kOn))
        return kRefused;
    const bool on = data[1] == kOn;
    if (on && transmit.refusesPtt()) {
        m_note = "ptt refused";
        return kRefused;
    }
    if (on != transmit.transmitting())
        m_note = on ? "ptt: transmitting" : "ptt: receiving";
    transmit.setTransmitting(on);
    return kAccepted;
}

// 15 <meter>: the reading as four BCD digits, 00 00 to 02 55.
TransmitCommands::Answer TransmitCommands::meter(const Bytes& data) const {
    if (data.size() != 1)
        return kRefused;
    const auto which = meterFor(data[0], m_caps);
    if (!which || m_state.transmit().refuses(*which))
        return kRefused;
    const int value = m_state.transmit().reading(*which);
    return {Kind::Reply,
            {kMeters, data[0], encodeBcdByte(value / 100), encodeBcdByte(value % 100)}};
}

// 1A 06 [<data> <filter>], or the IC-7200's 1A 04 [<data>], on what the radio works on (the
// selected VFO or the memory channel). Any other 1A setting is refused.
TransmitCommands::Answer TransmitCommands::dataMode(const Bytes& data) {
    const bool withFilter = m_caps.dataMode == DataModeForm::WithFilter;
    const std::uint8_t sub = withFilter ? kDataWithFilter : kDataOnly;
    if (m_caps.dataMode == DataModeForm::None || data.empty() || data[0] != sub)
        return kRefused;
    const Setting& operating = m_state.operating();
    if (data.size() == 1) {
        Bytes reply{kSettings, sub, operating.data() ? kOn : kOff};
        if (withFilter)
            reply.push_back(operating.dataFilter);
        return {Kind::Reply, reply};
    }
    if (data.size() != (withFilter ? 3u : 2u) || (data[1] != kOff && data[1] != kOn))
        return kRefused;
    const bool on = data[1] == kOn;
    // Data off carries filter 00; data on one of the filters 01 to 03 (the IC-7200 takes FIL1).
    const std::uint8_t filter = withFilter ? data[2] : (on ? 0x01 : 0x00);
    if (on ? (filter < 0x01 || filter > kHighestFilter) : filter != 0x00)
        return kRefused;
    if (on && !modeTakesData(static_cast<std::uint8_t>(operating.mode)))
        return kRefused;
    if (on != operating.data())
        m_note = on ? "data mode on" : "data mode off";
    m_state.setDataMode(on, filter);
    return kAccepted;
}

} // namespace civsim
