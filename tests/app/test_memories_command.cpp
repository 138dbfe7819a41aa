// SPDX-License-Identifier: GPL-3.0-or-later
// --memories-export and --memories-import in the real program against the simulated IC-7300,
// without a display: the file written, the changes and misfits listed, nothing written without
// --yes, the backup and the writes with it, and the exit status.
#include "tests/faults/app_process.h"
#include "tests/faults/fault_support.h"
#include "tests/support/sim_radio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestMemoriesCommand : public QObject {
    Q_OBJECT
  private slots:
    void exportsEveryChannel();
    void importListsThenWritesWithYes();
    void radioWithoutLayoutFails();
};

namespace {

constexpr int kRunMs = 60000;

// Runs the program to its end; its exit status.
int Run(AppProcess& app, const QStringList& arguments) {
    if (!app.start(arguments) || !app.waitForExit(kRunMs))
        return -1;
    return app.exitCode();
}

QStringList Radio(const SimRadio& sim) {
    return {"--device", sim.device(), "--radio", "IC-7300", "--baud", "115200"};
}

} // namespace

void TestMemoriesCommand::exportsEveryChannel() {
    SimRadio sim({"--model", "IC-7300"});
    QVERIFY(sim.start());
    QCOMPARE(sim.send("channel 9 clear"), QString("ok"));
    QTemporaryDir config;
    QTemporaryDir work;
    AppProcess app(config.path(), work.path());
    QCOMPARE(Run(app, Radio(sim) << "--memories-export"
                                 << "all.csv"),
             0);
    QVERIFY2(app.output().contains("98 channels written to all.csv"), qPrintable(app.output()));
    const QByteArray csv = ReadWholeFile(work.filePath("all.csv"));
    QVERIFY(csv.startsWith("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"));
    QVERIFY(csv.contains("\n1,,1.830000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,LSB,"));
    QVERIFY(!csv.contains("\n9,"));
    QVERIFY(!csv.contains("\n100,"));

    // A channel that cannot be read: the file still comes, and the status says so.
    QCOMPARE(sim.send("channel 10 set 00 01"), QString("ok"));
    AppProcess again(config.path(), work.path());
    QCOMPARE(Run(again, Radio(sim) << "--memories-export"
                                   << "some.csv"),
             1);
    QVERIFY2(again.output().contains("channel 10 could not be read: 2 bytes where the IC-7300 "
                                     "sends 41"),
             qPrintable(again.output()));
    QVERIFY(QFile::exists(work.filePath("some.csv")));
}

void TestMemoriesCommand::importListsThenWritesWithYes() {
    SimRadio sim({"--model", "IC-7300"});
    QVERIFY(sim.start());
    QTemporaryDir config;
    QTemporaryDir work;
    const QString file = work.filePath("club.csv");
    QVERIFY(WriteWholeFile(file, "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                                 "Mode,Comment\n"
                                 "12,DX NET,14.190000,,0.000000,,88.5,88.5,USB,\n"
                                 "13,2M CALL,146.520000,,0.000000,,88.5,88.5,FM,\n"));
    const QString before = sim.send("channel 12");

    AppProcess dry(config.path(), work.path());
    QCOMPARE(Run(dry, Radio(sim) << "--memories-import"
                                 << "club.csv"),
             1);
    const QString listed = dry.output();
    QVERIFY2(listed.contains("does not fit: line 3, location 13: main frequency 146.520000 MHz "
                             "is outside what the IC-7300 tunes"),
             qPrintable(listed));
    QVERIFY2(listed.contains("channel 12: 3.570000 MHz RTTY -> 14.190000 MHz USB \"DX NET\""),
             qPrintable(listed));
    QVERIFY(listed.contains("nothing written: --yes writes these 1 channels"));
    QCOMPARE(sim.send("channel 12"), before);
    QVERIFY(QDir(work.path()).entryList({"memories-*.csv"}).isEmpty());

    AppProcess wet(config.path(), work.path());
    QCOMPARE(Run(wet, Radio(sim) << "--memories-import"
                                 << "club.csv"
                                 << "--yes"),
             1);
    QVERIFY2(wet.output().contains("1 channels written"), qPrintable(wet.output()));
    QVERIFY(sim.send("channel 12").contains("44 58 20 4E 45 54")); // "DX NET"
    const QStringList backups = QDir(work.path()).entryList({"memories-IC-7300-*.csv"});
    QCOMPARE(backups.size(), 1);
    QVERIFY(ReadWholeFile(work.filePath(backups.front())).contains("\n12,,3.570000,"));

    // Every row fits now, and the radio holds them: nothing to change, status 0.
    QVERIFY(WriteWholeFile(file, "Location,Name,Frequency,Mode\n12,DX NET,14.190000,USB\n"));
    AppProcess done(config.path(), work.path());
    QCOMPARE(Run(done, Radio(sim) << "--memories-import"
                                  << "club.csv"
                                  << "--yes"),
             0);
    QVERIFY2(done.output().contains("nothing to change"), qPrintable(done.output()));
}

void TestMemoriesCommand::radioWithoutLayoutFails() {
    SimRadio sim({"--model", "IC-706"});
    QVERIFY(sim.start());
    QTemporaryDir config;
    QTemporaryDir work;
    AppProcess app(config.path(), work.path());
    QCOMPARE(
        Run(app, {"--device", sim.device(), "--radio", "IC-706", "--memories-export", "x.csv"}), 1);
    QVERIFY2(app.output().contains("the memory layout of the IC-706 is not known"),
             qPrintable(app.output()));
    QVERIFY(!QFile::exists(work.filePath("x.csv")));
    for (const QString& frame : sim.receivedHex())
        QVERIFY2(!frame.contains(" E0 1A "), qPrintable(frame));
}

QTEST_GUILESS_MAIN(TestMemoriesCommand)
#include "test_memories_command.moc"
