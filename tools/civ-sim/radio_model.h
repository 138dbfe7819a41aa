// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace civsim {

// One stretch of frequencies a radio tunes, both ends included.
struct Band {
    std::uint64_t lowestHz;
    std::uint64_t highestHz;
};

// Where the front panel stands when the radio is switched on: both VFOs (A in USB, B in LSB) and
// the ten band bases the memory channels are spread over.
struct StartPlan {
    std::uint64_t vfoAHz;
    std::uint64_t vfoBHz;
    std::array<std::uint64_t, 10> channelBasesHz;
};

// One of the radios the program lists, with the form of its frequency and mode frames.
struct RadioModel {
    std::string_view name;
    std::uint8_t address;
    int frequencyBytes; // 5, or 4 for a radio without the 1 GHz / 100 MHz byte
    bool modeHasFilter; // mode frames carry a filter byte after the mode
    std::span<const Band> bands;
    const StartPlan* start;
    // Knows the 25 and 26 commands (frequency and mode of the selected or the other VFO), as the
    // radios from the IC-7300 on do.
    bool vfoCommands;

    // In one of its bands and within reach of its frequency bytes.
    bool tunes(std::uint64_t hz) const;
    // "0.030000 to 60.000000, 108.000000 to 174.000000 MHz"
    std::string rangeText() const;
};

std::span<const RadioModel> radioModels();

// Matches "IC-706", "ic706" or "706"; nothing for a radio the program does not list.
const RadioModel* findRadioModel(std::string_view name);

const RadioModel& defaultRadioModel();

} // namespace civsim
