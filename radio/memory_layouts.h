// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The radios whose memory channels the program reads and writes whole with 1A 00, one row each,
// keyed by CI-V address as the model table is. A row is there only where the radio's published
// CI-V reference gives the channel's layout; a radio without a row shows no memory window, and
// nothing of its memories is ever sent or guessed.
//
// The layout of those rows (the IC-7300's and the IC-7610's), after 1A 00:
//   channel      2 bytes BCD: 00 01 to 00 99, 01 00 (P1), 01 01 (P2)
//   then either FF (the channel is empty) or:
//   split/select 1 byte: upper digit split (0 off, 1 on), lower digit select (0 off, 1 to 3)
//   main VFO     frequency 5 bytes (BCD, low pair first), mode 1, filter 1 (01 to 03),
//                data mode 1 (00 off, 01 on; 01 to 03 on a radio with three), duplex/tone 1
//                (upper digit 0 simplex, 1 DUP-, 2 DUP+; lower digit 0 off, 1 TONE, 2 TSQL),
//                repeater tone 3 bytes (00 08 85 for 88.5 Hz), tone squelch 3 bytes
//   second VFO   the same fifteen bytes, for the transmit side of a split channel
//   name         ASCII, padded with spaces
struct MemoryLayout {
    int address;
    std::string_view name;
    int channels;             // the channels 1 to this, then the scan edges
    int scanEdges;            // P1, P2: numbered after the channels (100 and 101 here)
    std::size_t nameLength;   // characters of a channel's name
    std::uint8_t dataModeTop; // the highest data-mode byte: 01, or 03 with D1 to D3
    std::span<const std::uint8_t> modeCodes; // the modes a channel may hold (CI-V mode bytes)
    std::string_view source;                 // the reference the layout follows

    // Channels and scan edges: 101 for the IC-7300.
    int lastChannel() const { return channels + scanEdges; }
    // The bytes after the channel number of a channel that is not empty.
    std::size_t recordSize() const;
};

std::span<const MemoryLayout> MemoryLayouts();

// The row for this CI-V address (its low byte); null for a radio whose layout is not known.
const MemoryLayout* MemoryLayoutForAddress(int address);
