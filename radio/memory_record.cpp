// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/memory_record.h"

#include "radio/civ_commands.h"
#include "radio/memory_layouts.h"
#include "radio/radio_models.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace {

constexpr std::uint8_t kSettingsMemory = 0x00;
constexpr std::uint8_t kEmptyChannel = 0xFF;
constexpr std::uint8_t kNamePadding = 0x20;
constexpr std::size_t kFrequencyBytes = 5;
constexpr std::size_t kToneBytes = 3;

constexpr std::array<int, 50> kCtcss{670,  693,  719,  744,  770,  797,  825,  854,  885,  915,
                                     948,  974,  1000, 1035, 1072, 1109, 1148, 1188, 1230, 1273,
                                     1318, 1365, 1413, 1462, 1514, 1567, 1598, 1622, 1655, 1679,
                                     1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966, 1995,
                                     2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541};

struct ModeName {
    std::uint8_t code;
    std::string_view name;
};
constexpr std::array<ModeName, 10> kModeNames{{{0x00, "LSB"},
                                               {0x01, "USB"},
                                               {0x02, "AM"},
                                               {0x03, "CW"},
                                               {0x04, "RTTY"},
                                               {0x05, "FM"},
                                               {0x07, "CW-R"},
                                               {0x08, "RTTY-R"},
                                               {0x12, "PSK"},
                                               {0x13, "PSK-R"}}};

std::string Hex(std::uint8_t byte) {
    return QString::asprintf("0x%02X", byte).toStdString();
}

std::string Str(std::string_view text) {
    return std::string(text);
}

bool IsBcd(std::uint8_t byte) {
    return (byte >> 4) <= 9 && (byte & 0x0F) <= 9;
}

std::uint8_t Bcd(int value) {
    return static_cast<std::uint8_t>((value / 10 % 10) << 4 | value % 10);
}

int FromBcd(std::uint8_t byte) {
    return (byte >> 4) * 10 + (byte & 0x0F);
}

// Reads the record front to back; the first fault stops it with its reason.
class RecordReader {
  public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    const std::string& problem() const { return m_problem; }
    bool failed() const { return !m_problem.empty(); }

    std::uint8_t byte() { return m_bytes[m_at++]; }

    // BCD bytes, the lowest pair first (frequency) or the highest first (tones).
    std::int64_t bcd(std::size_t count, bool lowFirst, std::string_view what) {
        std::int64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t b = m_bytes[m_at + (lowFirst ? count - 1 - i : i)];
            if (!IsBcd(b))
                fail(Str(what) + ": " + Hex(b) + " is not a BCD byte");
            value = value * 100 + FromBcd(b);
        }
        m_at += count;
        return value;
    }

    std::uint8_t upTo(std::uint8_t highest, std::string_view what) {
        const std::uint8_t b = byte();
        if (b > highest)
            fail(Str(what) + ": " + Hex(b) + " is out of range");
        return b;
    }

    void fail(std::string why) {
        if (m_problem.empty())
            m_problem = std::move(why);
    }

    std::span<const std::uint8_t> rest() const { return m_bytes.subspan(m_at); }

  private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    std::string m_problem;
};

MemoryVfo ReadVfo(RecordReader& reader, const MemoryLayout& layout, std::string_view side) {
    MemoryVfo vfo;
    vfo.hz = reader.bcd(kFrequencyBytes, true, Str(side) + " frequency");
    vfo.mode = reader.byte();
    if (std::ranges::find(layout.modeCodes, vfo.mode) == layout.modeCodes.end())
        reader.fail(Str(side) + " mode: " + Hex(vfo.mode) + " is no mode of the " +
                    Str(layout.name));
    vfo.filter = reader.byte();
    if (vfo.filter < 1 || vfo.filter > 3)
        reader.fail(Str(side) + " filter: " + Hex(vfo.filter) + " is out of range");
    vfo.data = reader.upTo(layout.dataModeTop, Str(side) + " data mode");
    const std::uint8_t duplexTone = reader.byte();
    if ((duplexTone >> 4) > 2 || (duplexTone & 0x0F) > 2)
        reader.fail(Str(side) + " duplex and tone: " + Hex(duplexTone) + " is out of range");
    vfo.duplex = static_cast<Duplex>(std::min(duplexTone >> 4, 2));
    vfo.tone = static_cast<ToneMode>(std::min(duplexTone & 0x0F, 2));
    vfo.toneDeciHz = static_cast<int>(reader.bcd(kToneBytes, false, Str(side) + " tone"));
    vfo.tsqlDeciHz = static_cast<int>(reader.bcd(kToneBytes, false, Str(side) + " tone squelch"));
    return vfo;
}

void AppendFrequency(std::vector<std::uint8_t>& out, std::int64_t hz) {
    for (std::size_t i = 0; i < kFrequencyBytes; ++i, hz /= 100)
        out.push_back(Bcd(static_cast<int>(hz % 100)));
}

void AppendTone(std::vector<std::uint8_t>& out, int deciHz) {
    out.push_back(Bcd(deciHz / 10000));
    out.push_back(Bcd(deciHz / 100));
    out.push_back(Bcd(deciHz));
}

void AppendVfo(std::vector<std::uint8_t>& out, const MemoryVfo& vfo) {
    AppendFrequency(out, vfo.hz);
    out.push_back(vfo.mode);
    out.push_back(vfo.filter);
    out.push_back(vfo.data);
    out.push_back(
        static_cast<std::uint8_t>(static_cast<int>(vfo.duplex) << 4 | static_cast<int>(vfo.tone)));
    AppendTone(out, vfo.toneDeciHz);
    AppendTone(out, vfo.tsqlDeciHz);
}

std::vector<std::uint8_t> ChannelHeader(int channel) {
    return {kCmdSettings, kSettingsMemory, Bcd(channel / 100), Bcd(channel % 100)};
}

// Printable ASCII but the backslash, which the radios' character table has as the yen sign.
bool IsNameCharacter(unsigned char c) {
    return c >= 0x20 && c <= 0x7E && c != '\\';
}

std::string VfoMisfit(const MemoryLayout& layout, const RadioModel& model, const MemoryVfo& vfo,
                      std::string_view side) {
    if (!ModelTunes(model, static_cast<double>(vfo.hz) / 1e6))
        return Str(side) + " frequency " +
               QString::number(static_cast<double>(vfo.hz) / 1e6, 'f', 6).toStdString() +
               " MHz is outside what the " + Str(layout.name) + " tunes";
    if (std::ranges::find(layout.modeCodes, vfo.mode) == layout.modeCodes.end())
        return Str(side) + " mode is not one the " + Str(layout.name) + " stores";
    if (vfo.filter < 1 || vfo.filter > 3)
        return Str(side) + " filter must be 1 to 3";
    if (vfo.data > layout.dataModeTop)
        return Str(side) + " data mode must be 0 to " + std::to_string(layout.dataModeTop);
    for (const int tone : {vfo.toneDeciHz, vfo.tsqlDeciHz})
        if (std::ranges::find(kCtcss, tone) == kCtcss.end())
            return Str(side) + " tone " + std::to_string(tone / 10) + "." +
                   std::to_string(tone % 10) + " Hz is not a CTCSS tone";
    return {};
}

} // namespace

MemoryReading DecodeMemoryAnswer(const MemoryLayout& layout, std::span<const std::uint8_t> data) {
    MemoryReading reading;
    if (data.size() < 3) {
        reading.problem = std::to_string(data.size()) + " bytes are too few for a channel";
        return reading;
    }
    if (!IsBcd(data[0]) || !IsBcd(data[1])) {
        reading.problem = "the channel number is not BCD";
        return reading;
    }
    reading.channel = FromBcd(data[0]) * 100 + FromBcd(data[1]);
    const std::span<const std::uint8_t> record = data.subspan(2);
    if (record.size() == 1 && record[0] == kEmptyChannel)
        return reading;
    if (record.size() != layout.recordSize()) {
        reading.problem = std::to_string(record.size()) + " bytes where the " + Str(layout.name) +
                          " sends " + std::to_string(layout.recordSize());
        return reading;
    }
    RecordReader reader(record);
    MemoryChannel channel;
    const std::uint8_t splitSelect = reader.byte();
    if ((splitSelect >> 4) > 1 || (splitSelect & 0x0F) > 3)
        reader.fail("split and select: " + Hex(splitSelect) + " is out of range");
    channel.split = (splitSelect >> 4) == 1;
    channel.select = splitSelect & 0x0F;
    channel.main = ReadVfo(reader, layout, "main");
    channel.sub = ReadVfo(reader, layout, "second");
    const std::span<const std::uint8_t> name = reader.rest();
    for (const std::uint8_t c : name)
        if (!IsNameCharacter(c))
            reader.fail("name: " + Hex(c) + " is not a name character");
    channel.name.assign(name.begin(), name.end());
    while (!channel.name.empty() && channel.name.back() == static_cast<char>(kNamePadding))
        channel.name.pop_back();
    if (reader.failed()) {
        reading.problem = reader.problem();
        return reading;
    }
    reading.content = std::move(channel);
    return reading;
}

std::vector<std::uint8_t> MemoryReadCommand(int channel) {
    return ChannelHeader(channel);
}

std::vector<std::uint8_t> MemoryWriteCommand(const MemoryLayout& layout, int channel,
                                             const MemoryChannel& content) {
    std::vector<std::uint8_t> out = ChannelHeader(channel);
    out.push_back(
        static_cast<std::uint8_t>((content.split ? 0x10 : 0x00) | (content.select & 0x0F)));
    AppendVfo(out, content.main);
    AppendVfo(out, content.sub);
    for (std::size_t i = 0; i < layout.nameLength; ++i)
        out.push_back(i < content.name.size() ? static_cast<std::uint8_t>(content.name[i])
                                              : kNamePadding);
    return out;
}

std::vector<std::uint8_t> MemoryClearCommand(int channel) {
    std::vector<std::uint8_t> out = ChannelHeader(channel);
    out.push_back(kEmptyChannel);
    return out;
}

std::string MemoryNameMisfit(const MemoryLayout& layout, std::string_view name) {
    if (name.size() > layout.nameLength)
        return "the name is longer than " + std::to_string(layout.nameLength) + " characters";
    for (const char c : name)
        if (!IsNameCharacter(static_cast<unsigned char>(c)))
            return "the name holds '" + std::string(1, c) + "', which the " + Str(layout.name) +
                   " cannot show";
    return {};
}

std::string MemoryChannelMisfit(const MemoryLayout& layout, const RadioModel& model,
                                const MemoryChannel& channel) {
    if (channel.select > 3)
        return "the select group must be 0 to 3";
    if (std::string why = VfoMisfit(layout, model, channel.main, "main"); !why.empty())
        return why;
    if (std::string why = VfoMisfit(layout, model, channel.sub, "second"); !why.empty())
        return why;
    return MemoryNameMisfit(layout, channel.name);
}

std::string MemoryChannelLabel(const MemoryLayout& layout, int channel) {
    if (channel > layout.channels)
        return "P" + std::to_string(channel - layout.channels);
    return std::to_string(channel);
}

std::optional<int> MemoryChannelFromLabel(const MemoryLayout& layout, std::string_view label) {
    const bool edge = !label.empty() && (label[0] == 'P' || label[0] == 'p');
    if (edge)
        label.remove_prefix(1);
    int number = 0;
    const auto [end, ec] = std::from_chars(label.data(), label.data() + label.size(), number);
    if (label.empty() || ec != std::errc() || end != label.data() + label.size())
        return std::nullopt;
    if (edge)
        number += layout.channels;
    if (number < 1 || number > (edge ? layout.lastChannel() : layout.channels) ||
        (edge && number <= layout.channels))
        return std::nullopt;
    return number;
}

std::string_view MemoryModeName(std::uint8_t modeCode) {
    const auto found = std::ranges::find(kModeNames, modeCode, &ModeName::code);
    return found == kModeNames.end() ? std::string_view{} : found->name;
}

std::optional<std::uint8_t> MemoryModeCode(std::string_view name) {
    const QByteArray upper = QByteArray(name.data(), static_cast<qsizetype>(name.size())).toUpper();
    const std::string_view wanted(upper.constData(), static_cast<std::size_t>(upper.size()));
    const auto found = std::ranges::find(kModeNames, wanted, &ModeName::name);
    if (found == kModeNames.end())
        return std::nullopt;
    return found->code;
}

std::span<const int> CtcssTonesDeciHz() {
    return kCtcss;
}
