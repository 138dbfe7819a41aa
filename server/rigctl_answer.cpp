// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rigctl_answer.h"

#include "radio/cw_text.h"
#include "radio/meter_scale.h"
#include "radio/modes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The modes are the mode table's rows, with its rigctld names and the passbands that stand for
// the normal and the narrow filter. A passband asked for below the normal one selects the narrow
// filter.
constexpr std::int64_t kPassbandNoChange = -1;
constexpr std::int64_t kPassbandNormal = 0;

const ModeRow& NameOf(int modeIndex) {
    const ModeRow* row = ModeAt(modeIndex);
    return row != nullptr ? *row : Modes().front();
}

// Hamlib names a mode with the radio's data mode on by "PKT" and the mode's own name: PKTUSB
// is USB with data on.
constexpr std::string_view kDataModePrefix = "PKT";

std::string ModeName(const RigModeSetting& mode) {
    const std::string name(NameOf(mode.modeIndex).rigctlName);
    return mode.data ? std::string(kDataModePrefix) + name : name;
}

struct Result {
    int code = kRigctlOk;
    // Keyed values of a get, in the order they are sent.
    std::vector<std::pair<std::string_view, std::string>> values;
    // The plain answer ends with the result line after the values too.
    bool reportAfterValues = false;
};

// A get's value that the extended answer gives without a key, as rigctld words a level.
constexpr std::string_view kUnkeyed;

// A set that has been checked and is ready for the radio.
using Set = std::function<void(RigControl&, RigDone)>;

struct Outcome {
    Result result;
    Set set; // empty: answered at once with the result
    // The transmitter state the set asks for, when it is a PTT set.
    std::optional<bool> ptt;
    // A read that asks the radio first (set): its answer, from the state once that is done.
    std::function<Result(const RigStatus&)> after;
};

Outcome Failed(int code) {
    Outcome outcome;
    outcome.result.code = code;
    return outcome;
}

Outcome Values(std::vector<std::pair<std::string_view, std::string>> values) {
    Outcome outcome;
    outcome.result.values = std::move(values);
    return outcome;
}

Outcome Sets(Set set) {
    Outcome outcome;
    outcome.set = std::move(set);
    return outcome;
}

template <typename Number> std::optional<Number> ParseWhole(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A frequency in Hz, whole or with decimals, rounded to the hertz; within the radio's range.
std::optional<std::int64_t> ParseFrequency(std::string_view text, const RigLimits& limits) {
    double hz = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hz);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(hz))
        return std::nullopt;
    const double rounded = std::round(hz);
    // Checked as a double first: a huge value does not fit the integer.
    if (rounded < 0 || rounded > 1e12 || !limits.tunes(static_cast<std::int64_t>(rounded)))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

// A mode's name, with data mode on for the PKT form where the radio has data mode.
std::optional<RigModeSetting> ParseMode(std::string_view name, const RigLimits& limits) {
    RigModeSetting mode;
    if (name.starts_with(kDataModePrefix)) {
        name.remove_prefix(kDataModePrefix.size());
        mode.data = true;
    }
    mode.modeIndex = ModeIndexForRigctlName(name);
    if (mode.modeIndex == kNoMode ||
        (mode.data && (!limits.dataMode || !ModeAt(mode.modeIndex)->dataForm)))
        return std::nullopt;
    return mode;
}

// Mode and passband; "-1" keeps the filter the radio has now, "0" is the normal filter.
std::optional<RigModeSetting> ParseModeSetting(std::string_view name, std::string_view passband,
                                               const std::optional<RigModeSetting>& now,
                                               const RigLimits& limits) {
    auto mode = ParseMode(name, limits);
    const auto hz = ParseWhole<std::int64_t>(passband);
    if (!mode || !hz || *hz < kPassbandNoChange)
        return std::nullopt;
    if (*hz == kPassbandNoChange)
        mode->narrow = now && now->narrow;
    else if (*hz != kPassbandNormal)
        mode->narrow = *hz < NameOf(mode->modeIndex).normalHz;
    return mode;
}

std::string PassbandOf(const RigModeSetting& mode) {
    const ModeRow& name = NameOf(mode.modeIndex);
    return std::to_string(mode.narrow ? name.narrowHz : name.normalHz);
}

std::vector<std::pair<std::string_view, std::string>>
ModeValues(const std::optional<RigModeSetting>& mode, std::string_view modeKey,
           std::string_view passbandKey) {
    if (!mode)
        return {{modeKey, "None"}, {passbandKey, "0"}};
    return {{modeKey, ModeName(*mode)}, {passbandKey, PassbandOf(*mode)}};
}

std::string_view VfoName(RigVfo vfo) {
    return vfo == RigVfo::A ? "VFOA" : "VFOB";
}

// The names Hamlib's clients use for the two VFOs: Main is VFO A and Sub VFO B, as a duplex
// satellite tracker means them; "currVFO" is the one selected now. Hamlib's numbers for them
// are taken as well.
std::optional<RigVfo> ParseVfo(std::string_view name, RigVfo current) {
    if (!IsRigctlVfoName(name))
        return std::nullopt;
    if (name == "VFOA" || name == "Main" || name == "1" || name == "67108864")
        return RigVfo::A;
    if (name == "VFOB" || name == "Sub" || name == "2" || name == "33554432")
        return RigVfo::B;
    return current; // currVFO
}

// The VFO a command is for: the one it names, else the one selected.
RigVfo TargetOf(const RigctlCommand& command, const RigStatus& status) {
    if (command.vfo.empty())
        return status.vfo;
    return ParseVfo(command.vfo, status.vfo).value_or(status.vfo);
}

Outcome SetSplitVfo(const RigctlCommand& command, const RigStatus& status) {
    const auto split = ParseWhole<int>(command.arguments[0]);
    const auto txVfo = ParseVfo(command.arguments[1], status.vfo);
    if (!split || (*split != 0 && *split != 1) || !txVfo)
        return Failed(kRigctlInvalidParameter);
    // The radio's split always transmits on VFO B, whichever VFO the client names for it.
    const bool on = *split == 1;
    return Sets([on](RigControl& rig, RigDone done) { rig.setSplit(on, std::move(done)); });
}

// A frequency for the VFO the command names: the selected one is tuned, VFO B is programmed
// while the radio is on VFO A; VFO A cannot be reached from VFO B without switching.
Outcome SetFrequencyOf(const RigctlCommand& command, RigControl& rig, bool split) {
    const auto hz = ParseFrequency(command.arguments[0], rig.limits());
    if (!hz)
        return Failed(kRigctlInvalidParameter);
    const RigStatus status = rig.status();
    const RigVfo target = split ? RigVfo::B : TargetOf(command, status);
    if (target == status.vfo && !split)
        return Sets([hz](RigControl& r, RigDone done) { r.setFrequency(*hz, std::move(done)); });
    if (target == RigVfo::B)
        return Sets(
            [hz](RigControl& r, RigDone done) { r.setSplitFrequency(*hz, std::move(done)); });
    return Failed(kRigctlRejected);
}

Outcome SetModeOf(const RigctlCommand& command, RigControl& rig, bool split) {
    const RigStatus status = rig.status();
    const RigVfo target = split ? RigVfo::B : TargetOf(command, status);
    const auto mode = ParseModeSetting(command.arguments[0], command.arguments[1],
                                       status.of(target).mode, rig.limits());
    if (!mode)
        return Failed(kRigctlInvalidParameter);
    if (target == status.vfo && !split)
        return Sets([mode](RigControl& r, RigDone done) { r.setMode(*mode, std::move(done)); });
    if (target == RigVfo::B)
        return Sets(
            [mode](RigControl& r, RigDone done) { r.setSplitMode(*mode, std::move(done)); });
    return Failed(kRigctlRejected);
}

Outcome VfoInfo(const RigctlCommand& command, const RigStatus& status) {
    const auto vfo = ParseVfo(command.arguments[0], status.vfo);
    if (!vfo)
        return Failed(kRigctlInvalidParameter);
    const RigVfoState& state = status.of(*vfo);
    if (state.frequencyHz <= 0 || !state.mode)
        return Failed(kRigctlNotAvailable);
    return Values({{"Freq", std::to_string(state.frequencyHz)},
                   {"Mode", state.mode ? ModeName(*state.mode) : "None"},
                   {"Width", state.mode ? PassbandOf(*state.mode) : "0"},
                   {"Split", status.split ? "1" : "0"},
                   {"SatMode", "0"}});
}

// The levels a client may read: the radio's meters, in Hamlib's names and units, each with its
// bit in Hamlib's level masks. STRENGTH and RAWSTR are whole numbers, the others decimals.
struct Level {
    std::string_view name;
    std::uint64_t hamlibBit;
    bool (*has)(const RigLimits& limits);
    std::optional<int> RigMeters::*reading;
    std::string (*word)(int raw, const RigLimits& limits);
};

std::string Decimal(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// A fraction of full scale, as Hamlib gives one: a reading past the scale's top is its top.
std::string Fraction(double value) {
    return Decimal(std::clamp(value, 0.0, 1.0));
}

constexpr std::uint64_t Bit(int n) {
    return std::uint64_t{1} << n;
}

const std::array<Level, 6> kLevels{{
    {"STRENGTH", Bit(30), [](const RigLimits& l) { return l.signalMeter; }, &RigMeters::signal,
     [](int raw, const RigLimits&) {
         return std::to_string(std::lround(SignalFromRaw(raw).dbOverS9));
     }},
    {"RAWSTR", Bit(26), [](const RigLimits& l) { return l.signalMeter; }, &RigMeters::signal,
     [](int raw, const RigLimits&) { return std::to_string(raw); }},
    {"RFPOWER_METER", Bit(32), [](const RigLimits& l) { return l.powerMeter; }, &RigMeters::power,
     [](int raw, const RigLimits&) { return Fraction(PowerPercentFromRaw(raw) / 100.0); }},
    // Watts need the radio's full output to mean anything.
    {"RFPOWER_METER_WATTS", Bit(39),
     [](const RigLimits& l) { return l.powerMeter && l.ratedWatts > 0; }, &RigMeters::power,
     [](int raw, const RigLimits& limits) {
         return Decimal(std::min(PowerWattsFromRaw(raw, limits.ratedWatts), limits.ratedWatts));
     }},
    {"SWR", Bit(28), [](const RigLimits& l) { return l.swrMeter; }, &RigMeters::swr,
     [](int raw, const RigLimits&) { return Decimal(SwrFromRaw(raw)); }},
    {"ALC", Bit(29), [](const RigLimits& l) { return l.alcMeter; }, &RigMeters::alc,
     [](int raw, const RigLimits&) { return Fraction(AlcFractionFromRaw(raw)); }},
}};

// The keyer's speed, the one level a client may set as well as read.
constexpr std::string_view kKeySpeed = "KEYSPD";
constexpr std::uint64_t kKeySpeedBit = Bit(14);

std::uint64_t SetLevelMask(const RigLimits& limits) {
    return limits.cw ? kKeySpeedBit : 0;
}

std::uint64_t LevelMask(const RigLimits& limits) {
    std::uint64_t mask = SetLevelMask(limits);
    for (const Level& level : kLevels)
        if (level.has(limits))
            mask |= level.hamlibBit;
    return mask;
}

// The other controls a client reads and sets as levels, with their bits in Hamlib's masks.
enum class LevelUnit { Fraction, PreampDb, AttenuatorDb, Agc };
struct ControlLevel {
    std::string_view name;
    int hamlibBit;
    Control control;
    LevelUnit unit;
};
constexpr std::array<ControlLevel, 8> kControlLevels{{
    {"PREAMP", 0, Control::Preamp, LevelUnit::PreampDb},
    {"ATT", 1, Control::Attenuator, LevelUnit::AttenuatorDb},
    {"AF", 3, Control::AfGain, LevelUnit::Fraction},
    {"RF", 4, Control::RfGain, LevelUnit::Fraction},
    {"SQL", 5, Control::Squelch, LevelUnit::Fraction},
    {"RFPOWER", 12, Control::RfPower, LevelUnit::Fraction},
    {"MICGAIN", 13, Control::MicGain, LevelUnit::Fraction},
    {"AGC", 17, Control::Agc, LevelUnit::Agc},
}};

// The controls a client switches as functions.
struct ControlFunction {
    std::string_view name;
    int hamlibBit;
    Control control;
};
constexpr std::array<ControlFunction, 5> kControlFunctions{{
    {"NB", 1, Control::NoiseBlanker},
    {"NR", 9, Control::NoiseReduction},
    {"LOCK", 16, Control::Lock},
    {"RIT", 24, Control::Rit},
    {"XIT", 31, Control::Xit},
}};

// Hamlib's numbers for the AGC settings the radios have: fast, medium (the radio's MID), slow.
constexpr std::array<std::pair<int, int>, 3> kAgcNumbers{
    {{kAgcFast, 2}, {kAgcMid, 5}, {kAgcSlow, 3}}};

// The dB of each step of a list (step n at n - 1), 0 for off.
std::optional<int> StepDb(const std::array<int, 4>& steps, int step) {
    if (step == 0)
        return 0;
    if (step < 0 || step > static_cast<int>(steps.size()) ||
        steps[static_cast<std::size_t>(step - 1)] == 0)
        return std::nullopt;
    return steps[static_cast<std::size_t>(step - 1)];
}

std::optional<int> StepOfDb(const std::array<int, 4>& steps, int db) {
    if (db == 0)
        return 0;
    const auto found = std::ranges::find(steps, db);
    if (found == steps.end())
        return std::nullopt;
    return static_cast<int>(found - steps.begin()) + 1;
}

std::optional<std::string> WordLevel(const ControlLevel& level, int value, const ControlSet& set) {
    switch (level.unit) {
    case LevelUnit::Fraction:
        return Decimal(static_cast<double>(value) / kLevelTop);
    case LevelUnit::PreampDb:
        if (const auto db = StepDb(set.preampDb, value))
            return std::to_string(*db);
        return std::nullopt;
    case LevelUnit::AttenuatorDb:
        return std::to_string(value);
    case LevelUnit::Agc:
        for (const auto& [radio, hamlib] : kAgcNumbers)
            if (radio == value)
                return std::to_string(hamlib);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> ParseLevel(const ControlLevel& level, std::string_view text,
                              const ControlSet& set) {
    if (level.unit == LevelUnit::Fraction) {
        double fraction = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fraction);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(fraction) ||
            fraction < 0.0 || fraction > 1.0)
            return std::nullopt;
        return static_cast<int>(std::lround(fraction * kLevelTop));
    }
    const auto number = ParseWhole<int>(text);
    if (!number)
        return std::nullopt;
    switch (level.unit) {
    case LevelUnit::PreampDb:
        return StepOfDb(set.preampDb, *number);
    case LevelUnit::AttenuatorDb:
        if (*number == 0 || std::ranges::find(set.attenuatorDb, *number) != set.attenuatorDb.end())
            return number;
        return std::nullopt;
    case LevelUnit::Agc:
        for (const auto& [radio, hamlib] : kAgcNumbers)
            if (hamlib == *number)
                return radio;
        return std::nullopt;
    case LevelUnit::Fraction:
        break;
    }
    return std::nullopt;
}

template <typename Entry, std::size_t N>
const Entry* Named(const std::array<Entry, N>& table, std::string_view name) {
    const auto found = std::ranges::find(table, name, &Entry::name);
    return found != table.end() ? &*found : nullptr;
}

Result Code(int code) {
    Result result;
    result.code = code;
    return result;
}

// A control's read: the radio is asked first when what was heard of it is more than a second
// old, and the answer is worded from what it said. A control it refused is not available.
Outcome
ReadControl(Control control,
            std::function<std::vector<std::pair<std::string_view, std::string>>(int)> word) {
    Outcome outcome;
    outcome.set = [control](RigControl& r, RigDone done) {
        r.refreshControl(control, std::move(done));
    };
    outcome.after = [control, word = std::move(word)](const RigStatus& status) {
        const std::size_t slot = ControlSlot(control);
        if (status.controlRefused[slot] || !status.controls[slot])
            return Code(kRigctlNotAvailable);
        Result result;
        result.values = word(*status.controls[slot]);
        if (result.values.empty())
            return Code(kRigctlNotAvailable);
        return result;
    };
    return outcome;
}

Outcome SetControl(Control control, int value) {
    return Sets([control, value](RigControl& r, RigDone done) {
        r.setControl(control, value, std::move(done));
    });
}

bool Refused(const RigStatus& status, Control control) {
    return status.controlRefused[ControlSlot(control)];
}

Outcome GetControlLevel(const ControlLevel& level, const RigStatus& status, const ControlSet& set) {
    if (!set.hasControl(level.control) || Refused(status, level.control))
        return Failed(kRigctlNotAvailable);
    return ReadControl(level.control, [&level, set](int value) {
        std::vector<std::pair<std::string_view, std::string>> values;
        if (const auto word = WordLevel(level, value, set))
            values.emplace_back(kUnkeyed, *word);
        return values;
    });
}

Outcome SetKeySpeed(const RigctlCommand& command, const RigLimits& limits);

Outcome SetLevel(const RigctlCommand& command, const RigStatus& status, const RigLimits& limits) {
    if (command.arguments[0] == kKeySpeed)
        return SetKeySpeed(command, limits);
    const ControlLevel* level = Named(kControlLevels, command.arguments[0]);
    if (level == nullptr)
        return Failed(kRigctlInvalidParameter);
    if (!limits.controls.hasControl(level->control) || Refused(status, level->control))
        return Failed(kRigctlNotAvailable);
    const auto value = ParseLevel(*level, command.arguments[1], limits.controls);
    if (!value)
        return Failed(kRigctlInvalidParameter);
    return SetControl(level->control, *value);
}

Outcome GetFunction(const RigctlCommand& command, const RigStatus& status,
                    const RigLimits& limits) {
    const ControlFunction* function = Named(kControlFunctions, command.arguments[0]);
    if (function == nullptr)
        return Failed(kRigctlInvalidParameter);
    if (!limits.controls.hasControl(function->control) || Refused(status, function->control))
        return Failed(kRigctlNotAvailable);
    return ReadControl(function->control, [](int value) {
        return std::vector<std::pair<std::string_view, std::string>>{
            {kUnkeyed, value != 0 ? "1" : "0"}};
    });
}

Outcome SetFunction(const RigctlCommand& command, const RigStatus& status,
                    const RigLimits& limits) {
    const ControlFunction* function = Named(kControlFunctions, command.arguments[0]);
    const auto on = ParseWhole<int>(command.arguments[1]);
    if (function == nullptr || !on)
        return Failed(kRigctlInvalidParameter);
    if (!limits.controls.hasControl(function->control) || Refused(status, function->control))
        return Failed(kRigctlNotAvailable);
    return SetControl(function->control, *on != 0 ? 1 : 0);
}

// RIT and XIT share the radio's one offset (21 00); each needs its own switch to be there.
Outcome GetOffset(Control which, std::string_view key, const RigStatus& status,
                  const RigLimits& limits) {
    if (!limits.controls.hasControl(which) || !limits.controls.hasControl(Control::RitOffset) ||
        Refused(status, Control::RitOffset))
        return Failed(kRigctlNotAvailable);
    return ReadControl(Control::RitOffset, [key](int hz) {
        return std::vector<std::pair<std::string_view, std::string>>{{key, std::to_string(hz)}};
    });
}

Outcome SetOffset(Control which, const RigctlCommand& command, const RigStatus& status,
                  const RigLimits& limits) {
    const auto hz = ParseWhole<int>(command.arguments[0]);
    if (!hz)
        return Failed(kRigctlInvalidParameter);
    if (!limits.controls.hasControl(which) || !limits.controls.hasControl(Control::RitOffset) ||
        Refused(status, Control::RitOffset))
        return Failed(kRigctlNotAvailable);
    if (std::abs(*hz) > limits.controls.maxOffsetHz)
        return Failed(kRigctlInvalidParameter);
    return SetControl(Control::RitOffset, *hz);
}

// Hamlib's VFO operations with their bits in its vfo_ops mask. A=B and the VFO button work on
// every radio, with the frames the window's own buttons send; the swap needs the radio's 07 B0.
struct VfoOperationName {
    std::string_view name;
    int hamlibBit;
    std::optional<RigControl::VfoOperation> operation;
};
constexpr std::array<VfoOperationName, 13> kVfoOperations{{
    {"CPY", 0, RigControl::VfoOperation::Copy},
    {"XCHG", 1, RigControl::VfoOperation::Exchange},
    {"FROM_VFO", 2, std::nullopt},
    {"TO_VFO", 3, std::nullopt},
    {"MCL", 4, std::nullopt},
    {"UP", 5, std::nullopt},
    {"DOWN", 6, std::nullopt},
    {"BAND_UP", 7, std::nullopt},
    {"BAND_DOWN", 8, std::nullopt},
    {"LEFT", 9, std::nullopt},
    {"RIGHT", 10, std::nullopt},
    {"TUNE", 11, std::nullopt},
    {"TOGGLE", 12, RigControl::VfoOperation::Toggle},
}};

bool HasVfoOperation(const VfoOperationName& op, const RigLimits& limits) {
    if (!op.operation)
        return false;
    return *op.operation != RigControl::VfoOperation::Exchange || limits.controls.exchange;
}

Outcome VfoOperation(const RigctlCommand& command, const RigLimits& limits) {
    const VfoOperationName* op = Named(kVfoOperations, command.arguments[0]);
    if (op == nullptr)
        return Failed(kRigctlInvalidParameter);
    if (!HasVfoOperation(*op, limits))
        return Failed(kRigctlNotAvailable);
    return Sets([operation = *op->operation](RigControl& r, RigDone done) {
        r.vfoOperation(operation, std::move(done));
    });
}

// Power as a fraction of the radio's rated watts and milliwatts, either way; the frequency and
// mode are checked but change nothing (the rating is the radio's main band's).
Outcome ConvertPower(const RigctlCommand& command, const RigLimits& limits, bool toMilliwatts) {
    double amount = 0;
    const std::string_view text = command.arguments[0];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    double hz = 0;
    const std::string_view freq = command.arguments[1];
    const auto [freqEnd, freqError] = std::from_chars(freq.data(), freq.data() + freq.size(), hz);
    const bool parsed = error == std::errc() && end == text.data() + text.size() &&
                        std::isfinite(amount) && amount >= 0.0 && freqError == std::errc() &&
                        freqEnd == freq.data() + freq.size() && hz >= 0.0 &&
                        ParseMode(command.arguments[2], limits);
    if (!parsed || (toMilliwatts && amount > 1.0))
        return Failed(kRigctlInvalidParameter);
    if (limits.ratedWatts <= 0.0)
        return Failed(kRigctlNotAvailable);
    const double fullMilliwatts = limits.ratedWatts * 1000.0;
    if (toMilliwatts)
        return Values({{"Power mW", std::to_string(std::lround(amount * fullMilliwatts))}});
    return Values({{"Power [0.0..1.0]", Fraction(amount / fullMilliwatts)}});
}

// "L KEYSPD 30": words per minute, in the keyer's range.
Outcome SetKeySpeed(const RigctlCommand& command, const RigLimits& limits) {
    if (!limits.cw)
        return Failed(kRigctlNotAvailable);
    const auto wpm = ParseWhole<int>(command.arguments[1]);
    if (!wpm || *wpm < kSlowestWpm || *wpm > kFastestWpm)
        return Failed(kRigctlInvalidParameter);
    return Sets([wpm](RigControl& r, RigDone done) { r.setKeyerSpeed(*wpm, std::move(done)); });
}

// A level the radio does not have is refused as rigctld refuses a level its radio lacks; one
// it has but has not read yet is not available for now.
Outcome GetLevel(const RigctlCommand& command, const RigStatus& status, const RigLimits& limits) {
    if (command.arguments[0] == kKeySpeed) {
        if (!limits.cw || !status.keyerWpm)
            return Failed(kRigctlNotAvailable);
        return Values({{kUnkeyed, std::to_string(*status.keyerWpm)}});
    }
    if (const ControlLevel* control = Named(kControlLevels, command.arguments[0]))
        return GetControlLevel(*control, status, limits.controls);
    const auto level = std::find_if(kLevels.begin(), kLevels.end(),
                                    [&](const Level& l) { return l.name == command.arguments[0]; });
    if (level == kLevels.end() || !level->has(limits))
        return Failed(kRigctlInvalidParameter);
    const std::optional<int> raw = status.meters.*level->reading;
    if (!raw)
        return Failed(kRigctlNotAvailable);
    return Values({{kUnkeyed, level->word(*raw, limits)}});
}

// "T 0" unkeys; 1 keys, and so do 2 and 3 (Hamlib's microphone and data keying: the radio
// transmits from the source its menu sets).
Outcome SetPtt(const RigctlCommand& command, const RigLimits& limits) {
    const auto ptt = ParseWhole<int>(command.arguments[0]);
    if (!ptt || *ptt < 0 || *ptt > 3)
        return Failed(kRigctlInvalidParameter);
    if (!limits.ptt)
        return Failed(kRigctlNotAvailable);
    const bool on = *ptt != 0;
    Outcome outcome = Sets([on](RigControl& r, RigDone done) { r.setPtt(on, std::move(done)); });
    outcome.ptt = on;
    return outcome;
}

// The gets of what the radio has, which are answered only while it can be heard.
bool ReadsRadio(RigctlOp op) {
    switch (op) {
    case RigctlOp::GetFreq:
    case RigctlOp::GetMode:
    case RigctlOp::GetVfo:
    case RigctlOp::GetSplitVfo:
    case RigctlOp::GetSplitFreq:
    case RigctlOp::GetSplitMode:
    case RigctlOp::GetPtt:
    case RigctlOp::GetLevel:
    case RigctlOp::GetMem:
    case RigctlOp::GetVfoInfo:
        return true;
    default:
        return false;
    }
}

// Unplugged: an I/O error; silent, or not heard since the port opened: a time-out.
std::optional<int> ReachError(const RigStatus& status) {
    switch (status.reach) {
    case RigReach::Answering:
        return std::nullopt;
    case RigReach::Unplugged:
        return kRigctlIoError;
    case RigReach::Silent:
    case RigReach::NotYet:
        break;
    }
    return kRigctlTimeout;
}

// A read of VFO B while nothing is known of it, on a radio that can read it as it is.
bool ReadsVfoB(const RigctlCommand& command, RigControl& rig) {
    if (!command.info || command.argumentsMissing || !rig.limits().readsEitherVfo)
        return false;
    const RigStatus status = rig.status();
    if (status.reach != RigReach::Answering ||
        (status.vfoB.frequencyHz > 0 && status.vfoB.mode.has_value()))
        return false;
    switch (command.info->op) {
    case RigctlOp::GetSplitFreq:
    case RigctlOp::GetSplitMode:
        return true;
    case RigctlOp::GetFreq:
    case RigctlOp::GetMode:
        return TargetOf(command, status) == RigVfo::B;
    case RigctlOp::GetVfoInfo:
        return ParseVfo(command.arguments[0], status.vfo) == RigVfo::B;
    default:
        return false;
    }
}

// "b TEXT": refused whole when the radio cannot key a character of it, or it is too long.
Outcome SendMorse(const RigctlCommand& command, const RigLimits& limits) {
    if (!limits.cw)
        return Failed(kRigctlNotAvailable);
    if (!CwTextProblem(command.arguments[0]).empty())
        return Failed(kRigctlInvalidParameter);
    return Sets([text = command.arguments[0]](RigControl& r, RigDone done) {
        r.sendMorse(text, std::move(done));
    });
}

Outcome Run(const RigctlCommand& command, RigControl& rig) {
    if (command.argumentsMissing)
        return Failed(kRigctlInvalidParameter);
    if (!command.vfo.empty() && !ParseVfo(command.vfo, RigVfo::A))
        return Failed(kRigctlInvalidParameter);
    const auto& args = command.arguments;
    const RigStatus status = rig.status();
    if (ReadsRadio(command.info->op))
        if (const std::optional<int> error = ReachError(status))
            return Failed(*error);
    switch (command.info->op) {
    case RigctlOp::SetFreq:
        return SetFrequencyOf(command, rig, false);
    case RigctlOp::SetSplitFreq:
        return SetFrequencyOf(command, rig, true);
    case RigctlOp::GetFreq: {
        const std::int64_t hz = status.of(TargetOf(command, status)).frequencyHz;
        if (hz <= 0)
            return Failed(kRigctlNotAvailable);
        return Values({{"Frequency", std::to_string(hz)}});
    }
    case RigctlOp::SetMode:
        return SetModeOf(command, rig, false);
    case RigctlOp::SetSplitMode:
        return SetModeOf(command, rig, true);
    case RigctlOp::GetMode: {
        const auto& mode = status.of(TargetOf(command, status)).mode;
        if (!mode)
            return Failed(kRigctlNotAvailable);
        return Values(ModeValues(mode, "Mode", "Passband"));
    }
    case RigctlOp::SetVfo: {
        const auto vfo = ParseVfo(args[0], status.vfo);
        if (!vfo)
            return Failed(kRigctlInvalidParameter);
        return Sets([vfo](RigControl& r, RigDone done) { r.selectVfo(*vfo, std::move(done)); });
    }
    case RigctlOp::GetVfo:
        return Values({{"VFO", std::string(VfoName(status.vfo))}});
    case RigctlOp::SetSplitVfo:
        return SetSplitVfo(command, status);
    case RigctlOp::GetSplitVfo: {
        const RigVfo txVfo = status.split ? RigVfo::B : status.vfo;
        return Values(
            {{"Split", status.split ? "1" : "0"}, {"TX VFO", std::string(VfoName(txVfo))}});
    }
    case RigctlOp::GetSplitFreq:
        if (status.vfoB.frequencyHz <= 0)
            return Failed(kRigctlNotAvailable);
        return Values({{"TX Frequency", std::to_string(status.vfoB.frequencyHz)}});
    case RigctlOp::GetSplitMode:
        if (!status.vfoB.mode)
            return Failed(kRigctlNotAvailable);
        return Values(ModeValues(status.vfoB.mode, "TX Mode", "TX Passband"));
    case RigctlOp::SetPtt:
        return SetPtt(command, rig.limits());
    case RigctlOp::GetPtt:
        if (!rig.limits().ptt)
            return Failed(kRigctlNotAvailable);
        return Values({{"PTT", status.transmitting ? "1" : "0"}});
    case RigctlOp::GetLevel:
        return GetLevel(command, status, rig.limits());
    case RigctlOp::SetLevel:
        return SetLevel(command, status, rig.limits());
    case RigctlOp::GetFunc:
        return GetFunction(command, status, rig.limits());
    case RigctlOp::SetFunc:
        return SetFunction(command, status, rig.limits());
    case RigctlOp::GetRit:
        return GetOffset(Control::Rit, "RIT", status, rig.limits());
    case RigctlOp::SetRit:
        return SetOffset(Control::Rit, command, status, rig.limits());
    case RigctlOp::GetXit:
        return GetOffset(Control::Xit, "XIT", status, rig.limits());
    case RigctlOp::SetXit:
        return SetOffset(Control::Xit, command, status, rig.limits());
    case RigctlOp::VfoOp:
        return VfoOperation(command, rig.limits());
    case RigctlOp::Power2mW:
        return ConvertPower(command, rig.limits(), true);
    case RigctlOp::MW2Power:
        return ConvertPower(command, rig.limits(), false);
    case RigctlOp::SendMorse:
        return SendMorse(command, rig.limits());
    case RigctlOp::StopMorse:
        if (!rig.limits().cw)
            return Failed(kRigctlNotAvailable);
        return Sets([](RigControl& r, RigDone done) { r.stopMorse(std::move(done)); });
    case RigctlOp::WaitMorse:
        if (!rig.limits().cw)
            return Failed(kRigctlNotAvailable);
        return Sets([](RigControl& r, RigDone done) { r.waitMorse(std::move(done)); });
    case RigctlOp::SetMem: {
        const auto channel = ParseWhole<int>(args[0]);
        const RigLimits limits = rig.limits();
        if (!channel || *channel < limits.minMemoryChannel || *channel > limits.maxMemoryChannel)
            return Failed(kRigctlInvalidParameter);
        return Sets(
            [channel](RigControl& r, RigDone done) { r.recallMemory(*channel, std::move(done)); });
    }
    case RigctlOp::GetMem:
        return Values({{"Memory#", std::to_string(status.memoryChannel)}});
    case RigctlOp::GetPowerStat:
        return Values({{"Power Status", status.radioOn ? "1" : "0"}});
    case RigctlOp::GetLockMode: {
        // rigctld ends even the plain answer with its result line.
        Outcome outcome = Values({{"Locked", "0"}});
        outcome.result.reportAfterValues = true;
        return outcome;
    }
    case RigctlOp::GetVfoInfo:
        return VfoInfo(command, status);
    case RigctlOp::ChkVfo:
    case RigctlOp::DumpState:
    case RigctlOp::DumpCaps:
    case RigctlOp::Password:
    case RigctlOp::Quit:
        break; // worded apart, see AnswerRigctlCommand
    }
    return Failed(kRigctlNotImplemented);
}

// The plain answer: a get's values one a line, else the result line. The extended answer: the
// command echoed, then "Key: value" records, then the result, joined by the separator.
std::string Word(const RigctlCommand& command, const Result& result) {
    if (command.separator == '\0') {
        if (result.code != kRigctlOk || result.values.empty())
            return RigctlReport(result.code);
        std::string text;
        for (const auto& [key, value] : result.values)
            text += value + '\n';
        if (result.reportAfterValues)
            text += RigctlReport(result.code);
        return text;
    }
    std::string text(command.info->longName);
    text += ':';
    if (!command.vfo.empty())
        text += ' ' + command.vfo;
    for (const std::string& argument : command.arguments)
        text += ' ' + argument;
    text += command.separator;
    for (const auto& [key, value] : result.values) {
        if (!key.empty()) {
            text += key;
            text += ": ";
        }
        text += value;
        text += command.separator;
    }
    text += "RPRT " + std::to_string(result.code) + '\n';
    return text;
}

std::string Hex(std::uint64_t value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
    return "0x" + std::string(digits.data(), end);
}

unsigned AllModes() {
    unsigned modes = 0;
    for (const ModeRow& m : Modes())
        modes |= m.hamlibBit;
    return modes;
}

// Range lines: start, end, modes, lowest and highest power (not known), VFOs (A and B),
// antennas; then the line of zeros that ends the list.
std::string RangeLines(const std::vector<RigFrequencyRange>& ranges) {
    std::string text;
    for (const RigFrequencyRange& range : ranges)
        text += std::to_string(range.lowHz) + ".000000 " + std::to_string(range.highHz) +
                ".000000 " + Hex(AllModes()) + " -1 -1 0x3 0x1\n";
    return text + "0 0 0 0 0 0 0\n";
}

// Hamlib's marks of what a VFO can be asked for without selecting it: frequency and mode.
constexpr unsigned kTargetableFreqAndMode = 0x3;
constexpr int kNetRigctlModel = 2;
// Hamlib's PTT type of a radio keyed by command.
constexpr unsigned kPttByRig = 0x1;

std::string_view Version() {
#ifdef ORVEX_VERSION
    return "orvex3 " ORVEX_VERSION;
#else
    return "orvex3";
#endif
}

std::string ModeList() {
    std::string text;
    for (const ModeRow& m : Modes())
        text += std::string(m.rigctlName) + ' ';
    return text;
}

std::string RangeCaps(const char* kind, const std::vector<RigFrequencyRange>& ranges) {
    std::string text;
    int number = 1;
    for (const RigFrequencyRange& range : ranges) {
        text += std::string(kind) + " ranges #" + std::to_string(number++) + ":\n\t" +
                std::to_string(range.lowHz) + " Hz - " + std::to_string(range.highHz) + " Hz\n";
        text += "\t\tVFO list: VFOA VFOB \n\t\tMode list: " + ModeList() + "\n";
    }
    return text;
}

std::string Bandwidth(std::int64_t hz) {
    if (hz < 1000)
        return std::to_string(hz) + ".0 Hz";
    char text[32];
    std::snprintf(text, sizeof text, "%.4f kHz", static_cast<double>(hz) / 1000.0);
    return text;
}

// The masks and lists of what the radio has, as \\dump_state and \\dump_caps give them: the
// Hamlib bits of a table's entries that the radio has.
template <typename Table, typename Has> std::uint64_t MaskOf(const Table& table, Has has) {
    std::uint64_t mask = 0;
    for (const auto& entry : table)
        if (has(entry))
            mask |= Bit(entry.hamlibBit);
    return mask;
}

std::uint64_t ControlLevelMask(const RigLimits& limits) {
    return MaskOf(kControlLevels, [&](const ControlLevel& level) {
        return limits.controls.hasControl(level.control);
    });
}

std::uint64_t FunctionMask(const RigLimits& limits) {
    return MaskOf(kControlFunctions, [&](const ControlFunction& function) {
        return limits.controls.hasControl(function.control);
    });
}

std::uint64_t VfoOperationMask(const RigLimits& limits) {
    return MaskOf(kVfoOperations,
                  [&](const VfoOperationName& op) { return HasVfoOperation(op, limits); });
}

int MaxOffset(const RigLimits& limits, Control which) {
    const bool has =
        limits.controls.hasControl(which) && limits.controls.hasControl(Control::RitOffset);
    return has ? limits.controls.maxOffsetHz : 0;
}

// "-9.999kHz/+9.999kHz"
std::string KiloHertzRange(int hz) {
    char text[48];
    std::snprintf(text, sizeof text, "-%.3fkHz/+%.3fkHz", hz / 1000.0, hz / 1000.0);
    return hz == 0 ? "-0.0kHz/+0.0kHz" : text;
}

// "1dB 2dB", "None".
std::string DecibelList(const std::array<int, 4>& steps, bool has) {
    std::string text;
    for (const int db : steps)
        if (has && db != 0)
            text += (text.empty() ? "" : " ") + std::to_string(db) + "dB";
    return text.empty() ? "None" : text;
}

// "1 2 " as rigctld lists the steps; "0" for none.
std::string StepList(const std::array<int, 4>& steps, bool has) {
    std::string text;
    for (const int db : steps)
        if (has && db != 0)
            text += std::to_string(db) + ' ';
    return text.empty() ? "0" : text;
}

// Answers at once; nothing is handed to the transmitter.
std::optional<bool> Answer(const RigctlAnswered& answered, std::string text, bool quit = false,
                           int code = kRigctlOk) {
    answered(RigctlAnswer{std::move(text), quit, code});
    return std::nullopt;
}

// The result worded as the command's answer.
std::optional<bool> Answer(const RigctlAnswered& answered, const RigctlCommand& command,
                           const Result& result) {
    return Answer(answered, Word(command, result), false, result.code);
}

// The single-value sets of which only the newest of a run counts. Not PTT: a T 1 then T 0 is a
// transmission, however short, not a value.
bool Replaceable(RigctlOp op) {
    switch (op) {
    case RigctlOp::SetFreq:
    case RigctlOp::SetMode:
    case RigctlOp::SetVfo:
    case RigctlOp::SetSplitVfo:
    case RigctlOp::SetSplitFreq:
    case RigctlOp::SetSplitMode:
        return true;
    default:
        return false;
    }
}

} // namespace

std::string RigctlReport(int code) {
    return "RPRT " + std::to_string(code) + '\n';
}

int RigctlCode(RigResult result) {
    switch (result) {
    case RigResult::Ok:
        return kRigctlOk;
    case RigResult::NoRadio:
        return kRigctlIoError;
    case RigResult::NoAnswer:
        return kRigctlTimeout;
    case RigResult::Unavailable:
        return kRigctlNotAvailable;
    case RigResult::Refused:
        break;
    }
    return kRigctlRejected;
}

std::string RigctlDumpState(const RigLimits& limits) {
    const unsigned modes = AllModes();
    std::string text;
    text += "1\n"; // protocol version
    text += std::to_string(kNetRigctlModel) + '\n';
    text += "0\n"; // ITU region: not stated
    text += RangeLines(limits.ranges);
    text += RangeLines(limits.txRanges);
    text += Hex(modes) + " 1\n"; // tuning step: 1 Hz in every mode
    text += "0 0\n";
    for (const ModeRow& m : Modes()) {
        text += Hex(m.hamlibBit) + ' ' + std::to_string(m.normalHz) + '\n';
        text += Hex(m.hamlibBit) + ' ' + std::to_string(m.narrowHz) + '\n';
    }
    text += "0 0\n";
    text += std::to_string(MaxOffset(limits, Control::Rit)) + '\n';
    text += std::to_string(MaxOffset(limits, Control::Xit)) + '\n';
    text += "0\n"; // largest IF shift
    text += "0\n"; // announcements
    text += StepList(limits.controls.preampDb, limits.controls.hasControl(Control::Preamp)) + '\n';
    text +=
        StepList(limits.controls.attenuatorDb, limits.controls.hasControl(Control::Attenuator)) +
        '\n';
    // Functions got and set, levels got and set, parameters got and set.
    const std::string functions = Hex(FunctionMask(limits));
    text += functions + '\n' + functions + '\n';
    text += Hex(LevelMask(limits) | ControlLevelMask(limits)) + '\n' +
            Hex(ControlLevelMask(limits) | SetLevelMask(limits)) + "\n0x0\n0x0\n";
    // Frequency and mode of either VFO are answered from what is known of it, so a client
    // reads VFO B without switching the radio to it.
    const std::string power = limits.ratedWatts > 0.0 ? "1" : "0";
    text += "vfo_ops=" + Hex(VfoOperationMask(limits)) +
            "\n"
            "ptt_type=" +
            Hex(limits.ptt ? kPttByRig : 0) +
            "\n"
            "targetable_vfo=" +
            Hex(kTargetableFreqAndMode) +
            "\n"
            "has_set_vfo=1\n"
            "has_get_vfo=1\n"
            "has_set_freq=1\n"
            "has_get_freq=1\n"
            "has_set_conf=0\n"
            "has_get_conf=0\n"
            "has_power2mW=" +
            power +
            "\n"
            "has_mW2power=" +
            power +
            "\n"
            "timeout=0\n"
            "rig_model=" +
            std::to_string(kNetRigctlModel) + "\nrigctld_version=" + std::string(Version()) +
            "\ndone\n";
    return text;
}

std::string RigctlDumpCaps(const RigLimits& limits) {
    std::string text;
    text += "Caps dump for model: " + std::to_string(kNetRigctlModel) + "\n";
    text += "Model name:\torvex3\n";
    text += "Mfg name:\tIcom (CI-V)\n";
    text += "Backend version:\t" + std::string(Version()) + "\n";
    text += "Backend status:\tStable\n";
    text += "Rig type:\tOther \n";
    text += limits.ptt ? "PTT type:\tRig capable\n" : "PTT type:\tNone\n";
    text += "DCD type:\tNone\n";
    text += "Port type:\tNetwork link\n";
    text += "Has targetable VFO: Y\n";
    text += "Has async data support: N\n";
    text += "Announce: 0x0\n";
    text += "Max RIT: " + KiloHertzRange(MaxOffset(limits, Control::Rit)) +
            "\nMax XIT: " + KiloHertzRange(MaxOffset(limits, Control::Xit)) +
            "\nMax IF-SHIFT: -0.0kHz/+0.0kHz\n";
    text +=
        "Preamp: " +
        DecibelList(limits.controls.preampDb, limits.controls.hasControl(Control::Preamp)) +
        "\nAttenuator: " +
        DecibelList(limits.controls.attenuatorDb, limits.controls.hasControl(Control::Attenuator)) +
        "\n";
    std::string functions;
    for (const ControlFunction& function : kControlFunctions)
        if (limits.controls.hasControl(function.control))
            functions += std::string(function.name) + ' ';
    text += "Get functions: " + functions + "\nSet functions: " + functions + "\nGet level: ";
    std::string settable;
    for (const ControlLevel& level : kControlLevels)
        if (limits.controls.hasControl(level.control))
            settable += std::string(level.name) + "(0..0/0) ";
    text += settable;
    for (const Level& level : kLevels)
        if (level.has(limits))
            text += std::string(level.name) + "(0..0/0) ";
    const std::string keySpeed = std::string(kKeySpeed) + "(" + std::to_string(kSlowestWpm) + ".." +
                                 std::to_string(kFastestWpm) + "/1) ";
    if (limits.cw)
        text += keySpeed;
    text += "\nSet level: " + settable + (limits.cw ? keySpeed : std::string()) + "\n";
    text += "Get parameters: \nSet parameters: \n";
    text += "Mode list: " + ModeList() + "\n";
    text += "VFO list: VFOA VFOB \n";
    text += "VFO Ops: ";
    for (const VfoOperationName& op : kVfoOperations)
        if (HasVfoOperation(op, limits))
            text += std::string(op.name) + ' ';
    text += "\n";
    text += "Memories:\n\t" + std::to_string(limits.minMemoryChannel) + ".." +
            std::to_string(limits.maxMemoryChannel) + ":   \tMEM\n";
    text += RangeCaps("TX", limits.txRanges);
    text += RangeCaps("RX", limits.ranges);
    text += "Tuning steps:\n\t1.0 Hz:   \t" + ModeList() + "\n";
    text += "Filters:\n";
    for (const ModeRow& m : Modes()) {
        text += "\t" + Bandwidth(m.normalHz) + ":   \t" + std::string(m.rigctlName) + " \n";
        text += "\t" + Bandwidth(m.narrowHz) + ":   \t" + std::string(m.rigctlName) + " \n";
    }
    text += "Bandwidths:\n";
    for (const ModeRow& m : Modes())
        text += "\t" + std::string(m.rigctlName) + "\tNormal: " + Bandwidth(m.normalHz) +
                ",\tNarrow: " + Bandwidth(m.narrowHz) + ",\tWide: 0.0 Hz\n";
    for (const char* can :
         {"Can set Frequency:\tY",
          "Can get Frequency:\tY",
          "Can set Mode:\tY",
          "Can get Mode:\tY",
          "Can set VFO:\tY",
          "Can get VFO:\tY",
          limits.ptt ? "Can set PTT:\tY" : "Can set PTT:\tN",
          limits.ptt ? "Can get PTT:\tY" : "Can get PTT:\tN",
          "Can set Split Freq:\tY",
          "Can get Split Freq:\tY",
          "Can set Split Mode:\tY",
          "Can get Split Mode:\tY",
          "Can set Split VFO:\tY",
          "Can get Split VFO:\tY",
          "Can set Memory:\tY",
          "Can get Memory:\tY",
          "Can set Power Stat:\tN",
          "Can get Power Stat:\tY",
          "Can get VFO info:\tY",
          LevelMask(limits) != 0 || ControlLevelMask(limits) != 0 ? "Can get Level:\tY"
                                                                  : "Can get Level:\tN",
          ControlLevelMask(limits) != 0 || limits.cw ? "Can set Level:\tY" : "Can set Level:\tN",
          FunctionMask(limits) != 0 ? "Can get Func:\tY" : "Can get Func:\tN",
          FunctionMask(limits) != 0 ? "Can set Func:\tY" : "Can set Func:\tN",
          MaxOffset(limits, Control::Rit) != 0 ? "Can set RIT:\tY" : "Can set RIT:\tN",
          MaxOffset(limits, Control::Rit) != 0 ? "Can get RIT:\tY" : "Can get RIT:\tN",
          MaxOffset(limits, Control::Xit) != 0 ? "Can set XIT:\tY" : "Can set XIT:\tN",
          MaxOffset(limits, Control::Xit) != 0 ? "Can get XIT:\tY" : "Can get XIT:\tN",
          "Can do VFO Op:\tY",
          limits.ratedWatts > 0.0 ? "Can convert power to mW:\tY" : "Can convert power to mW:\tN",
          limits.ratedWatts > 0.0 ? "Can convert mW to power:\tY" : "Can convert mW to power:\tN",
          limits.cw ? "Can send Morse:\tY" : "Can send Morse:\tN",
          limits.cw ? "Can stop Morse:\tY" : "Can stop Morse:\tN",
          limits.cw ? "Can wait Morse:\tY" : "Can wait Morse:\tN"})
        text += std::string(can) + '\n';
    return text;
}

std::optional<bool> AnswerRigctlCommand(const RigctlCommand& command, RigControl& rig,
                                        RigctlAnswered answered) {
    if (!command.info)
        return Answer(answered, RigctlReport(kRigctlNotImplemented), false, kRigctlNotImplemented);
    const bool extended = command.separator != '\0';
    const std::string separator(1, command.separator);
    switch (command.info->op) {
    case RigctlOp::ChkVfo:
        // Commands name no VFO unless the client chooses to.
        return Answer(answered, extended ? "ChkVFO: 0\n" : "0\n");
    case RigctlOp::DumpState:
    case RigctlOp::DumpCaps: {
        const bool state = command.info->op == RigctlOp::DumpState;
        const std::string text =
            state ? RigctlDumpState(rig.limits()) : RigctlDumpCaps(rig.limits());
        if (!extended)
            return Answer(answered, text);
        return Answer(answered, std::string(command.info->longName) + ":" + separator + text +
                                    RigctlReport(kRigctlOk));
    }
    case RigctlOp::Quit:
        return Answer(answered, RigctlReport(kRigctlOk), true);
    case RigctlOp::Password:
        // No login is asked for (the server's gate answers it when one is). The extended
        // answer would echo the argument: it is not worded at all.
        return Answer(answered, RigctlReport(kRigctlNotImplemented), false, kRigctlNotImplemented);
    default:
        break;
    }
    // VFO B not known, on a radio that reads it without switching: read first.
    if (ReadsVfoB(command, rig)) {
        rig.readVfoB([command, &rig, answered = std::move(answered)] {
            Answer(answered, command, Run(command, rig).result);
        });
        return std::nullopt;
    }
    // Before the radio's first answer a read waits for it, within the bound.
    if (ReadsRadio(command.info->op) && rig.status().reach == RigReach::NotYet) {
        rig.awaitRadio([command, &rig, answered = std::move(answered)] {
            Answer(answered, command, Run(command, rig).result);
        });
        return std::nullopt;
    }
    Outcome outcome = Run(command, rig);
    if (!outcome.set)
        return Answer(answered, command, outcome.result);
    outcome.set(rig, [command, answered = std::move(answered), after = std::move(outcome.after),
                      rig = &rig](RigResult result) {
        const Result done =
            result == RigResult::Ok && after ? after(rig->status()) : Code(RigctlCode(result));
        Answer(answered, command, done);
    });
    return outcome.ptt;
}

bool RigctlSetReplaces(const RigctlCommand& older, const RigctlCommand& newer, RigControl& rig) {
    if (!older.info || !newer.info || older.info->op != newer.info->op ||
        !Replaceable(older.info->op) || older.vfo != newer.vfo || older.argumentsMissing ||
        newer.argumentsMissing)
        return false;
    // A bad argument is answered its own error, in its turn.
    return Run(older, rig).set && Run(newer, rig).set;
}

std::string RigctlSetAnswer(const RigctlCommand& command, int code) {
    return Word(command, Code(code));
}

RigctlAnswer AnswerRigctlLine(std::string_view line, RigControl& rig) {
    RigctlAnswer all;
    for (const RigctlCommand& command : ParseRigctlLine(line)) {
        AnswerRigctlCommand(command, rig, [&all](RigctlAnswer answer) {
            all.text += answer.text;
            all.quit = all.quit || answer.quit;
        });
        if (all.quit)
            break;
    }
    return all;
}
