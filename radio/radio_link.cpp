#include "radio/radio_link.h"

#include "platform/pause.h"
#include "platform/port.h"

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
}

void RadioLink::dropPort() {
    m_port.reset();
    m_portName.clear();
}

std::unique_ptr<Port> RadioLink::takePort() {
    m_portName.clear();
    return std::move(m_port);
}

void RadioLink::close() {
    if (m_port) {
        m_port->close();
    }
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

void RadioLink::sendAfter(int pauseMs, std::initializer_list<std::uint8_t> commandAndData) {
    Pause(pauseMs);
    send(commandAndData);
}

void RadioLink::write(const CivFrame& frame) {
    if (isOpen()) {
        // Noted first: the answer may be read before the write returns.
        m_pendingAnswers.noteSent(frame.bytes[kCivCommandByte]);
        m_port->write(frame.data(), frame.length);
    }
}
