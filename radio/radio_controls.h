// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/civ_requests.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The radio's other controls: its gains and levels, attenuator, preamplifier, noise blanker and
// reduction, AGC, dial lock and RIT/ΔTX, each read and set with its own CI-V command. Only a
// radio whose row of the capability table lists the control is ever sent its frames.

enum class Control {
    AfGain,         // 14 01, 0 to 255
    RfGain,         // 14 02, 0 to 255
    Squelch,        // 14 03, 0 to 255
    RfPower,        // 14 0A, 0 to 255
    MicGain,        // 14 0B, 0 to 255
    Attenuator,     // 11, the attenuation in dB (0: off)
    Preamp,         // 16 02, 0 off, 1 P.AMP1, 2 P.AMP2
    NoiseBlanker,   // 16 22, 0 or 1
    NoiseReduction, // 16 40, 0 or 1
    Agc,            // 16 12, 1 fast, 2 mid, 3 slow
    Lock,           // 16 50, 0 or 1
    RitOffset,      // 21 00, -9999 to +9999 Hz, shared by RIT and ΔTX
    Rit,            // 21 01, 0 or 1
    Xit,            // 21 02 (ΔTX), 0 or 1
};
inline constexpr int kControlCount = 14;

constexpr std::size_t ControlSlot(Control control) {
    return static_cast<std::size_t>(control);
}

// The AGC time constants the radios offer, as 16 12 carries them.
inline constexpr int kAgcFast = 1;
inline constexpr int kAgcMid = 2;
inline constexpr int kAgcSlow = 3;
// The levels' raw scale.
inline constexpr int kLevelTop = 255;

// What a radio has of these, from Hamlib 4.5.4's Icom backends.
struct ControlSet {
    std::array<bool, kControlCount> has{};
    // The attenuator's steps and the preamplifier's, in dB as Hamlib lists them (the
    // preamplifier's step n is sent as n); 0 ends a list.
    std::array<int, 4> attenuatorDb{};
    std::array<int, 4> preampDb{};
    int maxOffsetHz = 0;   // RIT and ΔTX both reach this far either way
    bool exchange = false; // 07 B0 swaps the VFOs

    bool hasControl(Control control) const { return has[ControlSlot(control)]; }
    bool any() const;
};

// A value of each control as the radio reported or acknowledged it; empty before.
using ControlValues = std::array<std::optional<int>, kControlCount>;

// The read of a control: 14 01, 11, 16 02, 21 00 and so on.
CivRequest ControlReadRequest(Control control);
// The set, with the value in the control's own terms (see Control). Nothing for a value the
// control cannot take.
std::optional<CivRequest> ControlSetRequest(Control control, int value);
// The command a control's frames carry: what an FB or FA that answers it names.
std::uint8_t ControlCommand(Control control);

struct ControlReport {
    Control control;
    int value;
};
// The radio's answer to a control's read (its command, sub-command and data as the decoder hands
// them on); nothing for another frame, or data of the wrong length or out of range.
std::optional<ControlReport> DecodeControlReport(std::uint8_t command, std::uint8_t subCommand,
                                                 std::span<const std::uint8_t> data);
// Whether the command is one of these controls' (11, 14, 16, 21).
bool IsControlCommand(std::uint8_t command);
// A control's value in words, for a log or a test: "AF 128", "ATT 20".
std::string_view ControlName(Control control);
