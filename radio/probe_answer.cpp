// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/probe_answer.h"

#include "radio/civ_commands.h"

namespace {

constexpr std::size_t kEchoLength = 6;
// Preamble, to, from and command: enough to know the answer to the read-mode request.
constexpr std::size_t kAnswerHeaderLength = 5;

bool StartsWithPreamble(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == kPreamble && bytes[1] == kPreamble;
}

// FE FE E0 <radio> 04: to the controller, from someone else, answering the mode read.
bool IsModeAnswerHeader(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kAnswerHeaderLength && StartsWithPreamble(bytes) &&
           bytes[2] == kControllerAddress && bytes[3] != kControllerAddress &&
           bytes[4] == kCmdReadMode;
}

} // namespace

bool IsProbeAnswer(std::span<const std::uint8_t> bytes) {
    const bool echoThenPreamble =
        bytes.size() >= kEchoLength + 2 && StartsWithPreamble(bytes.subspan(kEchoLength));
    return echoThenPreamble || IsModeAnswerHeader(bytes);
}
