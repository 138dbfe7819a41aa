// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the line while the window runs: the port vanishes (the far end of the pty closes, as
// when a USB cable is pulled), the radio is switched off (echo only), and a radio refuses every
// command. Each time the window keeps working, nothing hangs, and Quit saves the list.
#include "platform/pause.h"
#include "radio/connection.h"
#include "tests/faults/counting_port.h"
#include "tests/faults/fault_support.h"
#include "tests/faults/window_on_sim.h"
#include "tests/support/modal_dialogs.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/support/transcript.h"
#include "tests/ui/window_fixture.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

const QByteArray kBeacon = "Beacon             14.25000  USB   -600        ";
const QByteArray kRelay = "Relay             145.50000  FM  N          ";
const QByteArray kZed = "Zed                7.05000  LSB           ";

QByteArray Frame(const char* hex) {
    return QByteArray::fromHex(hex);
}

// A radio that refuses everything: each frame comes back as the bus echoes it, then FA.
class RefusingRadioPort : public Port {
  public:
    int refusals() const { return m_refusals; }
    QStringList framesReceived() const { return m_line.events(); }
    void report(const char* hex) {
        const QByteArray bytes = Frame(hex);
        m_line.feed(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                    static_cast<int>(bytes.size()));
    }

    bool isOpen() const override { return true; }
    int read(std::uint8_t* buf, int maxBytes) override {
        return m_line.takeBytes(buf, maxBytes, 5);
    }
    int write(const std::uint8_t* data, int length) override {
        m_line.add(Transcript::HexText(data, length));
        m_line.feed(data, length);
        report("FEFEE048FAFD");
        ++m_refusals;
        return length;
    }
    bool configure(std::uint32_t) override { return true; }
    CommTimeouts timeouts() const override { return kShortReadTimeouts; }
    void setTimeouts(const CommTimeouts&) override {}
    void close() override {}
    std::string device() const override { return "refusing radio"; }
    std::string lastError() const override { return {}; }

  private:
    TranscriptLine m_line;
    std::atomic<int> m_refusals{0};
};

} // namespace

class TestPortFaults : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void portVanishesWhileTheWindowRuns();
    void radioSwitchedOffAnswersNothing();
    void radioRefusesEveryCommand();
};

void TestPortFaults::portVanishesWhileTheWindowRuns() {
    SimRadio sim;
    QVERIFY(sim.start());
    WindowFixture f;
    f.writeStationFile({kBeacon, kZed});
    CountingPort* port = OpenOnSimulator(f, sim.device());
    QVERIFY(port != nullptr);
    COrvex3Dlg& w = f.window();
    QCOMPARE(w.m_lstStations.count(), 2);

    // The window was given the pseudo-terminal itself, not a stable link: once hung up it is
    // not reopened, since its number may go to another terminal.
    sim.stop();
    QTRY_COMPARE_WITH_TIMEOUT(w.windowTitle(), QStringLiteral("orvex3 - no radio: cable unplugged"),
                              5000);
    QTest::qWait(200);

    // No busy loop: the reader goes on reading the dead line every few milliseconds. Over two
    // seconds it may read at most once a millisecond, and the process may use at most half a
    // processor; a spinning reader would do a hundred times either.
    const IdleCost cost = MeasureIdle(*port, 2000);
    const long long elapsedMs = cost.elapsedMs;
    const long long reads = cost.reads;
    const long long ticks = cost.ticks;
    qInfo("dead line: %lld reads and %lld clock ticks in %lld ms", reads, ticks, elapsedMs);
    QVERIFY(ticks >= 0);
    QCOMPARE(port->reopens(), 0);
    QVERIFY2(reads > 0, "the reader stopped reading");
    QVERIFY2(reads <= elapsedMs,
             qPrintable(QStringLiteral("%1 reads in %2 ms").arg(reads).arg(elapsedMs)));
    QVERIFY2(ticks * 1000 * 2 <= elapsedMs * ClockTicksPerSecond(),
             qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(elapsedMs)));

    // The window keeps working, and says nothing; the port closed itself when the line hung
    // up, so not a byte goes out.
    ModalWatch watch([](QWidget* modal) { modal->close(); });
    const long long writesBefore = port->writes();
    const long long bytesBefore = port->bytesWritten();
    QTest::mouseClick(&w.m_rbFm, Qt::LeftButton);
    QVERIFY(w.m_rbFm.isChecked());
    QTest::mouseClick(&w.m_chkNarrow, Qt::LeftButton);
    QVERIFY(w.m_chkNarrow.isChecked());
    w.m_edtFrequency.setText(QStringLiteral("7.1"));
    w.OnOK();
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("7.100000"));
    w.OnFreqSpinDelta(-1);
    QVERIFY(w.m_edtFrequency.text() != QStringLiteral("7.100000"));
    QCOMPARE(port->writes(), writesBefore);
    QCOMPARE(port->bytesWritten(), bytesBefore);
    QCOMPARE(watch.seen(), 0);

    // Quit still saves, the change not yet on disk included.
    w.m_lstStations.AddString(kRelay.toStdString());
    QVERIFY(QFile::remove(f.workDir() + QStringLiteral("/freqs.txt")));
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!f.link().isOpen());
    QCOMPARE(f.readStationFile(), StationFileOf({kBeacon, kRelay, kZed}));
    QCOMPARE(watch.seen(), 0);
}

void TestPortFaults::radioSwitchedOffAnswersNothing() {
    SimRadio sim;
    QVERIFY(sim.start());
    WindowFixture f;
    f.writeStationFile({kBeacon});
    QVERIFY(OpenOnSimulator(f, sim.device()) != nullptr);
    COrvex3Dlg& w = f.window();
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbUsb.isChecked(), 5000);

    QCOMPARE(sim.send(QStringLiteral("off")), QStringLiteral("ok"));
    ModalWatch watch([](QWidget* modal) { modal->close(); });
    const qsizetype from = sim.frames().size();
    QTest::mouseClick(&w.m_rbFm, Qt::LeftButton);
    QVERIFY(sim.waitForFrame(Frame("FEFE48E00605FD"), 5000, true, from));
    w.m_edtFrequency.setText(QStringLiteral("7.1"));
    w.OnOK();
    QVERIFY(sim.waitForFrame(Frame("FEFE48E0050000100700FD"), 5000, true, from));
    // The VFO button asks for frequency and mode; nothing answers.
    QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton);
    const qsizetype vfo = sim.indexOfFrame(Frame("FEFE48E00701FD"), true, from);
    QVERIFY(vfo >= 0);
    QVERIFY(sim.waitForFrame(Frame("FEFE48E004FD"), 5000, true, vfo));
    QTest::qWait(300);

    // What the window last knew stays.
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("7.100000"));
    QVERIFY(w.m_rbFm.isChecked());
    const QList<SimFrame> frames = sim.frames();
    for (qsizetype i = from; i < frames.size(); ++i) {
        QVERIFY2(frames[i].toRadio, "a switched-off radio sent something");
    }
    QCOMPARE(watch.seen(), 0);

    // Switched on again, its reports are shown: the echoes alone did not derail the reader.
    QCOMPARE(sim.send(QStringLiteral("on")), QStringLiteral("ok"));
    QCOMPARE(sim.send(QStringLiteral("dial 7.05")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("7.050000"), 5000);
    QCOMPARE(sim.send(QStringLiteral("mode CW")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbCw.isChecked(), 5000);

    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!f.link().isOpen());
    QCOMPARE(f.readStationFile(), StationFileOf({kBeacon}));
}

void TestPortFaults::radioRefusesEveryCommand() {
    WindowFixture f;
    f.writeStationFile({kBeacon});
    auto refusing = std::make_unique<RefusingRadioPort>();
    RefusingRadioPort* radio = refusing.get();
    f.link().setPort(std::move(refusing));
    COrvex3Dlg& w = f.open();
    ModalWatch watch([](QWidget* modal) { modal->close(); });

    const QList<QAbstractButton*> controls{
        &w.m_rbUsb,       &w.m_rbLsb,      &w.m_rbAm,      &w.m_rbFm,       &w.m_rbWfm,
        &w.m_rbCw,        &w.m_rbRtty,     &w.m_chkNarrow, &w.m_btnVfo,     &w.m_btnVfo,
        &w.m_btnAEqualsB, &w.m_chkSplit,   &w.m_chkSplit,  &w.m_rbMinus600, &w.m_rbPlus600,
        &w.m_rbMinus100,  &w.m_rbMinus500, &w.m_rbSimplex,
    };
    for (QAbstractButton* control : controls) {
        QTest::mouseClick(control, Qt::LeftButton);
    }
    w.m_edtFrequency.setText(QStringLiteral("145.5"));
    w.OnOK();
    w.OnFreqSpinDelta(-1);
    w.OnFreqSpinDelta(1);
    QTest::qWait(100);

    // Every frame was refused; the window shows what it sent and what it chose.
    QVERIFY2(radio->refusals() > controls.size(), qPrintable(QString::number(radio->refusals())));
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("145.500000"));
    QVERIFY(w.m_rbRtty.isChecked());
    QVERIFY(w.m_chkNarrow.isChecked());
    QCOMPARE(watch.seen(), 0);

    // After all the refusals, the radio's reports are shown again at once.
    radio->report("FEFE0048000000201400FD");
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("14.200000"), 5000);
    radio->report("FEFE0048010301FD");
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbCw.isChecked(), 5000);

    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(f.readStationFile(), StationFileOf({kBeacon}));
    QCOMPARE(watch.seen(), 0);
}

QTEST_MAIN(TestPortFaults)
#include "test_port_faults.moc"
