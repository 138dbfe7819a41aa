// SPDX-License-Identifier: GPL-3.0-or-later
// The first connection fails, each way it can: the Set Serial Port dialog comes up with a line
// saying why, in the operator's words, and F3 trying the same again says the same. And the
// dialog opens on what was saved or given for the run, lists the device given, and OK saves a
// device chosen from the list in the port map.
#include "platform/port_names.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "radio/radio_link.h"
#include "tests/platform/pty_pair.h"
#include "tests/support/modal_dialogs.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/support/unprivileged.h"
#include "ui/control_ids.h"
#include "ui/serialport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kCom5 = 4;
const std::string kIc706 = "48   -   IC-706";

QComboBox* Combo(const CSerialport& d, int id) {
    return qobject_cast<QComboBox*>(d.controls().item(id));
}

// The reason the dialog showed at the start, and whether it was shown at all; Escape closes it.
struct Shown {
    bool dialog = false;
    QString reason;
    bool visible = false;
    QString again; // the reason F3 then gave for the same connection, where it was asked
};

Shown ConnectAtStart(RadioLink& link, const ConnectionOverrides& overrides = {}) {
    Shown shown;
    WhenModal<CSerialport>([&shown](CSerialport* d) {
        shown.dialog = true;
        shown.reason = d->reasonLabel()->text();
        shown.visible = d->reasonLabel()->isVisible() &&
                        d->reasonLabel()->geometry().bottom() < d->height() &&
                        d->reasonLabel()->y() > d->controls().button(IDOK)->geometry().bottom();
        d->reject();
    });
    ConnectToRadio(link, overrides);
    return shown;
}

// Set Serial Port again over the link a failed start left, as F3 opens it: Enter on what was
// tried, unchanged, tries it again. Returns the reason the dialog then shows.
QString ReconnectUnchanged(RadioLink& link) {
    CSerialport d(link);
    d.setReconnecting(true);
    QString reason;
    WhenModal<CSerialport>([&reason](CSerialport* dialog) {
        QWidget* focus = dialog->focusWidget();
        QTest::keyClick(focus != nullptr ? focus : dialog, Qt::Key_Return);
        if (!QTest::qWaitFor([dialog] { return !dialog->connecting(); }, 5000)) {
            qWarning("the reconnection did not end");
        }
        reason = dialog->reasonLabel()->text();
        dialog->reject();
    });
    d.exec();
    return reason;
}

constexpr char kAgainMark = '\x1e';

// The process has the device open: one of its descriptors names it.
bool HasOpen(qint64 pid, const std::string& device) {
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    const QFileInfoList links =
        descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(links.begin(), links.end(), [&device](const QFileInfo& link) {
        return link.symLinkTarget() == QString::fromStdString(device);
    });
}

// The process holds a flock(2) lock: the kernel's table of locks names it as the holder. Where
// that table cannot be read, only the open is looked for.
bool HoldsFlock(qint64 pid, const std::string& device) {
    if (!HasOpen(pid, device))
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return true;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 4 && fields[1] == "FLOCK" && fields[4] == QByteArray::number(pid))
            return true;
    }
    return false;
}

// The first start, then F3's Enter on what it tried.
Shown ConnectAtStartThenAgain(RadioLink& link) {
    Shown shown = ConnectAtStart(link);
    shown.again = ReconnectUnchanged(link);
    return shown;
}

// The same in a child process as a user without privileges (root drops to nobody there): the
// dialog's findings come back as text, the two reasons last, between them a record separator.
Shown ConnectUnprivileged(const QString& settingsFolder) {
    // The child reads the settings as the other user.
    ::chmod(QFile::encodeName(settingsFolder).constData(), 0755);
    const UnprivilegedRun run = RunUnprivileged([] {
        RadioLink link;
        const Shown shown = ConnectAtStartThenAgain(link);
        return std::string(shown.dialog ? "1" : "0") + (shown.visible ? "1" : "0") + "\n" +
               shown.reason.toStdString() + kAgainMark + shown.again.toStdString();
    });
    Shown shown;
    if (!run.ran) {
        shown.reason = QString::fromStdString(run.why);
        return shown;
    }
    const QString text = QString::fromStdString(run.text);
    shown.dialog = text.startsWith(QLatin1Char('1'));
    shown.visible = text.mid(1, 1) == QLatin1String("1");
    const QString reasons = text.section(QLatin1Char('\n'), 1);
    shown.reason = reasons.section(QLatin1Char(kAgainMark), 0, 0);
    shown.again = reasons.section(QLatin1Char(kAgainMark), 1);
    return shown;
}

} // namespace

class TestConnectionReasons : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void init() { ClearSettings(); }
    void reasonPerCause_data();
    void reasonPerCause();
    void opensOnWhatWasSaved();
    void opensOnTheRunsOverrides();
    void deviceChosenFromTheListIsSaved();
    void emptiedDeviceFieldIsThePortsOwnDevice();
};

void TestConnectionReasons::reasonPerCause_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QStringList>("says");
    QTest::newRow("nothing saved yet") << "first start" << QStringList{"No serial port is chosen"};
    QTest::newRow("device not there")
        << "missing" << QStringList{"is not there", "cable is not plugged in"};
    QTest::newRow("a regular file")
        << "file" << QStringList{"is not a serial port but a regular file"};
    QTest::newRow("no permission")
        << "permission" << QStringList{"You may not use", "with mode 0000", "udev rule"};
    QTest::newRow("held by another program")
        << "busy" << QStringList{"is in use by another program: flock (process "};
    QTest::newRow("held open by a program that takes no lock")
        << "held open" << QStringList{"is in use by another program: sleep (process "};
    QTest::newRow("nothing answers")
        << "silent"
        << QStringList{"No radio answered at address 48 (IC-706) at 19200 baud on COM5",
                       "CI-V address and baud rate"};
    QTest::newRow("a radio at another address")
        << "other address"
        << QStringList{"No radio answered at address 48 (IC-706)",
                       "A radio at address 94 (IC-7300) did answer"};
}

void TestConnectionReasons::reasonPerCause() {
    QFETCH(QString, cause);
    QFETCH(QStringList, says);
    QTemporaryDir dir;
    PtyPair pty;
    QVERIFY(pty.isValid());
    std::unique_ptr<SimRadio> sim;
    QProcess holder;
    std::string device = pty.device();
    if (cause == "missing") {
        device = QDir(dir.path()).filePath("ttyUSB0").toStdString();
    } else if (cause == "file") {
        device = QDir(dir.path()).filePath("freqs.txt").toStdString();
        QFile file(QString::fromStdString(device));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (cause == "permission") {
        QVERIFY(::chmod(device.c_str(), 0) == 0);
    } else if (cause == "busy") {
        const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
        if (flock.isEmpty()) {
            QSKIP("flock(1) is not installed");
        }
        holder.start(flock, {QString::fromStdString(device), "sleep", "30"});
        QVERIFY(holder.waitForStarted());
        const qint64 pid = holder.processId();
        QVERIFY(QTest::qWaitFor([pid, &device] { return HoldsFlock(pid, device); }, 5000));
    } else if (cause == "held open") {
        holder.start(
            "/bin/sh",
            {"-c", QStringLiteral("exec sleep 30 < %1").arg(QString::fromStdString(device))});
        QVERIFY(holder.waitForStarted());
        const qint64 pid = holder.processId();
        QVERIFY(QTest::qWaitFor([pid, &device] { return HasOpen(pid, device); }, 5000));
    } else if (cause == "other address") {
        sim = std::make_unique<SimRadio>(QStringList{"--model", "IC-7300"});
        QVERIFY(sim->start());
        device = sim->device().toStdString();
    }
    if (cause != "first start") {
        SaveConnection(kCom5, 4, kIc706);
        SavePortDevice(kCom5, device);
    }

    RadioLink link;
    // Root may open any device: the open that is refused runs as a user who may not. F3 after
    // a start that had no port opens on a port of its own, so there is nothing to compare.
    const Shown shown = cause == "permission"    ? ConnectUnprivileged(UseTemporarySettings())
                        : cause == "first start" ? ConnectAtStart(link)
                                                 : ConnectAtStartThenAgain(link);
    QVERIFY2(shown.dialog, qPrintable(shown.reason));
    for (const QString& part : says) {
        QVERIFY2(shown.reason.contains(part), qPrintable(shown.reason));
    }
    if (cause != "first start") {
        QCOMPARE(shown.again, shown.reason);
    }
    QVERIFY2(shown.visible, "the reason stands under the controls, inside the dialog");
    if (holder.state() != QProcess::NotRunning) {
        holder.kill();
        holder.waitForFinished();
    }
}

// Whatever was saved is what the dialog opens on, so that OK keeps it.
void TestConnectionReasons::opensOnWhatWasSaved() {
    SaveConnection(6, 7, "A4   -   IC-705");
    RadioLink link;
    CSerialport d(link);
    QVERIFY(d.controls().button(IDC_COM1 + 6)->isChecked());
    QCOMPARE(Combo(d, IDC_BAUD)->currentText(), QStringLiteral("115200"));
    QCOMPARE(Combo(d, IDC_RADIO)->currentText(), QStringLiteral("A4   -   IC-705"));

    // An address the list has no row for is kept as it was saved.
    SaveConnection(1, 2, "5A");
    CSerialport other(link);
    QVERIFY(other.controls().button(IDC_COM1 + 1)->isChecked());
    QCOMPARE(Combo(other, IDC_BAUD)->currentText(), QStringLiteral("4800"));
    QCOMPARE(Combo(other, IDC_RADIO)->currentText(), QStringLiteral("5A"));
    QTest::mouseClick(other.controls().button(IDOK), Qt::LeftButton);
    QCOMPARE(GetProfileString(kSettingsSection, "radio", "-"), std::string("5A"));
}

// The command line's radio, speed and device in place of the saved ones.
void TestConnectionReasons::opensOnTheRunsOverrides() {
    SaveConnection(6, 0, kIc706);
    SavePortDevice(3, "/dev/ttyUSB7");
    RadioLink link;
    ConnectionOverrides overrides;
    overrides.radio = "94   -   IC-7300";
    overrides.baud = 115200;
    overrides.device = "/dev/ttyUSB7";
    CSerialport d(link, overrides);
    QVERIFY(d.controls().button(IDC_COM1 + 3)->isChecked());
    QCOMPARE(Combo(d, IDC_BAUD)->currentText(), QStringLiteral("115200"));
    QCOMPARE(Combo(d, IDC_RADIO)->currentText(), QStringLiteral("94   -   IC-7300"));
    QVERIFY(d.deviceList()->currentItem() != nullptr);
    QCOMPARE(d.deviceList()->currentItem()->toolTip(), QStringLiteral("/dev/ttyUSB7"));
}

// A device no port maps to yet, chosen in the list: OK maps the checked port to it in "Ports"
// and opens it.
void TestConnectionReasons::deviceChosenFromTheListIsSaved() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    SaveConnection(kCom5, 4, kIc706);
    SavePortDevice(kCom5, "/dev/no-such-tty");
    RadioLink link;
    ConnectionOverrides overrides;
    overrides.device = pty.device();
    CSerialport d(link, overrides);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The given device stands in the list, chosen for the checked port.
    QVERIFY(d.controls().button(IDC_COM1 + kCom5)->isChecked());
    QCOMPARE(d.controls().button(IDC_COM1 + kCom5)->toolTip(),
             QString::fromStdString(pty.device()));
    // Another port, then the device again, by the mouse.
    QTest::mouseClick(d.controls().button(IDC_COM1 + 7), Qt::LeftButton);
    QCOMPARE(d.deviceList()->currentItem(), nullptr);
    QListWidgetItem* item = d.deviceList()->item(0);
    QTest::mouseClick(d.deviceList()->viewport(), Qt::LeftButton, {},
                      d.deviceList()->visualItemRect(item).center());
    QCOMPARE(d.controls().button(IDC_COM1 + 7)->toolTip(), QString::fromStdString(pty.device()));
    QTest::mouseClick(d.controls().button(IDOK), Qt::LeftButton);
    QCOMPARE(GetProfileInt(kSettingsSection, "port", -1), 7);
    QCOMPARE(DevicePathForPort(7), pty.device());
    QVERIFY(link.isOpen());
    QCOMPARE(link.port()->device(), pty.device());
}

// An emptied Device field is the checked port's own device, as an empty "Ports" entry is: F3's
// reconnection tries that device and names it, as the first start would.
void TestConnectionReasons::emptiedDeviceFieldIsThePortsOwnDevice() {
    QTemporaryDir dir;
    SaveConnection(kCom5, 4, kIc706);
    SavePortDevice(kCom5, QDir(dir.path()).filePath("ttyUSB0").toStdString());
    RadioLink link;
    CSerialport d(link);
    d.setReconnecting(true);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QLineEdit* field = d.deviceField();
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QString());
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&d] { return !d.connecting(); }, 10000));

    const QString own = QString::fromStdString(StandardDevicePathForPort(kCom5));
    QCOMPARE(own, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(field->text(), own);
    QVERIFY(link.port() != nullptr);
    QCOMPARE(QString::fromStdString(link.port()->device()), own);
    // Still open, unless a radio answers on this machine's own /dev/ttyUSB0.
    if (d.isVisible()) {
        QVERIFY2(d.reasonLabel()->text().contains(own), qPrintable(d.reasonLabel()->text()));
        d.reject();
    }
}

QTEST_MAIN(TestConnectionReasons)
#include "test_connection_reasons.moc"
