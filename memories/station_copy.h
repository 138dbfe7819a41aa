// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/memory_record.h"

#include <optional>
#include <string>
#include <string_view>

struct MemoryLayout;

// Copying between the station list and the radio's memory channels. A station line holds a
// name, a frequency, a mode of the program's seven, the narrow filter and a transmit offset in
// kHz; a channel takes them as its name (cut to the radio's length), frequency, mode, filter 2
// for narrow, and DUP- or DUP+ with the second VFO at the offset. Back, a channel gives its
// name (or "Memory 12"), frequency, mode (none for one the station list has not, CW-R say),
// narrow for filter 2 or 3, and the offset of a duplex or split channel when it fits the line.
std::string StationLineFromChannel(const MemoryLayout& layout, int channel,
                                   const MemoryChannel& contents);
// Nothing for a line without a frequency or a mode.
std::optional<MemoryChannel> ChannelFromStationLine(const MemoryLayout& layout,
                                                    std::string_view line);
