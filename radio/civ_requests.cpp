// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/civ_requests.h"

#include "radio/civ_commands.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The size is not checked here, so a list must stay within kCivCommandAndDataMax bytes; those in
// this file have two to four. Length marks what counts, and the rest of the array stays zero.
CivRequest Request(std::initializer_list<std::uint8_t> bytes) {
    CivRequest request;
    std::ranges::copy(bytes, request.bytes.begin());
    request.length = static_cast<int>(bytes.size());
    return request;
}

std::optional<std::uint8_t> DataModeSubCommand(DataModeCommand form) {
    switch (form) {
    case DataModeCommand::Cmd1A06:
        return kSettingsDataMode;
    case DataModeCommand::Cmd1A04:
        return kSettingsDataModeIc7200;
    case DataModeCommand::None:
        // Leads to the empty result, which both data-mode builders hand on to their caller.
        break;
    }
    return std::nullopt;
}

} // namespace

CivRequest PttSetRequest(bool transmit) {
    return Request({kCmdTransmit, kTransmitPtt, transmit ? kPttTransmit : kPttReceive});
}

CivRequest PttReadRequest() {
    // The same two bytes as the set request; leaving out the third is what makes it a read.
    return Request({kCmdTransmit, kTransmitPtt});
}

std::uint8_t MeterSubCommand(MeterKind kind) {
    switch (kind) {
    case MeterKind::Signal:
        return kMeterSignal;
    case MeterKind::Power:
        return kMeterPower;
    case MeterKind::Swr:
        return kMeterSwr;
    case MeterKind::Alc:
        return kMeterAlc;
    }
    // Reached only by a value that is none of the enumerators.
    return kMeterSignal;
}

CivRequest MeterReadRequest(MeterKind kind) {
    return Request({kCmdReadMeter, MeterSubCommand(kind)});
}

std::optional<CivRequest> DataModeSetRequest(DataModeCommand form, bool on, std::uint8_t filter) {
    const auto sub = DataModeSubCommand(form);
    if (!sub) {
        return std::nullopt;
    }
    const std::uint8_t data = on ? kDataModeOn : kDataModeOff;
    // This form has no filter byte, so the filter argument is ignored.
    if (form == DataModeCommand::Cmd1A04) {
        return Request({kCmdSettings, *sub, data});
    }
    // Switching off sends filter 00 whatever the caller passed; switching on sends the filter
    // unchecked, so filter 2 gives 1A 06 01 02.
    return Request({kCmdSettings, *sub, data, on ? filter : kDataFilterOff});
}

std::optional<CivRequest> DataModeReadRequest(DataModeCommand form) {
    const auto sub = DataModeSubCommand(form);
    if (!sub) {
        return std::nullopt;
    }
    return Request({kCmdSettings, *sub});
}
