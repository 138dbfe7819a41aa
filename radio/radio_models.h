// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The radios the program knows, one row each: what the Set Serial Port dialog lists, what the
// link needs to talk to the radio (its frame forms and frequency limits) and what the README's
// radio table shows.

struct FrequencyBand {
    double lowMHz;
    double highMHz;
};

struct RadioModel {
    int address;                          // CI-V address
    std::string_view name;                // "IC-7300"
    std::string_view row;                 // the dialog's row text, saved as "radio": address first
    std::span<const FrequencyBand> bands; // what the radio tunes, low to high
    std::size_t frequencyBytes;           // 5, or 4 for a radio without the 100 MHz / 1 GHz byte
    bool filterByte;                      // mode frames carry a filter byte after the mode code
    std::uint32_t topBaud;                // the highest line speed the radio takes
    std::string_view source;              // where the address and the bands were checked
};

// Every row, in the dialog's order (sorted by its text, which begins with the address).
std::span<const RadioModel> RadioModels();

// The row for this CI-V address (its low byte, as the frame carries it). An address no row
// has gets the generic radio: five frequency bytes, a filter byte, 0.03 to 200 MHz.
const RadioModel& ModelForAddress(int address);
// "IC-7300", "ic7300" and "7300" all name the IC-7300; null when no row has the name.
const RadioModel* FindModelByName(std::string_view name);

// False for the addresses no radio has: 00 (every radio, in a broadcast), E0 (the controller)
// and FD to FF (the frame's end, its preamble and a collision), and anything outside a byte.
bool IsRadioAddress(int address);

// The highest frequency the program sends to this radio, which is also where typed values
// start counting as kHz: 200 MHz, or the top of the radio's highest band when that lies above.
double TopFrequencyMHz(const RadioModel& model);
// True when some band of the radio holds the frequency.
bool ModelTunes(const RadioModel& model, double mhz);
// What the radio tunes, for the operator: "IC-7300 tunes 0.03-74.8 MHz", "IC-9700 tunes
// 144-148, 430-450, 1240-1300 MHz" ("The radio tunes ..." for the generic radio).
std::string TuningRangeText(const RadioModel& model);
