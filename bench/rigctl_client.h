// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <string>

// A blocking TCP client of the rigctld-protocol server on loopback, as another program would be.
class RigctlClient {
  public:
    RigctlClient() = default;
    ~RigctlClient();
    RigctlClient(const RigctlClient&) = delete;
    RigctlClient& operator=(const RigctlClient&) = delete;

    // The kernel completes the connection before the server accepts it, so this returns at once
    // even on the server's own thread.
    bool open(quint16 port);
    // Sends the lines and reads one answer line.
    std::string ask(const std::string& line);
    // Sends the lines without waiting for their answers.
    bool send(const std::string& lines);
    // Waits for one answer line.
    std::string readLine();
    // Reads what has arrived without waiting; the answer lines completed so far, counted.
    std::size_t answersArrived();
    // The text read by answersArrived() since the last call, which it clears.
    std::string takeArrived();

  private:
    int m_fd = -1;
    std::size_t m_answerLines = 0;
    std::string m_arrived;
};
