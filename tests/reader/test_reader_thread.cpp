// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/civ_decoder.h"

#include "platform/serial_port.h"
#include "radio/radio_link.h"
#include "tests/reader/reader_run.h"
#include "tests/reader/recording_display.h"

#include <QtTest>

// The reader thread without a radio: no port at all, or a port whose reads fail at once.
class TestReaderThread : public QObject {
    Q_OBJECT

  private slots:
    void idlesWithoutPort();
    void idlesOnFailedPort();
    void stopsBeforeFirstPass();

  private:
    void idleUntilStopped(RadioLink& link);
};

// Alive while idle: it still follows the VFO flag; it shows nothing else and ends on the stop
// flag.
void TestReaderThread::idleUntilStopped(RadioLink& link) {
    RecordingDisplay display;
    ReaderRun run(link, display);
    run.setVfoB(true);
    QVERIFY(display.waitForCalls(1));
    run.setVfoB(false);
    QVERIFY(display.waitForCalls(2));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"vfo 1", "vfo 0"}));
}

void TestReaderThread::idlesWithoutPort() {
    RadioLink link;
    idleUntilStopped(link);
}

void TestReaderThread::idlesOnFailedPort() {
    auto port = std::make_unique<SerialPort>();
    QVERIFY(!port->open("/nonexistent/ttyUSB9"));
    RadioLink link(std::move(port), 0x48);
    idleUntilStopped(link);
}

void TestReaderThread::stopsBeforeFirstPass() {
    RadioLink link;
    RecordingDisplay display;
    RadioWorker worker(link, display);
    worker.stop(); // before any start: nothing to end
    worker.post([&worker] { worker.state().vfoB = true; });
    worker.stop(); // the operation handed over is dropped with the rest
    worker.start();
    worker.stop();
    QVERIFY(!worker.running());
    QCOMPARE(display.calls(), QStringList{});
}

QTEST_APPLESS_MAIN(TestReaderThread)
#include "test_reader_thread.moc"
