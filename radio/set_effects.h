// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

struct RadioModel;
struct RadioState;

// What a set frame sets, read from its own bytes, so that every frame counts whoever sent it: a
// frequency, a mode and filter, A=B or the exchange of the VFOs, split, a memory channel, data
// mode, either VFO's frequency or mode. The VFO a frame acts on is the one the radio state is on
// when the frame goes out. PTT is the transmitter guard's; reads and the scope's frames set
// nothing here.
struct SetEffect {
    // What a report of the radio's own makes out of date: a frequency or a mode of one VFO.
    enum class Kind { Frequency, Mode, Other };

    // Puts the value into the radio state, once the radio has acknowledged the frame.
    std::function<void(RadioState&)> apply;
    // What the strip names when the radio refuses it: "WFM", "data mode in RTTY".
    std::string what;
    Kind kind = Kind::Other;
    bool vfoB = false;
};

// One VFO's frequency, mode and filter, or data mode, as the radio acknowledged or read them;
// those of the VFO the radio is on are also what it is on now. A mode without a data form ends
// data mode on that VFO, as the radios do.
void StoreVfoFrequency(RadioState& state, bool vfoB, double mhz);
void StoreVfoMode(RadioState& state, bool vfoB, int modeIndex, bool narrow);
void StoreVfoDataMode(RadioState& state, bool vfoB, bool on);

// Nothing for a frame that sets nothing the radio state holds.
std::optional<SetEffect> EffectOfFrame(std::span<const std::uint8_t> commandAndData,
                                       const RadioState& state, const RadioModel& model);
