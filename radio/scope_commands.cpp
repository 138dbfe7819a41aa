// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/scope_commands.h"

namespace {

// Any number other than 1 selects the main scope.
std::uint8_t ReceiverByte(int receiver) {
    return receiver == 1 ? 0x01 : 0x00;
}

} // namespace

std::vector<std::uint8_t> ScopeOnCommand(bool on) {
    return {kCmdScope, kScopeOnOff, static_cast<std::uint8_t>(on ? 0x01 : 0x00)};
}

std::vector<std::uint8_t> ScopeDataOutputCommand(bool on) {
    return {kCmdScope, kScopeDataOutput, static_cast<std::uint8_t>(on ? 0x01 : 0x00)};
}

std::vector<std::uint8_t> ScopeCentreFixedCommand(bool fixed, int receiver) {
    return {kCmdScope, kScopeCentreFixed, ReceiverByte(receiver),
            static_cast<std::uint8_t>(fixed ? 0x01 : 0x00)};
}

std::vector<std::uint8_t> ScopeSpanCommand(std::int64_t halfSpanHz, int receiver) {
    std::vector<std::uint8_t> bytes{kCmdScope, kScopeSpan, ReceiverByte(receiver)};
    // A negative width becomes 0, since the remainders below would otherwise yield negative
    // digits.
    std::int64_t rest = halfSpanHz < 0 ? 0 : halfSpanHz;
    // Each pass packs two decimal digits, the tens in the high half: 25000 gives 00 50 02 00 00.
    // Five passes always run, so small values are padded with zero bytes and digits beyond the
    // tenth are left out.
    for (int i = 0; i < 5; ++i) {
        const auto low = static_cast<std::uint8_t>(rest % 10);
        const auto high = static_cast<std::uint8_t>(rest / 10 % 10);
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
        rest /= 100;
    }
    return bytes;
}
