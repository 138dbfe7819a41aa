// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/civ_frame.h"
#include "radio/radio_capabilities.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The command and data bytes of the transmit, meter and data-mode frames, ready for
// BuildCivFrame. Whether the radio has the command is the caller's question
// (RadioCapabilities); these only spell the frames.
struct CivRequest {
    std::array<std::uint8_t, kCivCommandAndDataMax> bytes{};
    int length = 0;

    std::span<const std::uint8_t> commandAndData() const {
        return std::span(bytes.data(), static_cast<std::size_t>(length));
    }
    bool operator==(const CivRequest& other) const {
        return std::ranges::equal(commandAndData(), other.commandAndData());
    }
};

// 1C 00 01 to transmit, 1C 00 00 to receive.
CivRequest PttSetRequest(bool transmit);
// 1C 00: the radio answers 1C 00 <00|01>.
CivRequest PttReadRequest();
// 15 02 / 15 11 / 15 12 / 15 13.
CivRequest MeterReadRequest(MeterKind kind);
std::uint8_t MeterSubCommand(MeterKind kind);
// 1A 06 01 <filter> on, 1A 06 00 00 off; on the IC-7200 1A 04 01 / 1A 04 00. filter is the
// radio's filter number, 01 to 03. Nothing for a radio without data mode.
std::optional<CivRequest> DataModeSetRequest(DataModeCommand form, bool on, std::uint8_t filter);
// 1A 06 (1A 04 on the IC-7200); nothing for a radio without data mode.
std::optional<CivRequest> DataModeReadRequest(DataModeCommand form);
