// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/civ_frame.h"

#include "radio/civ_commands.h"

#include <algorithm>

namespace {

CivFrame Build(std::uint8_t radioAddress, std::span<const std::uint8_t> commandAndData,
               std::size_t longest) {
    CivFrame frame;
    frame.bytes[0] = kPreamble;
    frame.bytes[1] = kPreamble;
    frame.bytes[2] = radioAddress;
    frame.bytes[3] = kControllerAddress;
    const auto count = std::min<std::size_t>(commandAndData.size(), longest);
    auto end = std::copy_n(commandAndData.begin(), count, frame.bytes.begin() + kCivCommandByte);
    *end = kEndOfFrame;
    frame.length = static_cast<int>(count) + 5;
    return frame;
}

} // namespace

CivFrame BuildCivFrame(std::uint8_t radioAddress, std::span<const std::uint8_t> commandAndData) {
    return Build(radioAddress, commandAndData, kCivCommandAndDataMax);
}

CivFrame BuildLongCivFrame(std::uint8_t radioAddress,
                           std::span<const std::uint8_t> commandAndData) {
    return Build(radioAddress, commandAndData, kCivLongFrameMax - 5);
}
