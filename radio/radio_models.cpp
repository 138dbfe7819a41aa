// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_models.h"

#include "radio/civ_commands.h"
#include "radio/freq_codec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

// The thirteen first radios keep the program's limits of old, whatever their own coverage.
constexpr std::array<FrequencyBand, 1> kClassicBands{{{kMinFrequencyMHz, kMaxFrequencyMHz}}};

// Receive coverage, of the widest regional version where versions differ.
constexpr std::array<FrequencyBand, 1> kHfTo30{{{0.03, 29.999999}}};
constexpr std::array<FrequencyBand, 1> kHfTo60{{{0.03, 60.0}}};
constexpr std::array<FrequencyBand, 1> kHfTo74{{{0.03, 74.8}}};
constexpr std::array<FrequencyBand, 1> kHfTo200{{{0.03, 199.999999}}};
constexpr std::array<FrequencyBand, 2> kHfVhfAir{{{0.03, 60.0}, {108.0, 174.0}}};
constexpr std::array<FrequencyBand, 2> kHfTo200Uhf{{{0.03, 199.999999}, {400.0, 470.0}}};
constexpr std::array<FrequencyBand, 4> kHfVhfUhf{
    {{0.03, 60.0}, {136.0, 174.0}, {420.0, 480.0}, {1240.0, 1320.0}}};
constexpr std::array<FrequencyBand, 3> kVhfUhf{{{144.0, 148.0}, {430.0, 450.0}, {1240.0, 1300.0}}};

constexpr std::string_view kClassic = "address: the program's original list; range: its own limit";

// Top speeds: Hamlib 4.5's highest serial rate for each, except the USB radios (IC-7300,
// IC-7610, IC-9700, IC-705), whose USB ports Icom's manuals take up to 115200 baud.
constexpr std::array<RadioModel, 31> kModels{{
    {0x04, "IC-735", "04    -    IC-735", kClassicBands, 4, false, 9600, kClassic},
    {0x1E, "IC-761", "1E    -    IC-761", kClassicBands, 5, true, 9600, kClassic},
    {0x26, "IC-781", "26    -    IC-781", kClassicBands, 5, true, 9600, kClassic},
    {0x28, "IC-725", "28    -    IC-725", kClassicBands, 5, true, 9600, kClassic},
    {0x2C, "IC-765", "2C   -    IC-765", kClassicBands, 5, true, 9600, kClassic},
    {0x30, "IC-726", "30   -    IC-726", kClassicBands, 5, true, 1200, kClassic},
    {0x38, "IC-728", "38   -    IC-728", kClassicBands, 5, true, 9600, kClassic},
    {0x3A, "IC-729", "3A   -   IC-729", kClassicBands, 5, true, 9600, kClassic},
    {0x3C, "IC-737", "3C   -   IC-737", kClassicBands, 5, true, 19200, kClassic},
    {0x3E, "IC-707", "3E   -   IC-707", kClassicBands, 5, true, 9600, kClassic},
    {0x44, "IC-738", "44   -   IC-738", kClassicBands, 5, true, 19200, kClassic},
    {0x46, "IC-775", "46   -   IC-775", kClassicBands, 5, true, 19200, kClassic},
    {0x48, "IC-706", "48   -   IC-706", kClassicBands, 5, true, 19200, kClassic},
    {0x4E, "IC-706MkII", "4E   -   IC-706MkII", kHfTo200, 5, true, 19200, "Hamlib 4.5 model 3010"},
    {0x56, "IC-746", "56   -   IC-746", kHfVhfAir, 5, true, 19200, "Hamlib 4.5 model 3023"},
    {0x58, "IC-706MkIIG", "58   -   IC-706MkIIG", kHfTo200Uhf, 5, true, 19200,
     "Hamlib 4.5 model 3011"},
    {0x5E, "IC-718", "5E   -   IC-718", kHfTo30, 5, true, 19200, "Hamlib 4.5 model 3013"},
    {0x60, "IC-910H", "60   -   IC-910H", kVhfUhf, 5, true, 19200, "Hamlib 4.5 model 3044"},
    {0x66, "IC-746PRO", "66   -   IC-746PRO", kHfVhfAir, 5, true, 19200, "Hamlib 4.5 model 3046"},
    {0x68, "IC-703", "68   -   IC-703", kHfTo60, 5, true, 19200, "Hamlib 4.5 model 3055"},
    {0x6E, "IC-756PROIII", "6E   -   IC-756PROIII", kHfTo60, 5, true, 19200,
     "Hamlib 4.5 model 3057"},
    {0x70, "IC-7000", "70   -   IC-7000", kHfTo200Uhf, 5, true, 19200, "Hamlib 4.5 model 3060"},
    {0x76, "IC-7200", "76   -   IC-7200", kHfTo60, 5, true, 19200, "Hamlib 4.5 model 3061"},
    {0x7A, "IC-7600", "7A   -   IC-7600", kHfTo60, 5, true, 19200, "Hamlib 4.5 model 3063"},
    {0x7C, "IC-9100", "7C   -   IC-9100", kHfVhfUhf, 5, true, 19200, "Hamlib 4.5 model 3068"},
    {0x80, "IC-7410", "80   -   IC-7410", kHfTo60, 5, true, 19200, "Hamlib 4.5 model 3067"},
    {0x88, "IC-7100", "88   -   IC-7100", kHfTo200Uhf, 5, true, 19200,
     "address: Hamlib 4.5 model 3070; range: Icom's IC-7100 specifications"},
    {0x94, "IC-7300", "94   -   IC-7300", kHfTo74, 5, true, 115200, "Hamlib 4.5 model 3073"},
    {0x98, "IC-7610", "98   -   IC-7610", kHfTo60, 5, true, 115200, "Hamlib 4.5 model 3078"},
    {0xA2, "IC-9700", "A2   -   IC-9700", kVhfUhf, 5, true, 115200, "Hamlib 4.5 model 3081"},
    {0xA4, "IC-705", "A4   -   IC-705", kHfTo200Uhf, 5, true, 115200, "Hamlib 4.5 model 3085"},
}};

// A radio at an address no row has: the frames and limits of the twelve five-byte radios.
constexpr RadioModel kGenericRadio{0x00, "", "", kClassicBands, 5, true, 115200, ""};

// "IC-706MkIIG", "ic706mkiig" and "706MKIIG" all become "706MKIIG".
std::string NameKey(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (c != '-' && c != ' ') {
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    if (key.starts_with("IC")) {
        key.erase(0, 2);
    }
    return key;
}

// 0.03, 74.8, 29.999999: up to the hertz, without trailing zeros.
std::string MHzText(double mhz) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.6f", mhz);
    std::string trimmed(text);
    trimmed.erase(trimmed.find_last_not_of('0') + 1);
    if (trimmed.back() == '.')
        trimmed.pop_back();
    return trimmed;
}

} // namespace

std::span<const RadioModel> RadioModels() {
    return kModels;
}

const RadioModel& ModelForAddress(int address) {
    const int frameAddress = address & 0xFF;
    const auto found = std::ranges::find(kModels, frameAddress, &RadioModel::address);
    return found != kModels.end() ? *found : kGenericRadio;
}

const RadioModel* FindModelByName(std::string_view name) {
    const std::string wanted = NameKey(name);
    if (wanted.empty()) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(
        kModels, [&](const RadioModel& model) { return NameKey(model.name) == wanted; });
    return found != kModels.end() ? &*found : nullptr;
}

bool IsRadioAddress(int address) {
    return address > 0x00 && address < 0xFD && address != kControllerAddress;
}

double TopFrequencyMHz(const RadioModel& model) {
    const double top = model.bands.empty() ? kMaxFrequencyMHz : model.bands.back().highMHz;
    return std::max(kMaxFrequencyMHz, top);
}

bool ModelTunes(const RadioModel& model, double mhz) {
    return std::ranges::any_of(model.bands, [mhz](const FrequencyBand& band) {
        return mhz >= band.lowMHz && mhz <= band.highMHz;
    });
}

std::string TuningRangeText(const RadioModel& model) {
    std::string text = model.name.empty() ? std::string("The radio") : std::string(model.name);
    text += " tunes ";
    for (std::size_t i = 0; i < model.bands.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += MHzText(model.bands[i].lowMHz) + "-" + MHzText(model.bands[i].highMHz);
    }
    return text + " MHz";
}
