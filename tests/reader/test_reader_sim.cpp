// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/civ_decoder.h"

#include "platform/pause.h"
#include "platform/serial_port.h"
#include "radio/radio_link.h"
#include "radio/send_ops.h"
#include "tests/reader/reader_run.h"
#include "tests/reader/recording_display.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

#include <array>
#include <random>

// The reader thread on a pseudo-terminal with the radio simulator at the far end.
class TestReaderSim : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs init and cleanup around each test function, and around each data row, so every
    // one gets its own link and simulator.
    void init();
    void cleanup();

    void dialReportShows();
    void reportsBackToBackInOrder();
    void operatorTurnsDial();
    void manyReportsInOrder();
    void answersToRequestFreqAndMode();
    void radiosAnswerToASetHidesNothing_data();
    void radiosAnswerToASetHidesNothing();
    void idlesWhenRadioGoes();
    void echoOnlyHidesNothing();
    void strayByteBeforeAnswer();
    void regainsSyncAfterBursts();
    void ic735DialReport();
    void ic735ModeReport();
    void ic735AnswersToRequestFreqAndMode();
    void ic735SetFrequencyEchoSkipped();
    void ic735AskedWhereItIsForWhatItCannotTake();
    void refusedMeterIsLeftOutUntilAReopen();

  private:
    // Starts the simulator with these arguments and opens its device as the radio's port (its
    // stable link, which a reopen finds again after a hang-up, with onLink).
    bool connect(const QStringList& simArgs = {}, int address = 0x48, bool onLink = false);
    // An operator command at the radio; the simulator answers "ok" once it has taken effect.
    void send(const char* command) {
        QCOMPARE(m_sim->send(QString::fromLatin1(command)), QStringLiteral("ok"));
    }

    std::unique_ptr<SimRadio> m_sim;
    std::unique_ptr<RadioLink> m_link;
};

// The link starts without a port, which connect() supplies. The hook put in place here does
// nothing with the pause it is given, and it is set through a free function, so it would outlast
// the test if cleanup did not replace it.
void TestReaderSim::init() {
    m_link = std::make_unique<RadioLink>();
    SetPauseHook([](int) {});
}

void TestReaderSim::cleanup() {
    // The link goes first, while the simulator that provides its device is still running. Each
    // ReaderRun is a local of its test and is gone by now, so no reader still uses the link.
    m_link.reset();
    // There is no simulator if the test ended before connect() made one.
    if (m_sim)
        m_sim->stop();
    m_sim.reset();
    SetPauseHook({});
}

bool TestReaderSim::connect(const QStringList& simArgs, int address, bool onLink) {
    m_sim = std::make_unique<SimRadio>(simArgs);
    if (!m_sim->start())
        return false;
    auto port = std::make_unique<SerialPort>();
    const QString device = onLink ? m_sim->link() : m_sim->device();
    if (!port->open(device.toStdString()) || !port->configure(19200))
        return false;
    m_link->setPort(std::move(port));
    m_link->setAddress(static_cast<std::uint8_t>(address));
    return true;
}

void TestReaderSim::dialReportShows() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    // The frame is spelled out byte by byte here, so the expected text rests on known bytes: 00 00
    // 05 07 00 read backwards is 7050000 Hz.
    send("raw FE FE 00 48 00 00 00 05 07 00 FD");
    QVERIFY(display.waitForCalls(1));
    // The reader is stopped before the calls are compared. The whole list is checked, so a call
    // too many fails as surely as one too few.
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), QStringList{"freq [007.050000] 7.05"});
    QCOMPARE(run.worker().snapshot().radioFreqMHz, 7.05);
}

void TestReaderSim::reportsBackToBackInOrder() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    // Both frames go out in one command, so the second may reach the reader in the same read as
    // the first and must not be dropped with it.
    send("raw FE FE 00 48 00 00 00 05 07 00 FD FE FE 00 48 00 00 00 25 14 00 FD");
    QVERIFY(display.waitForCalls(2));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [007.050000] 7.05", "freq [014.250000] 14.25"}));
}

void TestReaderSim::operatorTurnsDial() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    send("dial 7.05");
    send("dial 145.525");
    send("mode FM");
    // Two turns of the dial give one call each, and the mode report gives two, mode and narrow.
    QVERIFY(display.waitForCalls(4));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [007.050000] 7.05", "freq [145.525000] 145.525",
                                           "mode 1004", "narrow 0"}));
}

void TestReaderSim::manyReportsInOrder() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    send("dial 7");
    send("flood 300");
    // One call for the dial and one for each of the 300 reports of the flood.
    QVERIFY(display.waitForCalls(301));
    QVERIFY(run.stop());
    const QStringList calls = display.calls();
    QCOMPARE(calls.size(), 301);
    for (qsizetype i = 0; i < calls.size(); ++i) {
        // 7.000000, 7.000010, 7.000020, ...: each report 10 Hz on from the last.
        const QString text = QStringLiteral("007.%1").arg(i * 10, 6, 10, QLatin1Char('0'));
        // Takes the second word of the call, the text in brackets. For i = 300 the step is 3000
        // Hz, padded to six digits as 003000, so the last call must show [007.003000].
        QCOMPARE(calls[i].section(' ', 1, 1), QStringLiteral("[%1]").arg(text));
    }
}

void TestReaderSim::answersToRequestFreqAndMode() {
    QVERIFY(connect());
    // The dial and mode are set before the reader starts, so their reports are already on their
    // way when it first reads.
    send("dial 145.525");
    send("mode FM narrow");
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    QVERIFY(display.waitForCalls(3)); // the two reports
    // Asked only after the first three calls have come, so the three that follow must be the
    // answers. They repeat the same values, and only the count tells them from the reports.
    RequestFreqAndMode(*m_link);
    QVERIFY(display.waitForCalls(6));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [145.525000] 145.525", "mode 1004", "narrow 1",
                                           "freq [145.525000] 145.525", "mode 1004", "narrow 1"}));
    QCOMPARE(run.worker().snapshot().narrow, true);
}

// The radio's answer to a set, its OK (FB) or its refusal (FA), is no report: the reader skips
// it, and the dial report after it shows.
void TestReaderSim::radiosAnswerToASetHidesNothing_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("taken: FB") << 0x03 << QByteArray::fromHex("FEFEE048FBFD");
    QTest::newRow("refused, no such mode: FA") << 0x09 << QByteArray::fromHex("FEFEE048FAFD");
}

void TestReaderSim::radiosAnswerToASetHidesNothing() {
    QFETCH(int, mode);
    QFETCH(QByteArray, answer);
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    // The set goes out on the test's thread while the reader is running on the same link.
    SendMode(*m_link, static_cast<std::uint8_t>(mode));
    // Waiting for the answer puts it on the line ahead of the dial report. The false goes with
    // frames sent by the radio; for frames sent to it the argument is left out.
    QVERIFY(m_sim->waitForFrame(answer, 5000, false));
    send("dial 7.05");
    QVERIFY(display.waitForCalls(1));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), QStringList{"freq [007.050000] 7.05"});
}

void TestReaderSim::idlesWhenRadioGoes() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    send("dial 7.05");
    QVERIFY(display.waitForCalls(1));
    // The far end goes away while the reader is running. The VFO call that follows can only come
    // from a reader that is still alive. cleanup() will call stop() on this simulator a second
    // time.
    m_sim->stop();
    run.setVfoB(true);
    QVERIFY(display.waitForCalls(2));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [007.050000] 7.05", "vfo 1"}));
}

// A radio switched off still echoes but never acknowledges: its reports, once it is back on,
// show without waiting for an acknowledgement.
void TestReaderSim::echoOnlyHidesNothing() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    send("off");
    SendMode(*m_link, 0x05);
    // SendFrequency is given the display and itself causes the first expected call, freq [7.05] 0.
    // The reader adds nothing for the echoes.
    SendFrequency(*m_link, 7.05, display);
    // Both commands must have reached the radio while it was off. Without this wait, "on" could
    // overtake them and the radio would acknowledge.
    QVERIFY(m_sim->waitForFrame(QByteArray::fromHex("FEFE48E0050000050700FD"), 5000));
    send("on");
    send("dial 14.25");
    QVERIFY(display.waitForCalls(2));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [7.05] 0", "freq [014.250000] 14.25"}));
    // Confirms the premise of the test: no OK was sent at any time, so the second call cannot have
    // waited for one.
    QCOMPARE(m_sim->indexOfFrame(QByteArray::fromHex("FEFEE048FBFD"), false), -1);
}

// One byte of noise in front of the radio's answer: the answer and the reports after it show.
void TestReaderSim::strayByteBeforeAnswer() {
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    // The stray 07 and the answer go out together, so the reader has to find the preamble behind a
    // byte that belongs to no frame.
    send("raw 07 FE FE E0 48 03 00 50 52 45 01 FD");
    send("dial 7.05");
    QVERIFY(display.waitForCalls(2));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [145.525000] 145.525", "freq [007.050000] 7.05"}));
}

// Random bursts sent by the radio, each followed by a turn of the dial: every turn shows.
void TestReaderSim::regainsSyncAfterBursts() {
    constexpr std::uint32_t kSeed = 735;
    constexpr std::array<int, 8> kTelling{0xFE, 0xFE, 0xFD, 0xFB, 0xFA, 0xE0, 0x03, 0x48};
    QVERIFY(connect());
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> length(1, 24);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 40; ++round) {
        QString burst;
        for (int i = length(random); i > 0; --i) {
            // One draw decides both kind and value. Below 128 it picks from the table, so 9 gives
            // entry 1, FE; from 128 up it is the byte itself, so 200 gives C8. Half of the bytes
            // are therefore telling ones.
            const int b = byte(random);
            burst +=
                QStringLiteral(" %1").arg(b < 128 ? kTelling[b % 8] : b, 2, 16, QLatin1Char('0'));
        }
        send(qPrintable("raw" + burst));
        // 1.001, 1.002, ...: each turn its own frequency, to be the last call shown.
        const QString mhz = QStringLiteral("%1").arg(1.0 + (round + 1) / 1000.0, 0, 'f', 3);
        send(qPrintable("dial " + mhz));
        // The bracketed text keeps its zeros while the number drops them: round 9 sends 1.010 and
        // expects freq [001.010000] 1.01. The fixed "00" fits because the frequencies stay between
        // 1.001 and 1.040.
        const QString call = "freq [00" + mhz + "000] " + QString::number(mhz.toDouble());
        // Only the last call is compared, because a burst may by chance form a frame and cause
        // calls of its own. Waiting in every round ties a lost report to the burst just before it.
        QVERIFY2(QTest::qWaitFor([&] { return display.calls().endsWith(call); }, 5000),
                 qPrintable(QStringLiteral("seed %1, round %2, burst%3: %4")
                                .arg(kSeed)
                                .arg(round)
                                .arg(burst, display.calls().join(QStringLiteral(", ")))));
    }
    QVERIFY(run.stop());
}

void TestReaderSim::ic735DialReport() {
    QVERIFY(connect({"--model", "IC-735"}, 0x04));
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    send("dial 7.05");
    // Uses all the digits down to 100 Hz, which the four-byte form must carry without loss: the
    // text becomes 029.699900.
    send("dial 29.6999");
    QVERIFY(display.waitForCalls(2));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [007.050000] 7.05", "freq [029.699900] 29.6999"}));
    QCOMPARE(run.worker().snapshot().radioFreqMHz, 29.6999);
}

// The IC-735's mode frames carry no filter byte: the Narrow box is cleared.
void TestReaderSim::ic735ModeReport() {
    QVERIFY(connect({"--model", "IC-735"}, 0x04));
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    // The state is changed by an operation handed to the worker, not from this thread. Starting
    // from true matters: if the flag were false already, the final check could not tell that the
    // reports had cleared it.
    run.worker().post([&run] { run.worker().state().narrow = true; });
    QVERIFY(run.worker().waitIdle(std::chrono::seconds(5))); // narrow before the reports come
    send("mode AM");
    send("mode CW");
    QVERIFY(display.waitForCalls(4));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"mode 1003", "narrow 0", "mode 1006", "narrow 0"}));
    QCOMPARE(run.worker().snapshot().narrow, false);
}

void TestReaderSim::ic735AnswersToRequestFreqAndMode() {
    QVERIFY(connect({"--model", "IC-735"}, 0x04));
    send("dial 21.074");
    send("mode RTTY");
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    QVERIFY(display.waitForCalls(3)); // the two reports
    RequestFreqAndMode(*m_link);
    QVERIFY(display.waitForCalls(6));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"freq [021.074000] 21.074", "mode 1007", "narrow 0",
                                           "freq [021.074000] 21.074", "mode 1007", "narrow 0"}));
    // Checks the simulator as well as the reader: 21.074 MHz must have been answered with the four
    // bytes 00 40 07 21 and not with a fifth byte 01 behind them.
    QVERIFY(m_sim->indexOfFrame(QByteArray::fromHex("FEFEE004030040072101FD"), false) < 0);
    QVERIFY(m_sim->indexOfFrame(QByteArray::fromHex("FEFEE0040300400721FD"), false) >= 0);
}

void TestReaderSim::ic735SetFrequencyEchoSkipped() {
    QVERIFY(connect({"--model", "IC-735"}, 0x04));
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    SendFrequency(*m_link, 7.05, display);
    // The radio's OK shows that the four-byte set was taken, and the state read next shows that it
    // was tuned to the right place.
    QVERIFY(m_sim->waitForFrame(QByteArray::fromHex("FEFEE004FBFD"), 5000, false));
    QCOMPARE(m_sim->stateFields().value("freq"), QString("7.050000"));
    send("dial 7.1");
    QVERIFY(display.waitForCalls(2));
    QVERIFY(run.stop());
    // The first call comes from SendFrequency, the second from the dial. An echo mistaken for a
    // report would put another 7.05 between them.
    QCOMPARE(display.calls(), (QStringList{"freq [7.05] 0", "freq [007.100000] 7.1"}));
}

// 145.5 MHz does not fit in four bytes: nothing is tuned, and the radio's answer to the read
// request sent instead shows where it is.
void TestReaderSim::ic735AskedWhereItIsForWhatItCannotTake() {
    QVERIFY(connect({"--model", "IC-735"}, 0x04));
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    // Four bytes hold eight digits, at most 99999999 Hz, while 145500000 needs nine. Unlike the
    // 7.05 case, no call with the asked frequency is expected, only the answer with 14.2.
    SendFrequency(*m_link, 145.5, display);
    QVERIFY(display.waitForCalls(1));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), QStringList{"freq [014.200000] 14.2"});
    QCOMPARE(m_sim->stateFields().value("freq"), QString("14.200000"));
    // The command is the fifth byte, behind the preamble and the two addresses. The size is tested
    // first so that a shorter frame is not read past its end.
    for (const SimFrame& frame : m_sim->frames())
        QVERIFY(!frame.toRadio || frame.bytes.size() < 5 || frame.bytes[4] != 0x05);
}

namespace {

// How many of the frames the radio received from index from on are this one.
qsizetype Received(const SimRadio& sim, const char* hex, qsizetype from = 0) {
    return sim.receivedHex(from).count(QString::fromLatin1(hex));
}

const char* const kReadPower = "FE FE 94 E0 15 11 FD";
const char* const kReadSwr = "FE FE 94 E0 15 12 FD";
const char* const kReadAlc = "FE FE 94 E0 15 13 FD";

} // namespace

// Meters shown while transmitting on an IC-7300 whose SWR meter answers FA: SWR is asked once,
// power and ALC go on in turn without it, and only a reopen of the port asks for SWR again.
void TestReaderSim::refusedMeterIsLeftOutUntilAReopen() {
    QVERIFY(connect({"--model", "IC-7300"}, 0x94, true));
    send("power 100");
    send("alc 30");
    send("swr refuse");
    RecordingDisplay display;
    ReaderRun run(*m_link, display);
    RadioWorker& worker = run.worker();
    const auto key = [&worker] { worker.post([&worker] { worker.keyTransmitter(true); }); };
    worker.setMetersWanted(true);
    key();
    QVERIFY(m_sim->waitForFrame(QByteArray::fromHex("FEFE94E01512FD"), 5000));
    const qsizetype refused = m_sim->frames().size();
    QTRY_VERIFY_WITH_TIMEOUT(Received(*m_sim, kReadPower, refused) >= 5 &&
                                 Received(*m_sim, kReadAlc, refused) >= 5,
                             10000);
    QCOMPARE(Received(*m_sim, kReadSwr), 1);
    QTRY_COMPARE(worker.snapshot().powerMeter.value_or(-1), 100);
    QCOMPARE(worker.snapshot().alcMeter.value_or(-1), 30);

    // The cable pulled and plugged back: the reopen forgets the refusal, and transmit went off
    // with the line, so the test keys again.
    const qsizetype before = m_sim->frames().size();
    QVERIFY(m_sim->send(QStringLiteral("hangup")).startsWith(QStringLiteral("/dev/")));
    QVERIFY(m_sim->waitForFrame(QByteArray::fromHex("FEFE94E003FD"), 8000, true, before));
    key();
    QVERIFY(m_sim->waitForFrame(QByteArray::fromHex("FEFE94E01512FD"), 5000, true, before));
    const qsizetype again = m_sim->frames().size();
    QTRY_VERIFY_WITH_TIMEOUT(
        Received(*m_sim, kReadPower, again) >= 3 && Received(*m_sim, kReadAlc, again) >= 3, 10000);
    QCOMPARE(Received(*m_sim, kReadSwr, before), 1);
    QVERIFY(run.stop());
}

// Makes an application object without a GUI; these tests draw nothing.
QTEST_GUILESS_MAIN(TestReaderSim)
#include "test_reader_sim.moc"
