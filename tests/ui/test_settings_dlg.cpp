// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings dialog through the window: Ctrl+, and the strip's menu open it on the settings in
// effect; what the operator changes is saved under the usual entries and takes effect at once
// (the server on its new port, the meters, the transmit time limit, polling); what he leaves
// alone is not written; Escape changes nothing; a server address that cannot work keeps the
// dialog open with the reason.

#include "controls/status_strip.h"
#include "platform/settings.h"
#include "radio/radio_link.h"
#include "radio/radio_session.h"
#include "server/server_settings.h"
#include "tests/support/modal_dialogs.h"
#include "tests/support/rigctl_socket.h"
#include "tests/support/settings_store.h"
#include "tests/ui/window_fixture.h"
#include "ui/serialport.h"
#include "ui/settings_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

constexpr std::uint8_t kIc7300 = 0x94;

template <class W> W* Field(QWidget* dialog, const char* name) {
    W* field = dialog->findChild<W*>(QString::fromLatin1(name));
    if (field == nullptr)
        qWarning("no field %s", name);
    return field;
}

// A port nothing listens on just now.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool Accepts(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(2000);
}

// Types over what a field holds, as the operator does: the text selected, then the keys.
void TypeOver(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

void ClickBox(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

const std::string kAbsent = "(absent)";

// The key reaches the window as the platform delivers it: the window active again once a
// dialog over it has closed, as a window manager makes it.
void OpenSettingsWithTheKey(COrvex3Dlg& w) {
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Comma, Qt::ControlModifier);
}

} // namespace

class TestSettingsDlg : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void init() { ClearSettings(); }
    void roundTripTakesEffectAtOnce();
    void escapeChangesNothing();
    void badAddressKeepsTheDialogOpen();
    void fromTheStripsMenu();
    void passwordAndItsSecret();
};

void TestSettingsDlg::roundTripTakesEffectAtOnce() {
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    QVERIFY(f.startServer() != 0);
    // On a port of its own, as the settings would name one.
    ServerSettings started;
    started.port = FreePort();
    started.password = "shack1234"; // shown, and left alone: kept as it is
    f.server()->start(started);
    const quint16 first = f.server()->server().port();
    QCOMPARE(first, started.port);
    const quint16 next = FreePort();
    QVERIFY(next != 0 && next != first);
    QVERIFY(w.statusStrip().metersShown());

    bool seen = false;
    WhenModal<CSettingsDlg>([&](CSettingsDlg* d) {
        // What is in effect: the server on the port it was started on, the IC-7300's meters
        // on, three minutes, no polling.
        QVERIFY(Field<QCheckBox>(d, "serverOn")->isChecked());
        QCOMPARE(Field<QLineEdit>(d, "serverAddress")->text(), QString("127.0.0.1"));
        QCOMPARE(Field<QSpinBox>(d, "serverPort")->value(), int{first});
        QCOMPARE(Field<QLineEdit>(d, "serverAllow")->text(), QString());
        QCOMPARE(Field<QLineEdit>(d, "serverPassword")->text(), QString("shack1234"));
        QVERIFY(Field<QCheckBox>(d, "metersOn")->isChecked());
        QCOMPARE(Field<QSpinBox>(d, "transmitLimit")->value(), 180);
        QVERIFY(!Field<QCheckBox>(d, "pollOn")->isChecked());
        QCOMPARE(Field<QSpinBox>(d, "pollMs")->value(), 500);

        TypeOver(Field<QSpinBox>(d, "serverPort"), QString::number(next));
        ClickBox(Field<QCheckBox>(d, "metersOn"));
        TypeOver(Field<QSpinBox>(d, "transmitLimit"), "1");
        ClickBox(Field<QCheckBox>(d, "pollOn"));
        TypeOver(Field<QSpinBox>(d, "pollMs"), "1000");
        seen = true;
        QTest::keyClick(Field<QSpinBox>(d, "pollMs"), Qt::Key_Return);
    });
    OpenSettingsWithTheKey(w);
    QVERIFY(seen);

    QCOMPARE(GetProfileInt(kSettingsSection, "rigctlPort", 0), int{next});
    QCOMPARE(GetProfileInt(kSettingsSection, "meters", -1), 0);
    QCOMPARE(GetProfileInt(kSettingsSection, "txLimitSec", -1), 1);
    QCOMPARE(GetProfileInt(kSettingsSection, "poll", -1), 1);
    QCOMPARE(GetProfileInt(kSettingsSection, "pollMs", -1), 1000);
    // Left alone, so not written.
    QCOMPARE(GetProfileString(kSettingsSection, "rigctlAddress", kAbsent), kAbsent);
    QCOMPARE(GetProfileInt(kSettingsSection, "rigctlServer", -1), -1);
    QCOMPARE(GetProfileString(kSettingsSection, "rigctlAllow", kAbsent), kAbsent);
    QCOMPARE(GetProfileString(kSettingsSection, "rigctlPassword", kAbsent), kAbsent);
    QCOMPARE(f.server()->settings().password, std::string("shack1234"));

    // In effect without a restart.
    QCOMPARE(f.server()->server().port(), next);
    QVERIFY(Accepts(next));
    QVERIFY(!Accepts(first));
    QVERIFY(!w.statusStrip().metersShown());
    QCOMPARE(f.link().pollInterval(), std::chrono::milliseconds(1000));
    auto* tx = w.statusStrip().findChild<QPushButton*>(QStringLiteral("stripTxButton"));
    QTest::mouseClick(tx, Qt::LeftButton);
    f.transcript().feedHex("FE FE E0 94 FB FD FE FE E0 94 1C 00 01 FD");
    QTRY_VERIFY(f.session().status().transmitting);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(f.session().status().transmitNote),
                              QStringLiteral("TX ended: time limit"), 5000);
    QTRY_COMPARE(w.statusStrip().transientStatus(), QStringLiteral("TX ended: time limit"));

    // Opened again: what was saved.
    WhenModal<CSettingsDlg>([&](CSettingsDlg* d) {
        QCOMPARE(Field<QSpinBox>(d, "serverPort")->value(), int{next});
        QVERIFY(!Field<QCheckBox>(d, "metersOn")->isChecked());
        QCOMPARE(Field<QSpinBox>(d, "transmitLimit")->value(), 1);
        QVERIFY(Field<QCheckBox>(d, "pollOn")->isChecked());
        QCOMPARE(Field<QSpinBox>(d, "pollMs")->value(), 1000);
        d->reject();
    });
    OpenSettingsWithTheKey(w);
}

void TestSettingsDlg::escapeChangesNothing() {
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    const quint16 port = f.startServer();
    bool seen = false;
    WhenModal<CSettingsDlg>([&](CSettingsDlg* d) {
        TypeOver(Field<QSpinBox>(d, "serverPort"), "4999");
        ClickBox(Field<QCheckBox>(d, "serverOn"));
        ClickBox(Field<QCheckBox>(d, "metersOn"));
        seen = true;
        QTest::keyClick(Field<QCheckBox>(d, "metersOn"), Qt::Key_Escape);
    });
    OpenSettingsWithTheKey(w);
    QVERIFY(seen);
    QCOMPARE(GetProfileInt(kSettingsSection, "rigctlPort", -1), -1);
    QCOMPARE(GetProfileInt(kSettingsSection, "rigctlServer", -1), -1);
    QCOMPARE(GetProfileInt(kSettingsSection, "meters", -1), -1);
    QVERIFY(w.statusStrip().metersShown());
    QVERIFY(f.server()->server().isListening());
    QCOMPARE(f.server()->server().port(), port);

    // OK with nothing changed writes nothing and leaves the server alone.
    WhenModal<CSettingsDlg>([](CSettingsDlg* d) { d->accept(); });
    OpenSettingsWithTheKey(w);
    QCOMPARE(GetProfileInt(kSettingsSection, "rigctlPort", -1), -1);
    QCOMPARE(GetProfileInt(kSettingsSection, "txLimitSec", -1), -1);
    QCOMPARE(f.server()->server().port(), port);
}

void TestSettingsDlg::badAddressKeepsTheDialogOpen() {
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    const quint16 port = f.startServer();
    QString problem;
    bool stillOpen = false;
    WhenModal<CSettingsDlg>([&](CSettingsDlg* d) {
        TypeOver(Field<QLineEdit>(d, "serverAddress"), "192.168.1.300");
        QTest::keyClick(Field<QLineEdit>(d, "serverAddress"), Qt::Key_Return);
        stillOpen = d->isVisible();
        problem = d->problem();
        TypeOver(Field<QLineEdit>(d, "serverAddress"), "127.0.0.1");
        TypeOver(Field<QLineEdit>(d, "serverAllow"), "192.168.1.0/24, nonsense");
        QTest::keyClick(Field<QLineEdit>(d, "serverAllow"), Qt::Key_Return);
        stillOpen = stillOpen && d->isVisible();
        problem += QLatin1Char('|') + d->problem();
        d->reject();
    });
    OpenSettingsWithTheKey(w);
    QVERIFY(stillOpen);
    QCOMPARE(problem, QStringLiteral("The rigctl server could not listen: not an IP address.|"
                                     "The rigctl server could not listen: rigctlAllow is not a "
                                     "network: nonsense."));
    QCOMPARE(GetProfileString(kSettingsSection, "rigctlAddress", kAbsent), kAbsent);
    QCOMPARE(f.server()->server().port(), port);
}

void TestSettingsDlg::fromTheStripsMenu() {
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    QAction* settings = w.statusStrip().settingsAction();
    // The window's own entries (Set Serial Port..., Undo Delete, Memory Channels...) stand above
    // it.
    QCOMPARE(w.statusStrip().contextMenu()->actions().back(), settings);
    QVERIFY(w.statusStrip().contextMenu()->actions().contains(w.findChild<QAction*>("undoDelete")));
    // The entry shows the key that opens the dialog from the window.
    QCOMPARE(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QVERIFY(w.actions().contains(settings));
    bool seen = false;
    WhenModal<CSettingsDlg>([&](CSettingsDlg* d) {
        seen = true;
        d->reject();
    });
    settings->trigger();
    QVERIFY(seen);

    // The connection is there too, with its key.
    auto* port = w.findChild<QAction*>("setSerialPort");
    QVERIFY(port != nullptr);
    QVERIFY(w.statusStrip().contextMenu()->actions().contains(port));
    QCOMPARE(port->shortcut(), QKeySequence(Qt::Key_F3));
    seen = false;
    WhenModal<CSerialport>([&](CSerialport* d) {
        seen = true;
        d->reject();
    });
    port->trigger();
    QVERIFY(seen);
}

// The password typed, masked, shows the secret clients send; one too long keeps the dialog open
// with the reason; OK saves it and the server asks every client to log in at once.
void TestSettingsDlg::passwordAndItsSecret() {
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    QVERIFY(f.startServer() != 0);
    ServerSettings started;
    started.port = FreePort();
    f.server()->start(started);
    const quint16 port = f.server()->server().port();
    bool masked = false;
    bool stillOpen = false;
    bool shownWhole = false;
    QString before;
    QString typed;
    QString problem;
    WhenModal<CSettingsDlg>([&](CSettingsDlg* d) {
        auto* password = Field<QLineEdit>(d, "serverPassword");
        auto* secret = Field<QLineEdit>(d, "serverSecret");
        masked = password->echoMode() == QLineEdit::Password && secret->isReadOnly();
        before = secret->text();
        TypeOver(password, QString(65, 'x'));
        QTest::keyClick(password, Qt::Key_Return);
        stillOpen = d->isVisible();
        problem = d->problem();
        TypeOver(password, "abc");
        typed = secret->text();
        // All of it in sight, to be read or copied.
        shownWhole =
            secret->fontMetrics().horizontalAdvance(typed) < secret->contentsRect().width();
        QTest::keyClick(password, Qt::Key_Return);
    });
    OpenSettingsWithTheKey(w);
    QVERIFY(masked);
    QCOMPARE(before, QString());
    QVERIFY(stillOpen);
    QCOMPARE(problem,
             QStringLiteral("The rigctl server could not listen: rigctlPassword is longer than 64 "
                            "bytes."));
    // The MD5 of "abc" (RFC 1321).
    QCOMPARE(typed, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    QVERIFY(shownWhole);
    QCOMPARE(GetProfileString(kSettingsSection, "rigctlPassword", kAbsent), std::string("abc"));

    QCOMPARE(f.server()->server().port(), port);
    RigctlSocket client(port);
    QVERIFY(client.connected());
    QCOMPARE(client.ask("f"), QByteArray("RPRT -19\n"));
    QCOMPARE(client.ask("\\password " + typed.toLatin1()), QByteArray("RPRT 0\n"));
    // Logged in, a read of what the radio has answered is its value.
    f.transcript().feedHex("FE FE E0 48 03 00 00 20 14 00 FD");
    QTRY_VERIFY(f.session().status().radioFreqMHz > 0.0);
    QVERIFY(!client.ask("f").startsWith("RPRT"));
    QVERIFY(w.statusStrip().findChild<QLabel*>(QStringLiteral("stripLock"))->isVisible());

    WhenModal<CSettingsDlg>([&](CSettingsDlg* d) {
        typed = Field<QLineEdit>(d, "serverSecret")->text();
        d->reject();
    });
    OpenSettingsWithTheKey(w);
    QCOMPARE(typed, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}

QTEST_MAIN(TestSettingsDlg)
#include "test_settings_dlg.moc"
