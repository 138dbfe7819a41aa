// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/rig_server_state.h"
#include "server/rigctl_gate.h"
#include "server/rigctl_parser.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTcpServer;
class RigControl;

// Serves the rigctld protocol to logging, digital-mode and tracking programs, on the thread of
// the RigControl it drives. Reads are answered at once from what is known of the radio; a set
// is handed to the radio, and its client's next command waits for the set's answer while every
// other client is answered on. Each client's lines are taken in turn, one command per pass of
// the event loop, so no client holds the others up for long. A client that keyed the transmitter
// and drops without saying goodbye (the connection ends, is dropped, or the server closes) has it
// unkeyed; one that ends with q leaves it as it set it. Each connection's commands pass its
// RigctlGate first: the login, when a secret is set, and the right to key.
class RigServer : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxClients = 16;
    // Longest line taken, without its line end; a longer one is answered with a protocol error
    // and dropped through its line end. The longest Morse message fits with its command.
    static constexpr qsizetype kMaxLineBytes = 1100;
    // Answers waiting for a client that does not read them; past this the client is dropped.
    static constexpr qint64 kMaxUnsentBytes = 64 * 1024;
    // Commands read ahead of the one running; past this the client's input waits in its socket.
    static constexpr std::size_t kMaxWaitingCommands = 64;
    // Part of a line that has waited this long for its end is dropped when more bytes come.
    static constexpr std::int64_t kStaleLineMs = 5000;
    // With every place taken, a newcomer takes the place of the client silent longest, when
    // that one has sent nothing for this long.
    static constexpr std::int64_t kIdleReplaceMs = 5000;

    // Milliseconds on a steady clock.
    using Clock = std::function<std::int64_t()>;
    // A network connections are taken from: address and prefix length.
    using Network = std::pair<QHostAddress, int>;

    explicit RigServer(RigControl& rig, QObject* parent = nullptr);
    ~RigServer() override;

    // Starts listening; false with errorString() when the address or port cannot be taken.
    bool listen(const QHostAddress& address, quint16 port);
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;
    int clientCount() const { return static_cast<int>(m_clients.size()); }

    // Connections from outside these networks (and this computer) are closed at once; an empty
    // list takes every connection.
    void setAllowList(std::vector<Network> networks);
    // Every connection made from now on logs in with this secret (RigctlSecretOf()) within
    // loginMs; an empty secret asks for no login. Without a secret or an allow-list, a client
    // from another computer may not key the transmitter.
    void setLogin(std::string secret, std::int64_t loginMs = kRigctlLoginMs);
    // Tests give their own clock.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    const RigServerState& state() const { return m_state; }
    // Why the server is not listening although it is on, as StartRigServer found it.
    void noteNotListening(const QString& where, const QString& problem, bool enabled);

  signals:
    void clientCountChanged(int count);
    void stateChanged(const RigServerState& state);

  private:
    struct Client;

    void accept(qintptr descriptor);
    bool allowed(const QHostAddress& peer) const;
    bool makeRoom();
    void readFrom(Client& client);
    void takeLine(Client& client, std::string_view line);
    // Hands the command on (true), or answers it with the gate's answer.
    bool letThrough(Client& client, const RigctlCommand& command);
    void noteGateEvent(Client& client, RigctlGate::Event event);
    void armLoginTimer(Client& client);
    void loginTimeUp(std::uint64_t id);
    void runNextCommands();
    void answered(std::uint64_t id, const std::string& text, bool quit);
    void closeIfDone(Client& client);
    void send(Client& client, const std::string& text);
    void drop(std::uint64_t id);
    // A client that goes while its last PTT set keyed the transmitter leaves it unkeyed.
    void unkeyAfter(Client& client);
    Client* clientOf(std::uint64_t id);
    void updateState();
    std::int64_t now() const { return m_clock(); }

    RigControl& m_rig;
    QTcpServer* m_server;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::uint64_t m_nextId = 1;
    std::vector<Network> m_allowList;
    std::string m_secret;
    std::int64_t m_loginMs = kRigctlLoginMs;
    QTimer m_runTimer;
    Clock m_clock;
    RigServerState m_state;
};
