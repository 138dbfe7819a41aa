// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/command_handler.h"

#include "tools/civ-sim/bcd.h"
#include "tools/civ-sim/radio_model.h"
#include "tools/civ-sim/transmit_caps.h"

#include <algorithm>

namespace civsim {

namespace {

constexpr std::uint8_t kReportFrequency = 0x00;
constexpr std::uint8_t kReportMode = 0x01;
constexpr std::uint8_t kReadFrequency = 0x03;
constexpr std::uint8_t kReadMode = 0x04;
constexpr std::uint8_t kSetFrequency = 0x05;
constexpr std::uint8_t kSetMode = 0x06;
constexpr std::uint8_t kSelectVfo = 0x07;
constexpr std::uint8_t kSelectChannel = 0x08;
constexpr std::uint8_t kChannelToVfo = 0x0A;
constexpr std::uint8_t kSplit = 0x0F;
constexpr std::uint8_t kVfoFrequency = 0x25;
constexpr std::uint8_t kVfoMode = 0x26;
constexpr std::uint8_t kSelectedVfo = 0x00;
constexpr std::uint8_t kOtherVfo = 0x01;
constexpr std::uint8_t kDataModeOff = 0x00;
constexpr std::uint8_t kDataModeOn = 0x01;
constexpr std::uint8_t kOk = 0xFB;
constexpr std::uint8_t kNg = 0xFA;

constexpr std::uint8_t kFilterNormal = 0x01;
constexpr std::uint8_t kFilterNarrow = 0x02;

} // namespace

CommandHandler::CommandHandler(RadioState& state, const RadioModel& model, std::uint8_t address)
    : m_state(state), m_model(model), m_address(address), m_transmit(state, transmitCapsFor(model)),
      m_memories(state, model), m_controls(state.controls(), controlCapsFor(model)),
      m_keyer(state, model) {}

Bytes CommandHandler::answer(const CivFrame& frame) {
    const std::uint8_t to = frame.from;
    if (!frame.command)
        return refused(to);
    const Bytes& data = frame.data;
    for (const Bytes& refused : m_refused) {
        const bool matches = refused[0] == *frame.command && refused.size() - 1 <= data.size() &&
                             std::equal(refused.begin() + 1, refused.end(), data.begin());
        if (matches)
            return this->refused(to);
    }
    if (const auto memory = m_memories.answer(*frame.command, data))
        return answerOf(to, *memory);
    if (const auto transmit = m_transmit.answer(*frame.command, data))
        return answerOf(to, *transmit);
    if (const auto keyer = m_keyer.answer(*frame.command, data, nowNanos()))
        return answerOf(to, *keyer);
    if (const auto control = m_controls.answer(*frame.command, data))
        return answerOf(to, *control);
    switch (*frame.command) {
    case kReadFrequency:
        return data.empty() ? reply(to, kReadFrequency, frequencyBytes(m_state.operating()))
                            : refused(to);
    case kReadMode:
        return data.empty() ? reply(to, kReadMode, modeBytes(m_state.operating())) : refused(to);
    case kSetFrequency:
        return setFrequency(data) ? accepted(to) : refused(to);
    case kSetMode:
        return setMode(data) ? accepted(to) : refused(to);
    case kSelectVfo:
        return selectVfo(data) ? accepted(to) : refused(to);
    case kSelectChannel:
        return selectChannel(data) ? accepted(to) : refused(to);
    case kChannelToVfo:
        if (!data.empty())
            return refused(to);
        m_state.copyChannelToVfo();
        return accepted(to);
    case kSplit:
        return setSplit(data) ? accepted(to) : refused(to);
    case kVfoFrequency:
        return m_model.vfoCommands ? vfoFrequency(to, data) : refused(to);
    case kVfoMode:
        return m_model.vfoCommands ? vfoMode(to, data) : refused(to);
    default:
        return refused(to);
    }
}

Bytes CommandHandler::frequencyReport() const {
    return buildCivFrame(kBroadcastAddress, m_address, kReportFrequency,
                         frequencyBytes(m_state.operating()));
}

Bytes CommandHandler::modeReport() const {
    return buildCivFrame(kBroadcastAddress, m_address, kReportMode, modeBytes(m_state.operating()));
}

Bytes CommandHandler::reply(std::uint8_t to, std::uint8_t command, const Bytes& data) const {
    return buildCivFrame(to, m_address, command, data);
}

Bytes CommandHandler::accepted(std::uint8_t to) const {
    return reply(to, kOk, {});
}

Bytes CommandHandler::refused(std::uint8_t to) const {
    return reply(to, kNg, {});
}

Bytes CommandHandler::answerOf(std::uint8_t to, const TransmitCommands::Answer& answer) const {
    switch (answer.kind) {
    case TransmitCommands::Answer::Kind::Accepted:
        return accepted(to);
    case TransmitCommands::Answer::Kind::Refused:
        return refused(to);
    case TransmitCommands::Answer::Kind::Reply:
        break;
    }
    return reply(to, answer.reply[0], Bytes(answer.reply.begin() + 1, answer.reply.end()));
}

Bytes CommandHandler::frequencyBytes(const Setting& setting) const {
    return encodeFrequency(setting.hz, m_model.frequencyBytes);
}

Bytes CommandHandler::modeBytes(const Setting& setting) const {
    Bytes bytes{static_cast<std::uint8_t>(setting.mode)};
    if (m_model.modeHasFilter)
        bytes.push_back(setting.narrow ? kFilterNarrow : kFilterNormal);
    return bytes;
}

const Setting& CommandHandler::vfoSetting(std::uint8_t which) const {
    return which == kSelectedVfo ? m_state.operating() : m_state.vfo(m_state.otherVfo());
}

std::optional<std::uint64_t>
CommandHandler::tunableFrequency(std::span<const std::uint8_t> data) const {
    if (data.size() != static_cast<std::size_t>(m_model.frequencyBytes))
        return std::nullopt;
    // Outside the radio's bands, gaps between them included, it stays where it is.
    const auto hz = decodeFrequency(data);
    if (!hz || !m_model.tunes(*hz))
        return std::nullopt;
    return hz;
}

std::optional<CommandHandler::ModeChoice>
CommandHandler::modeChoice(std::uint8_t code, std::optional<std::uint8_t> filter) const {
    const auto mode = modeFromCode(code);
    if (!mode || (filter && !m_model.modeHasFilter))
        return std::nullopt;
    // Without a filter byte the radio takes the mode's normal filter, as the real ones do.
    if (filter && *filter != kFilterNormal && *filter != kFilterNarrow)
        return std::nullopt;
    return ModeChoice{*mode, filter == kFilterNarrow};
}

bool CommandHandler::setFrequency(const Bytes& data) {
    const auto hz = tunableFrequency(data);
    if (!hz)
        return false;
    m_state.tune(*hz);
    return true;
}

bool CommandHandler::setMode(const Bytes& data) {
    if (data.empty() || data.size() > 2)
        return false;
    const auto choice =
        modeChoice(data[0], data.size() == 2 ? std::optional(data[1]) : std::nullopt);
    if (!choice)
        return false;
    m_state.setMode(choice->mode, choice->narrow);
    return true;
}

// 25 00 / 25 01: reads the selected or the other VFO; with frequency bytes after it, tunes it.
Bytes CommandHandler::vfoFrequency(std::uint8_t to, const Bytes& data) {
    if (data.empty() || (data[0] != kSelectedVfo && data[0] != kOtherVfo))
        return refused(to);
    const std::uint8_t which = data[0];
    if (data.size() == 1) {
        Bytes answer{which};
        const Bytes frequency = frequencyBytes(vfoSetting(which));
        answer.insert(answer.end(), frequency.begin(), frequency.end());
        return reply(to, kVfoFrequency, answer);
    }
    const auto hz = tunableFrequency(std::span(data).subspan(1));
    if (!hz)
        return refused(to);
    if (which == kSelectedVfo)
        m_state.tune(*hz);
    else
        m_state.tuneVfo(m_state.otherVfo(), *hz);
    return accepted(to);
}

// 26 00 / 26 01: mode, data mode and filter of the selected or the other VFO, each VFO with its
// own data mode.
Bytes CommandHandler::vfoMode(std::uint8_t to, const Bytes& data) {
    if (data.empty() || (data[0] != kSelectedVfo && data[0] != kOtherVfo))
        return refused(to);
    const std::uint8_t which = data[0];
    if (data.size() == 1) {
        const Setting& setting = vfoSetting(which);
        return reply(to, kVfoMode,
                     {which, static_cast<std::uint8_t>(setting.mode),
                      setting.data() ? kDataModeOn : kDataModeOff,
                      setting.narrow ? kFilterNarrow : kFilterNormal});
    }
    if (data.size() > 4 || (data.size() >= 3 && data[2] != kDataModeOff && data[2] != kDataModeOn))
        return refused(to);
    const auto choice =
        modeChoice(data[1], data.size() == 4 ? std::optional(data[3]) : std::nullopt);
    if (!choice)
        return refused(to);
    const bool wantsData = data.size() >= 3 && data[2] == kDataModeOn;
    if (wantsData &&
        (transmitCapsFor(m_model).dataMode == DataModeForm::None || !modeTakesData(data[1])))
        return refused(to);
    const std::uint8_t dataFilter = choice->narrow ? kFilterNarrow : kFilterNormal;
    if (which == kSelectedVfo) {
        m_state.setMode(choice->mode, choice->narrow);
        if (data.size() >= 3)
            m_state.setDataMode(wantsData, dataFilter);
    } else {
        m_state.setVfoMode(m_state.otherVfo(), choice->mode, choice->narrow);
        if (data.size() >= 3)
            m_state.setVfoDataMode(m_state.otherVfo(), wantsData, dataFilter);
    }
    return accepted(to);
}

bool CommandHandler::selectVfo(const Bytes& data) {
    if (data.size() != 1)
        return false;
    switch (data[0]) {
    case 0x00:
        m_state.selectVfo(0);
        return true;
    case 0x01:
        m_state.selectVfo(1);
        return true;
    case 0xA0:
        m_state.equalizeVfos();
        return true;
    case 0xB0:
        m_state.exchangeVfos();
        return true;
    default:
        return false;
    }
}

bool CommandHandler::selectChannel(const Bytes& data) {
    if (data.size() != 1)
        return false;
    const auto number = decodeBcdByte(data[0]);
    if (!number || *number < 1 || *number > RadioState::kChannels)
        return false;
    m_state.selectChannel(*number);
    return true;
}

bool CommandHandler::setSplit(const Bytes& data) {
    if (data.size() != 1 || (data[0] != 0x00 && data[0] != 0x01))
        return false;
    m_state.setSplit(data[0] == 0x01);
    return true;
}

} // namespace civsim
