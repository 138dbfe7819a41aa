// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

class RadioWorker;

// The operator's operations, frame by frame with their pauses. Each runs on the radio worker,
// with the values the operator gave when asking, and decides from the radio state as it stands
// when it starts. A mode is an index of the mode table; kNoMode sends none.

// The window's opening: VFO A, split off, then frequency and mode asked for.
void OpenRadio(RadioWorker& radio);

// A tuned frequency, and VFO B after it while an offset or tracking is on. While tracking, a VFO
// B outside what is sent is left where it is, and the display is told so.
void TuneTo(RadioWorker& radio, double mhz, int modeIndex);
// A step of the frequency spin: while the radio is on VFO B, an offset or tracking pair is not
// retuned (satTrackBox: the SatTrack box is checked).
void TuneStep(RadioWorker& radio, double mhz, int modeIndex, bool satTrackBox);
// A typed frequency, and VFO B at the offset while one is set.
void SendTyped(RadioWorker& radio, double mhz, int modeIndex);

void SetMode(RadioWorker& radio, int modeIndex);
void SetModeAndFilter(RadioWorker& radio, int modeIndex, bool narrow);

void ToggleVfo(RadioWorker& radio);
// To the VFO asked for, by the VFO button's frames; nothing when the radio is on it already.
void SelectVfo(RadioWorker& radio, bool vfoB);
// 07 B0: the radio swaps VFO A and VFO B; then frequency and mode are read back, and VFO B holds
// what the radio was on.
void ExchangeVfos(RadioWorker& radio);
// A=B, then simplex on the frequency given.
void EqualizeVfos(RadioWorker& radio, double mhz, int modeIndex);

// Simplex: offset and tracking end, VFO B is set to the frequency, split off.
void Simplex(RadioWorker& radio, double mhz, int modeIndex);
// Split on with this offset, VFO B programmed to it (the fixed offset buttons, after Simplex;
// -500 without it).
void SetFixedOffset(RadioWorker& radio, int offsetKHz, double mhz, int modeIndex);
// The offset chosen with Other (after Simplex): split on unless it is 0, VFO B programmed.
void SetOtherOffset(RadioWorker& radio, int offsetKHz, double mhz, int modeIndex);
// VFO B to exactly mhz (no offset added) in this mode, back on VFO A.
void ProgramVfoBTo(RadioWorker& radio, double mhz, int modeIndex);
// The same, with VFO B's data mode set on or off while the radio is on it (a client's X PKTUSB),
// where the radio has data mode.
void ProgramVfoBWithData(RadioWorker& radio, double mhz, int modeIndex, bool data);

// The Split box: on sends only the split frame; off also runs Simplex and ends tracking.
void TurnSplitOn(RadioWorker& radio);
void TurnSplitOff(RadioWorker& radio, double mhz, int modeIndex);
// Only the split frame, whichever way (a network client's split).
void SendSplit(RadioWorker& radio, bool on);
// The SatTrack box. On captures VFO B minus VFO A from the radio's answers and ends on VFO A;
// off turns split on again and ends tracking.
void SatTrackOn(RadioWorker& radio);
void SatTrackOff(RadioWorker& radio);

// A client's single-value sets on a radio that acknowledges them: one frame each, with no pause
// in front and no read-back, for the acknowledgement puts the value into the radio state.
// Otherwise, and for a frequency while an offset or tracking moves VFO B with it, as the
// window's own operation of the kind. True when the quick form went.
bool ClientSetsFrequency(RadioWorker& radio, double mhz);
bool ClientSetsMode(RadioWorker& radio, int modeIndex, bool narrow);
bool ClientSetsSplit(RadioWorker& radio, bool on);

// VFO B's frequency and mode, read without switching to it (25 01 and 26 01), on the radios
// that read either VFO; nothing on the others.
void ReadVfoB(RadioWorker& radio);

// Selects the channel, copies it to the VFO and asks where the radio is now.
void RecallMemory(RadioWorker& radio, int channel);
// Enter's first frame: split as the offset has it.
void SendSplitForOffset(RadioWorker& radio);

struct StationTune {
    double mhz = 0.0;
    int modeIndex = -1; // kNoMode for a station without a known mode
    bool narrow = false;
    int offsetKHz = 0;
};
void TuneStation(RadioWorker& radio, const StationTune& station);

// The radio's data mode on or off (where it has one), with the filter it is on; then read back.
void SetDataMode(RadioWorker& radio, bool on);
// With the filter the mode was just sent with.
void SetDataMode(RadioWorker& radio, bool on, bool narrow);

// Hold-to-listen: the control variant (a hold over one of the window's controls) or the window
// variant (its background, labels, frames).
void HoldBegin(RadioWorker& radio, bool overControl);
void HoldEnd(RadioWorker& radio, bool overControl);
