// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The program's side of the simulator's line, kept to plain termios so that the simulator's tests
// depend on nothing of the program: opens the device raw, writes frames and collects what comes.
class PtyClient {
  public:
    PtyClient() = default;
    ~PtyClient();
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    bool open(const QString& device);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    bool write(const QByteArray& bytes);
    // Collects until count bytes have come or timeoutMs has passed; gives what came.
    QByteArray read(qsizetype count, int timeoutMs);
    // Everything that comes within ms, to show that nothing (more) arrives.
    QByteArray readFor(int ms);
    // The radio's end went away within timeoutMs: the device reports a hang-up.
    bool hungUp(int timeoutMs);
    // Writes the request and collects echo plus answer: expectedCount bytes.
    QByteArray exchange(const QByteArray& request, qsizetype expectedCount, int timeoutMs = 3000);

  private:
    int m_fd = -1;
};
