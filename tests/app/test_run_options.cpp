// SPDX-License-Identifier: GPL-3.0-or-later
// The real program started with the run options against the simulated IC-7300, over an empty
// settings store: it connects to the device given, at the radio's address, without the Set
// Serial Port dialog; it keeps its stations in the file given; and it saves none of the options.
// The network server is switched off, so that the test takes no fixed port.
#include "tests/faults/app_process.h"
#include "tests/faults/fault_support.h"
#include "tests/support/sim_radio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestRunOptions : public QObject {
    Q_OBJECT
  private slots:
    void connectsAsToldAndSavesNothing();
    void failedConnectionSaysWhyOnStderr();
};

namespace {

constexpr int kStartMs = 30000;
constexpr int kExitMs = 20000;

const QByteArray kClub = "Club net           3.65000  LSB           ";

} // namespace

void TestRunOptions::connectsAsToldAndSavesNothing() {
    SimRadio sim({QStringLiteral("--model"), QStringLiteral("IC-7300")});
    QVERIFY(sim.start());
    QTemporaryDir config;
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("lists")));
    const QString club = work.filePath(QStringLiteral("lists/club.txt"));
    QVERIFY(WriteWholeFile(club, StationFileOf({kClub})));

    AppProcess app(config.path(), work.path());
    QVERIFY(
        app.start({QStringLiteral("--device"), sim.device(), QStringLiteral("--radio"),
                   QStringLiteral("IC-7300"), QStringLiteral("--baud"), QStringLiteral("115200"),
                   QStringLiteral("--stations"), QStringLiteral("lists/club.txt"),
                   QStringLiteral("--rigctl"), QStringLiteral("off")}));
    // The probe, then the window's opening (VFO A, split off), all to the IC-7300's 94.
    QVERIFY2(sim.waitForFrame(QByteArray::fromHex("FEFE94E004FD"), kStartMs),
             qPrintable(app.output()));
    QVERIFY2(sim.waitForFrame(QByteArray::fromHex("FEFE94E00F00FD"), kStartMs),
             qPrintable(app.output()));

    app.sendSignal(SIGTERM);
    QVERIFY2(app.waitForExit(kExitMs), qPrintable(app.output()));
    QCOMPARE(app.exitCode(), 0);
    // Quit saved the list to the file given, and made no freqs.txt.
    QCOMPARE(ReadWholeFile(club), StationFileOf({kClub}));
    QVERIFY(!QFile::exists(work.filePath(QStringLiteral("freqs.txt"))));
    // Nothing of the command line went into the settings.
    const QByteArray settings =
        ReadWholeFile(config.filePath(QStringLiteral("OrvexRadioCntl/orvex3.conf")));
    for (const char* entry : {"port=", "baud=", "radio=", "COM", "rigctl"}) {
        QVERIFY2(!settings.contains(entry), settings.constData());
    }
}

// A device that is not there: the reason goes to stderr as well as into the dialog, which waits.
void TestRunOptions::failedConnectionSaysWhyOnStderr() {
    QTemporaryDir config;
    QTemporaryDir work;
    const QString missing = work.filePath(QStringLiteral("ttyUSB0"));
    AppProcess app(config.path(), work.path());
    QVERIFY(app.start(
        {QStringLiteral("--device"), missing, QStringLiteral("--rigctl"), QStringLiteral("off")}));
    QTRY_VERIFY2_WITH_TIMEOUT(
        app.output().contains(QStringLiteral("orvex3: %1 is not there").arg(missing)),
        qPrintable(app.output()), kStartMs);
    QVERIFY(app.isRunning());
}

QTEST_GUILESS_MAIN(TestRunOptions)
#include "test_run_options.moc"
