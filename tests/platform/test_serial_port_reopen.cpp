// SPDX-License-Identifier: GPL-3.0-or-later
// A serial port whose line fails: a hang-up, found by a read, a waiting read or a write, closes
// the port and says why; reopen() opens the same path again, exclusive and with the speed that
// was set, also when the path now leads to a new device node (a USB adapter plugged back in).
#include "platform/serial_port.h"
#include "tests/platform/pty_pair.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

const std::uint8_t kFrame[] = {0xFE, 0xFE, 0x48, 0xE0, 0x03, 0xFD};

// A symbolic link standing for a stable device name (as /dev/serial/by-id/ gives): it leads to
// one pty, goes away with it, and comes back leading to another.
class DeviceLink {
  public:
    DeviceLink() : m_path(m_dir.filePath(QStringLiteral("radio")).toStdString()) {}
    const std::string& path() const { return m_path; }
    bool pointTo(const PtyPair& pty) {
        remove();
        return ::symlink(pty.device().c_str(), m_path.c_str()) == 0;
    }
    void remove() { ::unlink(m_path.c_str()); }

  private:
    QTemporaryDir m_dir;
    std::string m_path;
};

// How the line's hang-up is found.
enum class Finder { Read, WaitingRead, Write };

// Runs the finder once; the result is what the call gave.
int Find(Finder finder, SerialPort& port) {
    std::uint8_t buf[16];
    switch (finder) {
    case Finder::Read:
        return port.read(buf, sizeof buf);
    case Finder::WaitingRead:
        return port.readWaiting(buf, sizeof buf, 60000);
    case Finder::Write:
        return port.write(kFrame, sizeof kFrame);
    }
    return -1;
}

bool SpeedIs(const PtyPair& pty, speed_t speed) {
    termios tio{};
    return ::tcgetattr(pty.master(), &tio) == 0 && cfgetospeed(&tio) == speed &&
           (tio.c_lflag & (ICANON | ECHO)) == 0 && (tio.c_cflag & CSIZE) == CS8;
}

// A port opened through link on a pty that is then pulled out: the hang-up found by a read
// has closed the port.
bool OpenThenPull(DeviceLink& link, SerialPort& port, std::uint32_t baud = 0) {
    auto first = std::make_unique<PtyPair>();
    if (!first->isValid() || !link.pointTo(*first) || !port.open(link.path()) ||
        (baud != 0 && !port.configure(baud))) {
        return false;
    }
    first.reset();
    link.remove();
    return Find(Finder::Read, port) == 0 && !port.isOpen();
}

} // namespace

Q_DECLARE_METATYPE(Finder)

class TestSerialPortReopen : public QObject {
    Q_OBJECT

  private slots:
    void hangUpClosesThePort_data();
    void hangUpClosesThePort();
    void closeForgetsTheFailure();
    void reopenNeedsAnOpenFirst();
    void onlyAStableNameComesBack();
    void reopenAfterTheNodeCameBack();
    void reopenTheSameNode();
    void reopenRefusedSaysWhy();
    void reopenWhileOtherThreadsReadAndWrite();
};

void TestSerialPortReopen::hangUpClosesThePort_data() {
    QTest::addColumn<Finder>("finder");
    QTest::newRow("short read") << Finder::Read;
    QTest::newRow("waiting read") << Finder::WaitingRead;
    QTest::newRow("write") << Finder::Write;
}

void TestSerialPortReopen::hangUpClosesThePort() {
    QFETCH(Finder, finder);
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    QVERIFY(port.failure().empty());
    pty.closeMaster();

    QCOMPARE(Find(finder, port), 0);
    QVERIFY(!port.isOpen());
    QCOMPARE(port.failure(), std::string("cable unplugged"));
    QVERIFY(port.lastError().empty());
    QCOMPARE(port.device(), pty.device());
    // Closed, the port neither writes nor waits for the line.
    QCOMPARE(port.write(kFrame, sizeof kFrame), 0);
    QVERIFY(!port.configure(19200));
}

void TestSerialPortReopen::closeForgetsTheFailure() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    pty.closeMaster();
    QCOMPARE(Find(Finder::Read, port), 0);
    QVERIFY(!port.failure().empty());
    port.close();
    QVERIFY(port.failure().empty());
}

void TestSerialPortReopen::reopenNeedsAnOpenFirst() {
    SerialPort port;
    QVERIFY(!port.canReopen());
    QVERIFY(!port.reopen());
    QVERIFY(!port.isOpen());
}

// A pseudo-terminal's own node is not worth reopening once it hung up: its number goes to the
// next terminal. A stable link to one is.
void TestSerialPortReopen::onlyAStableNameComesBack() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    DeviceLink link;
    QVERIFY(link.pointTo(pty));
    SerialPort direct;
    QVERIFY(direct.open(pty.device()));
    QVERIFY(!direct.canReopen());
    direct.close();
    SerialPort viaLink;
    QVERIFY(viaLink.open(link.path()));
    QVERIFY(viaLink.canReopen());
    SerialPort missing;
    QVERIFY(!missing.open("/dev/orvex-no-such-port"));
    QVERIFY(missing.canReopen());
}

// The adapter is pulled: the node and the stable link to it go away, reopening fails and says
// why, and the failure stays. Plugged back, the link leads to a new node; reopening opens it as
// the first open did, at the speed set before.
void TestSerialPortReopen::reopenAfterTheNodeCameBack() {
    DeviceLink link;
    SerialPort port;
    QVERIFY(OpenThenPull(link, port, 9600));
    const CommTimeouts waiting{kTimeoutMax, kTimeoutMax, 20, 0, 0};
    port.setTimeouts(waiting);
    QVERIFY(!port.reopen());
    QCOMPARE(port.lastError(), link.path() + ": No such file or directory");
    QCOMPARE(port.failure(), std::string("cable unplugged"));

    PtyPair second;
    QVERIFY(second.isValid());
    QVERIFY(link.pointTo(second));
    QVERIFY(port.reopen());
    QVERIFY(port.isOpen());
    QVERIFY(port.failure().empty());
    QVERIFY(port.lastError().empty());
    QCOMPARE(port.device(), link.path());
    QVERIFY(SpeedIs(second, B9600));
    QCOMPARE(port.timeouts().readTotalConstant, waiting.readTotalConstant);

    QCOMPARE(port.write(kFrame, sizeof kFrame), int(sizeof kFrame));
    QCOMPARE(DrainMaster(second.master()), std::vector<std::uint8_t>(kFrame, kFrame + 6));
    QCOMPARE(::write(second.master(), kFrame, sizeof kFrame), ssize_t(sizeof kFrame));
    std::uint8_t buf[16];
    QCOMPARE(port.readWaiting(buf, sizeof buf, 5000), int(sizeof kFrame));
    // As exclusive as the first open.
    SerialPort other;
    QVERIFY(!other.open(link.path()));
    QCOMPARE(other.lastError(), link.path() + ": Device or resource busy");
}

// A port may be reopened while its line still works (the link asks again after a write error
// that did not close it, or a test does): the old descriptor goes, its lock with it.
void TestSerialPortReopen::reopenTheSameNode() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialPort port;
    QVERIFY(port.open(pty.device()));
    QVERIFY(port.configure(4800));
    QVERIFY(port.reopen());
    QVERIFY(SpeedIs(pty, B4800));
    QCOMPARE(port.write(kFrame, sizeof kFrame), int(sizeof kFrame));
    QCOMPARE(DrainMaster(pty.master()).size(), sizeof kFrame);
}

// Plugged back in, the device is there but taken by another program: the caption's reason is
// now that, no longer the unplugged cable.
void TestSerialPortReopen::reopenRefusedSaysWhy() {
    DeviceLink link;
    SerialPort port;
    QVERIFY(OpenThenPull(link, port));
    QCOMPARE(port.failure(), std::string("cable unplugged"));

    PtyPair second;
    QVERIFY(second.isValid());
    QVERIFY(link.pointTo(second));
    SerialPort other;
    QVERIFY(other.open(link.path()));
    QVERIFY(!port.reopen());
    QCOMPARE(port.failure(), link.path() + ": Device or resource busy");
    other.close();
    QVERIFY(port.reopen());
    QVERIFY(port.failure().empty());
}

// The reader's thread waits on the line and the window's thread writes while the line hangs up
// and the port is reopened on a new node, again and again: nothing reaches a descriptor that
// was closed, and both threads end (ThreadSanitizer runs this test too).
void TestSerialPortReopen::reopenWhileOtherThreadsReadAndWrite() {
    DeviceLink link;
    auto pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isValid());
    QVERIFY(link.pointTo(*pty));
    SerialPort port;
    QVERIFY(port.open(link.path()));
    QVERIFY(port.configure(19200));

    std::atomic<bool> stop{false};
    std::atomic<long> bytesRead{0};
    std::thread reader([&] {
        std::uint8_t buf[64];
        while (!stop) {
            const int n = port.readWaiting(buf, sizeof buf, 20);
            bytesRead += n;
        }
    });
    std::thread writer([&] {
        while (!stop) {
            port.write(kFrame, sizeof kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    constexpr int kPlugs = 20;
    int reopened = 0;
    for (int i = 0; i < kPlugs; ++i) {
        [[maybe_unused]] const ssize_t sent = ::write(pty->master(), kFrame, sizeof kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pty.reset(); // hang-up and node gone
        auto next = std::make_unique<PtyPair>();
        QVERIFY(next->isValid());
        QVERIFY(link.pointTo(*next));
        pty = std::move(next);
        if (port.reopen()) {
            ++reopened;
        }
    }
    stop = true;
    port.interruptRead();
    reader.join();
    writer.join();
    QCOMPARE(reopened, kPlugs);
    QVERIFY(port.isOpen());
    QVERIFY(bytesRead > 0);
}

QTEST_APPLESS_MAIN(TestSerialPortReopen)
#include "test_serial_port_reopen.moc"
