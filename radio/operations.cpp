// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/operations.h"

#include "platform/pause.h"
#include "radio/civ_commands.h"
#include "radio/civ_requests.h"
#include "radio/display.h"
#include "radio/freq_codec.h"
#include "radio/hold_listen.h"
#include "radio/modes.h"
#include "radio/pending_answers.h"
#include "radio/radio_link.h"
#include "radio/radio_worker.h"
#include "radio/send_ops.h"

#include <string>

namespace {

bool IsSendable(double mhz, double topMHz) {
    return mhz >= kMinFrequencyMHz && mhz <= topMHz;
}

// VFO B to mhz plus the transmit offset, in this mode.
void ProgramVfoBAtOffset(RadioWorker& radio, double mhz, int modeIndex) {
    RadioState& state = radio.state();
    ProgramVfoB(radio.link(), state, mhz, state.offsetKHz, modeIndex, radio.display());
}

// The offset buttons pace their split frame by 40 ms.
void SendOffsetSplit(RadioWorker& radio, bool on) {
    radio.link().sendAfter(40, {kCmdSplit, on ? kSplitOn : kSplitOff});
}

// VFO B follows a tuned frequency with the offset, or else at the tracking distance. A tracked
// VFO B beyond 0.03 MHz to the radio's top (a 70 cm downlink for a 2 m uplink on a radio without
// 70 cm, whose top is 200 MHz) is left where it is: sent, a sum above the top would be read as
// kHz and the radio's VFO B setting lost. Returns the frequency VFO B could not be sent to.
std::optional<double> SendTuned(RadioWorker& radio, double mhz, int modeIndex) {
    RadioLink& link = radio.link();
    RadioState& state = radio.state();
    SendFrequency(link, mhz, radio.display());
    if (state.offsetKHz != 0) {
        ProgramVfoBAtOffset(radio, mhz, modeIndex);
    } else if (state.satTrackDeltaMHz != 0.0) {
        const double vfoBMHz = mhz + state.satTrackDeltaMHz;
        if (!IsSendable(vfoBMHz, link.topFrequencyMHz()))
            return vfoBMHz;
        SetVfoBFrequency(link, state, mhz, state.satTrackDeltaMHz, radio.display());
    }
    return std::nullopt;
}

// Channel 5 is 0x05, 42 is 0x42.
std::uint8_t ChannelByte(int channel) {
    const std::string digits = std::to_string(channel % 100);
    return BcdFromDigits(digits.size() < 2 ? "0" + digits : digits);
}

// How long the capture waits for the answer to its read: as long as the radio is given to answer
// a frame, for on a slow line the answers to the frames before queue up ahead of it. A line
// without a known speed (a test's recording port) is given the request's own pause.
std::chrono::milliseconds AnswerBound(std::uint32_t baud) {
    if (baud == 0)
        return std::chrono::milliseconds(100);
    return PendingAnswers::kLongestWait;
}

} // namespace

void OpenRadio(RadioWorker& radio) {
    RadioLink& link = radio.link();
    link.sendAfter(20, {kCmdSelectVfo, kVfoA});
    link.send({kCmdSplit, kSplitOff});
    radio.state().vfoB = false;
    Pause(100);
    RequestFreqAndMode(link);
}

void TuneTo(RadioWorker& radio, double mhz, int modeIndex) {
    radio.display().ShowTrackingReach(SendTuned(radio, mhz, modeIndex));
}

void TuneStep(RadioWorker& radio, double mhz, int modeIndex, bool satTrackBox) {
    const RadioState& state = radio.state();
    if ((state.offsetKHz != 0 || satTrackBox) && state.vfoB)
        return;
    TuneTo(radio, mhz, modeIndex);
}

void SendTyped(RadioWorker& radio, double mhz, int modeIndex) {
    SendFrequency(radio.link(), mhz, radio.display());
    if (radio.state().offsetKHz != 0)
        ProgramVfoBAtOffset(radio, mhz, modeIndex);
}

void SetMode(RadioWorker& radio, int modeIndex) {
    const int code = ModeCodeForIndex(modeIndex);
    if (code < 0)
        return;
    SendMode(radio.link(), static_cast<std::uint8_t>(code));
}

void SetModeAndFilter(RadioWorker& radio, int modeIndex, bool narrow) {
    const int code = ModeCodeForIndex(modeIndex);
    if (code < 0)
        return;
    SendModeAndFilter(radio.link(), static_cast<std::uint8_t>(code), narrow);
}

void ToggleVfo(RadioWorker& radio) {
    RadioLink& link = radio.link();
    const bool toB = !radio.state().vfoB;
    link.sendAfter(20, {kCmdSelectVfo, toB ? kVfoB : kVfoA});
    // The read-backs' answers are the VFO switched to.
    radio.state().vfoB = toB;
    Pause(30);
    RequestFreqAndMode(link);
}

void SelectVfo(RadioWorker& radio, bool vfoB) {
    if (radio.state().vfoB != vfoB)
        ToggleVfo(radio);
}

void ExchangeVfos(RadioWorker& radio) {
    RadioLink& link = radio.link();
    RadioState& state = radio.state();
    const double wasMHz = state.radioFreqMHz;
    const int wasMode = state.modeIndex;
    link.sendAfter(20, {kCmdSelectVfo, kVfoExchange});
    Pause(30);
    RequestFreqAndMode(link);
    if (!state.vfoB && wasMHz > 0.0) {
        state.vfoBMHz = wasMHz;
        state.vfoBModeIndex = wasMode;
    }
}

void EqualizeVfos(RadioWorker& radio, double mhz, int modeIndex) {
    radio.link().sendAfter(30, {kCmdSelectVfo, kVfoAEqualsB});
    Simplex(radio, mhz, modeIndex);
}

// Also the Simplex action of the other offset buttons, A=B and clearing Split. It ends tracking
// as well, so tuning stops moving VFO B.
void Simplex(RadioWorker& radio, double mhz, int modeIndex) {
    RadioState& state = radio.state();
    state.offsetKHz = 0;
    state.satTrackDeltaMHz = 0.0;
    ProgramVfoBAtOffset(radio, mhz, modeIndex);
    SendOffsetSplit(radio, false);
}

void SetFixedOffset(RadioWorker& radio, int offsetKHz, double mhz, int modeIndex) {
    radio.state().offsetKHz = offsetKHz;
    SendOffsetSplit(radio, true);
    ProgramVfoBAtOffset(radio, mhz, modeIndex);
}

void SetOtherOffset(RadioWorker& radio, int offsetKHz, double mhz, int modeIndex) {
    radio.state().offsetKHz = offsetKHz;
    if (offsetKHz != 0)
        SendOffsetSplit(radio, true);
    ProgramVfoBAtOffset(radio, mhz, modeIndex);
}

void ProgramVfoBTo(RadioWorker& radio, double mhz, int modeIndex) {
    ProgramVfoB(radio.link(), radio.state(), mhz, 0, modeIndex, radio.display());
}

void ProgramVfoBWithData(RadioWorker& radio, double mhz, int modeIndex, bool data) {
    ProgramVfoB(radio.link(), radio.state(), mhz, 0, modeIndex, radio.display(),
                [&radio, data] { SetDataMode(radio, data, false); });
}

bool ClientSetsFrequency(RadioWorker& radio, double mhz) {
    const RadioState& state = radio.state();
    if (!radio.link().acknowledges() || state.offsetKHz != 0 || state.satTrackDeltaMHz != 0.0)
        return false;
    SendFrequency(radio.link(), mhz, radio.display(), true, 0);
    return true;
}

bool ClientSetsMode(RadioWorker& radio, int modeIndex, bool narrow) {
    const int code = ModeCodeForIndex(modeIndex);
    if (!radio.link().acknowledges() || code < 0)
        return false;
    SendModeAndFilter(radio.link(), static_cast<std::uint8_t>(code), narrow, 0);
    return true;
}

bool ClientSetsSplit(RadioWorker& radio, bool on) {
    if (!radio.link().acknowledges())
        return false;
    radio.link().send({kCmdSplit, on ? kSplitOn : kSplitOff});
    return true;
}

void ReadVfoB(RadioWorker& radio) {
    if (!ReadsEitherVfo(radio.link().address()))
        return;
    const std::uint8_t which = radio.state().vfoB ? kSelectedVfo : kOtherVfo;
    radio.link().send({kCmdVfoFrequency, which});
    radio.link().send({kCmdVfoMode, which});
}

void TurnSplitOn(RadioWorker& radio) {
    radio.link().sendAfter(20, {kCmdSplit, kSplitOn});
}

// Tracking ends without the split-on frame that ending it alone would send.
void TurnSplitOff(RadioWorker& radio, double mhz, int modeIndex) {
    radio.link().sendAfter(20, {kCmdSplit, kSplitOff});
    Simplex(radio, mhz, modeIndex);
    radio.state().satTrackDeltaMHz = 0.0;
}

void SendSplit(RadioWorker& radio, bool on) {
    radio.link().sendAfter(20, {kCmdSplit, on ? kSplitOn : kSplitOff});
}

// The capture waits for the radio's answer to its read of VFO B rather than taking whatever
// was last reported: on a slow line the answer comes after the request's pause.
void SatTrackOn(RadioWorker& radio) {
    RadioLink& link = radio.link();
    RadioState& state = radio.state();
    const double vfoAMHz = state.radioFreqMHz;
    link.sendAfter(20, {kCmdSplit, kSplitOff});
    link.sendAfter(20, {kCmdSelectVfo, kVfoB});
    Pause(40);
    const std::uint64_t seen = state.frequencyAnswers;
    RequestFreqAndMode(link);
    radio.awaitFrequencyAnswer(seen, AnswerBound(link.baud()));
    state.satTrackDeltaMHz = state.radioFreqMHz - vfoAMHz;
    // The radio's report of VFO B was not VFO A's.
    state.vfoAMHz = vfoAMHz;
    link.sendAfter(20, {kCmdSelectVfo, kVfoA});
    // The radio is on VFO A from here.
    state.vfoB = false;
    Pause(40);
    RequestFreqAndMode(link);
}

void SatTrackOff(RadioWorker& radio) {
    radio.link().sendAfter(20, {kCmdSplit, kSplitOn});
    radio.state().satTrackDeltaMHz = 0.0;
}

void RecallMemory(RadioWorker& radio, int channel) {
    RadioLink& link = radio.link();
    link.send({kCmdSelectMemory, ChannelByte(channel)});
    link.sendAfter(100, {kCmdMemoryToVfo});
    Pause(100);
    RequestFreqAndMode(link);
}

void SendSplitForOffset(RadioWorker& radio) {
    radio.link().send({kCmdSplit, radio.state().offsetKHz != 0 ? kSplitOn : kSplitOff});
}

// A mode character outside the table sends no mode frame; the pauses pace only that frame. The
// Narrow box then resends the station's mode with its filter, or without a mode goes back to
// the filter the radio was last told or reported.
void TuneStation(RadioWorker& radio, const StationTune& station) {
    RadioLink& link = radio.link();
    RadioState& state = radio.state();
    SendFrequency(link, station.mhz, radio.display());
    const int code = ModeCodeForIndex(station.modeIndex);
    if (code >= 0) {
        Pause(100);
        SendMode(link, static_cast<std::uint8_t>(code));
        Pause(100);
        SetModeAndFilter(radio, station.modeIndex, station.narrow);
    }
    radio.display().ShowNarrow(code >= 0 ? station.narrow : state.narrow);

    state.offsetKHz = station.offsetKHz;
    RequestFreqAndMode(link);
    // Tracking ends, or the spin would keep moving VFO B by the old delta.
    state.satTrackDeltaMHz = 0.0;

    // Any offset other than 0 is a split, as the window's own "Other" makes it.
    const bool split = state.offsetKHz != 0;
    if (split)
        ProgramVfoBAtOffset(radio, station.mhz, station.modeIndex);
    SendOffsetSplit(radio, split);
}

void SetDataMode(RadioWorker& radio, bool on) {
    SetDataMode(radio, on, radio.state().narrow);
}

void SetDataMode(RadioWorker& radio, bool on, bool narrow) {
    const DataModeCommand form = radio.capabilities().dataMode;
    const std::uint8_t filter = narrow ? kFilterNarrow : kFilterNormal;
    const std::optional<CivRequest> set = DataModeSetRequest(form, on, filter);
    if (!set)
        return;
    radio.link().send(set->commandAndData());
    if (const std::optional<CivRequest> read = DataModeReadRequest(form))
        radio.link().send(read->commandAndData());
}

void HoldBegin(RadioWorker& radio, bool overControl) {
    if (overControl)
        HoldListenPress(radio.link(), radio.state());
    else
        WindowHoldPress(radio.link(), radio.state());
}

void HoldEnd(RadioWorker& radio, bool overControl) {
    if (overControl)
        HoldListenRelease(radio.link(), radio.state());
    else
        WindowHoldRelease(radio.link(), radio.state());
}
