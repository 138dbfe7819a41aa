// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/transmit_state.h"

#include "tools/civ-sim/transmit_caps.h"

#include <algorithm>

namespace civsim {

void TransmitState::setLevel(Meter meter, int raw) {
    m_levels[static_cast<std::size_t>(meter)] = std::clamp(raw, 0, kMeterMax);
}

int TransmitState::reading(Meter meter) const {
    const bool receiveMeter = meter == Meter::Signal;
    return receiveMeter != m_transmitting ? level(meter) : 0;
}

std::string TransmitState::describe(const TransmitCaps& caps) const {
    std::string text;
    if (caps.pttSet || caps.pttRead) {
        text += std::string(" tx=") + (m_transmitting ? "on" : "off");
        text += std::string(" ptt=") + (m_refusesPtt ? "refuses" : "accepts");
    }
    const auto add = [&](bool has, const char* name, Meter meter) {
        if (has)
            text += std::string(" ") + name + "=" + std::to_string(level(meter));
    };
    add(caps.signalMeter, "smeter", Meter::Signal);
    add(caps.powerMeter, "rfpower", Meter::Power);
    add(caps.swrMeter, "swr", Meter::Swr);
    add(caps.alcMeter, "alc", Meter::Alc);
    return text;
}

} // namespace civsim
