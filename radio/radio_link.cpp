// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_link.h"

#include "platform/pause.h"
#include "platform/port.h"
#include "radio/civ_commands.h"
#include "radio/radio_capabilities.h"

namespace {

// 03 and 04 alone, or a later command's read: the command and its sub-command, no data.
bool IsReadRequest(const CivFrame& frame) {
    const int commandAndData = frame.length - static_cast<int>(kCivCommandByte) - 1;
    const std::uint8_t command = frame.bytes[kCivCommandByte];
    if (command == kCmdReadFrequency || command == kCmdReadMode)
        return commandAndData == 1;
    // 1A 00 and a channel's two bytes: the read of a whole memory channel.
    if (command == kCmdSettings && frame.bytes[kCivCommandByte + 1] == 0x00)
        return commandAndData == 4;
    // The attenuator's read is its command alone.
    if (command == kCmdAttenuator)
        return commandAndData == 1;
    const bool later = command == kCmdTransmit || command == kCmdReadMeter ||
                       command == kCmdSettings || command == kCmdVfoFrequency ||
                       command == kCmdVfoMode || command == kCmdLevel || command == kCmdFunction ||
                       command == kCmdOffset;
    return later && commandAndData == 2;
}

} // namespace

RadioLink::RadioLink() = default;

RadioLink::RadioLink(std::unique_ptr<Port> port, std::uint8_t radioAddress, std::uint32_t baud)
    : m_port(std::move(port)), m_address(radioAddress), m_baud(baud) {}

RadioLink::~RadioLink() = default;

bool RadioLink::isOpen() const {
    return m_port && m_port->isOpen();
}

void RadioLink::setPort(std::unique_ptr<Port> port, std::string portName) {
    m_port = std::move(port);
    m_portName = std::move(portName);
    releaseLine();
}

void RadioLink::dropPort() {
    m_port.reset();
    m_portName.clear();
    releaseLine();
}

std::unique_ptr<Port> RadioLink::takePort() {
    m_portName.clear();
    releaseLine();
    return std::move(m_port);
}

void RadioLink::close() {
    if (m_port) {
        m_port->close();
    }
    releaseLine();
}

void RadioLink::releaseLine() {
    const std::lock_guard lock(m_tendMutex);
    m_schedule.portReleased();
    m_lineDown.clear();
    m_radioSilent = false;
}

void RadioLink::configure() {
    if (isOpen()) {
        m_port->configure(m_baud);
    }
}

std::string RadioLink::portLabel() const {
    if (!m_port) {
        return {};
    }
    return m_portName.empty() ? m_port->device() : m_portName + " " + m_port->device();
}

void RadioLink::send(std::initializer_list<std::uint8_t> commandAndData) {
    write(BuildCivFrame(m_address, commandAndData));
}

void RadioLink::send(std::span<const std::uint8_t> commandAndData) {
    write(BuildLongCivFrame(m_address, commandAndData));
}

void RadioLink::sendAfter(int pauseMs, std::initializer_list<std::uint8_t> commandAndData) {
    Pause(pauseMs);
    send(commandAndData);
}

void RadioLink::write(const CivFrame& frame) {
    if (!isOpen()) {
        return;
    }
    // Noted first: the answer may be read before the write returns.
    const std::uint8_t command = frame.bytes[kCivCommandByte];
    const bool read = IsReadRequest(frame);
    const std::uint64_t serial = m_pendingAnswers.noteSent(command, read);
    if (m_watcher)
        m_watcher(frame, serial, read);
    noteSent(command);
    m_port->write(frame.data(), frame.length);
}

void RadioLink::noteSent(std::uint8_t command) {
    const auto now = LinkSchedule::Clock::now();
    const std::lock_guard lock(m_tendMutex);
    if (command == kCmdReadFrequency || command == kCmdReadMode) {
        m_schedule.asked(now);
    } else {
        m_schedule.sentSet(now);
    }
}

RadioLink::Tending RadioLink::tend(LinkSchedule::TimePoint now) {
    Tending tending;
    if (!m_port) {
        return tending;
    }
    const bool open = m_port->isOpen();
    const std::lock_guard lock(m_tendMutex);
    if (open && !m_schedule.isOpen()) {
        m_schedule.portOpened(now); // the port the link was given, at the reader's start
    } else if (!open && m_schedule.isOpen()) {
        const std::string why = m_port->failure();
        if (why.empty()) {
            m_schedule.portReleased(); // closed on purpose: not ours to reopen
        } else {
            m_retrying = m_port->canReopen();
            if (m_retrying) {
                m_schedule.portClosed(now);
            } else {
                m_schedule.portReleased();
            }
            m_lineDown = why;
            tending.stateChanged = true;
        }
    }
    if (m_schedule.retryDue(now)) {
        if (m_port->reopen()) {
            m_schedule.portOpened(now);
            m_lineDown.clear();
            tending.reopened = true;
            tending.stateChanged = true;
        } else {
            m_schedule.portClosed(now);
            if (const std::string why = m_port->failure(); !why.empty() && why != m_lineDown) {
                m_lineDown = why;
                tending.stateChanged = true;
            }
        }
    }
    if (const bool silent = m_schedule.radioSilent(now); silent != m_radioSilent) {
        m_radioSilent = silent;
        tending.stateChanged = true;
    }
    if (m_schedule.pollDue(now)) {
        m_schedule.pollTaken(now);
        m_pollTakenAt = now;
        tending.pollDue = true;
    }
    tending.nextChange = m_schedule.nextChange(now);
    return tending;
}

void RadioLink::setPollInterval(std::chrono::milliseconds interval) {
    const std::lock_guard lock(m_tendMutex);
    m_schedule.setPollInterval(interval);
}

std::chrono::milliseconds RadioLink::pollInterval() const {
    const std::lock_guard lock(m_tendMutex);
    return m_schedule.pollInterval();
}

void RadioLink::noteBytesRead(LinkSchedule::TimePoint now) {
    const std::lock_guard lock(m_tendMutex);
    m_schedule.lineBusy(now);
}

void RadioLink::noteRadioSpoke(LinkSchedule::TimePoint now) {
    const std::lock_guard lock(m_tendMutex);
    m_schedule.radioSpoke(now);
}

void RadioLink::noteAcknowledged(LinkSchedule::TimePoint now) {
    const std::lock_guard lock(m_tendMutex);
    m_schedule.acknowledged(now);
}

bool RadioLink::startPoll() {
    {
        const std::lock_guard lock(m_tendMutex);
        if (!m_schedule.isOpen() || !m_schedule.lineQuietSince(m_pollTakenAt)) {
            return false;
        }
    }
    send({kCmdReadFrequency});
    return true;
}

void RadioLink::finishPoll() {
    send({kCmdReadMode});
}

bool RadioLink::acknowledges() const {
    if (AcknowledgesSets(m_address)) {
        return true;
    }
    const std::lock_guard lock(m_tendMutex);
    return m_schedule.acknowledges();
}

std::string RadioLink::lineDown() const {
    const std::lock_guard lock(m_tendMutex);
    return m_lineDown;
}

bool RadioLink::retrying() const {
    const std::lock_guard lock(m_tendMutex);
    return !m_lineDown.empty() && m_retrying;
}
