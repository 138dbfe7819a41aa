#include "radio/connection.h"

#include "platform/pause.h"
#include "platform/port_names.h"
#include "radio/shared_state.h"
#include "tests/platform/pty_pair.h"
#include "tests/support/settings_store.h"
#include "tests/support/transcript.h"

#include <QtTest>

#include <termios.h>

namespace {

speed_t SpeedOf(const PtyPair& pty) {
    termios tio{};
    ::tcgetattr(pty.master(), &tio);
    return cfgetospeed(&tio);
}

void SetLineSpeed(const PtyPair& pty, speed_t speed) {
    termios tio{};
    ::tcgetattr(pty.master(), &tio);
    cfsetospeed(&tio, speed);
    cfsetispeed(&tio, speed);
    ::tcsetattr(pty.master(), TCSANOW, &tio);
}

} // namespace

class TestConnection : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parseRadioAddress_data();
    void parseRadioAddress();
    void baudForIndex();
    void noSavedSettings();
    void portIndexOutOfRange();
    void lastPortIndexOpensCom8();
    void speedIndexSetsTheLine();
    void speedIndexOutOfRangeKeepsSpeed();
    void missingDevice();
    void silentLine();
    void probeTranscript_data();
    void probeTranscript();
    void openReplacesTheHeldPort();
    void closeMarksNotOpen();

  private:
    QList<int> m_pauses;
};

void TestConnection::initTestCase() {
    UseTemporarySettings();
}

// Pauses are recorded, not slept: nothing here waits for an answer that could come.
void TestConnection::init() {
    ClearSettings();
    ResetSharedState();
    ResetConnectionState();
    m_pauses.clear();
    SetPauseHook([this](int ms) { m_pauses.append(ms); });
}

void TestConnection::cleanup() {
    SetPauseHook({});
    ResetConnectionState();
}

void TestConnection::parseRadioAddress_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("address");

    QTest::newRow("IC-761") << "1E    -    IC-761" << 0x1E;
    QTest::newRow("IC-729") << "3A   -   IC-729" << 0x3A;
    QTest::newRow("IC-706") << "48   -   IC-706" << 0x48;
    QTest::newRow("IC-735") << "04    -    IC-735" << 0x04;
    QTest::newRow("lower case") << "3c" << 0x3C;
    QTest::newRow("empty") << "" << 0x00;
    QTest::newRow("one digit") << "4" << 0x40;
    QTest::newRow("not hex counts as 0") << "G8" << 0x08;
    QTest::newRow("space second") << "4 " << 0x40;
}

void TestConnection::parseRadioAddress() {
    QFETCH(QString, text);
    QFETCH(int, address);
    QCOMPARE(ParseRadioAddress(text.toStdString()), address);
}

void TestConnection::baudForIndex() {
    // 0 to 4 as always; the USB speeds follow.
    QList<quint32> speeds;
    for (int index = 0; index < kBaudCount; ++index)
        speeds << BaudForIndex(index);
    QCOMPARE(speeds, (QList<quint32>{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}));
    QCOMPARE(BaudForIndex(-1), 0u);
    QCOMPARE(BaudForIndex(8), 0u);
    QCOMPARE(BaudForIndex(19200), 0u);
}

void TestConnection::noSavedSettings() {
    QVERIFY(!ConnectRadio());
    QVERIFY(!g_hComm);
    QCOMPARE(g_radioAddress.load(), 0);
    QCOMPARE(g_civFrame[2], std::uint8_t(0x00));
    QCOMPARE(g_baudRate, 0u);
    QVERIFY(m_pauses.isEmpty());
    QCOMPARE(ConnectionSummary(), std::string("no radio: no port chosen"));
}

void TestConnection::portIndexOutOfRange() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    for (int index = 0; index < kComPortCount; ++index) {
        SavePortDevice(index, pty.device());
    }
    SaveConnection(8, 4, "48   -   IC-706");
    QVERIFY(!ConnectRadio());
    QVERIFY(!g_hComm);
    QCOMPARE(g_baudRate, 19200u);
    QCOMPARE(g_civFrame[2], std::uint8_t(0x48));
    QCOMPARE(ConnectionSummary(), std::string("no radio: no port chosen"));
}

void TestConnection::lastPortIndexOpensCom8() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SavePortDevice(7, pty.device());
    SaveConnection(7, 4, "3A   -   IC-729");
    ConnectRadio();
    QVERIFY(g_hComm);
    QCOMPARE(g_hComm->device(), pty.device());
    QCOMPARE(g_radioAddress.load(), 0x3A);
    QCOMPARE(g_civFrame[2], std::uint8_t(0x3A));
}

void TestConnection::speedIndexSetsTheLine() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SetLineSpeed(pty, B2400);
    SavePortDevice(0, pty.device());
    SaveConnection(0, 3, "48   -   IC-706");
    ConnectRadio();
    QVERIFY(IsComPortOpen());
    QCOMPARE(g_baudRate, 9600u);
    QCOMPARE(SpeedOf(pty), speed_t(B9600));
    termios tio{};
    ::tcgetattr(pty.master(), &tio);
    QCOMPARE(tio.c_cflag & (CSIZE | PARENB | CSTOPB), tcflag_t(CS8));
}

void TestConnection::speedIndexOutOfRangeKeepsSpeed() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SetLineSpeed(pty, B2400);
    SavePortDevice(0, pty.device());
    SaveConnection(0, 19200, "48   -   IC-706");
    ConnectRadio();
    QCOMPARE(g_baudRate, 0u);
    QCOMPARE(SpeedOf(pty), speed_t(B2400));

    // A speed chosen before stays when the saved index is out of range.
    ResetConnectionState();
    g_baudRate = 4800;
    SaveConnection(0, 8, "48   -   IC-706");
    ConnectRadio();
    QCOMPARE(g_baudRate, 4800u);
    QCOMPARE(SpeedOf(pty), speed_t(B4800));
}

void TestConnection::missingDevice() {
    SavePortDevice(4, "/dev/orvex-no-such-port");
    SaveConnection(4, 4, "48   -   IC-706");
    QVERIFY(!ConnectRadio());
    QVERIFY(g_hComm);
    QVERIFY(!IsComPortOpen());
    QVERIFY(m_pauses.isEmpty());
    QCOMPARE(ConnectionSummary(),
             std::string("no radio: /dev/orvex-no-such-port: No such file or directory"));
}

// Nothing comes back at all, not even the echo.
void TestConnection::silentLine() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SavePortDevice(4, pty.device());
    SaveConnection(4, 4, "48   -   IC-706");
    QVERIFY(!ConnectRadio());
    QVERIFY(IsComPortOpen());
    QCOMPARE(m_pauses, (QList<int>{100, 50}));
    QCOMPARE(g_bytesWritten, 0u);
    QCOMPARE(ConnectionSummary(), "no radio: COM5 " + pty.device() + ": the radio did not answer");

    CloseComPort();
    QCOMPARE(ConnectionSummary(), "no radio: COM5 " + pty.device() + ": the radio did not answer");
}

void TestConnection::probeTranscript_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<quint32>("bytesRead");

    QTest::newRow("radio answers") << "FE FE 48 E0 04 FD FE FE E0 48 04 05 01 FD" << true << 8u;
    QTest::newRow("radio off, echo only") << "FE FE 48 E0 04 FD" << false << 6u;
    QTest::newRow("nothing") << "" << false << 0u;
    QTest::newRow("garbage") << "00 11 22 33 44 55 66 77" << false << 8u;
    QTest::newRow("one preamble byte") << "FE FE 48 E0 04 FD FE 00" << false << 8u;
}

void TestConnection::probeTranscript() {
    QFETCH(QString, reply);
    QFETCH(bool, answered);
    QFETCH(quint32, bytesRead);

    Transcript t;
    g_baudRate = 9600;
    g_civFrame[2] = 0x48;
    t.port()->setTimeouts({0, 0, 0, 7, 9});
    t.feedHex(reply.toStdString());
    QCOMPARE(ProbeRadio(), answered);
    QCOMPARE(t.events(), (QStringList{"P100", "FE FE 48 E0 04 FD", "P50"}));
    QCOMPARE(g_bytesWritten, bytesRead);
    QCOMPARE(t.port()->baud(), 9600u);

    // The short read, with the write time-outs the port had.
    const CommTimeouts applied = t.port()->timeouts();
    QCOMPARE(applied.readInterval, kTimeoutMax);
    QCOMPARE(applied.readTotalMultiplier, kTimeoutMax);
    QCOMPARE(applied.readTotalConstant, 5u);
    QCOMPARE(applied.writeTotalMultiplier, 7u);
    QCOMPARE(applied.writeTotalConstant, 9u);
    QCOMPARE(g_commTimeouts.writeTotalConstant, 9u);
}

// Reopening the device the link already holds must not trip over its own lock.
void TestConnection::openReplacesTheHeldPort() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SavePortDevice(2, pty.device());
    OpenComPort(2);
    QVERIFY(IsComPortOpen());
    OpenComPort(2);
    QVERIFY(IsComPortOpen());
    g_baudRate = 19200;
    QCOMPARE(ConnectionSummary(), "COM3 " + pty.device() + " 19200");

    OpenComPort(-1);
    QVERIFY(IsComPortOpen());
    QCOMPARE(g_hComm->device(), pty.device());
}

void TestConnection::closeMarksNotOpen() {
    CloseComPort();
    QVERIFY(!g_hComm);

    PtyPair pty;
    QVERIFY(pty.isValid());
    SavePortDevice(5, pty.device());
    OpenComPort(5);
    QVERIFY(IsComPortOpen());
    CloseComPort();
    QVERIFY(g_hComm);
    QVERIFY(!IsComPortOpen());
    ConfigureComPort();
    QCOMPARE(ConnectionSummary(), "no radio: COM6 " + pty.device() + " closed");
}

QTEST_APPLESS_MAIN(TestConnection)
#include "test_connection.moc"
