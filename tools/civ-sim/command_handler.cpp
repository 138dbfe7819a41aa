#include "tools/civ-sim/command_handler.h"

#include "tools/civ-sim/bcd.h"
#include "tools/civ-sim/radio_model.h"
#include "tools/civ-sim/radio_state.h"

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
constexpr std::uint8_t kOk = 0xFB;
constexpr std::uint8_t kNg = 0xFA;

constexpr std::uint8_t kFilterNormal = 0x01;
constexpr std::uint8_t kFilterNarrow = 0x02;

} // namespace

CommandHandler::CommandHandler(RadioState& state, const RadioModel& model, std::uint8_t address)
    : m_state(state), m_model(model), m_address(address) {}

Bytes CommandHandler::answer(const CivFrame& frame) {
    const std::uint8_t to = frame.from;
    if (!frame.command)
        return refused(to);
    const Bytes& data = frame.data;
    switch (*frame.command) {
    case kReadFrequency:
        return data.empty() ? reply(to, kReadFrequency, frequencyBytes()) : refused(to);
    case kReadMode:
        return data.empty() ? reply(to, kReadMode, modeBytes()) : refused(to);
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
    default:
        return refused(to);
    }
}

Bytes CommandHandler::frequencyReport() const {
    return buildCivFrame(kBroadcastAddress, m_address, kReportFrequency, frequencyBytes());
}

Bytes CommandHandler::modeReport() const {
    return buildCivFrame(kBroadcastAddress, m_address, kReportMode, modeBytes());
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

Bytes CommandHandler::frequencyBytes() const {
    return encodeFrequency(m_state.operating().hz, m_model.frequencyBytes);
}

Bytes CommandHandler::modeBytes() const {
    const Setting& setting = m_state.operating();
    Bytes bytes{static_cast<std::uint8_t>(setting.mode)};
    if (m_model.modeHasFilter)
        bytes.push_back(setting.narrow ? kFilterNarrow : kFilterNormal);
    return bytes;
}

bool CommandHandler::setFrequency(const Bytes& data) {
    if (data.size() != static_cast<std::size_t>(m_model.frequencyBytes))
        return false;
    const auto hz = decodeFrequency(data);
    // Outside the radio's bands, gaps between them included, it stays where it is.
    if (!hz || !m_model.tunes(*hz))
        return false;
    m_state.tune(*hz);
    return true;
}

bool CommandHandler::setMode(const Bytes& data) {
    const std::size_t withFilter = m_model.modeHasFilter ? 2 : 1;
    if (data.empty() || data.size() > withFilter)
        return false;
    const auto mode = modeFromCode(data[0]);
    if (!mode)
        return false;
    // Without a filter byte the radio takes the mode's normal filter, as the real ones do.
    bool narrow = false;
    if (data.size() == 2) {
        if (data[1] != kFilterNormal && data[1] != kFilterNarrow)
            return false;
        narrow = data[1] == kFilterNarrow;
    }
    m_state.setMode(*mode, narrow);
    return true;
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
