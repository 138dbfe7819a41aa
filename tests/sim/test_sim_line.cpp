// The simulator's line: the device, its link, reopening, the echo, pacing, the log and its
// command-line arguments.

#include "tests/sim/pty_client.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

#include <chrono>

namespace {

QByteArray hex(const QString& text) {
    return QByteArray::fromHex(text.toLatin1());
}

QString spaced(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

const QByteArray kRead = hex("FE FE 48 E0 03 FD");
const QByteArray kAnswer = hex("FE FE E0 48 03 00 00 20 14 00 FD");

qint64 steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Runs the simulator with arguments that stop it before it serves; gives exit code and stderr.
std::pair<int, QString> runRefused(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(CIV_SIM_PATH), args);
    process.closeWriteChannel();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return {-1, QStringLiteral("did not stop")};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestSimLine : public QObject {
    Q_OBJECT

  private slots:
    void servesAgainAfterReopen();
    void linkPointsToDevice();
    void linkNeverReplacesAFile();
    void signalEndsAndRemovesLink();
    void noEcho();
    void logRecordsTheWire();
    void pacingIsNeverFaster_data();
    void pacingIsNeverFaster();
    void badArguments_data();
    void badArguments();
    void listsModels();
};

void TestSimLine::servesAgainAfterReopen() {
    SimRadio sim;
    QVERIFY(sim.start());
    PtyClient client;
    for (int round = 0; round < 3; ++round) {
        QVERIFY(client.open(sim.device()));
        QCOMPARE(spaced(client.exchange(kRead, kRead.size() + kAnswer.size())),
                 spaced(kRead + kAnswer));
        client.close();
    }
    // A report sent while nobody has the device open is lost, not kept for the next client.
    QCOMPARE(sim.send("dial 14.2"), QStringLiteral("ok"));
    QVERIFY(client.open(sim.device()));
    QCOMPARE(spaced(client.readFor(100)), QString());
    QCOMPARE(sim.indexOfFrame(hex("FE FE 00 48 00 00 00 20 14 00 FD"), false), -1);
    QCOMPARE(spaced(client.exchange(kRead, kRead.size() + kAnswer.size())),
             spaced(kRead + kAnswer));
}

void TestSimLine::linkPointsToDevice() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString link = dir.filePath("radio");
    // A link left by an earlier run is replaced.
    QVERIFY(QFile::link("/nonexistent/pts", link));
    {
        SimRadio sim({"--link", link});
        QVERIFY(sim.start());
        QCOMPARE(QFileInfo(link).symLinkTarget(), sim.device());
        PtyClient client;
        QVERIFY(client.open(link));
        QCOMPARE(spaced(client.exchange(kRead, kRead.size() + kAnswer.size())),
                 spaced(kRead + kAnswer));
        sim.stop();
    }
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
}

void TestSimLine::linkNeverReplacesAFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me\n");
    file.close();

    const auto [code, error] = runRefused({"--link", path});
    QCOMPARE(code, 1);
    QVERIFY2(error.contains("not a symbolic link"), qPrintable(error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me\n"));
}

void TestSimLine::signalEndsAndRemovesLink() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString link = dir.filePath("radio");
    QProcess process;
    process.start(QStringLiteral(CIV_SIM_PATH), {"--link", link, "--log", dir.filePath("log")});
    QVERIFY(process.waitForReadyRead(5000));
    QVERIFY(QFileInfo(link).isSymLink());
    process.terminate();
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
}

void TestSimLine::noEcho() {
    SimRadio sim({"--no-echo"});
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    QCOMPARE(spaced(client.exchange(kRead, kAnswer.size())), spaced(kAnswer));
    QCOMPARE(spaced(client.readFor(30)), QString());
}

void TestSimLine::logRecordsTheWire() {
    SimRadio sim;
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    const qint64 before = steadyMicros();
    QCOMPARE(client.exchange(kRead, kRead.size() + kAnswer.size()), kRead + kAnswer);
    QVERIFY(sim.waitForFrame(kAnswer, 3000, false));
    const qint64 after = steadyMicros();

    const QList<SimFrame> frames = sim.frames();
    QCOMPARE(frames.size(), 2);
    QVERIFY(frames[0].toRadio);
    QCOMPARE(frames[0].bytes, kRead);
    QVERIFY(!frames[1].toRadio);
    QCOMPARE(frames[1].bytes, kAnswer);
    // The log's clock is the steady clock the tests and benchmarks read.
    QVERIFY(before <= frames[0].usec);
    QVERIFY(frames[0].usec <= frames[1].usec);
    QVERIFY(frames[1].usec <= after);
}

// Only lower bounds, which a busy machine cannot break: a paced line never delivers early. Both are
// measured from the request's arrival: its echo, the answer and three 11-byte reports all queue
// behind one another.
void TestSimLine::pacingIsNeverFaster_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<qint64>("leastReplyUsec");
    QTest::addColumn<qint64>("leastTotalUsec");
    // At 1200 baud a byte takes 10 / 1200 s: 17 bytes to the answer's end, 50 to the last report's.
    QTest::newRow("1200 baud") << QStringList{"--baud", "1200", "--reply-ms", "0"}
                               << qint64(141'666) << qint64(416'666);
    QTest::newRow("reply after 40 ms")
        << QStringList{"--reply-ms", "40"} << qint64(40'000) << qint64(40'000);
}

void TestSimLine::pacingIsNeverFaster() {
    QFETCH(QStringList, args);
    QFETCH(qint64, leastReplyUsec);
    QFETCH(qint64, leastTotalUsec);

    SimRadio sim(args);
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    QCOMPARE(client.exchange(kRead, kRead.size() + kAnswer.size()), kRead + kAnswer);
    QCOMPARE(sim.send("flood 3"), QStringLiteral("ok"));
    QCOMPARE(client.read(33, 5000).size(), 33);
    QVERIFY(sim.waitForFrame(hex("FE FE 00 48 00 30 00 20 14 00 FD"), 3000, false));

    const QList<SimFrame> frames = sim.frames();
    QCOMPARE(frames.size(), 5);
    const qint64 reply = frames[1].usec - frames[0].usec;
    const qint64 total = frames.last().usec - frames[0].usec;
    QVERIFY2(reply >= leastReplyUsec, qPrintable(QString::number(reply)));
    QVERIFY2(total >= leastTotalUsec, qPrintable(QString::number(total)));
}

void TestSimLine::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown model") << QStringList{"--model", "IC-999"} << "unknown radio model";
    QTest::newRow("controller address")
        << QStringList{"--address", "E0"} << "--address takes a radio's CI-V address";
    QTest::newRow("broadcast address")
        << QStringList{"--address", "00"} << "--address takes a radio's CI-V address";
    QTest::newRow("address not hexadecimal")
        << QStringList{"--address", "4G"} << "--address takes a radio's CI-V address";
    QTest::newRow("address too long")
        << QStringList{"--address", "148"} << "--address takes a radio's CI-V address";
    QTest::newRow("negative reply delay") << QStringList{"--reply-ms", "-1"} << "--reply-ms takes";
    QTest::newRow("baud too low") << QStringList{"--baud", "10"} << "--baud takes";
    QTest::newRow("baud not a number") << QStringList{"--baud", "fast"} << "--baud takes";
    QTest::newRow("missing value") << QStringList{"--log"} << "--log needs a value";
    QTest::newRow("unknown argument") << QStringList{"--bogus"} << "unknown argument '--bogus'";
}

void TestSimLine::badArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    const auto [code, message] = runRefused(args);
    QCOMPARE(code, 2);
    QVERIFY2(message.startsWith("civ-sim: ") && message.contains(error), qPrintable(message));
}

void TestSimLine::listsModels() {
    QProcess process;
    process.start(QStringLiteral(CIV_SIM_PATH), {"--list-models"});
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.first(), QStringLiteral("04  IC-735  (4 frequency bytes, no filter byte)"));
    QCOMPARE(lines.last(), QStringLiteral("48  IC-706"));
}

QTEST_GUILESS_MAIN(TestSimLine)
#include "test_sim_line.moc"
