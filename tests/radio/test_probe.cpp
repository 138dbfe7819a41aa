// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/connection.h"

#include "radio/radio_link.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

#include <vector>

namespace {

// What a short read loop gets from the port within a few idle reads.
QByteArray ReadWhatIsLeft(Port& port) {
    QByteArray bytes;
    for (int idle = 0; idle < 10;) {
        std::uint8_t buf[64];
        const int n = port.read(buf, sizeof buf);
        idle = n > 0 ? 0 : idle + 1;
        bytes.append(reinterpret_cast<const char*>(buf), n);
    }
    return bytes;
}

} // namespace

// The probe over a real pseudo-terminal with the radio simulator at the far end, real pauses
// and real reads.
class TestProbe : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void probe_data();
    void probe();
    void restOfTheAnswerStaysUnread();
    void farEndGoneAfterOpen();

  private:
    RadioLink& link() { return *m_link; }

    std::unique_ptr<RadioLink> m_link;
};

void TestProbe::initTestCase() {
    UseTemporarySettings();
}

void TestProbe::init() {
    ClearSettings();
    m_link = std::make_unique<RadioLink>();
}

void TestProbe::cleanup() {
    m_link.reset();
}

void TestProbe::probe_data() {
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QString>("operatorCommand");
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<bool>("answered");

    QTest::newRow("IC-706 answers") << QStringList{} << "" << 4 << "48   -   IC-706" << true;
    QTest::newRow("IC-735 answers without filter byte")
        << QStringList{"--model", "IC-735"} << "" << 4 << "04    -    IC-735" << true;
    QTest::newRow("slow line at 1200 baud")
        << QStringList{"--baud", "1200"} << "" << 0 << "48   -   IC-706" << true;
    QTest::newRow("radio off, echo only")
        << QStringList{} << "off" << 4 << "48   -   IC-706" << false;
    QTest::newRow("interface unplugged")
        << QStringList{} << "unplug" << 4 << "48   -   IC-706" << false;
    QTest::newRow("another radio on the line")
        << QStringList{"--model", "IC-729"} << "" << 4 << "48   -   IC-706" << false;
    // A USB link with the echo off: the answer comes first, and all of it is read.
    QTest::newRow("no echo on the line")
        << QStringList{"--no-echo"} << "" << 4 << "48   -   IC-706" << true;
    QTest::newRow("no echo at 115200 baud")
        << QStringList{"--no-echo", "--baud", "115200"} << "" << 7 << "48   -   IC-706" << true;
    QTest::newRow("no echo at 38400 baud")
        << QStringList{"--no-echo", "--baud", "38400"} << "" << 5 << "48   -   IC-706" << true;
    QTest::newRow("no echo, radio off")
        << QStringList{"--no-echo"} << "off" << 4 << "48   -   IC-706" << false;
    QTest::newRow("no echo, another radio on the line")
        << QStringList{"--no-echo", "--model", "IC-729"} << "" << 4 << "48   -   IC-706" << false;
}

void TestProbe::probe() {
    QFETCH(QStringList, simArgs);
    QFETCH(QString, operatorCommand);
    QFETCH(int, baudIndex);
    QFETCH(QString, radio);
    QFETCH(bool, answered);

    SimRadio sim(simArgs);
    QVERIFY(sim.start());
    if (!operatorCommand.isEmpty()) {
        QCOMPARE(sim.send(operatorCommand), QString("ok"));
    }
    SaveConnectionToSim(sim.device(), radio.toStdString(), baudIndex);

    QCOMPARE(ConnectRadio(link()), answered);
    const std::string port = "COM5 " + sim.device().toStdString();
    if (answered) {
        QCOMPARE(ConnectionSummary(link()), port + " " + std::to_string(BaudForIndex(baudIndex)));
    } else {
        QCOMPARE(ConnectionSummary(link()), "no radio: " + port + ": the radio did not answer");
    }
    const QByteArray request = QByteArray::fromHex("FEFE" + radio.left(2).toLatin1() + "E004FD");
    QVERIFY(sim.waitForFrame(request, 2000));
}

// Only the echo and the reply's preamble are taken; the reader thread gets the rest.
void TestProbe::restOfTheAnswerStaysUnread() {
    SimRadio sim;
    QVERIFY(sim.start());
    QCOMPARE(sim.send("mode FM"), QString("ok"));
    SavePortDevice(0, sim.device().toStdString());
    SaveConnection(0, 4, "48   -   IC-706");
    QVERIFY(ConnectRadio(link()));
    // The operator's mode report came before the probe; the port was opened after it.
    QCOMPARE(ReadWhatIsLeft(*link().port()).toHex(' ').toUpper(), QByteArray("E0 48 04 05 01 FD"));
}

// The simulator quits with the port open: the probe fails at once, nothing hangs.
void TestProbe::farEndGoneAfterOpen() {
    SimRadio sim;
    QVERIFY(sim.start());
    SavePortDevice(1, sim.device().toStdString());
    OpenComPort(link(), 1);
    QVERIFY(link().isOpen());
    sim.stop();
    link().setBaud(19200);
    QVERIFY(!ProbeRadio(link()));
    link().close();
}

QTEST_GUILESS_MAIN(TestProbe)
#include "test_probe.moc"
