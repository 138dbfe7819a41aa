// SPDX-License-Identifier: GPL-3.0-or-later
// Hamlib's NET rigctl client (rigctl -m 2) against the server and a fake radio: it opens the
// connection with what the server tells of itself, and its reads and sets arrive as they should.

#include "server/rig_server.h"
#include "tests/server/fake_rig.h"
#include "tests/support/hamlib_client.h"

#include <QTest>

class TestRigServerHamlib : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void readsAtOpen();
    void setsReachTheRadio();
    void refusalsAreReported();
    void transmitsInDataModeAndReadsMeters();

  private:
    FakeRig m_rig = ReportingRig();
};

void TestRigServerHamlib::init() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    m_rig = ReportingRig();
}

void TestRigServerHamlib::readsAtOpen() {
    RigServer server(m_rig);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    m_rig.range.ptt = true;
    const QString out = HamlibClient::run(
        server.port(), {"f", "m", "v", "s", "i", "x", "e", "t", "\\get_powerstat"});
    QCOMPARE(HamlibClient::values(out, "Frequency"), QStringList{"14074000"});
    QCOMPARE(HamlibClient::values(out, "Mode"), QStringList{"USB"});
    QCOMPARE(HamlibClient::values(out, "Passband"), QStringList{"2400"});
    QCOMPARE(HamlibClient::values(out, "VFO"), QStringList{"VFOA"});
    QCOMPARE(HamlibClient::values(out, "Split"), QStringList{"0"});
    QCOMPARE(HamlibClient::values(out, "TX Frequency"), QStringList{"14076000"});
    QCOMPARE(HamlibClient::values(out, "TX Mode"), QStringList{"USB"});
    QCOMPARE(HamlibClient::values(out, "Memory#"), QStringList{"1"});
    QCOMPARE(HamlibClient::values(out, "PTT"), QStringList{"0"});
    QCOMPARE(HamlibClient::values(out, "Power Status"), QStringList{"1"});
    // Told that either VFO can be read as it is, the client never switches VFOs to read one.
    QCOMPARE(m_rig.actions, QStringList());
    QCOMPARE(m_rig.state.vfo, RigVfo::A);
}

void TestRigServerHamlib::setsReachTheRadio() {
    RigServer server(m_rig);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QString out =
        HamlibClient::run(server.port(), {"F 7074000", "f", "M CW 500", "m", "I 7076000", "i",
                                          "X LSB 0", "x", "V VFOB", "f", "m", "v", "V VFOA",
                                          "S 1 VFOB", "s", "S 0 VFOA", "E 42", "e"});
    QCOMPARE(m_rig.actions,
             (QStringList{"setFrequency 7074000", "setMode 5 narrow", "setSplitFrequency 7076000",
                          "setSplitMode 1", "selectVfo B", "selectVfo A", "setSplit on",
                          "setSplit off", "recallMemory 42"}));
    // After V VFOB the reads are VFO B's.
    QCOMPARE(HamlibClient::values(out, "Frequency"), (QStringList{"7074000", "7076000"}));
    QCOMPARE(HamlibClient::values(out, "Mode"), (QStringList{"CW", "LSB"}));
    QCOMPARE(HamlibClient::values(out, "Passband"), (QStringList{"500", "2400"}));
    QCOMPARE(HamlibClient::values(out, "VFO"), QStringList{"VFOB"});
    QCOMPARE(HamlibClient::values(out, "Split"), QStringList{"1"});
    QCOMPARE(HamlibClient::values(out, "TX Frequency"), QStringList{"7076000"});
    QCOMPARE(HamlibClient::values(out, "TX Mode"), QStringList{"LSB"});
    QCOMPARE(HamlibClient::values(out, "Memory#"), QStringList{"42"});
}

void TestRigServerHamlib::refusalsAreReported() {
    RigServer server(m_rig);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QString out = HamlibClient::run(server.port(), {"T 1", "F 300000000", "M PKTUSB 0"});
    QVERIFY2(out.contains("Feature not available"), qPrintable(out));
    QVERIFY2(out.contains("Invalid parameter"), qPrintable(out));
    QCOMPARE(m_rig.actions, QStringList());
}

// What a digital-mode program does on an IC-7300: USB with data on, key, read the meters, unkey.
void TestRigServerHamlib::transmitsInDataModeAndReadsMeters() {
    m_rig = TransmittingRig();
    RigServer server(m_rig);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QString out = HamlibClient::run(
        server.port(), {"M PKTUSB 0", "m", "T 1", "t", "l STRENGTH", "l SWR", "l RFPOWER_METER",
                        "l RFPOWER_METER_WATTS", "l ALC", "l RAWSTR", "T 0", "t"});
    QCOMPARE(m_rig.actions, (QStringList{"setMode 0 data", "setPtt on", "setPtt off"}));
    QCOMPARE(HamlibClient::values(out, "Mode"), QStringList{"PKTUSB"});
    QCOMPARE(HamlibClient::values(out, "PTT"), (QStringList{"1", "0"}));
    // S9+10 dB, SWR 1.5, half of 100 W, ALC at half its zone.
    QCOMPARE(HamlibClient::values(out, "Level Value"),
             (QStringList{"10", "1.500000", "0.500000", "50.000000", "0.500000", "140"}));
    QVERIFY2(!out.contains("error", Qt::CaseInsensitive), qPrintable(out));
}

QTEST_GUILESS_MAIN(TestRigServerHamlib)
#include "test_rig_server_hamlib.moc"
