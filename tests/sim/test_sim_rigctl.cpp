// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator against a client that is not ours: Hamlib's rigctl, as an IC-706 (model 3009, at
// 0x48), an IC-7300 (3073, at 0x94, USB speed without echo) and an IC-9700 (3081, at 0xA2, on
// 70 cm and 2 m), reads and sets the frequency and the mode and selects the VFO.

#include "tests/support/sim_radio.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

QByteArray hex(const QString& text) {
    return QByteArray::fromHex(text.toLatin1());
}

QStringList captures(const QString& text, const QString& pattern) {
    QStringList found;
    for (const auto& match : QRegularExpression(pattern).globalMatch(text))
        found << match.captured(1);
    return found;
}

} // namespace

class TestSimRigctl : public QObject {
    Q_OBJECT

  private slots:
    void hamlibDrivesTheRadio_data();
    void hamlibDrivesTheRadio();
};

// "sets", in the order rigctl is told them: a frame Hamlib sends to set something "=>" the radio's
// answer to a later read, which must come after it (the read reached the radio rather than
// rigctl's cache).
void TestSimRigctl::hamlibDrivesTheRadio_data() {
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QStringList>("rigArgs");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("frequencies");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QStringList>("sets");

    QTest::newRow("IC-706")
        << QStringList{} << QStringList{"-m", "3009", "-s", "19200"}
        << QStringList{"f", "F 3573000",   "f", "M CW 0", "m", "V VFOB",
                       "f", "F 145500000", "f", "V VFOA", "f", "m"}
        << QStringList{"14200000", "3573000", "7050000", "145500000", "3573000"}
        << QStringList{"CW", "CW"}
        << QStringList{"vfo=A", "a.freq=3.573000", "a.mode=CW", "b.freq=145.500000"}
        << QStringList{"FE FE 48 E0 05 00 30 57 03 00 FD => FE FE E0 48 03 00 30 57 03 00 FD",
                       "FE FE 48 E0 06 03 01 FD => FE FE E0 48 04 03 01 FD",
                       "FE FE 48 E0 05 00 00 50 45 01 FD => FE FE E0 48 03 00 00 50 45 01 FD"};
    // The later radios are read and set through 25 and 26 (the selected VFO's frequency and mode).
    QTest::newRow("IC-7300 at 115200 baud without echo")
        << QStringList{"--model", "IC-7300", "--no-echo", "--baud", "115200"}
        << QStringList{"-m", "3073", "-s", "115200"}
        << QStringList{"f",      "F 7074000", "f",          "M USB 0", "m",      "M CW 0", "m",
                       "V VFOB", "f",         "F 50313000", "f",       "V VFOA", "f",      "m"}
        << QStringList{"14200000", "7074000", "7050000", "50313000", "7074000"}
        << QStringList{"USB", "CW", "CW"}
        << QStringList{"model=IC-7300",    "vfo=A",     "a.freq=7.074000", "a.mode=CW",
                       "b.freq=50.313000", "b.mode=LSB"}
        << QStringList{
               "FE FE 94 E0 25 00 00 40 07 07 00 FD => FE FE E0 94 25 00 00 40 07 07 00 FD",
               "FE FE 94 E0 26 00 01 00 01 FD => FE FE E0 94 26 00 01 00 01 FD",
               "FE FE 94 E0 26 00 03 00 01 FD => FE FE E0 94 26 00 03 00 01 FD",
               "FE FE 94 E0 25 00 00 30 31 50 00 FD => FE FE E0 94 25 00 00 30 31 50 00 FD"};
    QTest::newRow("IC-9700 on 70 cm and 2 m")
        << QStringList{"--model", "IC-9700"} << QStringList{"-m", "3081", "-s", "19200"}
        << QStringList{"f", "F 435100000", "f", "M FM 0", "m", "V VFOB",
                       "f", "F 145900000", "f", "V VFOA", "f", "m"}
        << QStringList{"144300000", "435100000", "432200000", "145900000", "435100000"}
        << QStringList{"FM", "FM"}
        << QStringList{"model=IC-9700", "vfo=A", "a.freq=435.100000", "a.mode=FM",
                       "b.freq=145.900000"}
        << QStringList{
               "FE FE A2 E0 25 00 00 00 10 35 04 FD => FE FE E0 A2 25 00 00 00 10 35 04 FD",
               "FE FE A2 E0 26 00 05 00 01 FD => FE FE E0 A2 26 00 05 00 01 FD",
               "FE FE A2 E0 25 00 00 00 90 45 01 FD => FE FE E0 A2 25 00 00 00 90 45 01 FD"};
}

void TestSimRigctl::hamlibDrivesTheRadio() {
    QFETCH(QStringList, simArgs);
    QFETCH(QStringList, rigArgs);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, frequencies);
    QFETCH(QStringList, modes);
    QFETCH(QStringList, state);
    QFETCH(QStringList, sets);

    const QString rigctl = QStandardPaths::findExecutable(QStringLiteral("rigctl"));
    // The test command needs it (scripts/setup.sh installs it or stops).
    QVERIFY2(!rigctl.isEmpty(), "rigctl is not installed (Debian package libhamlib-utils): the "
                                "check of the simulator against Hamlib's Icom radios cannot run");

    SimRadio sim(simArgs);
    QVERIFY(sim.start());
    QProcess rig;
    rig.setProcessChannelMode(QProcess::MergedChannels);
    rig.start(rigctl, rigArgs + QStringList{"-r", sim.device()});
    QVERIFY(rig.waitForStarted(5000));

    // rigctl answers a read from its cache for a while after a set, so every command gets a pause
    // longer than that; and it exits 0 even after a time-out, so what it prints is checked.
    for (const QString& command : commands) {
        rig.write(command.toUtf8() + '\n');
        QTest::qWait(700);
    }
    rig.write("q\n");
    rig.closeWriteChannel();
    if (!rig.waitForFinished(10000))
        rig.kill();
    const QString output = QString::fromUtf8(rig.readAll());

    QCOMPARE(captures(output, QStringLiteral("Frequency: (\\d+)")), frequencies);
    QCOMPARE(captures(output, QStringLiteral("Mode: (\\w+)")), modes);
    QVERIFY2(!output.contains(QStringLiteral("error"), Qt::CaseInsensitive), qPrintable(output));

    const auto fields = sim.stateFields();
    for (const QString& expected : state) {
        const QString key = expected.section(QLatin1Char('='), 0, 0);
        QCOMPARE(key + "=" + fields.value(key), expected);
    }

    qsizetype previous = -1;
    for (const QString& set : sets) {
        const qsizetype at = sim.indexOfFrame(hex(set.section("=>", 0, 0)));
        QVERIFY2(at >= 0, qPrintable(set));
        QVERIFY2(at > previous, qPrintable(set));
        QVERIFY2(sim.indexOfFrame(hex(set.section("=>", 1, 1)), false, at) > at, qPrintable(set));
        previous = at;
    }
}

QTEST_GUILESS_MAIN(TestSimRigctl)
#include "test_sim_rigctl.moc"
