// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

class QSocketNotifier;

// One client's TCP connection, on its descriptor. Unlike QTcpSocket it outlives the end of the
// client's sending side: a client that sends its commands and shuts its side (a script's
// "printf 'f\n' | nc host 4532") still gets every answer before the connection is closed.
class ClientSocket : public QObject {
    Q_OBJECT

  public:
    // Takes over a connected descriptor; reads at most readBufferBytes ahead of the caller.
    ClientSocket(qintptr descriptor, qint64 readBufferBytes, QObject* parent = nullptr);
    ~ClientSocket() override;
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    QHostAddress peerAddress() const { return m_peer; }
    quint16 peerPort() const { return m_peerPort; }

    qint64 bytesAvailable() const { return m_in.size(); }
    QByteArray read(qint64 maxBytes);
    // The client will send nothing more (it shut its side or closed).
    bool inputEnded() const { return m_inputEnded; }

    void write(const char* data, qint64 size);
    qint64 bytesToWrite() const { return m_out.size(); }
    // Closes once everything written has gone out.
    void closeWhenSent();
    // Closes now, throwing away what was not sent.
    void abort();
    bool isOpen() const { return m_fd >= 0; }

  signals:
    void readyRead();
    void inputEnd();
    // The connection is gone: closed by either side or failed. Sent once, from the event loop.
    void closed();

  private:
    void readMore();
    void sendMore();
    void fail();
    void closeNow();

    int m_fd = -1;
    qint64 m_readBufferBytes;
    QHostAddress m_peer;
    quint16 m_peerPort = 0;
    QByteArray m_in;
    QByteArray m_out;
    bool m_inputEnded = false;
    bool m_closeWhenSent = false;
    bool m_closedSent = false;
    QSocketNotifier* m_readable = nullptr;
    QSocketNotifier* m_writable = nullptr;
};
