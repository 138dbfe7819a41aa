// SPDX-License-Identifier: GPL-3.0-or-later
// Satellite tracking against the radio simulator, with the real reader thread: the SatTrack
// capture takes VFO B minus VFO A from the radio's own answers, ends on VFO A, and tuning then
// keeps VFO B at that distance.
#include "platform/pause.h"
#include "platform/serial_port.h"
#include "radio/connection.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/window_fixture.h"
#include "ui/app_icons.h"
#include "ui/control_ids.h"

#include <QDeadlineTimer>
#include <QTest>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

QByteArray Bytes(const char* hex) {
    return QByteArray::fromHex(hex);
}

// Polls while the worker reads; false when the value did not come in time.
bool WaitForRadioFrequency(const RadioSession& session, double mhz) {
    QDeadlineTimer deadline(5000);
    while (std::abs(session.status().radioFreqMHz - mhz) > 1e-9) {
        if (deadline.hasExpired()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

class TestSatellite : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void capture_data();
    void capture();
    void captureOnASlowLine();
};

void TestSatellite::capture_data() {
    QTest::addColumn<QString>("vfoBDial");   // where the operator tuned VFO B at the radio
    QTest::addColumn<QString>("vfoBReport"); // raw answer for VFO B beyond the simulator's range
    QTest::addColumn<double>("vfoBMHz");
    QTest::addColumn<double>("deltaMHz");
    QTest::addColumn<QString>("vfoBAfterTuning");

    // 2 m up, 10 m down: both VFOs within what the radio tunes and the program sends.
    QTest::newRow("VFO B 29.400 MHz") << "29.4"
                                      << "" << 29.4 << -116.4 << "29.401000";
    // The simulator tunes 0.03 to 200 MHz as the IC-706 does; a 70 cm VFO B (an IC-706MkIIG) is
    // the radio's answer of 435.300 MHz to the read while VFO B is selected.
    // Tuning cannot send VFO B above 200 MHz, so it is left where the operator put it.
    QTest::newRow("VFO B 435.300 MHz")
        << "144.0"
        << "FE FE E0 48 03 00 00 30 35 04 FD" << 435.3 << 289.5 << "144.000000";
}

void TestSatellite::capture() {
    QFETCH(QString, vfoBDial);
    QFETCH(QString, vfoBReport);
    QFETCH(double, deltaMHz);
    QFETCH(QString, vfoBAfterTuning);

    SimRadio sim;
    QVERIFY(sim.start());
    WindowFixture f;
    auto port = std::make_unique<SerialPort>();
    QVERIFY(port->open(sim.device().toStdString()));
    QVERIFY(port->configure(19200));
    f.link().setPort(std::move(port));

    // Real pauses, recorded. The capture waits for the radio's answer to its read of VFO B. For
    // a VFO B the simulator cannot tune, the simulator is silent for the read and the answer is
    // sent raw in its place.
    QStringList pauses;
    bool capturing = false;
    SetPauseHook([&](int ms) {
        pauses.append(QStringLiteral("P%1").arg(ms));
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        if (!capturing || vfoBReport.isEmpty()) {
            return;
        }
        if (ms == 40) {
            sim.send(QStringLiteral("off"));
        } else if (ms == 100) {
            capturing = false;
            sim.send(QStringLiteral("raw ") + vfoBReport);
            sim.send(QStringLiteral("on"));
        }
    });

    COrvex3Dlg& w = f.open();
    const RadioSession& session = f.session();
    // The operator sets up the pair at the radio: VFO B, then VFO A on 145.800 MHz.
    QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton);
    QCOMPARE(sim.send(QStringLiteral("dial ") + vfoBDial), QStringLiteral("ok"));
    QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton);
    QCOMPARE(sim.send(QStringLiteral("dial 145.8")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("145.800000"), 5000);
    QVERIFY(WaitForRadioFrequency(session, 145.8));
    QCOMPARE(f.session().status().vfoB, false);

    QTest::mouseClick(&w.m_chkSplit, Qt::LeftButton);
    QVERIFY(w.m_chkSatTrack.isEnabled());
    QVERIFY(sim.waitForFrame(Bytes("FEFE48E00F01FD"), 5000));
    const qsizetype from = sim.frames().size();
    pauses.clear();
    capturing = true;
    QTest::mouseClick(&w.m_chkSatTrack, Qt::LeftButton);

    QCOMPARE(pauses, (QStringList{"P20", "P20", "P40", "P100", "P20", "P40", "P100"}));
    QVERIFY(std::abs(f.session().status().satTrackDeltaMHz - deltaMHz) < 1e-9);
    QCOMPARE(f.session().status().vfoB, false);
    QVERIFY(w.m_chkSatTrack.isChecked());
    QVERIFY(w.m_chkSplit.isChecked());

    // What the radio received, in order, and where it ended: VFO A, split off.
    QVERIFY(sim.waitForFrame(Bytes("FEFE48E004FD"), 5000, true,
                             sim.indexOfFrame(Bytes("FEFE48E00700FD"), true, from)));
    QByteArrayList received;
    const QList<SimFrame> frames = sim.frames();
    for (qsizetype i = from; i < frames.size(); ++i) {
        if (frames[i].toRadio) {
            received.append(frames[i].bytes.toHex(' ').toUpper());
        }
    }
    QCOMPARE(received,
             (QByteArrayList{"FE FE 48 E0 0F 00 FD", "FE FE 48 E0 07 01 FD", "FE FE 48 E0 03 FD",
                             "FE FE 48 E0 04 FD", "FE FE 48 E0 07 00 FD", "FE FE 48 E0 03 FD",
                             "FE FE 48 E0 04 FD"}));
    QMap<QString, QString> state = sim.stateFields();
    QCOMPARE(state.value("vfo"), QStringLiteral("A"));
    QCOMPARE(state.value("split"), QStringLiteral("off"));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("145.800000"), 5000);
    QVERIFY(w.m_btnVfo.icon().pixmap(32, 32).toImage() ==
            LoadAppIcon(IDI_VFOA).pixmap(32, 32).toImage());

    // One step up: VFO A moves 1 kHz and VFO B follows at the delta where it can.
    ClickUpperArrow(w.m_spinFrequency);
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("a.freq"), QStringLiteral("145.801000"),
                              5000);
    state = sim.stateFields();
    QCOMPARE(state.value("b.freq"), vfoBAfterTuning);
    QCOMPARE(state.value("vfo"), QStringLiteral("A"));

    f.destroy();
    f.link().dropPort();
    sim.stop();
}

// At 1200 baud the radio's answer to the read of VFO B is still on the wire when the request's
// pause ends: the capture waits for it rather than taking VFO A's last report.
void TestSatellite::captureOnASlowLine() {
    SimRadio sim({"--baud", "1200"});
    QVERIFY(sim.start());
    WindowFixture f;
    auto port = std::make_unique<SerialPort>();
    QVERIFY(port->open(sim.device().toStdString()));
    QVERIFY(port->configure(1200));
    f.link().setPort(std::move(port));
    f.link().setBaud(1200);
    SetPauseHook({}); // real pauses, on the worker

    COrvex3Dlg& w = f.open();
    QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton);
    QCOMPARE(sim.send(QStringLiteral("dial 29.4")), QStringLiteral("ok"));
    QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton);
    QCOMPARE(sim.send(QStringLiteral("dial 145.8")), QStringLiteral("ok"));
    QVERIFY(WaitForRadioFrequency(f.session(), 145.8));

    QTest::mouseClick(&w.m_chkSplit, Qt::LeftButton);
    QTest::mouseClick(&w.m_chkSatTrack, Qt::LeftButton);
    QVERIFY2(std::abs(f.session().status().satTrackDeltaMHz - (29.4 - 145.8)) < 1e-9,
             qPrintable(QString::number(f.session().status().satTrackDeltaMHz)));
    QCOMPARE(f.session().status().vfoB, false);

    f.destroy();
    f.link().dropPort();
    sim.stop();
}

QTEST_MAIN(TestSatellite)
#include "test_satellite.moc"
