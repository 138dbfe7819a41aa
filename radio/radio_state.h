// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/modes.h"
#include "radio/radio_controls.h"

#include <cstdint>
#include <optional>
#include <string>

// The radio's half of the operating state: what the radio was told and what it reported. The
// radio worker owns it and alone reads and writes it; others see the copy it publishes.
struct RadioState {
    // The radio is on VFO B (the program put it there).
    bool vfoB = false;
    // The radio acknowledged being put on VFO B (or the frame went out, on a radio that sends no
    // acknowledgement): its own reports are that VFO's.
    bool radioOnB = false;
    // The last frequency and mode the radio reported (0 and kNoMode before any report); a mode
    // the program sent counts as reported.
    double radioFreqMHz = 0.0;
    int modeIndex = kNoMode;
    // The filter the radio was last told or reported: true for narrow.
    bool narrow = false;
    // The last frequency and mode reported or acknowledged while on VFO A (0 and kNoMode before
    // any).
    double vfoAMHz = 0.0;
    int vfoAModeIndex = kNoMode;
    bool vfoANarrow = false;
    bool vfoADataMode = false;
    // VFO B transmits this far from VFO A while split is on (0: simplex).
    int offsetKHz = 0;
    // VFO B minus VFO A while satellite tracking is on (0: off).
    double satTrackDeltaMHz = 0.0;
    // What VFO B was last acknowledged with, copied or read: its frequency (0: not known) and its
    // mode (kNoMode: not known).
    double vfoBMHz = 0.0;
    int vfoBModeIndex = kNoMode;
    bool vfoBNarrow = false;
    bool vfoBDataMode = false;
    // Split as the radio acknowledged it.
    bool split = false;
    // The memory channel last recalled.
    int memoryChannel = 1;
    // What the radio last refused ("refused: WFM"); empty before any.
    std::string refusal;
    // The transmitter as the radio acknowledged or reported it (never assumed from a frame sent).
    bool transmitting = false;
    // Why a transmission ended or did not start ("PTT refused", "TX ended: time limit"); empty
    // once the next one starts.
    std::string transmitNote;
    // The data mode (USB-D and the like) of the VFO the radio is on, as acknowledged or read.
    bool dataMode = false;
    // The meters' raw readings, 0 to 255, as the radio last answered them; empty before.
    std::optional<int> signalMeter, powerMeter, swrMeter, alcMeter;
    // The other controls (radio_controls.h), each as the radio last reported or acknowledged it;
    // a control the radio refused is not asked again until the port is reopened.
    ControlValues controls{};
    std::array<bool, kControlCount> controlRefused{};
    // Morse: the keyer's speed as the radio last answered it (words per minute; empty before);
    // the text not yet keyed, as far as the speed tells; why the last message stopped short
    // ("CW refused: the radio is in USB"), empty once the next one starts.
    std::optional<int> keyerWpm;
    std::string cwWaiting;
    std::string cwNote;
    // The radio's answers to frequency reads taken so far: a step that needs the answer to its
    // own read waits for this to move.
    std::uint64_t frequencyAnswers = 0;

    bool operator==(const RadioState&) const = default;
};
