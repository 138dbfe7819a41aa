// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/radio_model.h"

#include "tools/civ-sim/bcd.h"
#include "tools/civ-sim/radio_state.h"

#include <algorithm>
#include <cctype>

namespace civsim {

namespace {

// Holds the table of radios the simulator can play and answers questions about them. Each row of
// kModels refers to one of the band lists and one of the start plans defined above it, so radios
// with the same coverage share the same data. A name typed in any of its usual forms is reduced to
// a key by modelKey, and findRadioModel returns the row with that key. A row then limits
// frequencies twice, by its bands and by what its frequency bytes can carry.
constexpr std::uint64_t kHz = 1'000;
constexpr std::uint64_t kMHz = 1'000'000;

// The thirteen radios of the first list all tune 0.03 to 200 MHz.
constexpr std::array<Band, 1> kClassic{{{30 * kHz, 200 * kMHz}}};
// Both ends of a band count as tuned, so the "- 1" shuts out the round figure: 29'999'999 Hz is
// accepted here and 30'000'000 Hz is not.
constexpr std::array<Band, 1> kTo30{{{30 * kHz, 30 * kMHz - 1}}};
constexpr std::array<Band, 1> kTo60{{{30 * kHz, 60 * kMHz}}};
constexpr std::array<Band, 1> kTo74{{{30 * kHz, 74'800 * kHz}}};
constexpr std::array<Band, 1> kTo200{{{30 * kHz, 200 * kMHz - 1}}};
// Lists with several bands must run from low to high, because rangeText stops at the first band
// beyond the radio's reach.
constexpr std::array<Band, 2> kTo200And70cm{{{30 * kHz, 200 * kMHz - 1}, {400 * kMHz, 470 * kMHz}}};
constexpr std::array<Band, 2> kTo60AndVhf{{{30 * kHz, 60 * kMHz}, {108 * kMHz, 174 * kMHz}}};
constexpr std::array<Band, 4> kTo60VhfUhf23cm{{{30 * kHz, 60 * kMHz},
                                               {136 * kMHz, 174 * kMHz},
                                               {420 * kMHz, 480 * kMHz},
                                               {1240 * kMHz, 1320 * kMHz}}};
constexpr std::array<Band, 3> kVhfUhf23cm{
    {{144 * kMHz, 148 * kMHz}, {430 * kMHz, 450 * kMHz}, {1240 * kMHz, 1300 * kMHz}}};

// Channel bases of the HF radios; the IC-718 has no 6 m, so its tenth base is 10 m AM instead.
constexpr StartPlan kHfStart{14'200 * kHz,
                             7'050 * kHz,
                             {1'830 * kHz, 3'560 * kHz, 7'030 * kHz, 10'110 * kHz, 14'060 * kHz,
                              18'090 * kHz, 21'060 * kHz, 24'910 * kHz, 28'060 * kHz,
                              50'090 * kHz}};
// The tenth base serves channels 10, 20 and so on to 90, at most 80 kHz higher, so 29.080 MHz is
// its highest channel and stays inside kTo30.
constexpr StartPlan kHfOnlyStart{14'200 * kHz,
                                 7'050 * kHz,
                                 {1'830 * kHz, 3'560 * kHz, 7'030 * kHz, 10'110 * kHz, 14'060 * kHz,
                                  18'090 * kHz, 21'060 * kHz, 24'910 * kHz, 28'060 * kHz,
                                  29'000 * kHz}};
// The steps of up to 90 kHz added to these bases keep the channels inside kVhfUhf23cm: the
// highest, channel 90, lands on 1296.280 MHz.
constexpr StartPlan kVhfUhfStart{144'300 * kHz,
                                 432'200 * kHz,
                                 {144'050 * kHz, 144'300 * kHz, 145'500 * kHz, 145'800 * kHz,
                                  146'520 * kHz, 432'100 * kHz, 435'000 * kHz, 438'500 * kHz,
                                  446'000 * kHz, 1'296'200 * kHz}};

// Addresses and ranges: the makers' defaults as Hamlib's Icom backends carry them (the IC-7100's
// ranges from Icom's own figures), receive ranges of the widest regional version.
constexpr std::array<RadioModel, 31> kModels{{
    {"IC-735", 0x04, 4, false, kClassic, &kHfStart, false},
    {"IC-761", 0x1E, 5, true, kClassic, &kHfStart, false},
    {"IC-781", 0x26, 5, true, kClassic, &kHfStart, false},
    {"IC-725", 0x28, 5, true, kClassic, &kHfStart, false},
    {"IC-765", 0x2C, 5, true, kClassic, &kHfStart, false},
    {"IC-726", 0x30, 5, true, kClassic, &kHfStart, false},
    {"IC-728", 0x38, 5, true, kClassic, &kHfStart, false},
    {"IC-729", 0x3A, 5, true, kClassic, &kHfStart, false},
    {"IC-737", 0x3C, 5, true, kClassic, &kHfStart, false},
    {"IC-707", 0x3E, 5, true, kClassic, &kHfStart, false},
    {"IC-738", 0x44, 5, true, kClassic, &kHfStart, false},
    {"IC-775", 0x46, 5, true, kClassic, &kHfStart, false},
    {"IC-706", 0x48, 5, true, kClassic, &kHfStart, false},
    {"IC-706MkII", 0x4E, 5, true, kTo200, &kHfStart, false},
    {"IC-706MkIIG", 0x58, 5, true, kTo200And70cm, &kHfStart, false},
    {"IC-703", 0x68, 5, true, kTo60, &kHfStart, false},
    {"IC-718", 0x5E, 5, true, kTo30, &kHfOnlyStart, false},
    {"IC-746", 0x56, 5, true, kTo60AndVhf, &kHfStart, false},
    {"IC-746PRO", 0x66, 5, true, kTo60AndVhf, &kHfStart, false},
    {"IC-756PROIII", 0x6E, 5, true, kTo60, &kHfStart, false},
    {"IC-910H", 0x60, 5, true, kVhfUhf23cm, &kVhfUhfStart, false},
    {"IC-7000", 0x70, 5, true, kTo200And70cm, &kHfStart, false},
    {"IC-7100", 0x88, 5, true, kTo200And70cm, &kHfStart, false},
    {"IC-7200", 0x76, 5, true, kTo60, &kHfStart, false},
    {"IC-7300", 0x94, 5, true, kTo74, &kHfStart, true},
    {"IC-7410", 0x80, 5, true, kTo60, &kHfStart, false},
    {"IC-7600", 0x7A, 5, true, kTo60, &kHfStart, false},
    {"IC-7610", 0x98, 5, true, kTo60, &kHfStart, true},
    {"IC-9100", 0x7C, 5, true, kTo60VhfUhf23cm, &kHfStart, false},
    {"IC-9700", 0xA2, 5, true, kVhfUhf23cm, &kVhfUhfStart, true},
    {"IC-705", 0xA4, 5, true, kTo200And70cm, &kHfStart, true},
}};

// "IC-706", "ic706" and "706" all become "706".
std::string modelKey(std::string_view name) {
    std::string key;
    for (char c : name) {
        // Dashes and spaces go first, so that the prefix test below sees "IC" at the front however
        // the name was written.
        if (c != '-' && c != ' ')
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Only a leading "IC" is dropped, and a name that is nothing else leaves an empty key.
    if (key.starts_with("IC"))
        key.erase(0, 2);
    return key;
}

} // namespace

// The band test alone is not enough: the IC-735 shares kClassic up to 200 MHz, but its four
// frequency bytes cannot express 150 MHz.
bool RadioModel::tunes(std::uint64_t hz) const {
    return hz <= largestFrequency(frequencyBytes) &&
           std::any_of(bands.begin(), bands.end(), [hz](const Band& band) {
               return hz >= band.lowestHz && hz <= band.highestHz;
           });
}

std::string RadioModel::rangeText() const {
    std::string text;
    const std::uint64_t reach = largestFrequency(frequencyBytes);
    for (const Band& band : bands) {
        // Relies on the bands being in ascending order, as every later one is then out of reach
        // too.
        if (band.lowestHz > reach)
            break;
        if (!text.empty())
            text += ", ";
        // The upper end is cut to what the frequency bytes can carry, so the text agrees with
        // tunes().
        text += formatMegahertz(band.lowestHz) + " to " +
                formatMegahertz(std::min(band.highestHz, reach));
    }
    return text + " MHz";
}

std::span<const RadioModel> radioModels() {
    return kModels;
}

// The whole key must match, so "706" finds the IC-706 and not the IC-706MkII. The pointer leads
// into the constant table and stays valid for the whole run.
const RadioModel* findRadioModel(std::string_view name) {
    const std::string wanted = modelKey(name);
    for (const RadioModel& model : kModels) {
        // An empty key, from "" or a bare "IC", is never a match.
        if (!wanted.empty() && modelKey(model.name) == wanted)
            return &model;
    }
    return nullptr;
}

const RadioModel& defaultRadioModel() {
    // Dereferenced without a test, so the IC-706 row must stay in kModels under a name with this
    // key.
    return *findRadioModel("IC-706");
}

} // namespace civsim
