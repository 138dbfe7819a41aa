// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/serial_port.h"
#include "tests/platform/pty_pair.h"

#include <QtTest>

#include <future>
#include <thread>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Whether the terminal is open exclusively (TIOCEXCL), asked through a descriptor of our own.
bool IsExclusive(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int exclusive = 0;
    const bool asked = fd >= 0 && ::ioctl(fd, TIOCGEXCL, &exclusive) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return asked && exclusive != 0;
}

// A plain open of the device in a child process, as a program that takes no lock does; as root,
// the child gives up root first (root passes TIOCEXCL). The child's errno, 0 when it opened.
int PlainOpenInAnotherProcess(const std::string& device) {
    const passwd* nobody = ::getpwnam("nobody");
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && (nobody == nullptr || ::chmod(device.c_str(), 0666) != 0)) {
        return -1;
    }
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 0;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 0;
    const pid_t child = ::fork();
    if (child == 0) {
        if (asRoot && (::setgid(gid) != 0 || ::setuid(uid) != 0)) {
            ::_exit(255);
        }
        const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : errno);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Reads the port until count bytes came or a read brought nothing a few times in a row.
std::vector<std::uint8_t> ReadPort(SerialPort& port, int count, int maxPerRead = 512) {
    std::vector<std::uint8_t> bytes;
    int idle = 0;
    // Only an unbroken run of 20 empty reads ends the loop early, as any byte sets the count back
    // to 0. Lost bytes thus give a short result instead of a hanging test.
    while (static_cast<int>(bytes.size()) < count && idle < 20) {
        std::uint8_t buf[512];
        // Never asks for more than is still missing: with 256 wanted and 200 already read, the
        // request is for 56, even though maxPerRead is 512.
        const int n = port.read(buf, std::min(maxPerRead, count - static_cast<int>(bytes.size())));
        // A read that oversteps its limit throws away what came before, so that the caller's
        // comparison with the expected bytes fails.
        if (n > maxPerRead) {
            return {};
        }
        idle = n > 0 ? 0 : idle + 1;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    return bytes;
}

// Includes the values a terminal in its usual mode would act on or change, such as 0x03
// (interrupt), 0x0D (carriage return), 0x11 and 0x13 (flow control).
std::vector<std::uint8_t> AllByteValues() {
    std::vector<std::uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

// On Linux the master answers with the settings of the device end. The test can therefore see what
// the port has set without a second open of the device, which would be refused.
termios LineSettings(const PtyPair& pty) {
    termios tio{};
    ::tcgetattr(pty.master(), &tio);
    return tio;
}

// Far longer than any test waits: a waiting read that returns did not run out of time.
constexpr int kLongWaitMs = 60000;
// A third of kLongWaitMs: a read that ends within these 20 seconds cannot have come to the end of
// its 60.
constexpr auto kGenerous = std::chrono::seconds(20);

// What happens to a port while its waiting read runs, or before it starts.
enum class LineEvent { Interrupt, Close, HangUp, Bytes };

// False when the bytes could not be written.
bool Apply(LineEvent event, SerialPort& port, PtyPair& pty,
           const std::vector<std::uint8_t>& bytes) {
    switch (event) {
    case LineEvent::Interrupt:
        port.interruptRead();
        return true;
    case LineEvent::Close:
        port.close();
        return true;
    case LineEvent::HangUp:
        pty.closeMaster();
        return true;
    case LineEvent::Bytes:
        // Written at the master, so the port sees the bytes arrive from the line. A partial write
        // counts as failure.
        return ::write(pty.master(), bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }
    return false;
}

// A waiting read on another thread, as the reader makes it.
class WaitingRead {
  public:
    // std::launch::async is needed: a deferred task would not start until get(), and wait_for()
    // would never find it ready. The thread keeps a reference to the port and a pointer to this
    // object, so both have to stay in place until it ends.
    explicit WaitingRead(SerialPort& port)
        : m_result(std::async(std::launch::async, [this, &port] {
              const int n = port.readWaiting(m_buf, sizeof m_buf, kLongWaitMs);
              // A negative count is turned into 0 and so reads as no bytes.
              return std::vector<std::uint8_t>(m_buf, m_buf + std::max(n, 0));
          })) {}

    // The bytes it returned, once it has; false when it is still waiting after kGenerous.
    bool ended(std::vector<std::uint8_t>& bytes) {
        if (m_result.wait_for(kGenerous) != std::future_status::ready) {
            return false;
        }
        // get() empties the future, so once this has returned true it must not be called again on
        // the same object.
        bytes = m_result.get();
        return true;
    }

  private:
    // Must stay declared before m_result. Members are initialised in order, so the buffer is
    // zeroed before the thread that fills it starts; they are destroyed in reverse, so it is still
    // there while the thread finishes.
    std::uint8_t m_buf[64]{};
    // The destructor of a future from std::async waits for the task. Destroying a WaitingRead
    // whose read is still waiting therefore blocks until that read returns.
    std::future<std::vector<std::uint8_t>> m_result;
};

} // namespace

// Makes the type known to Qt's meta-type system, so that lists of it can be stored as test data.
Q_DECLARE_METATYPE(LineEvent)

class TestSerialPort : public QObject {
    Q_OBJECT

  private slots:
    void openFails_data();
    void openFails();
    void secondOpenIsRefused();
    void secondOpenFromAnotherProcessIsRefused();
    void exclusiveToAProgramThatTakesNoLock();
    void programThatHadItOpenIsNamed();
    void binaryBothWays();
    void rawLineSettings();
    void speeds_data();
    void speeds();
    void readGivesAtMostTheCountAsked();
    void readWithNothingWaitingGivesNothing();
    void startsWithTheShortRead();
    void readWhileAnotherThreadWrites();
    void closedPortDoesNothing();
    void farEndGone();
    void waitingReadEndsWithoutBytes_data();
    void waitingReadEndsWithoutBytes();
    void waitingReadGivesBytes_data();
    void waitingReadGivesBytes();
};

// The reason is the device path, a colon and the cause. /dev/null can be opened like any file, so
// it has to be turned down for not being a terminal; an empty path leaves nothing before the
// colon.
void TestSerialPort::openFails_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << "/dev/orvex-no-such-port"
                             << "/dev/orvex-no-such-port: No such file or directory";
    QTest::newRow("not a terminal") << "/dev/null"
                                    << "/dev/null: not a serial device";
    QTest::newRow("directory") << "/tmp"
                               << "/tmp: Is a directory";
    QTest::newRow("empty path") << ""
                                << ": No such file or directory";
}

// A failed open leaves a closed port that still remembers the device and the reason. Calls on it
// are allowed and have no effect: write and read give 0, configure gives false.
void TestSerialPort::openFails() {
    QFETCH(QString, device);
    QFETCH(QString, reason);

    SerialPort port;
    QVERIFY(!port.open(device.toStdString()));
    QVERIFY(!port.isOpen());
    QCOMPARE(QString::fromStdString(port.lastError()), reason);
    QCOMPARE(QString::fromStdString(port.device()), device);
    std::uint8_t buf[8] = {0xFE, 0xFE, 0x48, 0xE0, 0x04, 0xFD};
    QCOMPARE(port.write(buf, 6), 0);
    QCOMPARE(port.read(buf, 8), 0);
    QVERIFY(!port.configure(19200));
}

void TestSerialPort::secondOpenIsRefused() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort first;
    QVERIFY(first.open(pty.device()));
    QVERIFY(first.lastError().empty());

    SerialPort second;
    QVERIFY(!second.open(pty.device()));
    QCOMPARE(second.lastError(), pty.device() + ": Device or resource busy");
    // The refused open leaves the first one working.
    const std::uint8_t frame[] = {0xFE, 0xFE, 0x48, 0xE0, 0x03, 0xFD};
    QCOMPARE(first.write(frame, 6), 6);
    QCOMPARE(DrainMaster(pty.master()).size(), std::size_t(6));

    // The refusal lasts only as long as the first port is open, and the object that was refused
    // can be used to try again.
    first.close();
    QVERIFY(second.open(pty.device()));
}

void TestSerialPort::secondOpenFromAnotherProcessIsRefused() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));

    // The child also inherits the descriptor that port holds, but other.open() is a new open made
    // by a different process.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child must not return into the test runner. It answers through its exit status, 0 for
    // refused and 1 for opened, and _exit() leaves without running the destructors and exit
    // handlers it copied from the parent.
    if (child == 0) {
        SerialPort other;
        const bool opened = other.open(pty.device());
        ::_exit(opened ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // An exit status means something only after a normal exit, so a child ended by a signal has to
    // fail here first.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(port.isOpen());
}

// A program that opens the device without asking for the lock is kept out too, by TIOCEXCL;
// once the port is closed it may open it.
void TestSerialPort::exclusiveToAProgramThatTakesNoLock() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    QVERIFY(IsExclusive(pty.device()));
    QCOMPARE(PlainOpenInAnotherProcess(pty.device()), EBUSY);
    port.close();
    QVERIFY(!IsExclusive(pty.device()));
    QCOMPARE(PlainOpenInAnotherProcess(pty.device()), 0);
}

// A program that opened the device before us, without a lock, is named and the open refused,
// rather than both reading the radio's answers; the device is not left exclusive to it.
void TestSerialPort::programThatHadItOpenIsNamed() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    QProcess holder;
    holder.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec sleep 30 < %1").arg(QString::fromStdString(pty.device()))});
    QVERIFY(holder.waitForStarted());
    SerialPort port;
    const QString named = QStringLiteral("%1: in use by sleep (process %2)")
                              .arg(QString::fromStdString(pty.device()))
                              .arg(holder.processId());
    QTRY_COMPARE_WITH_TIMEOUT(port.open(pty.device()) ? QString()
                                                      : QString::fromStdString(port.lastError()),
                              named, 5000);
    QCOMPARE(port.lastErrorCode(), EBUSY);
    QVERIFY(!port.isOpen());
    QVERIFY(!IsExclusive(pty.device()));
    holder.kill();
    holder.waitForFinished();
    QVERIFY(port.open(pty.device()));
}

// No echo, no line editing, no signals, no CR/LF or XON/XOFF handling: every byte value
// travels unchanged in both directions.
void TestSerialPort::binaryBothWays() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    QVERIFY(port.configure(19200));
    const std::vector<std::uint8_t> all = AllByteValues();

    QCOMPARE(port.write(all.data(), 256), 256);
    QCOMPARE(DrainMaster(pty.master()), all);

    QCOMPARE(::write(pty.master(), all.data(), all.size()), ssize_t(256));
    QCOMPARE(ReadPort(port, 256), all);
    // Nothing came back to the far end: the port does not echo.
    QVERIFY(DrainMaster(pty.master()).empty());
}

void TestSerialPort::rawLineSettings() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    // A frame still on its way does not hold up the new settings.
    const std::uint8_t frame[] = {0xFE, 0xFE, 0x48, 0xE0, 0x04, 0xFD};
    QCOMPARE(port.write(frame, 6), 6);
    QVERIFY(port.configure(9600));

    const termios tio = LineSettings(pty);
    QCOMPARE(cfgetospeed(&tio), speed_t(B9600));
    QCOMPARE(cfgetispeed(&tio), speed_t(B9600));
    // Each mask picks out the bits that matter and leaves the others unchecked. CS8 with neither
    // PARENB nor CSTOPB is eight data bits, no parity and one stop bit.
    QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(tio.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    // CLOCAL ignores the modem control lines and CREAD lets bytes in; both have to be set, so the
    // mask is compared with itself.
    QCOMPARE(tio.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    QCOMPARE(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), tcflag_t(0));
    QCOMPARE(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP), tcflag_t(0));
    QCOMPARE(tio.c_oflag & OPOST, tcflag_t(0));
}

// The last column is the termios constant expected on the line afterwards, whether or not the
// speed was taken. On Linux these constants are codes, not the rates themselves, so they cannot be
// compared with the first column.
void TestSerialPort::speeds_data() {
    QTest::addColumn<quint32>("baud");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("speed");

    QTest::newRow("1200") << 1200u << true << int(B1200);
    QTest::newRow("2400") << 2400u << true << int(B2400);
    QTest::newRow("4800") << 4800u << true << int(B4800);
    QTest::newRow("9600") << 9600u << true << int(B9600);
    QTest::newRow("19200") << 19200u << true << int(B19200);
    QTest::newRow("38400") << 38400u << true << int(B38400);
    QTest::newRow("57600") << 57600u << true << int(B57600);
    QTest::newRow("115200") << 115200u << true << int(B115200);
    // Refused speeds leave the 4800 set before.
    QTest::newRow("none chosen") << 0u << false << int(B4800);
    QTest::newRow("300") << 300u << false << int(B4800);
    QTest::newRow("14400") << 14400u << false << int(B4800);
    QTest::newRow("230400") << 230400u << false << int(B4800);
}

void TestSerialPort::speeds() {
    QFETCH(quint32, baud);
    QFETCH(bool, taken);
    QFETCH(int, speed);

    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    // Gives a refused speed something to leave alone: with 14400 the next call returns false and
    // the line must still show B4800.
    QVERIFY(port.configure(4800));
    QCOMPARE(port.configure(baud), taken);
    const termios tio = LineSettings(pty);
    QCOMPARE(int(cfgetospeed(&tio)), speed);
    QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
}

void TestSerialPort::readGivesAtMostTheCountAsked() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    const std::uint8_t reply[] = {0xFE, 0xFE, 0xE0, 0x48, 0x03, 0x00, 0x50, 0x52, 0x45, 0x01, 0xFD};
    QCOMPARE(::write(pty.master(), reply, sizeof reply), ssize_t(sizeof reply));

    // Eleven bytes in requests of at most five take 5, 5 and 1 when each is filled. The comparison
    // covers both the limit, since ReadPort returns nothing when it is overstepped, and the bytes
    // left over, which must wait for the next read.
    const std::vector<std::uint8_t> got = ReadPort(port, sizeof reply, 5);
    QCOMPARE(got, std::vector<std::uint8_t>(reply, reply + sizeof reply));
}

void TestSerialPort::readWithNothingWaitingGivesNothing() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    std::uint8_t buf[8];
    QCOMPARE(port.read(buf, 8), 0);
    // The largest interval with both read totals at 0 is, in the Windows COMMTIMEOUTS convention,
    // a read that returns at once with whatever is there. The read before it ran with the starting
    // timeouts; both must give 0.
    port.setTimeouts({kTimeoutMax, 0, 0, 0, 0});
    QCOMPARE(port.read(buf, 8), 0);
    QCOMPARE(port.read(buf, 0), 0);
}

// No device is opened: the timeouts belong to the object and can be read and set before there is a
// line.
void TestSerialPort::startsWithTheShortRead() {
    SerialPort port;
    const CommTimeouts t = port.timeouts();
    QCOMPARE(t.readInterval, kTimeoutMax);
    QCOMPARE(t.readTotalMultiplier, kTimeoutMax);
    QCOMPARE(t.readTotalConstant, 5u);
    QCOMPARE(t.writeTotalMultiplier, 0u);
    QCOMPARE(t.writeTotalConstant, 0u);

    // The values follow the order of the fields, so the fifth is writeTotalConstant. It started at
    // 0, so the check cannot pass on the old value.
    port.setTimeouts({1, 2, 3, 4, 5});
    QCOMPARE(port.timeouts().writeTotalConstant, 5u);
}

// The reader thread reads while the window's thread writes frames.
void TestSerialPort::readWhileAnotherThreadWrites() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    constexpr int kFrames = 50;
    const std::uint8_t frame[] = {0xFE, 0xFE, 0x48, 0xE0, 0x06, 0x05, 0xFD};
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < kFrames; ++i) {
        expected.insert(expected.end(), frame, frame + sizeof frame);
    }
    // All 50 frames of 7 bytes, 350 in total, are queued before the reader starts, so it has bytes
    // to fetch while the other direction is being written.
    QCOMPARE(::write(pty.master(), expected.data(), expected.size()), ssize_t(expected.size()));

    std::vector<std::uint8_t> readBack;
    // At five bytes a time the 350 bytes take at least 70 reads, which gives the two directions
    // many chances to meet.
    std::thread reader([&] { readBack = ReadPort(port, static_cast<int>(expected.size()), 5); });
    for (int i = 0; i < kFrames; ++i) {
        // The result is not looked at here; a lost or torn frame shows up when the master is
        // drained below.
        port.write(frame, sizeof frame);
    }
    // The thread fills readBack without a lock, so it may be looked at only after the join.
    reader.join();
    QCOMPARE(readBack, expected);
    QCOMPARE(DrainMaster(pty.master()), expected);
}

void TestSerialPort::closedPortDoesNothing() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    port.close();
    QVERIFY(!port.isOpen());
    // Closing twice is allowed; the second call finds nothing to do.
    port.close();

    const std::uint8_t frame[] = {0xFE, 0xFE, 0x48, 0xE0, 0x03, 0xFD};
    std::uint8_t buf[8];
    QCOMPARE(port.write(frame, 6), 0);
    QCOMPARE(port.read(buf, 8), 0);
    QVERIFY(!port.configure(19200));
    // The write on the closed port must not have reached the line either.
    QVERIFY(DrainMaster(pty.master()).empty());
    // Closing released the device.
    SerialPort again;
    QVERIFY(again.open(pty.device()));
}

void TestSerialPort::farEndGone() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    // From here on the device end is hung up while the port still counts as open.
    pty.closeMaster();

    const std::uint8_t frame[] = {0xFE, 0xFE, 0x48, 0xE0, 0x03, 0xFD};
    std::uint8_t buf[8];
    QCOMPARE(port.write(frame, 6), 0);
    // The hang-up lasts, so it is read more than once: each read has to return with nothing.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(port.read(buf, 8), 0);
    }
    port.close();
}

// Events under "before" happen with no read running, those under "during" once one has been
// started. Each row contains an Interrupt or a Close, which is what ends the wait; a HangUp comes
// only together with an Interrupt.
void TestSerialPort::waitingReadEndsWithoutBytes_data() {
    QTest::addColumn<QList<LineEvent>>("before");
    QTest::addColumn<QList<LineEvent>>("during");

    QTest::newRow("interrupt during the wait") << QList<LineEvent>{} << QList{LineEvent::Interrupt};
    // The reader looks at its stop flag before it reads: a stop that comes in between still
    // ends the wait.
    QTest::newRow("interrupt just before it") << QList{LineEvent::Interrupt} << QList<LineEvent>{};
    QTest::newRow("port closed during the wait") << QList<LineEvent>{} << QList{LineEvent::Close};
    QTest::newRow("interrupt on a hung-up line")
        << QList{LineEvent::HangUp} << QList{LineEvent::Interrupt};
    QTest::newRow("line hangs up, then interrupt")
        << QList<LineEvent>{} << QList{LineEvent::HangUp, LineEvent::Interrupt};
}

void TestSerialPort::waitingReadEndsWithoutBytes() {
    QFETCH(QList<LineEvent>, before);
    QFETCH(QList<LineEvent>, during);
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    for (const LineEvent event : before) {
        QVERIFY(Apply(event, port, pty, {}));
    }

    // Declared after pty and port, so it is destroyed first, and its destructor waits for the
    // thread. The port is thus never destroyed under a running read.
    WaitingRead read(port);
    QTest::qSleep(20); // most likely inside the wait by now; the outcome is the same if not
    for (const LineEvent event : during) {
        QVERIFY(Apply(event, port, pty, {}));
    }
    std::vector<std::uint8_t> got;
    const bool ended = read.ended(got);
    if (!ended) {
        port.interruptRead(); // lets it go, so that the test fails rather than hangs
    }
    // A failed check returns from the function and so destroys the WaitingRead, which waits for
    // its thread. That is why the interrupt has to come before this line.
    QVERIFY2(ended, "the waiting read did not end");
    QVERIFY(got.empty());
}

void TestSerialPort::waitingReadGivesBytes_data() {
    QTest::addColumn<QList<LineEvent>>("before");
    QTest::addColumn<QList<LineEvent>>("during");

    QTest::newRow("bytes already there") << QList{LineEvent::Bytes} << QList<LineEvent>{};
    QTest::newRow("bytes during the wait") << QList<LineEvent>{} << QList{LineEvent::Bytes};
    // Whichever the read finds first, nothing is lost: bytes given first leave the interrupt to
    // end the next wait, an interrupt taken first leaves the bytes to be read.
    QTest::newRow("bytes and an interrupt")
        << QList{LineEvent::Interrupt, LineEvent::Bytes} << QList<LineEvent>{};
}

void TestSerialPort::waitingReadGivesBytes() {
    QFETCH(QList<LineEvent>, before);
    QFETCH(QList<LineEvent>, during);
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    const std::vector<std::uint8_t> report{0xFE, 0xFE, 0x00, 0x48, 0x00, 0x00,
                                           0x00, 0x05, 0x07, 0x00, 0xFD};
    for (const LineEvent event : before) {
        QVERIFY(Apply(event, port, pty, report));
    }
    // Only a row with an interrupt may see an empty read; in the others the first read has to
    // bring bytes.
    const bool interrupted = before.contains(LineEvent::Interrupt);

    std::vector<std::uint8_t> got;
    // Twelve passes at most. A read that is not empty takes at least one of the 11 bytes, and one
    // more pass may be needed for the empty read that uses up the interrupt.
    for (int reads = 0; reads <= static_cast<int>(report.size()); ++reads) {
        // A new object for each pass, since the result can be taken from one only once.
        WaitingRead read(port);
        if (reads == 0) {
            QTest::qSleep(20); // bytes written now most likely end a wait under way
            for (const LineEvent event : during) {
                QVERIFY(Apply(event, port, pty, report));
            }
        }
        std::vector<std::uint8_t> bytes;
        const bool ended = read.ended(bytes);
        if (!ended) {
            port.interruptRead(); // lets it go, so that the test fails rather than hangs
        }
        QVERIFY2(ended, "the waiting read did not end");
        if (!interrupted) {
            QVERIFY(!bytes.empty());
        }
        got.insert(got.end(), bytes.begin(), bytes.end());
        // Without an interrupt one read is enough. With one, reading goes on to the empty read:
        // bytes first gives 11 bytes, then nothing; interrupt first gives nothing at once, and the
        // 11 bytes are left for ReadPort.
        if (!interrupted || bytes.empty()) {
            break;
        }
    }
    // A read may hand over the frame before its last bytes are through the pty.
    const std::vector<std::uint8_t> rest =
        ReadPort(port, static_cast<int>(report.size() - got.size()));
    // When the report is already complete, the count asked for was 0 and nothing is added. After
    // an interrupt taken first it was 11, the whole report.
    got.insert(got.end(), rest.begin(), rest.end());
    QCOMPARE(got, report);
}

// No application object is made: the sleeps, threads and futures used here need no event loop.
QTEST_APPLESS_MAIN(TestSerialPort)
#include "test_serial_port.moc"
