// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rig_server.h"

#include "server/client_socket.h"
#include "server/rigctl_answer.h"
#include "server/rigctl_lines.h"

#include <QTcpServer>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>
#include <vector>

struct RigServer::Client {
    std::uint64_t id = 0;
    ClientSocket* socket = nullptr;
    RigctlLineSplitter lines{static_cast<std::size_t>(kMaxLineBytes)};
    // When the client last sent a byte, or connected.
    std::int64_t lastHeardMs = 0;
    // Read but not yet run.
    std::deque<RigctlCommand> waiting;
    // A set of this client's waits for the radio; its next command waits for it.
    bool busy = false;
    // Sets that the one of their kind right behind them replaced: they are answered as it is.
    std::vector<RigctlCommand> replaced;
    // Quit was asked or the client is being dropped: nothing more is read or run.
    bool closing = false;
    // Its last PTT set keyed the transmitter: when it goes, the transmitter is unkeyed.
    bool keyed = false;
    RigctlGate gate;
    // Closes the connection when its time to log in is up.
    std::unique_ptr<QTimer> loginTimer;

    Client(RigctlGateRules rules, std::int64_t startMs) : gate(std::move(rules), startMs) {}
};

namespace {

// Kept small so that a client's flood waits in the kernel's buffers rather than in ours.
constexpr qint64 kReadBufferBytes = 4096;

// Hands over each connection's descriptor, so that the server owns the socket itself.
class DescriptorServer : public QTcpServer {
  public:
    std::function<void(qintptr)> take;

  protected:
    void incomingConnection(qintptr descriptor) override { take(descriptor); }
};

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// An IPv4 peer of a server on both families arrives as ::ffff:a.b.c.d.
QHostAddress Plain(const QHostAddress& address) {
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4) : address;
}

QByteArray PeerOf(const ClientSocket& socket) {
    return QStringLiteral("%1:%2")
        .arg(Plain(socket.peerAddress()).toString())
        .arg(socket.peerPort())
        .toUtf8();
}

} // namespace

RigServer::RigServer(RigControl& rig, QObject* parent)
    : QObject(parent), m_rig(rig), m_server(new DescriptorServer), m_clock(SteadyMs) {
    m_server->setParent(this);
    static_cast<DescriptorServer*>(m_server)->take = [this](qintptr fd) { accept(fd); };
    m_runTimer.setInterval(0);
    connect(&m_runTimer, &QTimer::timeout, this, &RigServer::runNextCommands);
}

RigServer::~RigServer() {
    close();
}

bool RigServer::listen(const QHostAddress& address, quint16 port) {
    close();
    const bool listening = m_server->listen(address, port);
    m_state.enabled = true;
    m_state.listening = listening;
    m_state.problem = listening ? QString() : m_server->errorString();
    m_state.beyondLoopback = !address.isLoopback();
    m_state.note.clear();
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    m_state.where =
        QStringLiteral("%1:%2").arg(host).arg(listening ? m_server->serverPort() : port);
    if (address == QHostAddress::Any)
        m_state.where = QStringLiteral("*:%1").arg(listening ? m_server->serverPort() : port);
    updateState();
    return listening;
}

void RigServer::close() {
    m_server->close();
    m_runTimer.stop();
    for (auto& client : m_clients) {
        unkeyAfter(*client);
        client->socket->disconnect(this);
        client->socket->abort();
        client->socket->deleteLater();
    }
    const bool hadClients = !m_clients.empty();
    m_clients.clear();
    if (hadClients)
        emit clientCountChanged(0);
    m_state.listening = false;
    updateState();
}

bool RigServer::isListening() const {
    return m_server->isListening();
}

quint16 RigServer::port() const {
    return m_server->serverPort();
}

QString RigServer::errorString() const {
    return m_server->errorString();
}

void RigServer::setAllowList(std::vector<Network> networks) {
    m_allowList = std::move(networks);
    m_state.allowList = !m_allowList.empty();
    updateState();
}

void RigServer::setLogin(std::string secret, std::int64_t loginMs) {
    m_secret = std::move(secret);
    m_loginMs = loginMs;
    m_state.password = !m_secret.empty();
    updateState();
}

void RigServer::noteNotListening(const QString& where, const QString& problem, bool enabled) {
    m_state = RigServerState{};
    m_state.enabled = enabled;
    m_state.where = where;
    m_state.problem = problem;
    m_state.allowList = !m_allowList.empty();
    m_state.password = !m_secret.empty();
    updateState();
}

void RigServer::updateState() {
    m_state.clients = clientCount();
    m_state.loggedIn =
        static_cast<int>(std::count_if(m_clients.begin(), m_clients.end(), [](const auto& c) {
            return c->gate.needsLogin() && c->gate.loggedIn();
        }));
    emit stateChanged(m_state);
}

RigServer::Client* RigServer::clientOf(std::uint64_t id) {
    const auto found = std::find_if(m_clients.begin(), m_clients.end(),
                                    [id](const auto& c) { return c->id == id; });
    return found == m_clients.end() ? nullptr : found->get();
}

bool RigServer::allowed(const QHostAddress& peer) const {
    const QHostAddress plain = Plain(peer);
    if (m_allowList.empty() || plain.isLoopback())
        return true;
    return std::any_of(m_allowList.begin(), m_allowList.end(), [&plain](const Network& network) {
        return plain.isInSubnet(network.first, network.second);
    });
}

// The client silent longest gives up its place, if it has been silent long enough and has
// nothing under way.
bool RigServer::makeRoom() {
    Client* idlest = nullptr;
    for (const auto& client : m_clients)
        if (!client->busy && client->waiting.empty() &&
            (!idlest || client->lastHeardMs < idlest->lastHeardMs))
            idlest = client.get();
    if (!idlest || now() - idlest->lastHeardMs <= kIdleReplaceMs)
        return false;
    qInfo("rigctl: %s:%u silent for %lld s, its place goes to a new client",
          qPrintable(Plain(idlest->socket->peerAddress()).toString()), idlest->socket->peerPort(),
          static_cast<long long>((now() - idlest->lastHeardMs) / 1000));
    drop(idlest->id);
    return true;
}

void RigServer::accept(qintptr descriptor) {
    auto* socket = new ClientSocket(descriptor, kReadBufferBytes, this);
    const QString peer = Plain(socket->peerAddress()).toString();
    if (!allowed(socket->peerAddress())) {
        qWarning("rigctl: connection from %s refused: outside rigctlAllow", qPrintable(peer));
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (clientCount() >= kMaxClients && !makeRoom()) {
        // Refused, and told so before anything it sent is read.
        qWarning("rigctl: connection from %s refused: all %d places taken", qPrintable(peer),
                 kMaxClients);
        const std::string refusal = RigctlReport(kRigctlRejected);
        socket->write(refusal.data(), static_cast<qint64>(refusal.size()));
        socket->closeWhenSent();
        connect(socket, &ClientSocket::closed, socket, &QObject::deleteLater);
        return;
    }
    // From another computer, with neither a login nor an allow-list, a client may tune but not
    // transmit: anybody who reaches the port would key the radio on its operator's licence.
    RigctlGateRules rules{m_secret, m_loginMs,
                          Plain(socket->peerAddress()).isLoopback() || !m_secret.empty() ||
                              !m_allowList.empty()};
    auto client = std::make_unique<Client>(std::move(rules), now());
    client->id = m_nextId++;
    client->socket = socket;
    client->lastHeardMs = now();
    const std::uint64_t id = client->id;
    connect(socket, &ClientSocket::readyRead, this, [this, id] {
        if (Client* c = clientOf(id))
            readFrom(*c);
    });
    connect(socket, &ClientSocket::inputEnd, this, [this, id] {
        if (Client* c = clientOf(id))
            closeIfDone(*c);
    });
    connect(socket, &ClientSocket::closed, this, [this, id] { drop(id); });
    if (client->gate.needsLogin())
        armLoginTimer(*client);
    m_clients.push_back(std::move(client));
    emit clientCountChanged(clientCount());
    updateState();
}

void RigServer::readFrom(Client& client) {
    while (!client.closing && client.waiting.size() < kMaxWaitingCommands) {
        const QByteArray bytes = client.socket->read(kReadBufferBytes);
        if (bytes.isEmpty())
            break;
        const std::int64_t heard = now();
        if (client.lines.hasPartial() && heard - client.lastHeardMs > kStaleLineMs)
            client.lines.dropPartial(); // what was left of a line long ago is not its start
        client.lastHeardMs = heard;
        client.lines.take(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            [this, &client](std::string_view line) { takeLine(client, line); },
            [&client] {
                // Answered in its turn, after the commands before it.
                RigctlCommand refusal;
                refusal.argumentsMissing = true;
                client.waiting.push_back(std::move(refusal));
            });
    }
    if (!client.waiting.empty())
        m_runTimer.start();
    else
        closeIfDone(client);
}

void RigServer::takeLine(Client& client, std::string_view line) {
    for (RigctlCommand& command : ParseRigctlLine(line))
        client.waiting.push_back(std::move(command));
}

void RigServer::runNextCommands() {
    // One command of each client that has one and waits for nothing; a set, once handed to
    // the radio, runs to its end, so a client that leaves never leaves a sequence half sent.
    std::vector<std::uint64_t> ready;
    for (const auto& client : m_clients)
        if (!client->closing && !client->busy && !client->waiting.empty())
            ready.push_back(client->id);
    for (const std::uint64_t id : ready) {
        Client* client = clientOf(id);
        if (!client || client->closing || client->busy || client->waiting.empty())
            continue;
        RigctlCommand command = std::move(client->waiting.front());
        client->waiting.pop_front();
        client->busy = true;
        if (!letThrough(*client, command))
            continue;
        if (!command.info && command.argumentsMissing) {
            answered(id, RigctlReport(kRigctlProtocolError), false); // a line too long
            continue;
        }
        // A tracker that outruns the radio has only its newest frequency sent; every set is
        // still answered, in order.
        if (!client->waiting.empty() &&
            RigctlSetReplaces(command, client->waiting.front(), m_rig)) {
            client->replaced.push_back(std::move(command));
            client->busy = false;
            if (client->socket->bytesAvailable() > 0)
                readFrom(*client); // its place in the queue is free again
            continue;
        }
        // The answer may come before this returns, or later; the client may be gone by then.
        // Keying counts from the moment the set is handed over, so a client that leaves while
        // its T 1 is under way still has the transmitter unkeyed.
        const std::optional<bool> ptt = AnswerRigctlCommand(
            command, m_rig,
            [this, id, replaced = std::exchange(client->replaced, {})](const RigctlAnswer& answer) {
                std::string text;
                for (const RigctlCommand& older : replaced)
                    text += RigctlSetAnswer(older, answer.code);
                answered(id, text + answer.text, answer.quit);
            });
        if (ptt)
            if (Client* c = clientOf(id))
                c->keyed = *ptt;
    }
    const bool more = std::any_of(m_clients.begin(), m_clients.end(), [](const auto& c) {
        return !c->closing && !c->busy && !c->waiting.empty();
    });
    if (!more)
        m_runTimer.stop();
}

bool RigServer::letThrough(Client& client, const RigctlCommand& command) {
    const bool wasLoggedIn = client.gate.loggedIn();
    const RigctlGate::Decision decision = client.gate.check(command, now());
    noteGateEvent(client, decision.event);
    if (wasLoggedIn != client.gate.loggedIn()) {
        if (wasLoggedIn) {
            // It may no longer send T 0: what it keyed is unkeyed now.
            unkeyAfter(client);
            armLoginTimer(client);
        } else {
            client.loginTimer.reset();
        }
        updateState();
    }
    if (decision.verdict == RigctlGate::Verdict::Run)
        return true;
    answered(client.id, decision.answer, decision.verdict == RigctlGate::Verdict::Close);
    return false;
}

// Peers are named, never what they sent: a wrong secret may be the password mistyped.
void RigServer::noteGateEvent(Client& client, RigctlGate::Event event) {
    using Event = RigctlGate::Event;
    const QByteArray peer = PeerOf(*client.socket);
    const int failures = client.gate.failures();
    switch (event) {
    case Event::None:
        break;
    case Event::LoggedIn:
        qInfo("rigctl: %s logged in", peer.constData());
        break;
    case Event::WrongSecret:
        qInfo("rigctl: %s sent a wrong secret (%d of %d failures)", peer.constData(), failures,
              RigctlGate::kMaxFailures);
        break;
    case Event::LoginWithdrawn:
        qWarning("rigctl: %s sent a wrong secret: its login is withdrawn", peer.constData());
        break;
    case Event::Refused:
        qInfo("rigctl: %s refused a command before logging in (%d of %d failures)",
              peer.constData(), failures, RigctlGate::kMaxFailures);
        break;
    case Event::TooManyFailures:
        qWarning("rigctl: %s closed after %d wrong secrets or refused commands", peer.constData(),
                 failures);
        break;
    case Event::TimeUp:
        qWarning("rigctl: %s closed: it did not log in in time", peer.constData());
        break;
    case Event::KeyingRefused:
        // Said once: a digital-mode program tries again at every transmission.
        if (!m_state.note.isEmpty())
            break;
        m_state.note = QStringLiteral("TX from %1 refused: set rigctlPassword or rigctlAllow")
                           .arg(Plain(client.socket->peerAddress()).toString());
        qWarning("rigctl: %s may not transmit: from another computer it needs rigctlPassword or "
                 "rigctlAllow",
                 peer.constData());
        updateState();
        break;
    }
}

void RigServer::armLoginTimer(Client& client) {
    client.loginTimer = std::make_unique<QTimer>();
    client.loginTimer->setSingleShot(true);
    connect(client.loginTimer.get(), &QTimer::timeout, this,
            [this, id = client.id] { loginTimeUp(id); });
    client.loginTimer->start(
        static_cast<int>(std::max<std::int64_t>(0, client.gate.deadlineMs() - now())));
}

void RigServer::loginTimeUp(std::uint64_t id) {
    Client* client = clientOf(id);
    // A client being closed already (its last command came too late, or it quit) is let go.
    if (!client || client->closing || client->gate.loggedIn())
        return;
    noteGateEvent(*client, RigctlGate::Event::TimeUp);
    // Not from inside the timer's own signal: dropping the client deletes the timer.
    QMetaObject::invokeMethod(
        this, [this, id] { drop(id); }, Qt::QueuedConnection);
}

void RigServer::answered(std::uint64_t id, const std::string& text, bool quit) {
    Client* client = clientOf(id);
    if (!client)
        return;
    client->busy = false;
    send(*client, text);
    if (quit && !client->closing) {
        // A goodbye leaves the transmitter as the client set it (a tracker's AOS is T 1 then
        // q); only a connection that drops unkeys it.
        client->keyed = false;
        client->closing = true;
        client->waiting.clear();
        client->socket->closeWhenSent();
        return;
    }
    if (client->closing)
        return;
    if (client->waiting.size() < kMaxWaitingCommands && client->socket->bytesAvailable() > 0)
        readFrom(*client);
    if (!client->waiting.empty())
        m_runTimer.start();
    else
        closeIfDone(*client);
}

// A client that has ended its sending side is closed once everything it sent is answered.
void RigServer::closeIfDone(Client& client) {
    if (client.closing || !client.socket->inputEnded() || client.busy || !client.waiting.empty() ||
        client.socket->bytesAvailable() > 0)
        return;
    client.closing = true;
    client.socket->closeWhenSent();
}

void RigServer::send(Client& client, const std::string& text) {
    if (client.closing || text.empty())
        return;
    client.socket->write(text.data(), static_cast<qint64>(text.size()));
    if (client.socket->bytesToWrite() > kMaxUnsentBytes) {
        // It does not read its answers: it may not hold up the program.
        client.closing = true;
        client.waiting.clear();
        QMetaObject::invokeMethod(
            this, [this, id = client.id] { drop(id); }, Qt::QueuedConnection);
    }
}

void RigServer::drop(std::uint64_t id) {
    const auto found = std::find_if(m_clients.begin(), m_clients.end(),
                                    [id](const auto& c) { return c->id == id; });
    if (found == m_clients.end())
        return;
    // Its commands not yet started are forgotten; a set under way ends without it.
    unkeyAfter(**found);
    ClientSocket* socket = (*found)->socket;
    m_clients.erase(found);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit clientCountChanged(clientCount());
    updateState();
}

void RigServer::unkeyAfter(Client& client) {
    if (!client.keyed)
        return;
    client.keyed = false;
    qInfo("rigctl: %s:%u left with the transmitter keyed: unkeying it",
          qPrintable(Plain(client.socket->peerAddress()).toString()), client.socket->peerPort());
    m_rig.setPtt(false, {});
}
