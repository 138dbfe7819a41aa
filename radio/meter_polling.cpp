// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/meter_polling.h"

#include "radio/civ_requests.h"
#include "radio/radio_link.h"
#include "radio/radio_reports.h"
#include "radio/radio_state.h"

namespace {

// A meter read about five times a second.
constexpr std::chrono::milliseconds kMeterInterval{200};

std::size_t Slot(MeterKind kind) {
    return static_cast<std::size_t>(kind);
}

} // namespace

void MeterPolling::poll(Clock::time_point now, bool radioSilent) {
    const RadioCapabilities& caps = CapabilitiesForAddress(m_link.address());
    if (!m_wanted || !caps.hasMeters() || !m_link.isOpen() || radioSilent || now < m_nextRead)
        return;
    m_asked.reset(); // an answer that never came is asked for again
    static constexpr std::array<MeterKind, 3> kTransmitMeters{MeterKind::Power, MeterKind::Swr,
                                                              MeterKind::Alc};
    std::optional<MeterKind> kind;
    if (!m_state.transmitting) {
        kind = MeterKind::Signal;
    } else {
        for (int tried = 0; tried < 3 && !kind; ++tried) {
            const MeterKind next = kTransmitMeters[static_cast<std::size_t>(m_turn++ % 3)];
            if (caps.hasMeter(next) && !m_refused[Slot(next)])
                kind = next;
        }
    }
    m_nextRead = now + kMeterInterval;
    if (!kind || !caps.hasMeter(*kind) || m_refused[Slot(*kind)])
        return;
    m_link.send(MeterReadRequest(*kind).commandAndData());
    m_asked = kind;
}

void MeterPolling::take(const MeterReport& report) {
    switch (report.kind) {
    case MeterKind::Signal:
        m_state.signalMeter = report.raw;
        break;
    case MeterKind::Power:
        m_state.powerMeter = report.raw;
        break;
    case MeterKind::Swr:
        m_state.swrMeter = report.raw;
        break;
    case MeterKind::Alc:
        m_state.alcMeter = report.raw;
        break;
    }
    if (m_asked == report.kind)
        m_asked.reset();
}

void MeterPolling::refused() {
    if (!m_asked)
        return;
    m_refused[Slot(*m_asked)] = true;
    m_asked.reset();
}

void MeterPolling::reset() {
    m_refused = {};
    m_asked.reset();
}
