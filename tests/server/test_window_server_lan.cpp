// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's strip says of the server's protection: the lock by its address and the
// clients logged in while a password is set, and, once, why a client from another computer
// (a documentation address in the test's own network namespace) may not transmit.

#include "server/rigctl_secret.h"
#include "server/server_settings.h"
#include "tests/support/lan_peer.h"
#include "tests/support/rigctl_socket.h"
#include "tests/ui/window_fixture.h"

#include "controls/elided_label.h"
#include "controls/status_strip.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

constexpr const char* kPassword = "shack key 73";

} // namespace

class TestWindowServerLan : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stripSaysWhyTransmitIsRefused();
    void stripShowsTheLockAndTheLogins();

  private:
    QLabel* label(const char* name) {
        return m_fixture->window().statusStrip().findChild<QLabel*>(QString::fromLatin1(name));
    }
    // The server's words whole, however much of them the strip's width shows.
    QString serverWords() {
        return m_fixture->window()
            .statusStrip()
            .findChild<ElidedLabel*>(QStringLiteral("stripServer"))
            ->fullText();
    }
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestWindowServerLan::initTestCase() {
    UseTemporarySettings();
}

void TestWindowServerLan::init() {
    QVERIFY2(LanPeer::ready(), qPrintable(LanPeer::why()));
    m_fixture = std::make_unique<WindowFixture>();
    m_fixture->open();
}

void TestWindowServerLan::cleanup() {
    m_fixture.reset();
}

void TestWindowServerLan::stripSaysWhyTransmitIsRefused() {
    ServerSettings settings;
    settings.address = "::";
    const quint16 port = m_fixture->startServer(settings);
    QVERIFY(port != 0);
    QVERIFY(!label("stripServerNote")->isVisible());
    QVERIFY(!label("stripLock")->isVisible());
    RigctlSocket lan(port, QHostAddress(LanPeer::kIpv4));
    QVERIFY(lan.connected());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("192\\.0\\.2\\.1:\\d+ may not transmit"));
    QCOMPARE(lan.ask("T 1"), QByteArray("RPRT -19\n"));
    QCOMPARE(lan.ask("T 1"), QByteArray("RPRT -19\n"));
    QLabel* note = label("stripServerNote");
    QTRY_VERIFY(note->isVisible());
    QCOMPARE(note->text(),
             QStringLiteral("TX from 192.0.2.1 refused: set rigctlPassword or rigctlAllow"));
    // Read in full where the panel's width leaves it room.
    QVERIFY(note->width() >= note->sizeHint().width());
    QVERIFY(label("stripServer")->property("warning").toBool());
    QCOMPARE(serverWords(), QStringLiteral("rigctl *:%1, 1 client, open to the network").arg(port));
}

void TestWindowServerLan::stripShowsTheLockAndTheLogins() {
    ServerSettings settings;
    settings.address = "::";
    settings.password = kPassword;
    const quint16 port = m_fixture->startServer(settings);
    QVERIFY(port != 0);
    QLabel* words = label("stripServer");
    QVERIFY(label("stripLock")->isVisible());
    QCOMPARE(serverWords(), QStringLiteral("rigctl *:%1, 0 logged in").arg(port));
    QVERIFY(!words->property("warning").toBool());
    RigctlSocket lan(port, QHostAddress(LanPeer::kIpv4));
    RigctlSocket loopback(port);
    QVERIFY(lan.connected() && loopback.connected());
    const QByteArray secret = QByteArray::fromStdString(*RigctlSecretOf(kPassword));
    QCOMPARE(lan.ask("\\password " + secret), QByteArray("RPRT 0\n"));
    QTRY_COMPARE(serverWords(), QStringLiteral("rigctl *:%1, 2 clients, 1 logged in").arg(port));
    QCOMPARE(loopback.ask("\\password " + secret), QByteArray("RPRT 0\n"));
    QTRY_COMPARE(serverWords(), QStringLiteral("rigctl *:%1, 2 clients, 2 logged in").arg(port));
    QVERIFY(label("stripLock")->isVisible());
    QVERIFY(!label("stripServerNote")->isVisible());
}

ORVEX_LAN_PEER_WIDGETS_TEST_MAIN(TestWindowServerLan)
#include "test_window_server_lan.moc"
