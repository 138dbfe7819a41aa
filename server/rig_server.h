// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/rigctl_parser.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class RigControl;

// Serves the rigctld protocol to logging, digital-mode and tracking programs. It runs on the
// thread that owns the radio (the window's), so a client's commands go through the same send
// operations as the operator's own actions, one after another. Each client's lines are taken
// in turn, one command per pass of the event loop, so no client holds the window for long.
class RigServer : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxClients = 16;
    // Longest line taken, without its line end; a longer one is answered with a protocol error
    // and dropped through its line end.
    static constexpr qsizetype kMaxLineBytes = 1024;
    // Answers waiting for a client that does not read them; past this the client is dropped.
    static constexpr qint64 kMaxUnsentBytes = 64 * 1024;
    // Commands read ahead of the one running; past this the client's input waits in its socket.
    static constexpr std::size_t kMaxWaitingCommands = 64;

    explicit RigServer(RigControl& rig, QObject* parent = nullptr);
    ~RigServer() override;

    // Starts listening; false with errorString() when the address or port cannot be taken.
    bool listen(const QHostAddress& address, quint16 port);
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;
    int clientCount() const { return static_cast<int>(m_clients.size()); }

  signals:
    void clientCountChanged(int count);

  private:
    struct Client;

    void acceptClients();
    void readFrom(Client& client);
    void takeLine(Client& client, QByteArray line);
    void runNextCommands();
    void send(Client& client, const std::string& text);
    void drop(QTcpSocket* socket);
    Client* clientOf(QTcpSocket* socket);

    RigControl& m_rig;
    QTcpServer* m_server;
    std::vector<std::unique_ptr<Client>> m_clients;
    QTimer m_runTimer;
};
