// SPDX-License-Identifier: GPL-3.0-or-later
// Why a serial device would not open, in the operator's words: the wording per cause from given
// facts, and the facts read from a real system (the devices plugged in, who holds a port).
#include "platform/port_diagnosis.h"
#include "platform/serial_devices.h"
#include "platform/serial_port.h"
#include "tests/platform/pty_pair.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string At(const QTemporaryDir& dir, const QString& name) {
    return dir.filePath(name).toStdString();
}

bool Link(const std::string& target, const std::string& link) {
    return QFile::link(QString::fromStdString(target), QString::fromStdString(link));
}

bool Write(const std::string& path, const QByteArray& text) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

PortFacts OneCableFacts() {
    PortFacts facts;
    facts.present = {{"/dev/serial/by-id/usb-Silicon_Labs_CP2102_0001-if00-port0", "/dev/ttyUSB1",
                      "CP2102 USB to UART Bridge Controller"}};
    facts.user = "op";
    facts.owner = "root";
    facts.group = "dialout";
    facts.mode = 0660;
    facts.groupMayReadWrite = true;
    facts.kernelName = "ttyUSB1";
    return facts;
}

} // namespace

Q_DECLARE_METATYPE(PortFacts)

class TestPortDiagnosis : public QObject {
    Q_OBJECT
  private slots:
    void explains_data();
    void explains();
    void listsTheDevicesPluggedIn();
    void noDevicesFolder();
    void holderFromTheLockFile();
    void holderFromOpenFiles();
    void gathersTheFactsOfEachCause_data();
    void gathersTheFactsOfEachCause();
    void permissionFactsFromTheFile();
};

void TestPortDiagnosis::explains_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<PortFacts>("facts");
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<QStringList>("never");

    const PortFacts cable = OneCableFacts();
    QTest::newRow("not there, the devices present named")
        << ENOENT << cable
        << QStringList{"/dev/ttyUSB0 is not there", "cable is not plugged in",
                       "/dev/serial/by-id/usb-Silicon_Labs_CP2102_0001-if00-port0 (/dev/ttyUSB1, "
                       "CP2102 USB to UART Bridge Controller)"}
        << QStringList{};
    QTest::newRow("not there, nothing plugged in")
        << ENOENT << PortFacts{} << QStringList{"No USB serial device is plugged in"}
        << QStringList{};
    QTest::newRow("gone away") << ENXIO << cable << QStringList{"is not there"} << QStringList{};

    PortFacts outside = cable;
    QTest::newRow("not in the group")
        << EACCES << outside
        << QStringList{"You may not use /dev/ttyUSB0", "group dialout", "(op) are not in it",
                       "sudo usermod -aG dialout op", "log out and in again"}
        << QStringList{};
    PortFacts joined = cable;
    joined.listedInGroup = true;
    QTest::newRow("joined, not logged in again")
        << EACCES << joined << QStringList{"joined after this login began", "Log out and in"}
        << QStringList{};
    PortFacts uucp = cable;
    uucp.group = "uucp";
    QTest::newRow("another distribution's group")
        << EPERM << uucp << QStringList{"sudo usermod -aG uucp op"} << QStringList{};
    // A group that may not read and write the device is no group to join: the owner and the
    // mode say why, and a udev rule is the way out.
    PortFacts rootOnly = cable;
    rootOnly.user = "nobody";
    rootOnly.group = "root";
    rootOnly.mode = 0600;
    rootOnly.groupMayReadWrite = false;
    rootOnly.kernelName = "ttyS2";
    QTest::newRow("root's own, 0600")
        << EACCES << rootOnly
        << QStringList{"You may not use /dev/ttyUSB0: it belongs to root and the group root, "
                       "with mode 0600 (rw-------), which does not let the group root read "
                       "and write it.",
                       "KERNEL==\"ttyS2\", GROUP=\"dialout\", MODE=\"0660\"", "/etc/udev/rules.d/",
                       "udevadm trigger"}
        << QStringList{"usermod -aG root", "Join it with"};
    PortFacts readOnly = cable;
    readOnly.mode = 0640;
    readOnly.groupMayReadWrite = false;
    QTest::newRow("the group may only read")
        << EACCES << readOnly
        << QStringList{"0640 (rw-r-----)", "does not let the group dialout read and write it",
                       "udev rule"}
        << QStringList{"Join it with", "(op) are not in it"};
    PortFacts inGroup = cable;
    inGroup.listedInGroup = true;
    inGroup.inGroupNow = true;
    QTest::newRow("in the group, refused all the same")
        << EACCES << inGroup << QStringList{"mode 0660 (rw-rw----)", "something else", "udev rule"}
        << QStringList{"Join it with", "joined after this login began"};
    PortFacts unknown = cable;
    unknown.owner.clear();
    unknown.group.clear();
    unknown.groupMayReadWrite = false;
    QTest::newRow("nothing known of the device")
        << EACCES << unknown << QStringList{"You may not use /dev/ttyUSB0 (op).", "udev rule"}
        << QStringList{"Join it with"};

    PortFacts held = cable;
    held.holder = "minicom (process 4242)";
    QTest::newRow("busy, the holder known")
        << EBUSY << held
        << QStringList{"/dev/ttyUSB0 is in use by another program: minicom (process 4242)",
                       "Close that program"}
        << QStringList{};
    QTest::newRow("busy, the holder unknown")
        << EBUSY << cable << QStringList{"in use by another program", "rigctld"} << QStringList{};

    PortFacts file = cable;
    file.kind = "a regular file";
    QTest::newRow("a regular file")
        << ENOTTY << file
        << QStringList{"/dev/ttyUSB0 is not a serial port but a regular file",
                       "usb-Silicon_Labs_CP2102"}
        << QStringList{};
    QTest::newRow("another error")
        << EIO << cable << QStringList{"/dev/ttyUSB0: "} << QStringList{};
}

void TestPortDiagnosis::explains() {
    QFETCH(int, error);
    QFETCH(PortFacts, facts);
    QFETCH(QStringList, says);
    QFETCH(QStringList, never);
    const QString text = QString::fromStdString(ExplainOpenFailure("/dev/ttyUSB0", error, facts));
    for (const QString& part : says) {
        QVERIFY2(text.contains(part), qPrintable(text));
    }
    for (const QString& part : never) {
        QVERIFY2(!text.contains(part), qPrintable(text));
    }
}

// by-id links to the ttys, and the product string a few folders up from the tty's device folder
// in sysfs, as udev and the kernel lay them out.
void TestPortDiagnosis::listsTheDevicesPluggedIn() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("dev/serial/by-id"));
    QVERIFY(QDir(dir.path()).mkpath("sys/devices/usb1/1-1/1-1:1.0/ttyUSB0"));
    QVERIFY(QDir(dir.path()).mkpath("sys/devices/usb1/1-2/1-2:1.0"));
    QVERIFY(QDir(dir.path()).mkpath("sys/class/tty/ttyUSB0"));
    QVERIFY(QDir(dir.path()).mkpath("sys/class/tty/ttyACM0"));
    QVERIFY(Write(At(dir, "dev/ttyUSB0"), {}));
    QVERIFY(Write(At(dir, "dev/ttyACM0"), {}));
    QVERIFY(
        Write(At(dir, "sys/devices/usb1/1-1/product"), "CP2102 USB to UART Bridge Controller\n"));
    QVERIFY(Write(At(dir, "sys/devices/usb1/1-2/product"), "IC-705\n"));
    QVERIFY(Link(At(dir, "sys/devices/usb1/1-1/1-1:1.0/ttyUSB0"),
                 At(dir, "sys/class/tty/ttyUSB0/device")));
    QVERIFY(Link(At(dir, "sys/devices/usb1/1-2/1-2:1.0"), At(dir, "sys/class/tty/ttyACM0/device")));
    QVERIFY(Link(At(dir, "dev/ttyUSB0"),
                 At(dir, "dev/serial/by-id/usb-Silicon_Labs_CP2102_0001-if00-port0")));
    QVERIFY(
        Link(At(dir, "dev/ttyACM0"), At(dir, "dev/serial/by-id/usb-Icom_Inc._IC-705_12001-if00")));
    QVERIFY(Link(At(dir, "dev/ttyUSB9"), At(dir, "dev/serial/by-id/usb-gone-if00")));

    const std::vector<SerialDevice> devices =
        ListSerialDevices(At(dir, "dev/serial/by-id"), At(dir, "sys"));
    QCOMPARE(devices.size(), std::size_t{3});
    QCOMPARE(devices[0].path, At(dir, "dev/serial/by-id/usb-Icom_Inc._IC-705_12001-if00"));
    QCOMPARE(devices[0].device, At(dir, "dev/ttyACM0"));
    QCOMPARE(devices[0].product, std::string("IC-705"));
    QCOMPARE(devices[1].path, At(dir, "dev/serial/by-id/usb-Silicon_Labs_CP2102_0001-if00-port0"));
    QCOMPARE(devices[1].device, At(dir, "dev/ttyUSB0"));
    QCOMPARE(devices[1].product, std::string("CP2102 USB to UART Bridge Controller"));
    // A link whose tty has gone is still listed, without a device or product.
    QCOMPARE(devices[2].path, At(dir, "dev/serial/by-id/usb-gone-if00"));
    QCOMPARE(devices[2].device, std::string());
    QCOMPARE(DescribeSerialDevice(devices[0]),
             devices[0].path + " (" + devices[0].device + ", IC-705)");
    QCOMPARE(DescribeSerialDevice(devices[2]), devices[2].path);
}

void TestPortDiagnosis::noDevicesFolder() {
    QTemporaryDir dir;
    QVERIFY(ListSerialDevices(At(dir, "no-such-folder"), At(dir, "sys")).empty());
}

// The UUCP lock file's process number, in its ten-character text form, names the process.
void TestPortDiagnosis::holderFromTheLockFile() {
    QTemporaryDir locks;
    const QByteArray pid = QByteArray::number(::getpid()).rightJustified(10, ' ') + "\n";
    QVERIFY(Write(At(locks, "LCK..ttyUSB0"), pid));
    const std::string holder = FindPortHolder("/dev/ttyUSB0", locks.path().toStdString());
    QVERIFY2(
        QString::fromStdString(holder).endsWith(QStringLiteral(" (process %1)").arg(::getpid())),
        holder.c_str());
    QVERIFY2(holder.starts_with("test_port_diagn"), holder.c_str()); // comm keeps 15 characters
    // Another device's lock file is not this one's.
    QVERIFY(!FindPortHolder("/dev/ttyUSB1", locks.path().toStdString()).starts_with("test_port"));
}

// Without a lock file: the process that has the device open, found among the open files.
void TestPortDiagnosis::holderFromOpenFiles() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty()) {
        QSKIP("flock(1) is not installed");
    }
    QProcess holder;
    holder.start(flock, {QString::fromStdString(pty.device()), QStringLiteral("sleep"),
                         QStringLiteral("30")});
    QVERIFY(holder.waitForStarted());
    SerialPort port;
    QTRY_VERIFY_WITH_TIMEOUT(!port.open(pty.device()) && port.lastErrorCode() == EBUSY, 5000);
    QTemporaryDir noLocks;
    const std::string found = FindPortHolder(pty.device(), noLocks.path().toStdString());
    QCOMPARE(QString::fromStdString(found),
             QStringLiteral("flock (process %1)").arg(holder.processId()));
    QCOMPARE(GatherPortFacts(pty.device(), EBUSY).holder, found);
    holder.kill();
    holder.waitForFinished();
}

// The facts each cause brings in from the system, on real files.
void TestPortDiagnosis::gathersTheFactsOfEachCause_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << "missing" << ENOENT << "is not there";
    QTest::newRow("regular file") << "file" << ENOTTY << "is not a serial port but a regular file";
    QTest::newRow("folder") << "folder" << EISDIR << "is not a serial port but a folder";
}

void TestPortDiagnosis::gathersTheFactsOfEachCause() {
    QFETCH(QString, what);
    QFETCH(int, error);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QVERIFY(Write(At(dir, "file"), "not a tty"));
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const std::string path = At(dir, what);
    SerialPort port;
    QVERIFY(!port.open(path));
    QCOMPARE(port.lastErrorCode(), error);
    const QString text =
        QString::fromStdString(ExplainOpenFailure(path, error, GatherPortFacts(path, error)));
    QVERIFY2(text.contains(says), qPrintable(text));
}

// Owner, group and mode as the file has them. As root the file is given to nobody's user and
// group, whom root is not among; otherwise it stays the test's own, in its own group.
void TestPortDiagnosis::permissionFactsFromTheFile() {
    QTemporaryDir dir;
    const std::string path = At(dir, "ttyFake0");
    QVERIFY(Write(path, {}));
    QVERIFY(::chmod(path.c_str(), 0600) == 0);
    PortFacts facts = GatherPortFacts(path, EACCES);
    QCOMPARE(facts.mode, 0600u);
    QVERIFY(!facts.groupMayReadWrite);
    QCOMPARE(facts.owner, facts.user);
    QCOMPARE(facts.kernelName, std::string("ttyFake0"));
    QString text = QString::fromStdString(ExplainOpenFailure(path, EACCES, facts));
    QVERIFY2(text.contains("with mode 0600 (rw-------)") && text.contains("KERNEL==\"ttyFake0\"") &&
                 !text.contains("Join it with"),
             qPrintable(text));

    QVERIFY(::chmod(path.c_str(), 0660) == 0);
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        QVERIFY(nobody != nullptr);
        QVERIFY(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) == 0);
        const group* theirs = ::getgrgid(nobody->pw_gid);
        QVERIFY(theirs != nullptr);
        facts = GatherPortFacts(path, EACCES);
        QCOMPARE(facts.owner, std::string("nobody"));
        QCOMPARE(facts.group, std::string(theirs->gr_name));
        QVERIFY(facts.groupMayReadWrite);
        QVERIFY(!facts.inGroupNow);
        text = QString::fromStdString(ExplainOpenFailure(path, EACCES, facts));
        const QString join = QStringLiteral("sudo usermod -aG %1 %2")
                                 .arg(theirs->gr_name, QString::fromStdString(facts.user));
        QVERIFY2(text.contains(join), qPrintable(text));
    } else {
        facts = GatherPortFacts(path, EACCES);
        QVERIFY(facts.groupMayReadWrite);
        QVERIFY(facts.inGroupNow);
        text = QString::fromStdString(ExplainOpenFailure(path, EACCES, facts));
        QVERIFY2(!text.contains("Join it with") && text.contains("mode 0660"), qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(TestPortDiagnosis)
#include "test_port_diagnosis.moc"
