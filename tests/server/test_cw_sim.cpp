// SPDX-License-Identifier: GPL-3.0-or-later
// Morse through the network server against the simulated IC-7300 (and radios that do not key
// it): Hamlib's NET rigctl client, and a plain socket for the commands its own front end cannot
// type. What the radio receives frame by frame, what it keyed, and what the client and the
// strip are told.

#include "radio/radio_session.h"
#include "tests/support/hamlib_client.h"
#include "tests/support/rigctl_socket.h"
#include "tests/ui/cw_window_on_sim.h"

#include "controls/cw_panel.h"
#include "controls/status_strip.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString kLong = QStringLiteral("CQ CQ TEST DE K1ABC K1ABC K1ABC TEST");

} // namespace

class TestCwSim : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void cleanup() { m_on.close(); }
    void messageKeyedInFramesAfterEachAcknowledgement();
    void speedSetAndRead();
    void stopCutsALongMessage();
    void waitAnswersOnceKeyed();
    void refusedInUsb();
    void radiosWithoutMorseGetNoFrame_data();
    void radiosWithoutMorseGetNoFrame();

  private:
    CwWindowOnSim m_on;
};

void TestCwSim::messageKeyedInFramesAfterEachAcknowledgement() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300"));
    const QString out = HamlibClient::run(m_on.port, {"L KEYSPD 48", "b " + kLong, "b 5NN"}, 300);
    QVERIFY2(!out.contains("error"), qPrintable(out));

    // Thirty characters, the rest, then the next message; each frame went only after the radio
    // had acknowledged the one before.
    QCOMPARE(m_on.sim->receivedMorse(), (QStringList{kLong.left(30), kLong.mid(30), "5NN"}));
    const QList<SimFrame> frames = m_on.sim->frames();
    qsizetype acknowledged = 0;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QByteArray& bytes = frames[i].bytes;
        if (!frames[i].toRadio && bytes.size() == 6 && quint8(bytes[4]) == 0xFB)
            ++acknowledged;
        if (frames[i].toRadio && quint8(bytes[4]) == 0x17) {
            QVERIFY2(acknowledged > 0, "a Morse frame before the answer to the one before");
            acknowledged = 0;
        }
    }
    // The radio took all of it and keys it at its speed; the window shows what still waits.
    const SimRadio::Keyed taken = m_on.sim->keyed();
    QCOMPARE(taken.keyed + taken.waiting, kLong + "5NN");
    QTRY_VERIFY(m_on.sim->keyed().keyed.size() > taken.keyed.size());
    const std::string waiting = m_on.fixture->session().status().cwWaiting;
    QVERIFY2(!waiting.empty() && (kLong + "5NN").toStdString().ends_with(waiting), waiting.c_str());
}

void TestCwSim::speedSetAndRead() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300"));
    const QString out = HamlibClient::run(m_on.port, {"L KEYSPD 30", "l KEYSPD"}, 300);
    QCOMPARE(HamlibClient::values(out, "Level Value"), QStringList{"30"});
    // 30 WPM is 146 of 255: the set, then its read-back.
    const QStringList sent = m_on.sim->receivedHex();
    QVERIFY(sent.contains("FE FE 94 E0 14 0C 01 46 FD"));
    QCOMPARE(sent.at(sent.indexOf("FE FE 94 E0 14 0C 01 46 FD") + 1),
             QStringLiteral("FE FE 94 E0 14 0C FD"));
    QVERIFY(m_on.sim->send("cw").startsWith("cw 30 wpm"));
    QCOMPARE(m_on.fixture->session().status().keyerWpm, std::optional<int>(30));
}

void TestCwSim::stopCutsALongMessage() {
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300"));
    RigctlSocket client(m_on.port);
    QVERIFY(client.connected());
    QCOMPARE(client.ask("b " + kLong.toLatin1() + ' ' + kLong.toLatin1()), QByteArray("RPRT 0\n"));
    // At 20 WPM, half a second a character: a few are keyed, most still wait.
    QTRY_VERIFY(m_on.sim->keyed().keyed.size() >= 2);
    QCOMPARE(client.ask("\\stop_morse"), QByteArray("RPRT 0\n"));

    QTRY_VERIFY(m_on.sim->receivedMorse().contains("stop"));
    QTRY_VERIFY(m_on.sim->keyed().waiting.isEmpty());
    const SimRadio::Keyed keyed = m_on.sim->keyed();
    QVERIFY2(!keyed.keyed.isEmpty() && kLong.startsWith(keyed.keyed), qPrintable(keyed.keyed));
    QCOMPARE(m_on.sim->receivedMorse().last(), QStringLiteral("stop"));
    QTRY_VERIFY(m_on.fixture->session().status().cwWaiting.empty());
}

void TestCwSim::waitAnswersOnceKeyed() {
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300"));
    RigctlSocket client(m_on.port);
    QVERIFY(client.connected());
    QCOMPARE(client.ask("L KEYSPD 48"), QByteArray("RPRT 0\n"));
    QCOMPARE(client.ask("b TEST"), QByteArray("RPRT 0\n"));
    // Four characters at 48 WPM take about a second; the answer comes once they are keyed.
    client.send("\\wait_morse\n");
    QCOMPARE(client.lines(1, 10000), QByteArray("RPRT 0\n"));
    const SimRadio::Keyed keyed = m_on.sim->keyed();
    QCOMPARE(keyed.keyed, QStringLiteral("TEST"));
    QCOMPARE(keyed.waiting, QString());
}

void TestCwSim::refusedInUsb() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300", "USB"));
    const QString out = HamlibClient::run(m_on.port, {"b " + kLong}, 300);
    QVERIFY2(out.contains("rejected", Qt::CaseInsensitive), qPrintable(out));
    // The first frame was refused: the rest never went.
    QCOMPARE(m_on.sim->receivedMorse(), QStringList{kLong.left(30)});
    const auto* note = m_on.window->statusStrip().findChild<QLabel*>(QStringLiteral("stripNote"));
    QVERIFY(note != nullptr);
    QTRY_COMPARE(note->text(), QStringLiteral("CW refused: the radio is in USB"));

    RigctlSocket client(m_on.port);
    QVERIFY(client.connected());
    QCOMPARE(client.ask("b CQ"), QByteArray("RPRT -9\n"));
}

void TestCwSim::radiosWithoutMorseGetNoFrame_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("row");
    QTest::newRow("IC-706, of the original radios") << "IC-706"
                                                    << "48   -   IC-706";
    QTest::newRow("IC-7000, a later radio without it") << "IC-7000"
                                                       << "70   -   IC-7000";
}

void TestCwSim::radiosWithoutMorseGetNoFrame() {
    QFETCH(QString, model);
    QFETCH(QString, row);
    QVERIFY(m_on.open(model, row.toStdString()));
    RigctlSocket client(m_on.port);
    QVERIFY(client.connected());
    for (const char* line :
         {"b CQ TEST", "\\stop_morse", "\\wait_morse", "L KEYSPD 30", "l KEYSPD"}) {
        QCOMPARE(client.ask(line), QByteArray("RPRT -11\n"));
    }
    // No CW button and no panel; the panel's own send and stop reach nothing either.
    QVERIFY(!m_on.window->statusStrip().findChild<QPushButton*>("stripCwButton")->isVisible());
    QTest::keyClick(m_on.window, Qt::Key_F6);
    QVERIFY(m_on.window->cwPanel().isHidden());
    m_on.fixture->session().sendMorse("CQ");
    m_on.fixture->session().stopMorse();
    QVERIFY(m_on.fixture->session().settle());
    QTest::qWait(200);
    QCOMPARE(m_on.sim->receivedMorse(), QStringList());
    for (const QString& frame : m_on.sim->receivedHex())
        QVERIFY2(frame.mid(12, 2) != "14" && frame.mid(12, 2) != "17", qPrintable(frame));
}

QTEST_MAIN(TestCwSim)
#include "test_cw_sim.moc"
