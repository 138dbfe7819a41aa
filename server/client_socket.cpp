// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/client_socket.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void PeerOf(int fd, QHostAddress& address, quint16& port) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return;
    address.setAddress(reinterpret_cast<const sockaddr*>(&peer));
    if (peer.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port);
    else if (peer.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
}

} // namespace

ClientSocket::ClientSocket(qintptr descriptor, qint64 readBufferBytes, QObject* parent)
    : QObject(parent), m_fd(static_cast<int>(descriptor)), m_readBufferBytes(readBufferBytes) {
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    PeerOf(m_fd, m_peer, m_peerPort);
    m_readable = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    m_writable = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
    m_writable->setEnabled(false);
    connect(m_readable, &QSocketNotifier::activated, this, &ClientSocket::readMore);
    connect(m_writable, &QSocketNotifier::activated, this, &ClientSocket::sendMore);
}

ClientSocket::~ClientSocket() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void ClientSocket::readMore() {
    bool got = false;
    while (m_fd >= 0 && !m_inputEnded && m_in.size() < m_readBufferBytes) {
        char bytes[4096];
        const qint64 room = std::min<qint64>(sizeof bytes, m_readBufferBytes - m_in.size());
        const ssize_t n = ::recv(m_fd, bytes, static_cast<std::size_t>(room), 0);
        if (n > 0) {
            m_in.append(bytes, n);
            got = true;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        if (n < 0) {
            fail();
            return;
        }
        m_inputEnded = true;
    }
    // A full buffer leaves the rest in the kernel until the caller reads.
    if (m_fd >= 0)
        m_readable->setEnabled(!m_inputEnded && m_in.size() < m_readBufferBytes);
    if (got)
        emit readyRead();
    if (m_inputEnded && m_fd >= 0)
        emit inputEnd();
}

QByteArray ClientSocket::read(qint64 maxBytes) {
    QByteArray bytes = m_in.left(maxBytes);
    m_in.remove(0, bytes.size());
    if (m_fd >= 0 && !m_inputEnded && m_in.size() < m_readBufferBytes)
        m_readable->setEnabled(true);
    return bytes;
}

void ClientSocket::write(const char* data, qint64 size) {
    if (m_fd < 0 || m_closeWhenSent)
        return;
    m_out.append(data, size);
    sendMore();
}

void ClientSocket::sendMore() {
    while (m_fd >= 0 && !m_out.isEmpty()) {
        const ssize_t n = ::send(m_fd, m_out.constData(), static_cast<std::size_t>(m_out.size()),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_out.remove(0, n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        fail();
        return;
    }
    if (m_fd < 0)
        return;
    m_writable->setEnabled(!m_out.isEmpty());
    if (m_out.isEmpty() && m_closeWhenSent)
        closeNow();
}

void ClientSocket::closeWhenSent() {
    m_closeWhenSent = true;
    sendMore();
}

void ClientSocket::abort() {
    m_out.clear();
    closeNow();
}

void ClientSocket::fail() {
    m_out.clear();
    m_in.clear();
    m_inputEnded = true;
    closeNow();
}

void ClientSocket::closeNow() {
    if (m_fd < 0)
        return;
    m_readable->setEnabled(false);
    m_writable->setEnabled(false);
    // Input left unread would make the close a reset, which can cost the client the answers
    // it has not read yet.
    char bytes[4096];
    while (::recv(m_fd, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
    }
    ::close(m_fd);
    m_fd = -1;
    if (!m_closedSent) {
        m_closedSent = true;
        QMetaObject::invokeMethod(this, &ClientSocket::closed, Qt::QueuedConnection);
    }
}
