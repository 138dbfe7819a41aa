// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct MemoryLayout;
struct RadioModel;

// One memory channel as the radio keeps it (memory_layouts.h gives the bytes), and its
// conversion from and to the 1A 00 frames: read back byte for byte, what is decoded encodes to
// the very bytes it came from.
enum class Duplex : std::uint8_t { Simplex, Minus, Plus };
enum class ToneMode : std::uint8_t { Off, Tone, Tsql };

struct MemoryVfo {
    std::int64_t hz = 0;
    std::uint8_t mode = 0x01;   // the CI-V mode byte: 01 USB
    std::uint8_t filter = 0x01; // FIL1 to FIL3
    std::uint8_t data = 0x00;   // data mode: 00 off, 01 to 03 D1 to D3
    Duplex duplex = Duplex::Simplex;
    ToneMode tone = ToneMode::Off;
    int toneDeciHz = 885; // the repeater tone in tenths of a hertz: 88.5 Hz
    int tsqlDeciHz = 885; // the tone squelch's

    bool operator==(const MemoryVfo&) const = default;
};

struct MemoryChannel {
    bool split = false;
    std::uint8_t select = 0; // the scan's select group: 0 none, 1 to 3
    MemoryVfo main;
    MemoryVfo sub; // the transmit side of a split channel
    std::string name;

    bool operator==(const MemoryChannel&) const = default;
};

// What a 1A 00 answer said of one channel.
struct MemoryReading {
    int channel = 0; // 0 when the answer's channel number could not be read
    // The channel's contents; nothing for an empty channel or one that could not be decoded.
    std::optional<MemoryChannel> content;
    // Why the answer could not be decoded ("frequency: 0x3A is not a BCD byte"); empty when
    // it was.
    std::string problem;

    bool empty() const { return !content && problem.empty(); }
};

// data: the answer's bytes after 1A 00 (channel number first).
MemoryReading DecodeMemoryAnswer(const MemoryLayout& layout, std::span<const std::uint8_t> data);

// The frames' command and data, for RadioLink::send: the read of a channel, its write, and its
// clearing (FF for its contents).
std::vector<std::uint8_t> MemoryReadCommand(int channel);
std::vector<std::uint8_t> MemoryWriteCommand(const MemoryLayout& layout, int channel,
                                             const MemoryChannel& content);
std::vector<std::uint8_t> MemoryClearCommand(int channel);

// Why the radio would not take this channel (its bands, modes, filters, data modes, tones, the
// name's length and characters); empty when it would.
std::string MemoryChannelMisfit(const MemoryLayout& layout, const RadioModel& model,
                                const MemoryChannel& channel);
std::string MemoryNameMisfit(const MemoryLayout& layout, std::string_view name);

// "1" to "99", then "P1", "P2"; and back (nothing for a label the layout has no channel for).
std::string MemoryChannelLabel(const MemoryLayout& layout, int channel);
std::optional<int> MemoryChannelFromLabel(const MemoryLayout& layout, std::string_view label);

// "USB", "CW-R", "PSK"; empty for a byte no mode has. And back, any case.
std::string_view MemoryModeName(std::uint8_t modeCode);
std::optional<std::uint8_t> MemoryModeCode(std::string_view name);

// The fifty CTCSS tones the radios offer, in tenths of a hertz, lowest first.
std::span<const int> CtcssTonesDeciHz();
