// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/connection.h"

#include "platform/pause.h"
#include "platform/port_names.h"
#include "platform/settings.h"
#include "radio/radio_link.h"
#include "tests/platform/pty_pair.h"
#include "tests/support/settings_store.h"
#include "tests/support/transcript.h"

#include <QtTest>

#include <termios.h>

namespace {

// Both ends of a pseudo-terminal share one set of line settings on Linux, so the master shows the
// speed that the code under test set on the device end.
speed_t SpeedOf(const PtyPair& pty) {
    termios tio{};
    ::tcgetattr(pty.master(), &tio);
    return cfgetospeed(&tio);
}

// The current settings are read first so that only the two speeds change. Tests use it to start
// the line at a speed other than the one they expect, which makes a later match prove that the
// connection set it.
void SetLineSpeed(const PtyPair& pty, speed_t speed) {
    termios tio{};
    ::tcgetattr(pty.master(), &tio);
    cfsetospeed(&tio, speed);
    cfsetispeed(&tio, speed);
    ::tcsetattr(pty.master(), TCSANOW, &tio);
}

} // namespace

// Tests save settings, connect a link to one end of a pseudo-terminal and look at the link, the
// line and the recorded pauses. init() gives each test empty settings and a new link, so no test
// depends on the order they run in.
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
    void missingDevice_data();
    void missingDevice();
    void overridesTakeThePlaceOfTheSettings();
    void overriddenDeviceWithoutSavedSettings();
    void silentLine();
    void probeTranscript_data();
    void probeTranscript();
    void openReplacesTheHeldPort();
    void closeMarksNotOpen();

  private:
    // Call this anew each time instead of keeping the reference, since a test may replace m_link
    // midway.
    RadioLink& link() { return *m_link; }

    // The milliseconds of each pause asked for, in order, filled by the hook that init() sets.
    QList<int> m_pauses;
    std::unique_ptr<RadioLink> m_link;
};

void TestConnection::initTestCase() {
    UseTemporarySettings();
}

// Pauses are recorded, not slept: nothing here waits for an answer that could come.
void TestConnection::init() {
    ClearSettings();
    m_link = std::make_unique<RadioLink>();
    m_pauses.clear();
    // The hook holds this object's address and appends to m_pauses, so it must not outlive the
    // test; cleanup() takes it out again.
    SetPauseHook([this](int ms) { m_pauses.append(ms); });
}

// QtTest runs this after a failed test as well, so the hook is removed even when a check returned
// early.
void TestConnection::cleanup() {
    SetPauseHook({});
    m_link.reset();
}

// The first two characters are taken as hex digits and the rest is ignored. A missing or non-hex
// character counts as 0 in its own place: "4" gives 0x40, not 0x04, and "G8" gives 0x08.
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
    // Anything outside 0 to 7 gives 0. That includes 19200, which is a speed and not an index.
    QCOMPARE(BaudForIndex(-1), 0u);
    QCOMPARE(BaudForIndex(8), 0u);
    QCOMPARE(BaudForIndex(19200), 0u);
}

// With nothing saved there is no port to probe, so the connection fails before any pause, and
// address and speed stay 0.
void TestConnection::noSavedSettings() {
    QVERIFY(!ConnectRadio(link()));
    QVERIFY(link().port() == nullptr);
    QCOMPARE(link().address(), std::uint8_t(0x00));
    QCOMPARE(link().address(), std::uint8_t(0x00));
    QCOMPARE(link().baud(), 0u);
    QVERIFY(m_pauses.isEmpty());
    QCOMPARE(ConnectionSummary(link()), std::string("no radio: no port chosen"));
}

void TestConnection::portIndexOutOfRange() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    // Every port number gets a working device, so the failure below can only come from the index.
    for (int index = 0; index < kComPortCount; ++index) {
        SavePortDevice(index, pty.device());
    }
    // Index 8 is one past the last. The speed (index 4, 19200) and the address are still taken
    // over although no port is opened.
    SaveConnection(8, 4, "48   -   IC-706");
    QVERIFY(!ConnectRadio(link()));
    QVERIFY(link().port() == nullptr);
    QCOMPARE(link().baud(), 19200u);
    QCOMPARE(link().address(), std::uint8_t(0x48));
    QCOMPARE(ConnectionSummary(link()), std::string("no radio: no port chosen"));
}

void TestConnection::lastPortIndexOpensCom8() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SavePortDevice(7, pty.device());
    SaveConnection(7, 4, "3A   -   IC-729");
    // The result is not checked: nothing answers on the far end, and this test is only about which
    // device is opened.
    ConnectRadio(link());
    QVERIFY(link().port() != nullptr);
    QCOMPARE(link().port()->device(), pty.device());
    QCOMPARE(link().address(), std::uint8_t(0x3A));
}

void TestConnection::speedIndexSetsTheLine() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    // Starts away from 9600, the speed of index 3, so that the check below sees a real change.
    SetLineSpeed(pty, B2400);
    SavePortDevice(0, pty.device());
    SaveConnection(0, 3, "48   -   IC-706");
    ConnectRadio(link());
    QVERIFY(link().isOpen());
    QCOMPARE(link().baud(), 9600u);
    QCOMPARE(SpeedOf(pty), speed_t(B9600));
    termios tio{};
    ::tcgetattr(pty.master(), &tio);
    // Eight data bits, no parity and one stop bit: of the masked flags only CS8 may be set.
    QCOMPARE(tio.c_cflag & (CSIZE | PARENB | CSTOPB), tcflag_t(CS8));
}

void TestConnection::speedIndexOutOfRangeKeepsSpeed() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SetLineSpeed(pty, B2400);
    SavePortDevice(0, pty.device());
    // A speed stored where an index belongs is out of range. The link's speed stays 0, and the
    // line keeps the 2400 it had.
    SaveConnection(0, 19200, "48   -   IC-706");
    ConnectRadio(link());
    QCOMPARE(link().baud(), 0u);
    QCOMPARE(SpeedOf(pty), speed_t(B2400));

    // A speed chosen before stays when the saved index is out of range.
    m_link = std::make_unique<RadioLink>();
    // Set before the port is opened, so connecting must carry it to the line: the device goes from
    // 2400 to 4800 even though the saved index 8 gives no speed.
    link().setBaud(4800);
    SaveConnection(0, 8, "48   -   IC-706");
    ConnectRadio(link());
    QCOMPARE(link().baud(), 4800u);
    QCOMPARE(SpeedOf(pty), speed_t(B4800));
}

// A device that is not there, saved or given on the command line: nothing is paused for and the
// summary names the device and why.
void TestConnection::missingDevice_data() {
    QTest::addColumn<bool>("given");
    QTest::newRow("saved") << false;
    QTest::newRow("given on the command line") << true;
}

void TestConnection::missingDevice() {
    QFETCH(bool, given);
    ConnectionOverrides overrides;
    if (given) {
        overrides.device = "/dev/orvex-no-such-port";
    } else {
        // Only the saved case fills slot 4. In the other case the slot stays empty, so the device
        // can only come from the override.
        SavePortDevice(4, "/dev/orvex-no-such-port");
    }
    SaveConnection(4, 4, "48   -   IC-706");
    QVERIFY(!ConnectRadio(link(), overrides));
    // The port object is kept after the failed open, which lets the summary name the device and
    // the system's reason.
    QVERIFY(link().port() != nullptr);
    QVERIFY(!link().isOpen());
    QVERIFY(m_pauses.isEmpty());
    QCOMPARE(ConnectionSummary(link()),
             std::string("no radio: /dev/orvex-no-such-port: No such file or directory"));
}

// The command line's values for one run: another device, radio and speed than the saved ones,
// which stay as they were.
void TestConnection::overridesTakeThePlaceOfTheSettings() {
    // Two separate devices, so that the checks can tell which one was opened.
    PtyPair saved;
    PtyPair given;
    QVERIFY(saved.isValid() && given.isValid());
    SetLineSpeed(given, B2400);
    SavePortDevice(4, saved.device());
    SaveConnection(4, 3, "48   -   IC-706");

    ConnectionOverrides overrides;
    overrides.device = given.device();
    overrides.radio = "94   -   IC-7300";
    // The override is the speed itself, while the saved setting is an index.
    overrides.baud = 115200;
    QVERIFY(!ConnectRadio(link(), overrides)); // nothing answers on the far end
    QVERIFY(link().isOpen());
    QCOMPARE(link().port()->device(), given.device());
    QCOMPARE(link().address(), std::uint8_t(0x94));
    QCOMPARE(link().baud(), 115200u);
    QCOMPARE(SpeedOf(given), speed_t(B115200));
    // A device given by path has no port number to name.
    QCOMPARE(ConnectionSummary(link()),
             "no radio: " + given.device() + ": the radio did not answer");

    // The default of -1 differs from the saved values, so a setting that was lost would show up
    // here.
    QCOMPARE(GetProfileInt(kSettingsSection, "port", -1), 4);
    QCOMPARE(GetProfileInt(kSettingsSection, "baud", -1), 3);
    QCOMPARE(GetProfileString(kSettingsSection, "radio", ""), std::string("48   -   IC-706"));
}

void TestConnection::overriddenDeviceWithoutSavedSettings() {
    PtyPair given;
    QVERIFY(given.isValid());
    ConnectionOverrides overrides;
    overrides.device = given.device();
    // With no radio chosen the address is 0x00, yet the port is opened and probed all the same.
    ConnectRadio(link(), overrides);
    QVERIFY(link().isOpen());
    QCOMPARE(link().port()->device(), given.device());
    QCOMPARE(link().address(), std::uint8_t(0x00));
    QCOMPARE(m_pauses, (QList<int>{100, 50}));
}

// Nothing comes back at all, not even the echo.
void TestConnection::silentLine() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SavePortDevice(4, pty.device());
    SaveConnection(4, 4, "48   -   IC-706");
    QVERIFY(!ConnectRadio(link()));
    QVERIFY(link().isOpen());
    // The probe's two pauses, one before its request and one after it, as probeTranscript() shows
    // them.
    QCOMPARE(m_pauses, (QList<int>{100, 50}));
    QCOMPARE(ConnectionSummary(link()),
             "no radio: COM5 " + pty.device() + ": the radio did not answer");

    // Closing after a failed probe keeps "the radio did not answer" as the reason. A port closed
    // without a probe reads "closed" instead, as in closeMarksNotOpen().
    link().close();
    QCOMPARE(ConnectionSummary(link()),
             "no radio: COM5 " + pty.device() + ": the radio did not answer");
}

// The line echoes what is sent, so the request coming back (FE FE 48 E0 ...) is no answer. Only
// the row with a frame from 48 to E0 behind the echo counts; a single FE there is not enough.
void TestConnection::probeTranscript_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("answered");

    QTest::newRow("radio answers") << "FE FE 48 E0 04 FD FE FE E0 48 04 05 01 FD" << true;
    QTest::newRow("radio off, echo only") << "FE FE 48 E0 04 FD" << false;
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("garbage") << "00 11 22 33 44 55 66 77" << false;
    QTest::newRow("one preamble byte") << "FE FE 48 E0 04 FD FE 00" << false;
}

void TestConnection::probeTranscript() {
    QFETCH(QString, reply);
    QFETCH(bool, answered);

    Transcript t;
    t.link().setBaud(9600);
    // The write time-outs 7 and 9 are there to be recognised afterwards: the probe may change only
    // the read ones.
    t.port()->setTimeouts({0, 0, 0, 7, 9});
    t.feedHex(reply.toStdString());
    QCOMPARE(ProbeRadio(t.link()), answered);
    // The same for every row: what comes back changes the result, not what is sent or how long is
    // waited.
    QCOMPARE(t.events(), (QStringList{"P100", "FE FE 48 E0 04 FD", "P50"}));
    QCOMPARE(t.port()->baud(), 9600u);

    // The short read, with the write time-outs the port had.
    const CommTimeouts applied = t.port()->timeouts();
    QCOMPARE(applied.readInterval, kTimeoutMax);
    QCOMPARE(applied.readTotalMultiplier, kTimeoutMax);
    QCOMPARE(applied.readTotalConstant, 5u);
    QCOMPARE(applied.writeTotalMultiplier, 7u);
    QCOMPARE(applied.writeTotalConstant, 9u);
}

// Reopening the device the link already holds must not trip over its own lock.
void TestConnection::openReplacesTheHeldPort() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SavePortDevice(2, pty.device());
    OpenComPort(link(), 2);
    QVERIFY(link().isOpen());
    // The second open has to let go of the first port before it takes the device again; index 2 is
    // shown as COM3 below.
    OpenComPort(link(), 2);
    QVERIFY(link().isOpen());
    link().setBaud(19200);
    QCOMPARE(ConnectionSummary(link()), "COM3 " + pty.device() + " 19200");

    // An index that names no port leaves the held one open and in place.
    OpenComPort(link(), -1);
    QVERIFY(link().isOpen());
    QCOMPARE(link().port()->device(), pty.device());
}

void TestConnection::closeMarksNotOpen() {
    // Closing a link that never had a port does nothing and creates none.
    link().close();
    QVERIFY(link().port() == nullptr);

    PtyPair pty;
    QVERIFY(pty.isValid());
    SavePortDevice(5, pty.device());
    OpenComPort(link(), 5);
    QVERIFY(link().isOpen());
    link().close();
    // A closed port object stays with the link, so a non-null port() does not mean open; isOpen()
    // tells.
    QVERIFY(link().port() != nullptr);
    QVERIFY(!link().isOpen());
    // Configuring a closed port must neither reopen it nor change what the summary says.
    link().configure();
    QCOMPARE(ConnectionSummary(link()), "no radio: COM6 " + pty.device() + " closed");
}

QTEST_APPLESS_MAIN(TestConnection)
#include "test_connection.moc"
