// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rig_server.h"

#include "server/rigctl_answer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <utility>

struct RigServer::Client {
    QTcpSocket* socket = nullptr;
    // Bytes of a line not yet ended.
    QByteArray partial;
    // The rest of a line that was too long is being thrown away.
    bool discarding = false;
    // Read but not yet run.
    std::deque<RigctlCommand> waiting;
    // Quit was asked or the client is being dropped: nothing more is read or run.
    bool closing = false;
};

namespace {

// Kept small so that a client's flood waits in the kernel's buffers rather than in ours.
constexpr qint64 kReadBufferBytes = 4096;

} // namespace

RigServer::RigServer(RigControl& rig, QObject* parent)
    : QObject(parent), m_rig(rig), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &RigServer::acceptClients);
    m_runTimer.setInterval(0);
    connect(&m_runTimer, &QTimer::timeout, this, &RigServer::runNextCommands);
}

RigServer::~RigServer() {
    close();
}

bool RigServer::listen(const QHostAddress& address, quint16 port) {
    close();
    return m_server->listen(address, port);
}

void RigServer::close() {
    m_server->close();
    m_runTimer.stop();
    for (auto& client : m_clients) {
        client->socket->disconnect(this);
        client->socket->abort();
        client->socket->deleteLater();
    }
    const bool hadClients = !m_clients.empty();
    m_clients.clear();
    if (hadClients)
        emit clientCountChanged(0);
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

RigServer::Client* RigServer::clientOf(QTcpSocket* socket) {
    const auto found = std::find_if(m_clients.begin(), m_clients.end(),
                                    [socket](const auto& c) { return c->socket == socket; });
    return found == m_clients.end() ? nullptr : found->get();
}

void RigServer::acceptClients() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (clientCount() >= kMaxClients) {
            // Refused: the connection is closed before anything is read from it.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            if (socket->state() == QAbstractSocket::UnconnectedState)
                socket->deleteLater();
            continue;
        }
        auto client = std::make_unique<Client>();
        client->socket = socket;
        socket->setReadBufferSize(kReadBufferBytes);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (Client* c = clientOf(socket))
                readFrom(*c);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { drop(socket); });
        m_clients.push_back(std::move(client));
        emit clientCountChanged(clientCount());
        // Bytes may have come with the connection.
        if (socket->bytesAvailable() > 0)
            readFrom(*m_clients.back());
    }
}

void RigServer::readFrom(Client& client) {
    while (!client.closing && client.waiting.size() < kMaxWaitingCommands) {
        const QByteArray bytes = client.socket->read(kReadBufferBytes);
        if (bytes.isEmpty())
            break;
        qsizetype start = 0;
        while (start < bytes.size() && !client.closing) {
            const qsizetype end = bytes.indexOf('\n', start);
            if (end < 0) {
                if (!client.discarding)
                    client.partial += bytes.mid(start);
                start = bytes.size();
                break;
            }
            if (client.discarding) {
                client.discarding = false;
            } else {
                client.partial += bytes.mid(start, end - start);
                takeLine(client, std::exchange(client.partial, {}));
            }
            start = end + 1;
        }
        if (!client.discarding && client.partial.size() > kMaxLineBytes) {
            client.partial.clear();
            client.discarding = true;
            send(client, RigctlReport(kRigctlProtocolError));
        }
    }
    if (!client.waiting.empty())
        m_runTimer.start();
}

void RigServer::takeLine(Client& client, QByteArray line) {
    if (line.size() > kMaxLineBytes) {
        send(client, RigctlReport(kRigctlProtocolError));
        return;
    }
    for (RigctlCommand& command :
         ParseRigctlLine(std::string_view(line.constData(), static_cast<std::size_t>(line.size()))))
        client.waiting.push_back(std::move(command));
}

void RigServer::runNextCommands() {
    // One command of each client that has one; a command runs to its end once started, so a
    // client that leaves meanwhile never leaves a sequence of frames half sent.
    std::vector<QTcpSocket*> ready;
    for (const auto& client : m_clients)
        if (!client->closing && !client->waiting.empty())
            ready.push_back(client->socket);
    for (QTcpSocket* socket : ready) {
        Client* client = clientOf(socket);
        if (!client || client->closing || client->waiting.empty())
            continue;
        const RigctlCommand command = std::move(client->waiting.front());
        client->waiting.pop_front();
        const RigctlAnswer answer = AnswerRigctlCommand(command, m_rig);
        client = clientOf(socket); // the command may have run the event loop
        if (!client)
            continue;
        send(*client, answer.text);
        if (answer.quit && !client->closing) {
            client->closing = true;
            client->waiting.clear();
            socket->disconnectFromHost();
            continue;
        }
        if (client->waiting.size() < kMaxWaitingCommands && socket->bytesAvailable() > 0)
            readFrom(*client);
    }
    const bool more = std::any_of(m_clients.begin(), m_clients.end(),
                                  [](const auto& c) { return !c->closing && !c->waiting.empty(); });
    if (!more)
        m_runTimer.stop();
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
            this, [this, socket = client.socket] { drop(socket); }, Qt::QueuedConnection);
    }
}

void RigServer::drop(QTcpSocket* socket) {
    const auto found = std::find_if(m_clients.begin(), m_clients.end(),
                                    [socket](const auto& c) { return c->socket == socket; });
    if (found == m_clients.end())
        return;
    // Its commands not yet started are forgotten; none is ever cut off halfway.
    m_clients.erase(found);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit clientCountChanged(clientCount());
}
