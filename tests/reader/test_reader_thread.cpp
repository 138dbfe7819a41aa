#include "radio/reader.h"

#include "platform/serial_port.h"
#include "radio/connection.h"
#include "radio/shared_state.h"
#include "tests/reader/reader_run.h"
#include "tests/reader/recording_display.h"

#include <QtTest>

// The reader thread without a radio: no port at all, or a port whose reads fail at once.
class TestReaderThread : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void idlesWithoutPort();
    void idlesOnFailedPort();
    void stopsBeforeFirstPass();

  private:
    void idleUntilStopped();
};

void TestReaderThread::init() {
    ResetConnectionState();
    ResetSharedState();
    g_radioAddress = 0x48;
}

void TestReaderThread::cleanup() {
    g_hComm.reset();
    ResetSharedState();
}

// Alive while idle: it still follows g_vfoB; it shows nothing else and ends on g_stopReader.
void TestReaderThread::idleUntilStopped() {
    RecordingDisplay display;
    ReaderRun run(display);
    g_vfoB = 1;
    QVERIFY(display.waitForCalls(1));
    g_vfoB = 0;
    QVERIFY(display.waitForCalls(2));
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), (QStringList{"vfo 1", "vfo 0"}));
}

void TestReaderThread::idlesWithoutPort() {
    g_hComm.reset();
    idleUntilStopped();
}

void TestReaderThread::idlesOnFailedPort() {
    auto port = std::make_unique<SerialPort>();
    QVERIFY(!port->open("/nonexistent/ttyUSB9"));
    g_hComm = std::move(port);
    idleUntilStopped();
}

void TestReaderThread::stopsBeforeFirstPass() {
    g_stopReader = 1;
    g_vfoB = 1;
    RecordingDisplay display;
    ReaderRun run(display);
    QVERIFY(run.stop());
    QCOMPARE(display.calls(), QStringList{});
}

QTEST_APPLESS_MAIN(TestReaderThread)
#include "test_reader_thread.moc"
