// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/transmitter_guard.h"

#include "radio/civ_requests.h"
#include "radio/radio_capabilities.h"
#include "radio/radio_link.h"
#include "radio/radio_state.h"

void TransmitterGuard::key(bool on) {
    const RadioCapabilities& caps = CapabilitiesForAddress(m_link.address());
    if (!caps.pttSet)
        return;
    if (on)
        m_state.transmitNote.clear();
    else
        m_offSerial = m_link.pendingAnswers().nextSerial();
    m_link.send(PttSetRequest(on).commandAndData());
    m_pttAsked = on;
    if (caps.pttRead)
        m_link.send(PttReadRequest().commandAndData());
}

void TransmitterGuard::sendOff() {
    m_offWanted = false;
    key(false);
}

// Keyed, or asked to be and not yet answered.
bool TransmitterGuard::asked() const {
    return m_state.transmitting || m_pttAsked == true;
}

void TransmitterGuard::finishOff() {
    const bool keyedSince = m_pttAsked == true || (m_state.transmitting && m_pttAsked != false);
    if (m_offWanted || keyedSince)
        sendOff();
}

bool TransmitterGuard::tend(Clock::time_point now) {
    if (m_offWanted && m_link.isOpen())
        sendOff();
    const int limit = m_limitSec;
    if (m_state.transmitting && m_pttAsked != false && limit > 0 &&
        now - m_transmittingSince >= std::chrono::seconds(limit)) {
        sendOff();
        m_state.transmitNote = "TX ended: time limit";
        return true;
    }
    return false;
}

void TransmitterGuard::answered(bool accepted) {
    if (!m_pttAsked)
        return;
    const bool on = *m_pttAsked;
    m_pttAsked.reset();
    if (accepted) {
        if (on && !m_state.transmitting)
            m_transmittingSince = Clock::now();
        m_state.transmitting = on;
    } else if (on) {
        m_state.transmitNote = "PTT refused";
    }
}

void TransmitterGuard::reported(bool transmitting) {
    if (transmitting && !m_state.transmitting)
        m_transmittingSince = Clock::now();
    m_state.transmitting = transmitting;
}

bool TransmitterGuard::lineWent() {
    if (!asked())
        return false;
    m_offOnReopen = true;
    m_state.transmitting = false;
    m_state.transmitNote = "TX ended: the line to the radio went";
    return true;
}

void TransmitterGuard::afterReopen() {
    if (m_offOnReopen) {
        m_offOnReopen = false;
        key(false);
    }
}

void TransmitterGuard::atQuit() {
    if (asked())
        key(false);
}
