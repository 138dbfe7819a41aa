// SPDX-License-Identifier: GPL-3.0-or-later
// The rigctlAllow list against real peers from outside this computer's loopback: the test runs in
// a network namespace of its own (tests/support/lan_peer.h), whose loopback interface also
// carries documentation addresses, and each client binds one of them as its source before it
// connects. The server sees that address as the peer, as it would see a computer on the LAN.
#include "server/rig_server.h"
#include "server/server_settings.h"
#include "tests/server/fake_rig.h"
#include "tests/support/lan_peer.h"

#include <QTcpSocket>
#include <QTest>

namespace {

// A client from a source address of its own, connected to the same address on the server's port.
struct Peer {
    QTcpSocket socket;
    QByteArray got;

    bool connect(const QHostAddress& from, quint16 port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
        if (!socket.bind(from, 0)) {
            qWarning("cannot bind %s: %s", qPrintable(from.toString()),
                     qPrintable(socket.errorString()));
            return false;
        }
        socket.connectToHost(from, port);
        return socket.waitForConnected(5000);
    }
    bool closedByServer(int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
            QTest::qWait(2);
        return socket.state() == QAbstractSocket::UnconnectedState;
    }
};

} // namespace

class TestAllowList : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void peerIsServedOrClosed_data();
    void peerIsServedOrClosed();
};

// Where no such peer can be made the test fails, saying why: the allow-list is what opens the
// server to a network, and it must not go untested.
void TestAllowList::initTestCase() {
    QVERIFY2(LanPeer::ready(), qPrintable(LanPeer::why()));
}

void TestAllowList::peerIsServedOrClosed_data() {
    QTest::addColumn<QString>("listen"); // rigctlAddress
    QTest::addColumn<QString>("allow");  // rigctlAllow
    QTest::addColumn<QString>("from");   // the peer's address
    QTest::addColumn<bool>("served");
    QTest::addColumn<bool>("warning"); // the strip's warning: open beyond loopback, no list

    const QString v4 = QString::fromLatin1(LanPeer::kIpv4); // 192.0.2.1
    const QString v6 = QString::fromLatin1(LanPeer::kIpv6); // 2001:db8::1
    const struct {
        const char* name;
        const char* listen;
        const char* allow;
        QString from;
        bool served;
        bool warning;
    } rows[] = {
        {"inside the list: served", "0.0.0.0", "192.0.2.0/24", v4, true, false},
        {"outside the list: closed", "0.0.0.0", "198.51.100.0/24", v4, false, false},
        {"a /25 rejects what its /24 takes", "0.0.0.0", "192.0.2.128/25", v4, false, false},
        {"the /25 that holds it", "0.0.0.0", "192.0.2.0/25", v4, true, false},
        {"one of two entries", "0.0.0.0", "10.0.0.0/8, 192.0.2.0/25", v4, true, false},
        {"a single address", "0.0.0.0", "192.0.2.1", v4, true, false},
        {"another single address", "0.0.0.0", "192.0.2.2", v4, false, false},
        {"IPv6 entry: served", "::", "2001:db8::/48", v6, true, false},
        {"IPv6 entry: another network closed", "::", "2001:db8:1::/48", v6, false, false},
        {"IPv4 peer on a server of both families", "::", "192.0.2.0/24", v4, true, false},
        {"IPv4 peer, IPv6 list: closed", "::", "2001:db8::/32", v4, false, false},
        {"loopback is let in whatever the list", "0.0.0.0", "198.51.100.0/24", "127.0.0.1", true,
         false},
        {"empty list, server on loopback", "127.0.0.1", "", "127.0.0.1", true, false},
        {"empty list, server on every address: served, with the warning", "0.0.0.0", "", v4, true,
         true},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString::fromLatin1(row.listen) << QString::fromLatin1(row.allow)
                                << row.from << row.served << row.warning;
    }
}

void TestAllowList::peerIsServedOrClosed() {
    QFETCH(QString, listen);
    QFETCH(QString, allow);
    QFETCH(QString, from);
    QFETCH(bool, served);
    QFETCH(bool, warning);

    FakeRig rig = ReportingRig();
    RigServer server(rig);
    ServerSettings settings;
    settings.address = listen.toStdString();
    settings.port = 0;
    settings.allow = allow.toStdString();
    const QString status = StartRigServer(server, settings);
    QVERIFY2(server.isListening(), qPrintable(status));
    QCOMPARE(server.state().warning(), warning);
    if (!served) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("rigctl: connection from %1 refused: "
                                                       "outside rigctlAllow")
                                            .arg(from)));
    }
    Peer peer;
    QVERIFY(peer.connect(QHostAddress(from), server.port()));
    if (served) {
        peer.socket.write("f\n");
        QTRY_COMPARE(peer.got, QByteArray("14074000\n"));
        QCOMPARE(server.clientCount(), 1);
    } else {
        // Closed at once, before it could send anything.
        QVERIFY(peer.closedByServer(2000));
        QCOMPARE(peer.got, QByteArray());
        QCOMPARE(server.clientCount(), 0);
    }
}

ORVEX_LAN_PEER_TEST_MAIN(TestAllowList)
#include "test_allow_list.moc"
