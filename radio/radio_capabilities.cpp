// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_capabilities.h"

#include "radio/radio_controls.h"

#include <algorithm>
#include <array>

namespace {

using enum DataModeCommand;

// Every control, as Hamlib 4.5.4 lists them for the IC-7300 family (`rigctl -m N -u`: "Get
// level", "Get functions", "Preamp", "Attenuator", "Max RIT", "VFO Ops").
constexpr std::array<bool, kControlCount> kAllControls{true, true, true, true, true, true, true,
                                                       true, true, true, true, true, true, true};
constexpr std::array<bool, kControlCount> AllBut(Control control) {
    std::array<bool, kControlCount> has = kAllControls;
    has[ControlSlot(control)] = false;
    return has;
}
constexpr ControlSet kIc7300Controls{kAllControls, {20}, {1, 2}, 9999, true};
constexpr ControlSet kIc7610Controls{kAllControls, {6, 12, 18}, {12, 20}, 9999, true};
// Hamlib lists no XIT for it.
constexpr ControlSet kIc9700Controls{AllBut(Control::Xit), {10}, {1, 2}, 9999, true};
constexpr ControlSet kIc705Controls{kAllControls, {20}, {1, 2}, 9999, true};
constexpr ControlSet kNoControls{};

constexpr std::string_view kClassic = "the program's original list: none of these";

// Checked against Hamlib 4.5.4 (`rigctl -m N -u`: "Can set PTT", "Can get PTT", "Get level"
// RAWSTR / RFPOWER_METER / SWR / ALC, packet modes in "Mode list"); the IC-9700's data mode from
// Hamlib's later ic9700.c, which drives it where 4.5 listed no packet mode. Morse (the last
// column) on the radios whose Hamlib 4.5.4 backend sends it with 17 and sets KEYSPD with 14 0C;
// the IC-785x of that list is not in the model table.
constexpr std::array<RadioCapabilities, 31> kCapabilities{{
    // address, PTT set, PTT read, S, power, SWR, ALC, data mode, watts, source, controls, Morse
    {0x04, false, false, false, false, false, false, None, 0, kClassic},
    {0x1E, false, false, false, false, false, false, None, 0, kClassic},
    {0x26, false, false, false, false, false, false, None, 0, kClassic},
    {0x28, false, false, false, false, false, false, None, 0, kClassic},
    {0x2C, false, false, false, false, false, false, None, 0, kClassic},
    {0x30, false, false, false, false, false, false, None, 0, kClassic},
    {0x38, false, false, false, false, false, false, None, 0, kClassic},
    {0x3A, false, false, false, false, false, false, None, 0, kClassic},
    {0x3C, false, false, false, false, false, false, None, 0, kClassic},
    {0x3E, false, false, false, false, false, false, None, 0, kClassic},
    {0x44, false, false, false, false, false, false, None, 0, kClassic},
    {0x46, false, false, false, false, false, false, None, 0, kClassic},
    {0x48, false, false, false, false, false, false, None, 0, kClassic},
    {0x4E, false, false, false, false, false, false, None, 100, "Hamlib 4.5 model 3010"},
    {0x56, true, true, true, false, false, false, None, 100, "Hamlib 4.5 model 3023"},
    {0x58, false, false, true, false, false, false, None, 100, "Hamlib 4.5 model 3011"},
    {0x5E, false, false, true, false, false, false, None, 100, "Hamlib 4.5 model 3013"},
    {0x60, true, true, true, false, false, false, None, 100, "Hamlib 4.5 model 3044"},
    {0x66, true, true, true, false, false, false, None, 100, "Hamlib 4.5 model 3046"},
    {0x68, true, true, true, false, true, true, None, 10, "Hamlib 4.5 model 3055"},
    {0x6E, true, false, true, true, true, true, None, 100, "Hamlib 4.5 model 3057"},
    {0x70, true, true, true, true, true, true, None, 100, "Hamlib 4.5 model 3060"},
    {0x76, true, true, true, true, true, true, Cmd1A04, 100, "Hamlib 4.5 model 3061"},
    {0x7A, true, true, true, true, true, true, Cmd1A06, 100, "Hamlib 4.5 model 3063", nullptr,
     true},
    {0x7C, true, true, true, false, true, false, Cmd1A06, 100, "Hamlib 4.5 model 3068", nullptr,
     true},
    {0x80, true, true, true, true, true, true, Cmd1A06, 100, "Hamlib 4.5 model 3067", nullptr,
     true},
    {0x88, true, true, true, true, true, true, Cmd1A06, 100, "Hamlib 4.5 model 3070", nullptr,
     true},
    {0x94, true, true, true, true, true, true, Cmd1A06, 100, "Hamlib 4.5 model 3073",
     &kIc7300Controls, true},
    {0x98, true, true, true, true, true, true, Cmd1A06, 100, "Hamlib 4.5 model 3078",
     &kIc7610Controls, true},
    {0xA2, true, true, true, true, true, true, Cmd1A06, 100,
     "Hamlib 4.5 model 3081; data mode: Hamlib's ic9700.c", &kIc9700Controls, true},
    {0xA4, true, true, true, true, true, true, Cmd1A06, 10, "Hamlib 4.5 model 3085",
     &kIc705Controls, true},
}};

// Kept outside the table, so AllRadioCapabilities does not list it. It has static storage, as the
// table has, so a returned reference stays valid while the program runs.
constexpr RadioCapabilities kNothing{0x00, false, false, false, false, false, false, None, 0, ""};

} // namespace

// Picks the flag that belongs to the kind: the row for 0x7C gives true for Signal and Swr, false
// for Power and Alc.
bool RadioCapabilities::hasMeter(MeterKind kind) const {
    switch (kind) {
    case MeterKind::Signal:
        return signalMeter;
    case MeterKind::Power:
        return powerMeter;
    case MeterKind::Swr:
        return swrMeter;
    case MeterKind::Alc:
        return alcMeter;
    }
    // Reached only by a value that is none of the kinds above; such a meter counts as absent. A
    // kind added to the enum needs its own case, or it ends here too.
    return false;
}

const ControlSet& RadioCapabilities::controls() const {
    return controlSet != nullptr ? *controlSet : kNoControls;
}

std::span<const RadioCapabilities> AllRadioCapabilities() {
    return kCapabilities;
}

const RadioCapabilities& CapabilitiesForAddress(int address) {
    // Only the low byte counts, as a frame carries the address in one byte: 0x194 finds the row of
    // 0x94, and -1 becomes 0xFF, which has no row.
    const int frameAddress = address & 0xFF;
    // The search goes row by row and stops at the first match, so the rows need no order, but a
    // second row with the same address would never be found.
    const auto found = std::ranges::find(kCapabilities, frameAddress, &RadioCapabilities::address);
    return found != kCapabilities.end() ? *found : kNothing;
}

bool MetersOnByDefault(const RadioCapabilities& capabilities) {
    // Depends on the given row alone, so changing a radio's meter flags in the table can change
    // its default as well.
    return capabilities.hasMeters();
}

bool AcknowledgesSets(int address) {
    const RadioCapabilities& capabilities = CapabilitiesForAddress(address);
    return &capabilities != &kNothing && capabilities.source != kClassic;
}

bool ReadsEitherVfo(int address) {
    static constexpr std::array<int, 4> kEitherVfo{0x94, 0x98, 0xA2, 0xA4};
    return std::ranges::find(kEitherVfo, address & 0xFF) != kEitherVfo.end();
}
