// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/civ_decoder.h"

#include "tests/reader/reader_run.h"
#include "tests/reader/recording_display.h"
#include "tests/support/transcript.h"

#include <QtTest>

// The reader on a line that has gone quiet, where it waits for bytes with readWaiting(). Most
// tests hold the recording port's waits, so that only bytes or an interrupt can end one: what
// they show cannot have come from a wait running out.
class TestReaderQuietLine : public QObject {
    Q_OBJECT

  private slots:
    void stopEndsAWait();
    void bytesEndAWait_data();
    void bytesEndAWait();
    void followsVfoFlagWhileSilent();
    void stopReaderJoins();
};

namespace {

// True once the reader has begun more than `after` waits; it is then inside one, or about to
// be, with nothing left to read.
bool WaitForQuietRead(const RecordingPort& port, int after = 0) {
    return QTest::qWaitFor([&] { return port.waitingReads() > after; }, 20000);
}

} // namespace

void TestReaderQuietLine::stopEndsAWait() {
    Transcript t;
    RecordingPort* port = t.port();
    port->holdWaitingReads(true);
    RecordingDisplay display;
    ReaderRun run(t.link(), display);
    QVERIFY(WaitForQuietRead(*port));

    const bool ended = run.stop();
    if (!ended) {
        t.feedBytes({0xFD}); // lets the held wait go, so that the test fails rather than hangs
    }
    QVERIFY2(ended, "the reader went on waiting after it was asked to stop");
    QCOMPARE(display.calls(), QStringList{});
    QCOMPARE(t.events(), QStringList{}); // the reader writes nothing
}

void TestReaderQuietLine::bytesEndAWait_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("dial report") << QStringList{"FE FE 00 48 00 00 00 05 07 00 FD"}
                                 << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("mode report") << QStringList{"FE FE 00 48 01 05 02 FD"}
                                 << QStringList{"mode 1004", "narrow 1"};
    // Each piece arrives after the reader has gone quiet again in the middle of the frame.
    QTest::newRow("report in three pieces") << QStringList{"FE FE 00", "48 00 00 50 52", "45 01 FD"}
                                            << QStringList{"freq [145.525000] 145.525"};
    QTest::newRow("two reports, a quiet spell between")
        << QStringList{"FE FE 00 48 00 00 00 05 07 00 FD", "FE FE 00 48 00 00 00 10 07 00 FD"}
        << QStringList{"freq [007.050000] 7.05", "freq [007.100000] 7.1"};
}

void TestReaderQuietLine::bytesEndAWait() {
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, calls);
    Transcript t;
    RecordingPort* port = t.port();
    port->holdWaitingReads(true);
    RecordingDisplay display;
    ReaderRun run(t.link(), display);

    // A held wait ends only on bytes, so the reader is in its (i + 1)th wait when piece i comes.
    for (int i = 0; i < pieces.size(); ++i) {
        QVERIFY(WaitForQuietRead(*port, i));
        t.feedHex(pieces[i].toStdString());
    }
    QVERIFY(display.waitForCalls(calls.size()));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), calls);
}

// Nothing comes back on this line, not even an echo: the VFO icon follows the VFO flag all the
// same, once a wait has run out.
void TestReaderQuietLine::followsVfoFlagWhileSilent() {
    Transcript t;
    RecordingPort* port = t.port();
    RecordingDisplay display;
    ReaderRun run(t.link(), display);

    QVERIFY(WaitForQuietRead(*port));
    run.setVfoB(true);
    QVERIFY(display.waitForCalls(1));
    QVERIFY(WaitForQuietRead(*port, port->waitingReads()));
    run.setVfoB(false);
    QVERIFY(display.waitForCalls(2));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"vfo 1", "vfo 0"}));
}

// The window's way: stop() on the worker itself, which returns once it has ended; a second
// stop, with no thread left, does nothing more.
void TestReaderQuietLine::stopReaderJoins() {
    Transcript t;
    RecordingPort* port = t.port();
    port->holdWaitingReads(true);
    RecordingDisplay display;
    RadioWorker worker(t.link(), display);
    worker.start();
    QVERIFY(WaitForQuietRead(*port));

    worker.stop();
    QVERIFY(!worker.running());
    worker.stop();
    QVERIFY(!worker.running());
}

QTEST_GUILESS_MAIN(TestReaderQuietLine)
#include "test_reader_quiet_line.moc"
