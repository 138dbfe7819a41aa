#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace civsim {

// One of the radios the program lists, with the form of its frequency and mode frames.
struct RadioModel {
    std::string_view name;
    std::uint8_t address;
    int frequencyBytes; // 5, or 4 for a radio without the 1 GHz / 100 MHz byte
    bool modeHasFilter; // mode frames carry a filter byte after the mode
};

std::span<const RadioModel> radioModels();

// Matches "IC-706", "ic706" or "706"; nothing for a radio the program does not list.
const RadioModel* findRadioModel(std::string_view name);

const RadioModel& defaultRadioModel();

} // namespace civsim
