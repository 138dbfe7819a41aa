// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/set_effects.h"

#include "radio/civ_commands.h"
#include "radio/freq_codec.h"
#include "radio/modes.h"
#include "radio/radio_models.h"
#include "radio/radio_state.h"

#include <utility>

namespace {

std::string ModeName(int modeIndex) {
    const ModeRow* row = ModeAt(modeIndex);
    return row != nullptr ? std::string(row->name) : std::string("that mode");
}

int BcdToInt(std::uint8_t byte) {
    return (byte >> 4) * 10 + (byte & 0x0F);
}

bool HasDataForm(int modeIndex) {
    const ModeRow* row = ModeAt(modeIndex);
    return row != nullptr && row->dataForm;
}

} // namespace

void StoreVfoFrequency(RadioState& state, bool vfoB, double mhz) {
    (vfoB ? state.vfoBMHz : state.vfoAMHz) = mhz;
    if (state.vfoB == vfoB)
        state.radioFreqMHz = mhz;
}

void StoreVfoMode(RadioState& state, bool vfoB, int modeIndex, bool narrow) {
    const bool data = HasDataForm(modeIndex) && (vfoB ? state.vfoBDataMode : state.vfoADataMode);
    if (vfoB) {
        state.vfoBModeIndex = modeIndex;
        state.vfoBNarrow = narrow;
        state.vfoBDataMode = data;
    } else {
        state.vfoAModeIndex = modeIndex;
        state.vfoANarrow = narrow;
        state.vfoADataMode = data;
    }
    if (state.vfoB == vfoB) {
        state.modeIndex = modeIndex;
        state.narrow = narrow;
        state.dataMode = data;
    }
}

void StoreVfoDataMode(RadioState& state, bool vfoB, bool on) {
    (vfoB ? state.vfoBDataMode : state.vfoADataMode) = on;
    if (state.vfoB == vfoB)
        state.dataMode = on;
}

namespace {

// The radio is on this VFO now: the current values are the ones known of it.
void LoadVfo(RadioState& state, bool vfoB) {
    const double mhz = vfoB ? state.vfoBMHz : state.vfoAMHz;
    if (mhz > 0.0)
        state.radioFreqMHz = mhz;
    const int modeIndex = vfoB ? state.vfoBModeIndex : state.vfoAModeIndex;
    if (modeIndex != kNoMode) {
        state.modeIndex = modeIndex;
        state.narrow = vfoB ? state.vfoBNarrow : state.vfoANarrow;
        state.dataMode = vfoB ? state.vfoBDataMode : state.vfoADataMode;
    }
}

// VFO A's values while the radio is on it are the current ones.
void CopyVfoAToB(RadioState& state) {
    state.vfoBMHz = state.vfoB ? state.vfoAMHz : state.radioFreqMHz;
    state.vfoBModeIndex = state.vfoB ? state.vfoAModeIndex : state.modeIndex;
    state.vfoBNarrow = state.vfoB ? state.vfoANarrow : state.narrow;
    state.vfoBDataMode = state.vfoB ? state.vfoADataMode : state.dataMode;
}

void ExchangeVfos(RadioState& state) {
    if (!state.vfoB) {
        state.vfoAMHz = state.radioFreqMHz;
        state.vfoAModeIndex = state.modeIndex;
        state.vfoANarrow = state.narrow;
        state.vfoADataMode = state.dataMode;
    }
    std::swap(state.vfoAMHz, state.vfoBMHz);
    std::swap(state.vfoAModeIndex, state.vfoBModeIndex);
    std::swap(state.vfoANarrow, state.vfoBNarrow);
    std::swap(state.vfoADataMode, state.vfoBDataMode);
    state.radioFreqMHz = state.vfoB ? state.vfoBMHz : state.vfoAMHz;
    state.modeIndex = state.vfoB ? state.vfoBModeIndex : state.vfoAModeIndex;
    state.narrow = state.vfoB ? state.vfoBNarrow : state.vfoANarrow;
    state.dataMode = state.vfoB ? state.vfoBDataMode : state.vfoADataMode;
}

std::optional<SetEffect> FrequencyEffect(std::span<const std::uint8_t> data, bool vfoB,
                                         const RadioModel& model) {
    if (data.size() != model.frequencyBytes)
        return std::nullopt;
    const double mhz = DecodeFrequency(data.data(), data.size()).mhz;
    return SetEffect{[vfoB, mhz](RadioState& s) { StoreVfoFrequency(s, vfoB, mhz); },
                     FormatFrequency(mhz) + " MHz", SetEffect::Kind::Frequency, vfoB};
}

std::optional<SetEffect> ModeEffect(std::span<const std::uint8_t> data, bool vfoB) {
    if (data.empty())
        return std::nullopt;
    const int modeIndex = ModeIndexForCivCode(data[0]);
    if (modeIndex == kNoMode)
        return std::nullopt;
    // Without a filter byte the filter is left as it was known.
    const bool hasFilter = data.size() > 1;
    const bool narrow = hasFilter && data[1] == kFilterNarrow;
    return SetEffect{[=](RadioState& s) {
                         const bool known = vfoB ? s.vfoBNarrow : s.vfoB ? s.vfoANarrow : s.narrow;
                         StoreVfoMode(s, vfoB, modeIndex, hasFilter ? narrow : known);
                     },
                     ModeName(modeIndex), SetEffect::Kind::Mode, vfoB};
}

std::optional<SetEffect> DataModeEffect(bool on, bool vfoB, int modeIndex) {
    return SetEffect{[on, vfoB](RadioState& s) { StoreVfoDataMode(s, vfoB, on); },
                     on ? "data mode in " + ModeName(modeIndex) : "data mode off"};
}

} // namespace

std::optional<SetEffect> EffectOfFrame(std::span<const std::uint8_t> commandAndData,
                                       const RadioState& state, const RadioModel& model) {
    if (commandAndData.empty())
        return std::nullopt;
    const std::uint8_t command = commandAndData[0];
    const std::span<const std::uint8_t> data = commandAndData.subspan(1);
    const bool onB = state.vfoB;
    switch (command) {
    case kCmdSetFrequency:
        return FrequencyEffect(data, onB, model);
    case kCmdSetMode:
        return ModeEffect(data, onB);
    case kCmdSelectVfo:
        if (data.size() != 1)
            return std::nullopt;
        if (data[0] == kVfoAEqualsB)
            return SetEffect{CopyVfoAToB, "A=B"};
        if (data[0] == kVfoExchange)
            return SetEffect{ExchangeVfos, "the VFO exchange"};
        // The VFO itself is kept in step by the operations that switch it; what the radio is
        // on now is what that VFO was last known with.
        return SetEffect{[toB = data[0] == kVfoB](RadioState& s) {
                             s.radioOnB = toB;
                             LoadVfo(s, toB);
                         },
                         data[0] == kVfoB ? "VFO B" : "VFO A"};
    case kCmdSplit:
        if (data.size() != 1)
            return std::nullopt;
        return SetEffect{[on = data[0] == kSplitOn](RadioState& s) { s.split = on; },
                         data[0] == kSplitOn ? "split on" : "split off"};
    case kCmdSelectMemory:
        if (data.size() != 1)
            return std::nullopt;
        return SetEffect{
            [channel = BcdToInt(data[0])](RadioState& s) { s.memoryChannel = channel; },
            "memory channel " + std::to_string(BcdToInt(data[0]))};
    case kCmdSettings:
        if (data.size() >= 2 &&
            (data[0] == kSettingsDataMode || data[0] == kSettingsDataModeIc7200))
            return DataModeEffect(data[1] != kDataModeOff, onB, state.modeIndex);
        return std::nullopt;
    case kCmdVfoFrequency:
        if (data.size() < 2)
            return std::nullopt;
        return FrequencyEffect(data.subspan(1), data[0] == kOtherVfo ? !onB : onB, model);
    case kCmdVfoMode: {
        if (data.size() < 2)
            return std::nullopt;
        const bool vfoB = data[0] == kOtherVfo ? !onB : onB;
        const std::uint8_t filter = data.size() >= 4 ? data[3] : kFilterNormal;
        const std::uint8_t modeAndFilter[] = {data[1], filter};
        std::optional<SetEffect> effect = ModeEffect(modeAndFilter, vfoB);
        if (effect && data.size() >= 3)
            effect->apply = [mode = std::move(effect->apply), vfoB,
                             on = data[2] != kDataModeOff](RadioState& s) {
                mode(s);
                StoreVfoDataMode(s, vfoB, on);
            };
        return effect;
    }
    default:
        return std::nullopt;
    }
}
