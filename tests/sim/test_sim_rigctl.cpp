// The simulator against a client that is not ours: Hamlib's rigctl as an IC-706 (model 3009, at
// 0x48) reads and sets the frequency and the mode and selects the VFO.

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
    void hamlibDrivesTheRadio();
};

void TestSimRigctl::hamlibDrivesTheRadio() {
    const QString rigctl = QStandardPaths::findExecutable(QStringLiteral("rigctl"));
    if (rigctl.isEmpty())
        QSKIP("rigctl is not installed (Debian package libhamlib-utils): the check of the "
              "simulator against Hamlib's IC-706 cannot run here");

    SimRadio sim;
    QVERIFY(sim.start());
    QProcess rig;
    rig.setProcessChannelMode(QProcess::MergedChannels);
    rig.start(rigctl, {"-m", "3009", "-r", sim.device(), "-s", "19200"});
    QVERIFY(rig.waitForStarted(5000));

    // rigctl answers a read from its cache for a while after a set, so every command gets a pause
    // longer than that; and it exits 0 even after a time-out, so what it prints is checked.
    const QStringList commands{"f", "F 3573000",   "f", "M CW 0", "m", "V VFOB",
                               "f", "F 145500000", "f", "V VFOA", "f", "m"};
    for (const QString& command : commands) {
        rig.write(command.toUtf8() + '\n');
        QTest::qWait(700);
    }
    rig.write("q\n");
    rig.closeWriteChannel();
    if (!rig.waitForFinished(10000))
        rig.kill();
    const QString output = QString::fromUtf8(rig.readAll());

    QCOMPARE(captures(output, QStringLiteral("Frequency: (\\d+)")),
             QStringList({"14200000", "3573000", "7050000", "145500000", "3573000"}));
    QCOMPARE(captures(output, QStringLiteral("Mode: (\\w+)")), QStringList({"CW", "CW"}));
    QVERIFY2(!output.contains(QStringLiteral("error"), Qt::CaseInsensitive), qPrintable(output));

    const auto state = sim.stateFields();
    QCOMPARE(state.value("vfo"), QStringLiteral("A"));
    QCOMPARE(state.value("a.freq"), QStringLiteral("3.573000"));
    QCOMPARE(state.value("a.mode"), QStringLiteral("CW"));
    QCOMPARE(state.value("b.freq"), QStringLiteral("145.500000"));

    // The reads after each set reached the radio rather than rigctl's cache.
    const QByteArray readFrequency = hex("FE FE 48 E0 03 FD");
    const qsizetype setA = sim.indexOfFrame(hex("FE FE 48 E0 05 00 30 57 03 00 FD"));
    QVERIFY(setA >= 0);
    QVERIFY(sim.indexOfFrame(readFrequency, true, setA) > setA);
    QVERIFY(sim.indexOfFrame(hex("FE FE E0 48 03 00 30 57 03 00 FD"), false, setA) > setA);
    const qsizetype setB = sim.indexOfFrame(hex("FE FE 48 E0 05 00 00 50 45 01 FD"));
    QVERIFY(setB > setA);
    QVERIFY(sim.indexOfFrame(hex("FE FE E0 48 03 00 00 50 45 01 FD"), false, setB) > setB);
    const qsizetype setMode = sim.indexOfFrame(hex("FE FE 48 E0 06 03 01 FD"));
    QVERIFY(setMode >= 0);
    QVERIFY(sim.indexOfFrame(hex("FE FE E0 48 04 03 01 FD"), false, setMode) > setMode);
}

QTEST_GUILESS_MAIN(TestSimRigctl)
#include "test_sim_rigctl.moc"
