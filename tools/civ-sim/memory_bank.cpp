// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/memory_bank.h"

#include "tools/civ-sim/bcd.h"
#include "tools/civ-sim/radio_model.h"
#include "tools/civ-sim/radio_state.h"

#include <algorithm>
#include <charconv>

namespace civsim {

namespace {

using Answer = TransmitCommands::Answer;

constexpr std::uint8_t kSettings = 0x1A;
constexpr std::uint8_t kMemoryContents = 0x00;
constexpr std::uint8_t kBlank = 0xFF;
constexpr std::size_t kFrequencyAt = 1; // after the split/select byte
constexpr std::size_t kModeAt = 6;
constexpr std::size_t kFilterAt = 7;
constexpr std::size_t kDataAt = 8;
constexpr std::size_t kNameLength = 10;

Answer accepted() {
    return {Answer::Kind::Accepted, {}};
}
Answer refused() {
    return {Answer::Kind::Refused, {}};
}

// What the front panel's channel holds, as the radio's record: no split, no tone, no name.
Bytes recordOf(const Setting& setting) {
    Bytes vfo = encodeFrequency(setting.hz, 5);
    // The radios keep no wide FM in a memory channel: it is stored as FM.
    vfo.push_back(setting.mode == Mode::WFM ? static_cast<std::uint8_t>(Mode::FM)
                                            : static_cast<std::uint8_t>(setting.mode));
    vfo.insert(vfo.end(), {static_cast<std::uint8_t>(setting.narrow ? 0x02 : 0x01),
                           static_cast<std::uint8_t>(setting.data() ? 0x01 : 0x00), 0x00, 0x00,
                           0x08, 0x85, 0x00, 0x08, 0x85});
    Bytes record{0x00};
    record.insert(record.end(), vfo.begin(), vfo.end());
    record.insert(record.end(), vfo.begin(), vfo.end());
    record.insert(record.end(), kNameLength, ' ');
    return record;
}

} // namespace

MemoryBank::MemoryBank(RadioState& state, const RadioModel& model)
    : m_state(state), m_model(model), m_present(model.address == 0x94 || model.address == 0x98) {
    if (!m_present)
        return;
    for (int n = 1; n <= RadioState::kChannels; ++n)
        m_records[static_cast<std::size_t>(n - 1)] = recordOf(state.channel(n));
}

std::optional<Answer> MemoryBank::answer(std::uint8_t command, const Bytes& data) {
    if (!m_present || command != kSettings || data.empty() || data[0] != kMemoryContents)
        return std::nullopt;
    if (data.size() < 3)
        return refused();
    const auto high = decodeBcdByte(data[1]);
    const auto low = decodeBcdByte(data[2]);
    const int channel = high && low ? *high * 100 + *low : 0;
    if (channel < 1 || channel > kChannels)
        return refused();
    if (data.size() == 3) {
        Answer reply{Answer::Kind::Reply, {kSettings, kMemoryContents, data[1], data[2]}};
        const auto& record = m_records[static_cast<std::size_t>(channel - 1)];
        if (record)
            reply.reply.insert(reply.reply.end(), record->begin(), record->end());
        else
            reply.reply.push_back(kBlank);
        return reply;
    }
    return write(channel, Bytes(data.begin() + 3, data.end()));
}

Answer MemoryBank::write(int channel, const Bytes& record) {
    if (m_refused.contains(channel))
        return refused();
    auto& slot = m_records[static_cast<std::size_t>(channel - 1)];
    if (record.size() == 1 && record[0] == kBlank) {
        slot.reset();
        return accepted();
    }
    if (record.size() != kRecordSize)
        return refused();
    const auto hz = decodeFrequency(std::span(record).subspan(kFrequencyAt, 5));
    if (!hz || !m_model.tunes(*hz))
        return refused();
    slot = record;
    followFrontPanel(channel);
    return accepted();
}

// A recall tunes what the channel holds: its frequency, and its mode and data mode where the front
// panel has them (data mode on takes the channel's filter).
void MemoryBank::followFrontPanel(int channel) {
    const auto& record = m_records[static_cast<std::size_t>(channel - 1)];
    if (channel > RadioState::kChannels || !record || record->size() != kRecordSize)
        return;
    Setting setting = m_state.channel(channel);
    setting.hz = decodeFrequency(std::span(*record).subspan(kFrequencyAt, 5)).value_or(setting.hz);
    if (const auto mode = modeFromCode((*record)[kModeAt]))
        setting.mode = *mode;
    const std::uint8_t filter = (*record)[kFilterAt];
    setting.narrow = filter >= 0x02;
    const bool data =
        (*record)[kDataAt] != 0x00 && modeTakesData(static_cast<std::uint8_t>(setting.mode));
    setting.dataFilter = data ? std::clamp<std::uint8_t>(filter, 0x01, 0x03) : 0x00;
    m_state.setChannel(channel, setting);
}

std::optional<int> MemoryBank::channelNumber(std::string_view text) const {
    const bool edge = !text.empty() && (text[0] == 'P' || text[0] == 'p');
    if (edge)
        text.remove_prefix(1);
    int number = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    if (edge)
        number = number >= 1 && number <= 2 ? RadioState::kChannels + number : 0;
    if (number < 1 || number > kChannels)
        return std::nullopt;
    return number;
}

std::optional<std::string> MemoryBank::execute(std::string_view command, std::string_view args) {
    if (command != "channel")
        return std::nullopt;
    if (!m_present)
        return "error: the " + std::string(m_model.name) + " has no 1A 00 memory contents";
    const auto space = std::min(args.find(' '), args.size());
    const auto channel = channelNumber(args.substr(0, space));
    std::string_view rest = args.substr(space);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    if (!channel)
        return std::string("error: channel takes a channel, 1 to 101 or P1, P2");
    auto& slot = m_records[static_cast<std::size_t>(*channel - 1)];
    const std::string name = "channel=" + std::to_string(*channel);
    if (rest.empty())
        return slot ? name + " record=" + toHex(*slot) : name + " empty";
    if (rest == "clear") {
        slot.reset();
        return std::string("ok");
    }
    if (rest == "refuse" || rest == "accept") {
        if (rest == "refuse")
            m_refused.insert(*channel);
        else
            m_refused.erase(*channel);
        return std::string("ok");
    }
    if (rest.starts_with("set ")) {
        const auto bytes = parseHex(rest.substr(4));
        if (!bytes || bytes->empty())
            return std::string("error: channel N set takes the record's bytes in hex");
        slot = *bytes;
        followFrontPanel(*channel);
        return std::string("ok");
    }
    return std::string("error: channel N takes set HEX..., clear, refuse or accept");
}

} // namespace civsim
