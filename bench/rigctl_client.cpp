// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/rigctl_client.h"

#include <algorithm>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

// Talks to a line-based server over one loopback socket, which open() creates before any other
// call and the destructor closes. Callers either block for a line or poll with answersArrived().
// Both drain the same socket, so text taken by one never reaches the other.
RigctlClient::~RigctlClient() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RigctlClient::open(quint16 port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
}

bool RigctlClient::send(const std::string& lines) {
    // MSG_NOSIGNAL makes a closed peer a false return instead of a SIGPIPE.
    return ::send(m_fd, lines.data(), lines.size(), MSG_NOSIGNAL) == ssize_t(lines.size());
}

std::string RigctlClient::ask(const std::string& line) {
    return send(line) ? readLine() : std::string();
}

std::string RigctlClient::readLine() {
    std::string answer;
    char c = 0;
    // Reading single bytes leaves whatever follows the newline for the next call; a close or error
    // returns the partial text.
    while (::recv(m_fd, &c, 1, 0) == 1) {
        answer += c;
        if (c == '\n')
            break;
    }
    return answer;
}

std::size_t RigctlClient::answersArrived() {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
        m_answerLines += std::size_t(std::count(buffer, buffer + got, '\n'));
        m_arrived.append(buffer, std::size_t(got));
    }
    return m_answerLines;
}

std::string RigctlClient::takeArrived() {
    std::string arrived;
    arrived.swap(m_arrived);
    return arrived;
}
