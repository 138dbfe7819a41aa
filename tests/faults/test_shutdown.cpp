// SPDX-License-Identifier: GPL-3.0-or-later
// The real program ended by SIGTERM, SIGINT and SIGHUP, as a desktop session or a terminal ends
// it: it quits as its Quit button does (reader stopped, port closed, list saved) and exits 0.
// A second instance started while the first holds the port is refused the port cleanly, says
// so, and never puts a frame on the line.
#include "platform/serial_port.h"
#include "radio/connection.h"
#include "tests/faults/app_process.h"
#include "tests/faults/fault_support.h"
#include "tests/support/modal_dialogs.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/window_fixture.h"
#include "ui/serialport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

namespace {

// Slow starts under the sanitizers are still well inside these.
constexpr int kStartMs = 30000;
constexpr int kExitMs = 20000;

const QByteArray kBeacon = "Beacon             14.25000  USB   -600        ";
const QByteArray kZed = "Zed                7.05000  LSB           ";

QByteArray Frame(const char* hex) {
    return QByteArray::fromHex(hex);
}

ino_t Inode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

int CountLogEvents(const SimRadio& sim, const QString& event) {
    return static_cast<int>(sim.events().count(event));
}

bool WaitForLogEvent(const SimRadio& sim, const QString& event, int count, int timeoutMs) {
    return QTest::qWaitFor([&] { return CountLogEvents(sim, event) >= count; }, timeoutMs);
}

// The opening sequence has reached the radio and been answered: VFO A, split off, then the
// requests for frequency and mode, the mode's answer last.
bool WaitForOpening(SimRadio& sim) {
    if (!sim.waitForFrame(Frame("FEFE48E00F00FD"), kStartMs)) {
        return false;
    }
    const qsizetype split = sim.indexOfFrame(Frame("FEFE48E00F00FD"));
    return sim.waitForFrame(Frame("FEFE48E004FD"), kStartMs, true, split) &&
           sim.waitForFrame(Frame("FEFEE0480401"
                                  "01FD"),
                            kStartMs, false, split);
}

QString Failed(AppProcess& app) {
    return QStringLiteral("exit code %1; output:\n%2").arg(app.exitCode()).arg(app.output());
}

} // namespace

class TestShutdown : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void signalQuitsAsQuitDoes_data();
    void signalQuitsAsQuitDoes();
    void signalDuringSetSerialPortSavesNothing();
    void secondSignalAnswersAFailedSave();
    void secondInstanceIsRefusedThePort();
};

void TestShutdown::signalQuitsAsQuitDoes_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestShutdown::signalQuitsAsQuitDoes() {
    QFETCH(int, signalNumber);
    SimRadio sim;
    QVERIFY(sim.start());
    ClearSettings();
    SaveConnectionToSim(sim.device());
    QTemporaryDir work;
    const QString list = work.filePath(QStringLiteral("freqs.txt"));
    const QByteArray stations = StationFileOf({kBeacon, kZed});
    QVERIFY(WriteWholeFile(list, stations));
    const ino_t before = Inode(list);

    AppProcess app(UseTemporarySettings(), work.path());
    QVERIFY(app.start());
    QVERIFY2(WaitForOpening(sim), qPrintable(app.output()));
    QCOMPARE(CountLogEvents(sim, "device opened"), 1);

    app.sendSignal(signalNumber);
    QVERIFY2(app.waitForExit(kExitMs), qPrintable(Failed(app)));
    QVERIFY2(app.exitCode() == 0, qPrintable(Failed(app)));
    QVERIFY(WaitForLogEvent(sim, "device closed", 1, 5000));
    // Saved anew (a save writes a new file and renames it into place), with the same stations.
    QCOMPARE(ReadWholeFile(list), stations);
    QVERIFY(Inode(list) != before);
}

void TestShutdown::signalDuringSetSerialPortSavesNothing() {
    // A first start: the Set Serial Port dialog waits; the list has not been loaded yet, so
    // ending here must not save an empty list over it.
    ClearSettings();
    QTemporaryDir work;
    const QString list = work.filePath(QStringLiteral("freqs.txt"));
    QVERIFY(WriteWholeFile(list, StationFileOf({kBeacon})));
    const ino_t before = Inode(list);

    AppProcess app(UseTemporarySettings(), work.path());
    QVERIFY(app.start());
    QVERIFY2(app.waitUntilIdle(kStartMs), qPrintable(Failed(app)));
    QVERIFY2(app.isRunning(), qPrintable(Failed(app)));
    app.sendSignal(SIGTERM);
    QVERIFY2(app.waitForExit(kExitMs), qPrintable(Failed(app)));
    QVERIFY2(app.exitCode() == 0, qPrintable(Failed(app)));
    QCOMPARE(ReadWholeFile(list), StationFileOf({kBeacon}));
    QCOMPARE(Inode(list), before);
}

void TestShutdown::secondSignalAnswersAFailedSave() {
    SimRadio sim;
    QVERIFY(sim.start());
    ClearSettings();
    SaveConnectionToSim(sim.device());
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("freqs.txt")));
    const QString inside = work.filePath(QStringLiteral("freqs.txt/notes"));
    QVERIFY(WriteWholeFile(inside, "kept\n"));

    AppProcess app(UseTemporarySettings(), work.path());
    QVERIFY(app.start());
    QVERIFY2(WaitForOpening(sim), qPrintable(app.output()));

    // The first signal closes the opening warning and quits: the port closes, the save fails
    // and the question waits for the operator.
    app.sendSignal(SIGTERM);
    QVERIFY(WaitForLogEvent(sim, "device closed", 1, kExitMs));
    QVERIFY2(app.waitUntilIdle(kExitMs), qPrintable(Failed(app)));
    QVERIFY2(app.isRunning(), qPrintable(Failed(app)));
    // The second answers it Quit Anyway.
    app.sendSignal(SIGTERM);
    QVERIFY2(app.waitForExit(kExitMs), qPrintable(Failed(app)));
    QVERIFY2(app.exitCode() == 0, qPrintable(Failed(app)));
    QVERIFY(QFileInfo(work.filePath(QStringLiteral("freqs.txt"))).isDir());
    QCOMPARE(ReadWholeFile(inside), QByteArray("kept\n"));
}

void TestShutdown::secondInstanceIsRefusedThePort() {
    SimRadio sim;
    QVERIFY(sim.start());
    const QString device = sim.device();
    ClearSettings();
    SaveConnectionToSim(device);
    QTemporaryDir work;
    const QString list = work.filePath(QStringLiteral("freqs.txt"));
    const QByteArray stations = StationFileOf({kBeacon, kZed});
    QVERIFY(WriteWholeFile(list, stations));

    AppProcess first(UseTemporarySettings(), work.path());
    QVERIFY(first.start());
    QVERIFY2(WaitForOpening(sim), qPrintable(first.output()));
    const qsizetype framesBefore = sim.frames().size();

    // The second instance, same settings, same working directory: the port is refused and its
    // Set Serial Port dialog waits (offscreen, nobody answers it).
    AppProcess second(UseTemporarySettings(), work.path());
    QVERIFY(second.start());
    QVERIFY2(second.waitUntilIdle(kStartMs), qPrintable(Failed(second)));
    QVERIFY2(second.isRunning(), qPrintable(Failed(second)));
    const ino_t firstSaved = Inode(list);

    // What it is told, here in this process as a third: the device is busy.
    const std::string busy = device.toStdString() + ": Device or resource busy";
    SerialPort port;
    QVERIFY(!port.open(device.toStdString()));
    QCOMPARE(port.lastError(), busy);
    RadioLink link;
    QVERIFY(!ConnectRadio(link));
    QCOMPARE(ConnectionSummary(link), "no radio: " + busy);
    {
        WindowFixture f;
        f.link().dropPort();
        bool serialPortDialog = false;
        ModalWatch watch([&serialPortDialog](QWidget* modal) {
            serialPortDialog = qobject_cast<CSerialport*>(modal) != nullptr;
            modal->close();
        });
        COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
        QVERIFY(serialPortDialog);
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("orvex3 - no radio: ") + QString::fromStdString(busy));
    }

    // Nothing but the first instance's frames went over the line, each one whole.
    const QList<SimFrame> frames = sim.frames();
    QCOMPARE(frames.size(), framesBefore);
    for (const SimFrame& frame : frames) {
        QVERIFY2(frame.bytes.startsWith("\xFE\xFE") && frame.bytes.endsWith('\xFD') &&
                     frame.bytes.indexOf("\xFE\xFE", 1) < 0,
                 frame.bytes.toHex(' ').constData());
    }
    QCOMPARE(CountLogEvents(sim, "device opened"), 1);
    QCOMPARE(CountLogEvents(sim, "device closed"), 0);

    // Ended in its dialog, the second saves nothing; the first then quits and saves.
    second.sendSignal(SIGTERM);
    QVERIFY2(second.waitForExit(kExitMs), qPrintable(Failed(second)));
    QVERIFY2(second.exitCode() == 0, qPrintable(Failed(second)));
    QCOMPARE(Inode(list), firstSaved);
    first.sendSignal(SIGTERM);
    QVERIFY2(first.waitForExit(kExitMs), qPrintable(Failed(first)));
    QVERIFY2(first.exitCode() == 0, qPrintable(Failed(first)));
    QVERIFY(WaitForLogEvent(sim, "device closed", 1, 5000));
    QCOMPARE(ReadWholeFile(list), stations);
    QVERIFY(Inode(list) != firstSaved);
}

QTEST_MAIN(TestShutdown)
#include "test_shutdown.moc"
