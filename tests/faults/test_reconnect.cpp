// SPDX-License-Identifier: GPL-3.0-or-later
// Staying connected, with the real window on the simulator's stable link: the cable pulled and
// plugged back (a hang-up, and a device that goes and comes back under a new node) needs no
// restart; a radio whose transceive reports are off is followed when polling is on, and left
// alone when it is off; a radio that stops answering is named in the caption.
#include "controls/status_strip.h"
#include "platform/pause.h"
#include "tests/faults/counting_port.h"
#include "tests/faults/fault_support.h"
#include "tests/faults/window_on_sim.h"
#include "tests/support/modal_dialogs.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"
#include "ui/serialport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QByteArray kBeacon = "Beacon             14.25000  USB   -600        ";
const QByteArray kZed = "Zed                7.05000  LSB           ";
const QByteArray kRelay = "Relay             145.50000  FM  N          ";

const QByteArray kReadFrequency = QByteArray::fromHex("FEFE48E003FD");
const QByteArray kReadMode = QByteArray::fromHex("FEFE48E004FD");

constexpr int kWaitMs = 8000;

QString Caption(const SimRadio& sim) {
    return QStringLiteral("orvex3 - COM5 %1 19200").arg(sim.link());
}

const QString kUnplugged = QStringLiteral("orvex3 - no radio: cable unplugged, retrying");

// The commands the simulator's radio received at or after index from, by their command byte.
QList<quint8> CommandsReceived(const SimRadio& sim, qsizetype from) {
    QList<quint8> commands;
    const QList<SimFrame> frames = sim.frames();
    for (qsizetype i = from; i < frames.size(); ++i) {
        if (frames[i].toRadio && frames[i].bytes.size() > 4) {
            commands << quint8(frames[i].bytes[4]);
        }
    }
    return commands;
}

// When the simulator's radio received each request to read the frequency, in microseconds.
QList<qint64> FrequencyRequestTimes(const SimRadio& sim) {
    QList<qint64> times;
    for (const SimFrame& frame : sim.frames()) {
        if (frame.toRadio && frame.bytes == kReadFrequency) {
            times << frame.usec;
        }
    }
    return times;
}

// The simulator's cable pulled and plugged back in, one way or the other.
enum class Replug { HangUp, NewNode };

bool PullAndPlug(SimRadio& sim, COrvex3Dlg& w, Replug replug) {
    if (replug == Replug::HangUp) {
        return sim.send(QStringLiteral("hangup")).startsWith(QStringLiteral("/dev/"));
    }
    if (sim.send(QStringLiteral("vanish")) != QStringLiteral("ok")) {
        return false;
    }
    // Gone for longer than a retry: the program finds nothing at the path, more than once.
    if (!QTest::qWaitFor([&w] { return w.windowTitle() == kUnplugged; }, kWaitMs)) {
        qWarning("caption while unplugged: %s", qPrintable(w.windowTitle()));
        return false;
    }
    QTest::qWait(1500);
    return sim.send(QStringLiteral("appear")).startsWith(QStringLiteral("/dev/"));
}

} // namespace

Q_DECLARE_METATYPE(Replug)

class TestReconnect : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void replugNeedsNoRestart_data();
    void replugNeedsNoRestart();
    void noBusyLoopWhileTheDeviceIsGone();
    void quitWhileThePortIsClosed();
    void pollingFollowsARadioWithTransceiveOff();
    void noPollingSendsNothingWhileIdle();
    void silentRadioIsNamed_data();
    void silentRadioIsNamed();
    void silentRadioKeepsTheField();
    void lineLostWhileTransmittingEndsWithTransmitOff();
    void setSerialPortAgainReconnects();
};

void TestReconnect::replugNeedsNoRestart_data() {
    QTest::addColumn<Replug>("replug");
    QTest::newRow("hang-up, the link moved at once") << Replug::HangUp;
    QTest::newRow("device gone, back under a new node") << Replug::NewNode;
}

void TestReconnect::replugNeedsNoRestart() {
    QFETCH(Replug, replug);
    SimRadio sim;
    QVERIFY(sim.start());
    WindowFixture f;
    f.writeStationFile({kBeacon, kZed});
    CountingPort* port = OpenOnSimulator(f, sim.link());
    QVERIFY(port != nullptr);
    COrvex3Dlg& w = f.window();
    QCOMPARE(w.windowTitle(), Caption(sim));
    QTest::mouseClick(&w.m_rbMinus600, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbUsb.isChecked(), kWaitMs);
    QVERIFY(sim.waitForFrame(kReadMode, kWaitMs));
    const int step = w.m_cmbStep.currentIndex();
    QTest::qWait(300);

    const QString oldDevice = sim.device();
    const qsizetype from = sim.frames().size();
    QVERIFY(PullAndPlug(sim, w, replug));
    QVERIFY(sim.device() != oldDevice);

    // Back on the new node: asked for frequency and mode, and nothing else, so that what the
    // operator set on the radio meanwhile stays.
    QTRY_VERIFY_WITH_TIMEOUT(sim.indexOfFrame(kReadMode, true, from) >= 0, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(w.windowTitle(), Caption(sim), kWaitMs);
    QTest::qWait(300);
    QCOMPARE(CommandsReceived(sim, from), (QList<quint8>{0x03, 0x04}));
    QVERIFY(port->reopens() >= 1);

    QCOMPARE(sim.send(QStringLiteral("dial 7.05")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("7.050000"), kWaitMs);
    QCOMPARE(sim.send(QStringLiteral("mode CW")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbCw.isChecked(), kWaitMs);

    // The operator's stations, offset and step are as they were.
    QCOMPARE(w.m_lstStations.count(), 2);
    QVERIFY(w.m_rbMinus600.isChecked());
    QCOMPARE(w.m_cmbStep.currentIndex(), step);
    // And the window sends again.
    const qsizetype beforeClick = sim.frames().size();
    QTest::mouseClick(&w.m_rbFm, Qt::LeftButton);
    QVERIFY(sim.waitForFrame(QByteArray::fromHex("FEFE48E00605FD"), kWaitMs, true, beforeClick));

    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(f.readStationFile(), StationFileOf({kBeacon, kZed}));
}

// While the device is gone the reader waits rather than spins: over two seconds at most one
// read a millisecond, about one open a second, at most half a processor. The window keeps
// working and puts nothing on the closed port.
void TestReconnect::noBusyLoopWhileTheDeviceIsGone() {
    SimRadio sim;
    QVERIFY(sim.start());
    WindowFixture f;
    f.writeStationFile({kBeacon});
    CountingPort* port = OpenOnSimulator(f, sim.link());
    QVERIFY(port != nullptr);
    COrvex3Dlg& w = f.window();

    QCOMPARE(sim.send(QStringLiteral("vanish")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.windowTitle(), kUnplugged, kWaitMs);

    const IdleCost cost = MeasureIdle(*port, 2000);
    const long long elapsedMs = cost.elapsedMs;
    const long long reads = cost.reads;
    const long long reopens = cost.reopens;
    const long long ticks = cost.ticks;
    qInfo("device gone: %lld reads, %lld reopens and %lld clock ticks in %lld ms", reads, reopens,
          ticks, elapsedMs);
    QVERIFY(ticks >= 0);
    QVERIFY2(reads <= elapsedMs,
             qPrintable(QStringLiteral("%1 reads in %2 ms").arg(reads).arg(elapsedMs)));
    QVERIFY2(reopens >= 1 && reopens <= elapsedMs / 1000 + 1,
             qPrintable(QStringLiteral("%1 reopens in %2 ms").arg(reopens).arg(elapsedMs)));
    QVERIFY2(ticks * 1000 * 2 <= elapsedMs * ClockTicksPerSecond(),
             qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(elapsedMs)));

    ModalWatch watch([](QWidget* modal) { modal->close(); });
    const long long written = port->bytesWritten();
    QTest::mouseClick(&w.m_rbFm, Qt::LeftButton);
    w.m_edtFrequency.setText(QStringLiteral("7.1"));
    w.OnOK();
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("7.100000"));
    QCOMPARE(port->bytesWritten(), written);
    QCOMPARE(w.windowTitle(), kUnplugged);
    QCOMPARE(watch.seen(), 0);

    QVERIFY(sim.send(QStringLiteral("appear")).startsWith(QStringLiteral("/dev/")));
    QTRY_COMPARE_WITH_TIMEOUT(w.windowTitle(), Caption(sim), kWaitMs);
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

void TestReconnect::quitWhileThePortIsClosed() {
    SimRadio sim;
    QVERIFY(sim.start());
    WindowFixture f;
    f.writeStationFile({kBeacon, kZed});
    QVERIFY(OpenOnSimulator(f, sim.link()) != nullptr);
    COrvex3Dlg& w = f.window();
    QCOMPARE(sim.send(QStringLiteral("vanish")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.windowTitle(), kUnplugged, kWaitMs);

    ModalWatch watch([](QWidget* modal) { modal->close(); });
    w.m_lstStations.AddString(kRelay.toStdString());
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.session().running());
    QVERIFY(!f.link().isOpen());
    QCOMPARE(f.readStationFile(), StationFileOf({kBeacon, kRelay, kZed}));
    QCOMPARE(watch.seen(), 0);
}

// Transceive off: the radio says nothing of its dial, so only asking shows it. Polls go out on
// a line quiet for the interval, never closer together.
void TestReconnect::pollingFollowsARadioWithTransceiveOff() {
    SimRadio sim({QStringLiteral("--transceive"), QStringLiteral("off")});
    QVERIFY(sim.start());
    WindowFixture f;
    constexpr int kPollMs = 500;
    QVERIFY(OpenOnSimulator(f, sim.link(), kPollMs) != nullptr);
    COrvex3Dlg& w = f.window();

    QCOMPARE(sim.send(QStringLiteral("dial 7.05")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("7.050000"), kWaitMs);
    QCOMPARE(sim.send(QStringLiteral("mode FM narrow")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbFm.isChecked() && w.m_chkNarrow.isChecked(), kWaitMs);
    QTest::qWait(1500);
    // A loaded machine may poll later than the interval, never sooner.
    QTRY_VERIFY_WITH_TIMEOUT(FrequencyRequestTimes(sim).size() >= 4, kWaitMs);

    const QList<qint64> polls = FrequencyRequestTimes(sim);
    for (qsizetype i = 1; i < polls.size(); ++i) {
        QVERIFY2(polls[i] - polls[i - 1] >= kPollMs * 1000,
                 qPrintable(QStringLiteral("polls %1 us apart").arg(polls[i] - polls[i - 1])));
    }
    // Every poll is a whole request, frequency then mode, and nothing else goes out.
    const QList<quint8> commands = CommandsReceived(sim, sim.indexOfFrame(kReadFrequency));
    for (qsizetype i = 0; i < commands.size(); ++i) {
        QCOMPARE(commands[i], quint8(i % 2 == 0 ? 0x03 : 0x04));
    }
    QCOMPARE(w.windowTitle(), Caption(sim));
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

// Polling off, as by default: once the opening is done the idle window puts no frame on the
// bus, and a radio that does not report its dial is not followed.
void TestReconnect::noPollingSendsNothingWhileIdle() {
    SimRadio sim({QStringLiteral("--transceive"), QStringLiteral("off")});
    QVERIFY(sim.start());
    WindowFixture f;
    QVERIFY(OpenOnSimulator(f, sim.link()) != nullptr);
    COrvex3Dlg& w = f.window();
    QVERIFY(sim.waitForFrame(kReadMode, kWaitMs));
    QTest::qWait(300);

    const qsizetype from = sim.frames().size();
    QCOMPARE(sim.send(QStringLiteral("dial 7.05")), QStringLiteral("ok"));
    QTest::qWait(2000);
    QCOMPARE(CommandsReceived(sim, from), QList<quint8>{});
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("14.200000"));
    QCOMPARE(w.windowTitle(), Caption(sim));
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

void TestReconnect::silentRadioIsNamed_data() {
    QTest::addColumn<int>("pollMs");
    QTest::newRow("asked by polling") << 500;
    QTest::newRow("asked by the VFO button") << 0;
}

// The radio is switched off (its interface still echoes) while the program asks: a few seconds
// later the caption says it is not answering, and the radio's next frame takes that back.
void TestReconnect::silentRadioIsNamed() {
    QFETCH(int, pollMs);
    SimRadio sim;
    QVERIFY(sim.start());
    WindowFixture f;
    QVERIFY(OpenOnSimulator(f, sim.link(), pollMs) != nullptr);
    COrvex3Dlg& w = f.window();
    const QString silent = Caption(sim) + QStringLiteral(": radio not answering");

    QCOMPARE(sim.send(QStringLiteral("off")), QStringLiteral("ok"));
    if (pollMs == 0) {
        QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton);
    }
    QTRY_COMPARE_WITH_TIMEOUT(w.windowTitle(), silent, kWaitMs);

    QCOMPARE(sim.send(QStringLiteral("on")), QStringLiteral("ok"));
    QCOMPARE(sim.send(QStringLiteral("dial 7.05")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.windowTitle(), Caption(sim), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("7.050000"), kWaitMs);
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

// A radio that acknowledges set frames falls silent: a second after a step it did not take, the
// caption says so and the field is back where the radio is; further steps are not shown; its
// next frame ends it, and the program asks it where it is.
void TestReconnect::silentRadioKeepsTheField() {
    SimRadio sim;
    QVERIFY(sim.start());
    WindowFixture f;
    QVERIFY(OpenOnSimulator(f, sim.link(), 0) != nullptr);
    COrvex3Dlg& w = f.window();
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("14.200000"), kWaitMs);
    const QString silent = Caption(sim) + QStringLiteral(": radio not answering");

    QCOMPARE(sim.send(QStringLiteral("off")), QStringLiteral("ok"));
    ClickUpperArrow(w.m_spinFrequency);
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("14.201000")); // sent, not yet known lost
    QTRY_COMPARE_WITH_TIMEOUT(w.windowTitle(), silent, kWaitMs);
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("14.200000"));
    ClickUpperArrow(w.m_spinFrequency);
    QTest::qWait(200);
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("14.200000"));

    QCOMPARE(sim.send(QStringLiteral("on")), QStringLiteral("ok"));
    const qsizetype from = sim.frames().size();
    QCOMPARE(sim.send(QStringLiteral("dial 7.05")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.windowTitle(), Caption(sim), kWaitMs);
    QVERIFY(sim.waitForFrame(QByteArray::fromHex("FEFE48E003FD"), kWaitMs, true, from));
    QVERIFY(sim.waitForFrame(QByteArray::fromHex("FEFE48E004FD"), kWaitMs, true, from));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("7.050000"), kWaitMs);
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

// The line goes while the radio transmits: the strip stops saying so, and once the port is back
// the radio's first frame is transmit off.
void TestReconnect::lineLostWhileTransmittingEndsWithTransmitOff() {
    SimRadio sim({"--model", "IC-7300"});
    QVERIFY(sim.start());
    WindowFixture f(0x94);
    QVERIFY(OpenOnSimulator(f, sim.link(), 0, "94   -   IC-7300") != nullptr);
    COrvex3Dlg& w = f.window();
    auto* tx = w.statusStrip().findChild<QPushButton*>(QStringLiteral("stripTxButton"));
    QVERIFY(tx != nullptr && tx->isVisible());
    QTest::mouseClick(tx, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("tx"), QStringLiteral("on"), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(f.session().status().transmitting, kWaitMs);

    const qsizetype from = sim.frames().size();
    QVERIFY(sim.send(QStringLiteral("hangup")).startsWith(QStringLiteral("/dev/")));
    QTRY_VERIFY_WITH_TIMEOUT(!f.session().status().transmitting, kWaitMs);
    QVERIFY(sim.waitForFrame(QByteArray::fromHex("FEFE94E01C0000FD"), kWaitMs, true, from));
    QList<SimFrame> frames = sim.frames();
    qsizetype first = from;
    while (first < frames.size() && !frames[first].toRadio)
        ++first;
    QCOMPARE(frames.value(first).bytes.toHex(' ').toUpper(), QByteArray("FE FE 94 E0 1C 00 00 FD"));
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("tx"), QStringLiteral("off"), kWaitMs);
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
}

// A window that started without its radio: F3 opens Set Serial Port again, its OK opens the
// port chosen, and the radio is asked where it is, with no restart.
void TestReconnect::setSerialPortAgainReconnects() {
    SimRadio sim;
    QVERIFY(sim.start());
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    QCOMPARE(w.m_edtFrequency.text(), QString());
    ClearSettings();
    SaveConnectionToSim(sim.device());
    // OK asks the radio, with the probe's pauses slept as at a real start.
    SetPauseHook({});
    // The dialog opens on the link in use (the window's recording port): COM5 is chosen again,
    // and with it the simulator's device. A radio that did not answer leaves the dialog open,
    // and Escape ends it.
    WhenModal<CSerialport>(
        [](CSerialport* dialog) {
            QTest::mouseClick(dialog->controls().button(IDC_COM1 + 4), Qt::LeftButton);
            dialog->OnOK();
            const bool ended = QTest::qWaitFor([dialog] { return !dialog->connecting(); }, kWaitMs);
            if (ended && dialog->isVisible()) {
                qWarning("not connected: %s", qPrintable(dialog->reasonLabel()->text()));
                dialog->reject();
            }
        },
        &w);
    QTest::keyClick(&w, Qt::Key_F3);
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("14.200000"), kWaitMs);
    QVERIFY2(w.windowTitle().contains(QStringLiteral("COM5")), qPrintable(w.windowTitle()));
    QVERIFY(f.session().running());
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
}

QTEST_MAIN(TestReconnect)
#include "test_reconnect.moc"
