// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

// What each radio of the model table can do beyond tuning and modes: transmit on command, report
// its meters, switch data mode, key Morse. Keyed by CI-V address like the model table. A radio is
// sent a frame of one of these kinds only where its row says it has the command; the first thirteen
// radios and any address no row has get none of them, so their traffic stays what it always was.

// How a radio sets and reads data mode (USB-D and the like).
enum class DataModeCommand {
    None,
    Cmd1A06, // 1A 06 <data> <filter>: 00 00 off, 01 <filter 01-03> on
    Cmd1A04, // 1A 04 <data>: the IC-7200's form, 00 off, 01 on
};

struct ControlSet;

// The four meters, each read with its own 15 sub-command.
enum class MeterKind { Signal, Power, Swr, Alc };

struct RadioCapabilities {
    int address;      // CI-V address, as in the model table
    bool pttSet;      // 1C 00 01 / 1C 00 00
    bool pttRead;     // 1C 00 answered with 1C 00 <00|01>
    bool signalMeter; // 15 02
    bool powerMeter;  // 15 11
    bool swrMeter;    // 15 12
    bool alcMeter;    // 15 13
    DataModeCommand dataMode;
    double ratedWatts;       // full output on its main band: what the power meter's 100 % means
    std::string_view source; // where the row was checked
    // Gains, levels, attenuator, preamplifier and the rest (radio_controls.h); none when null.
    const ControlSet* controlSet = nullptr;
    bool cw = false; // keys Morse from text (17, 17 FF) at the keyer speed of 14 0C

    bool hasMeters() const { return signalMeter || powerMeter || swrMeter || alcMeter; }
    bool hasDataMode() const { return dataMode != DataModeCommand::None; }
    bool hasMeter(MeterKind kind) const;
    // The row's controls, or an empty set.
    const ControlSet& controls() const;
};

// Every row, in the model table's order.
std::span<const RadioCapabilities> AllRadioCapabilities();

// The row for this CI-V address (its low byte). An address no row has, and each of the first
// thirteen radios, gets a row with nothing in it.
const RadioCapabilities& CapabilitiesForAddress(int address);

// Whether the strip's meters start switched on for this radio when the settings say nothing:
// on for a radio that has meters, off for the others (whose traffic then stays as it was).
bool MetersOnByDefault(const RadioCapabilities& capabilities);

// The radio answers every set frame with FB or FA: every row but the first thirteen, whose
// answers the program never counts on. An address no row has is not counted on either.
bool AcknowledgesSets(int address);
// The radio reads and sets either VFO without switching to it (25 and 26: the IC-7300 family
// and later).
bool ReadsEitherVfo(int address);
