// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

#include <utility>

// A raw client of the rigctl server, for the exact bytes of its answers: it gathers everything
// the server sends. Every wait runs the caller's event loop, so a server on the test's own
// thread keeps answering.
//
//     RigctlSocket client(port);
//     QVERIFY(client.connected());
//     QCOMPARE(client.ask("f"), QByteArray("14074000\n"));
class RigctlSocket {
  public:
    explicit RigctlSocket(quint16 port, const QHostAddress& to = QHostAddress::LocalHost) {
        m_socket.connectToHost(to, port);
        QObject::connect(&m_socket, &QTcpSocket::readyRead,
                         [this] { m_got += m_socket.readAll(); });
    }
    // The kernel completes the connection; the server takes it once the event loop runs.
    bool connected(int timeoutMs = 5000) { return m_socket.waitForConnected(timeoutMs); }
    void send(const QByteArray& bytes) {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // Waits until the answer holds this many line ends, then takes it.
    QByteArray lines(int count, int timeoutMs = 5000) {
        QDeadlineTimer deadline(timeoutMs);
        while (m_got.count('\n') < count && !deadline.hasExpired())
            QTest::qWait(2);
        return std::exchange(m_got, {});
    }
    // Sends one line and takes an answer of this many lines.
    QByteArray ask(const QByteArray& line, int answerLines = 1) {
        send(line + '\n');
        return lines(answerLines);
    }
    QByteArray got() const { return m_got; }
    bool closedByServer(int timeoutMs = 5000) {
        QDeadlineTimer deadline(timeoutMs);
        while (m_socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
            QTest::qWait(2);
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    QTcpSocket& socket() { return m_socket; }

  private:
    QTcpSocket m_socket;
    QByteArray m_got;
};
