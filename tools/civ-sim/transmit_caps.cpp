// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/transmit_caps.h"

#include "tools/civ-sim/radio_model.h"

#include <array>
#include <utility>

namespace civsim {

namespace {

constexpr TransmitCaps kNone{false, false, false, false, false, false, DataModeForm::None};
constexpr TransmitCaps kSignalOnly{false, false, true, false, false, false, DataModeForm::None};
constexpr TransmitCaps kPttAndSignal{true, true, true, false, false, false, DataModeForm::None};
constexpr TransmitCaps kAllMeters{true, true, true, true, true, true, DataModeForm::None};
constexpr TransmitCaps kAllWithData{true, true, true, true, true, true, DataModeForm::WithFilter};

// By name, since --address may move a radio to another address. Radios not listed have none.
constexpr std::array<std::pair<std::string_view, TransmitCaps>, 18> kCaps{{
    {"IC-706MkII", kNone},
    {"IC-706MkIIG", kSignalOnly},
    {"IC-718", kSignalOnly},
    {"IC-746", kPttAndSignal},
    {"IC-746PRO", kPttAndSignal},
    {"IC-910H", kPttAndSignal},
    // No power meter in Hamlib's list for it.
    {"IC-703", {true, true, true, false, true, true, DataModeForm::None}},
    // Hamlib keys it but does not read its PTT back.
    {"IC-756PROIII", {true, false, true, true, true, true, DataModeForm::None}},
    {"IC-7000", kAllMeters},
    {"IC-7200", {true, true, true, true, true, true, DataModeForm::DataOnly}},
    {"IC-7600", kAllWithData},
    // S-meter and SWR only, as Hamlib lists it.
    {"IC-9100", {true, true, true, false, true, false, DataModeForm::WithFilter}},
    {"IC-7410", kAllWithData},
    {"IC-7100", kAllWithData},
    {"IC-7300", kAllWithData},
    {"IC-7610", kAllWithData},
    {"IC-9700", kAllWithData},
    {"IC-705", kAllWithData},
}};

} // namespace

const TransmitCaps& transmitCapsFor(const RadioModel& model) {
    for (const auto& [name, caps] : kCaps) {
        if (name == model.name)
            return caps;
    }
    return kNone;
}

} // namespace civsim
