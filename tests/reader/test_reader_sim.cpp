#include "radio/reader.h"

#include "platform/pause.h"
#include "platform/serial_port.h"
#include "radio/connection.h"
#include "radio/send_ops.h"
#include "radio/shared_state.h"
#include "tests/reader/reader_run.h"
#include "tests/reader/recording_display.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

// The reader thread on a pseudo-terminal with the radio simulator at the far end.
class TestReaderSim : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void dialReportShows();
    void reportsBackToBackInOrder();
    void operatorTurnsDial();
    void manyReportsInOrder();
    void answersToRequestFreqAndMode();
    void setCommandEchoSkipped();
    void refusedCommandHidesNothing();
    void idlesWhenRadioGoes();

  private:
    bool connect();
    // An operator command at the radio; the simulator answers "ok" once it has taken effect.
    void send(const char* command) {
        QCOMPARE(m_sim->send(QString::fromLatin1(command)), QStringLiteral("ok"));
    }

    std::unique_ptr<SimRadio> m_sim;
};

void TestReaderSim::init() {
    ResetConnectionState();
    ResetSharedState();
    SetPauseHook([](int) {});
    m_sim = std::make_unique<SimRadio>();
}

void TestReaderSim::cleanup() {
    g_hComm.reset();
    m_sim->stop();
    m_sim.reset();
    SetPauseHook({});
    ResetConnectionState();
    ResetSharedState();
}

bool TestReaderSim::connect() {
    if (!m_sim->start())
        return false;
    auto port = std::make_unique<SerialPort>();
    if (!port->open(m_sim->device().toStdString()) || !port->configure(19200))
        return false;
    g_hComm = std::move(port);
    g_radioAddress = 0x48;
    return true;
}

void TestReaderSim::dialReportShows() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(display);
    send("raw FE FE 00 48 00 00 00 05 07 00 FD");
    QVERIFY(display.waitForCalls(1));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), QStringList{"freq [007.050000] 7.05"});
    QCOMPARE(g_radioFreqMHz.load(), 7.05);
}

void TestReaderSim::reportsBackToBackInOrder() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(display);
    send("raw FE FE 00 48 00 00 00 05 07 00 FD FE FE 00 48 00 00 00 25 14 00 FD");
    QVERIFY(display.waitForCalls(2));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [007.050000] 7.05", "freq [014.250000] 14.25"}));
}

void TestReaderSim::operatorTurnsDial() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(display);
    send("dial 7.05");
    send("dial 145.525");
    send("mode FM");
    QVERIFY(display.waitForCalls(4));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [007.050000] 7.05", "freq [145.525000] 145.525",
                                           "mode 1004", "narrow 0"}));
}

void TestReaderSim::manyReportsInOrder() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(display);
    send("dial 7");
    send("flood 300");
    QVERIFY(display.waitForCalls(301));
    QVERIFY(run.stop());
    const QStringList calls = display.calls();
    QCOMPARE(calls.size(), 301);
    for (qsizetype i = 0; i < calls.size(); ++i) {
        // 7.000000, 7.000010, 7.000020, ...: each report 10 Hz on from the last.
        const QString text = QStringLiteral("007.%1").arg(i * 10, 6, 10, QLatin1Char('0'));
        QCOMPARE(calls[i].section(' ', 1, 1), QStringLiteral("[%1]").arg(text));
    }
}

void TestReaderSim::answersToRequestFreqAndMode() {
    QVERIFY(connect());
    send("dial 145.525");
    send("mode FM narrow");
    RecordingDisplay display;
    ReaderRun run(display);
    QVERIFY(display.waitForCalls(3)); // the two reports
    RequestFreqAndMode();
    QVERIFY(display.waitForCalls(6));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [145.525000] 145.525", "mode 1004", "narrow 1",
                                           "freq [145.525000] 145.525", "mode 1004", "narrow 1"}));
    QCOMPARE(g_narrow.load(), 1);
}

void TestReaderSim::setCommandEchoSkipped() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(display);
    SendMode(0x03);
    QVERIFY(m_sim->waitForFrame(QByteArray::fromHex("FEFEE048FBFD"), 5000, false));
    send("dial 7.05");
    QVERIFY(display.waitForCalls(1));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), QStringList{"freq [007.050000] 7.05"});
}

void TestReaderSim::refusedCommandHidesNothing() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(display);
    SendMode(0x09); // no such mode
    QVERIFY(m_sim->waitForFrame(QByteArray::fromHex("FEFEE048FAFD"), 5000, false));
    send("dial 7.05");
    QVERIFY(display.waitForCalls(1));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), QStringList{"freq [007.050000] 7.05"});
}

void TestReaderSim::idlesWhenRadioGoes() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(display);
    send("dial 7.05");
    QVERIFY(display.waitForCalls(1));
    m_sim->stop();
    g_vfoB = 1;
    QVERIFY(display.waitForCalls(2));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [007.050000] 7.05", "vfo 1"}));
}

QTEST_GUILESS_MAIN(TestReaderSim)
#include "test_reader_sim.moc"
