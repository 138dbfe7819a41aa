// SPDX-License-Identifier: GPL-3.0-or-later
// Clients from another computer (a documentation address in the test's own network namespace):
// without a password or an allow-list they may read and tune but not transmit, and the window is
// told why once; loopback clients key as before; a password or an allow-list lets them key.

#include "server/rig_server.h"
#include "server/rigctl_secret.h"
#include "server/server_settings.h"
#include "tests/server/fake_rig.h"
#include "tests/support/hamlib_client.h"
#include "tests/support/lan_peer.h"
#include "tests/support/rigctl_socket.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

const QRegularExpression
    kRefusedLog("rigctl: 192\\.0\\.2\\.1:\\d+ may not transmit: from another computer it needs "
                "rigctlPassword or rigctlAllow");

} // namespace

class TestRigServerLan : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void lanClientTunesButMayNotKey();
    void loopbackClientKeys();
    void refusalSaidOnce();
    void ipv6ClientMayNotKey();
    void passwordOrAllowListLetsItKey_data();
    void passwordOrAllowListLetsItKey();

  private:
    // Listens on every address of both families, as rigctlAddress=:: does.
    quint16 listen(const ServerSettings& extra = {});

    std::unique_ptr<FakeRig> m_rig;
    std::unique_ptr<RigServer> m_server;
};

void TestRigServerLan::init() {
    QVERIFY2(LanPeer::ready(), qPrintable(LanPeer::why()));
    m_rig = std::make_unique<FakeRig>(TransmittingRig());
    m_server = std::make_unique<RigServer>(*m_rig);
}

void TestRigServerLan::cleanup() {
    m_server.reset();
    m_rig.reset();
}

quint16 TestRigServerLan::listen(const ServerSettings& extra) {
    ServerSettings settings = extra;
    settings.address = "::";
    settings.port = 0;
    const QString status = StartRigServer(*m_server, settings);
    if (!m_server->isListening())
        qFatal("cannot listen: %s", qPrintable(status));
    return m_server->port();
}

void TestRigServerLan::lanClientTunesButMayNotKey() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    const quint16 port = listen();
    QTest::ignoreMessage(QtWarningMsg, kRefusedLog);
    const QString out =
        HamlibClient::runAt(LanPeer::kIpv4, port, {"F 7074000", "f", "T 1", "t", "T 0"});
    QCOMPARE(HamlibClient::values(out, "Frequency"), QStringList{"7074000"});
    QCOMPARE(HamlibClient::values(out, "PTT"), QStringList{"0"});
    QVERIFY2(out.contains("Security error"), qPrintable(out));
    QCOMPARE(m_rig->actions, (QStringList{"setFrequency 7074000", "setPtt off"}));
    QCOMPARE(m_server->state().note,
             QStringLiteral("TX from 192.0.2.1 refused: set rigctlPassword or rigctlAllow"));
    QVERIFY(m_server->state().warning());
}

void TestRigServerLan::loopbackClientKeys() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    const quint16 port = listen();
    const QString out = HamlibClient::run(port, {"T 1", "t", "T 0"});
    QCOMPARE(HamlibClient::values(out, "PTT"), QStringList{"1"});
    QCOMPARE(m_rig->actions, (QStringList{"setPtt on", "setPtt off"}));
    QVERIFY(m_server->state().note.isEmpty());
}

// Every refusal is answered; the log and the window hear of the first only.
void TestRigServerLan::refusalSaidOnce() {
    const quint16 port = listen();
    QStringList notes;
    QObject watching;
    connect(m_server.get(), &RigServer::stateChanged, &watching,
            [&notes](const RigServerState& state) {
                if (notes.isEmpty() || notes.last() != state.note)
                    notes << state.note;
            });
    QTest::ignoreMessage(QtWarningMsg, kRefusedLog);
    for (int client = 0; client < 2; ++client) {
        RigctlSocket lan(port, QHostAddress(LanPeer::kIpv4));
        QVERIFY(lan.connected());
        QCOMPARE(lan.ask("T 1"), QByteArray("RPRT -19\n"));
        QCOMPARE(lan.ask("T 2"), QByteArray("RPRT -19\n"));
    }
    QTRY_COMPARE(m_server->clientCount(), 0);
    QCOMPARE(notes,
             (QStringList{"", "TX from 192.0.2.1 refused: set rigctlPassword or rigctlAllow"}));
    QVERIFY(m_rig->actions.isEmpty());
}

void TestRigServerLan::ipv6ClientMayNotKey() {
    const quint16 port = listen();
    RigctlSocket lan(port, QHostAddress(LanPeer::kIpv6));
    QVERIFY(lan.connected());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("2001:db8::1.* may not transmit"));
    QCOMPARE(lan.ask("T 1"), QByteArray("RPRT -19\n"));
    QCOMPARE(lan.ask("F 7074000"), QByteArray("RPRT 0\n"));
    QCOMPARE(m_rig->actions, QStringList{"setFrequency 7074000"});
}

void TestRigServerLan::passwordOrAllowListLetsItKey_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("allow");
    QTest::newRow("password") << "shack key 73"
                              << "";
    QTest::newRow("allow-list") << ""
                                << "192.0.2.0/24";
}

void TestRigServerLan::passwordOrAllowListLetsItKey() {
    QFETCH(QString, password);
    QFETCH(QString, allow);
    ServerSettings settings;
    settings.password = password.toStdString();
    settings.allow = allow.toStdString();
    RigctlSocket lan(listen(settings), QHostAddress(LanPeer::kIpv4));
    QVERIFY(lan.connected());
    if (!password.isEmpty()) {
        const QByteArray secret = QByteArray::fromStdString(*RigctlSecretOf(settings.password));
        QCOMPARE(lan.ask("\\password " + secret), QByteArray("RPRT 0\n"));
    }
    QCOMPARE(lan.ask("T 1"), QByteArray("RPRT 0\n"));
    QCOMPARE(m_rig->actions, QStringList{"setPtt on"});
    QVERIFY(!m_server->state().warning());
}

ORVEX_LAN_PEER_TEST_MAIN(TestRigServerLan)
#include "test_rig_server_lan.moc"
