// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's line: the device, its link, reopening, the echo, pacing, the log and its
// command-line arguments.

#include "tests/sim/pty_client.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

#include <chrono>

namespace {

// QByteArray::fromHex skips characters that are not hexadecimal digits, so frames can be written
// with spaces between the bytes.
QByteArray hex(const QString& text) {
    return QByteArray::fromHex(text.toLatin1());
}

// The reverse of hex(), in upper case with spaces. Comparing frames as such text makes a failed
// QCOMPARE print them in the same form as the literals in the tests.
QString spaced(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// CI-V puts the addressee before the sender: 48 is the radio, E0 the controller, 03 asks for the
// frequency and FD ends the frame.
const QByteArray kRead = hex("FE FE 48 E0 03 FD");
// The addresses are swapped. The five data bytes are BCD digits with the lowest pair first: 00 00
// 20 14 00 reads backwards as 0014200000 Hz, or 14.2 MHz. Tests that use this answer rely on the
// simulator starting on that frequency.
const QByteArray kAnswer = hex("FE FE E0 48 03 00 00 20 14 00 FD");

// Microseconds on the monotonic clock, so that a change of the system time cannot disturb a
// comparison with the log's time stamps.
qint64 steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Runs the simulator with arguments that stop it before it serves; gives exit code and stderr.
std::pair<int, QString> runRefused(const QStringList& args) {
    // CIV_SIM_PATH has to be defined by the build as a string literal.
    QProcess process;
    process.start(QStringLiteral(CIV_SIM_PATH), args);
    // Closes the program's standard input, so it cannot sit waiting for a command from this test.
    process.closeWriteChannel();
    if (!process.waitForFinished(5000)) {
        // A program that accepts the arguments would go on running. It is killed and waited for,
        // so that no process outlives the helper, and -1 is returned, a code that matches neither
        // of the exit codes the callers expect (1 and 2).
        process.kill();
        process.waitForFinished();
        return {-1, QStringLiteral("did not stop")};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with the suffix _data fills the table
// of rows for the test of the same name. Every test starts its own simulator, so no dial setting,
// link or log carries over from one to the next.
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
    void deviceVanishesAndComesBack();
    void hangupMovesTheLinkAtOnce();
    void deviceCommandsOutOfTurn_data();
    void deviceCommandsOutOfTurn();
    void laterRadiosWithoutEcho_data();
    void laterRadiosWithoutEcho();
};

void TestSimLine::servesAgainAfterReopen() {
    SimRadio sim;
    QVERIFY(sim.start());
    PtyClient client;
    // Three rounds show that closing the device neither ends the simulator nor leaves stale bytes
    // in front of the next client's echo.
    for (int round = 0; round < 3; ++round) {
        QVERIFY(client.open(sim.device()));
        // With the echo on, the client first reads back its own 6 bytes and then the 11 of the
        // answer, so 17 bytes are awaited.
        QCOMPARE(spaced(client.exchange(kRead, kRead.size() + kAnswer.size())),
                 spaced(kRead + kAnswer));
        client.close();
    }
    // A report sent while nobody has the device open is lost, not kept for the next client.
    QCOMPARE(sim.send("dial 14.2"), QStringLiteral("ok"));
    QVERIFY(client.open(sim.device()));
    QCOMPARE(spaced(client.readFor(100)), QString());
    // The report dialled above, addressed to 00, must be missing from the recorded frames as well
    // as from the line. Dialling 14.2 keeps the starting frequency, so the exchange below can
    // still expect kAnswer.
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
    // Both checks are needed: exists() follows the link and is also false for one left dangling,
    // which only isSymLink() would notice.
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
    // A link path that cannot be used ends with code 1, while badArguments() expects 2 for a
    // faulty command line.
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
    // The first output serves as the sign that the program is up. The next check depends on the
    // link being made before anything is printed.
    QVERIFY(process.waitForReadyRead(5000));
    QVERIFY(QFileInfo(link).isSymLink());
    // On Unix this sends SIGTERM. A process killed by the signal would be reported as CrashExit,
    // so NormalExit with code 0 shows that the program caught it and shut down in order.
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
    // Only the 11 bytes of the answer are awaited. An echo would come first and begin FE FE 48
    // instead of FE FE E0, and the read after this one catches anything that trails the answer.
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
    // The client can have the answer before its record reaches the test, so wait for the record
    // before taking the upper time bound and the list of frames.
    QVERIFY(sim.waitForFrame(kAnswer, 3000, false));
    const qint64 after = steadyMicros();

    const QList<SimFrame> frames = sim.frames();
    // One record for the request and one for the answer: the echo the client read is not logged as
    // a frame of its own.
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
    // The USB speeds of the later radios: 17 and 50 bytes at 10 bits a byte.
    for (const qint64 baud : {38'400, 57'600, 115'200}) {
        // The numerators are 17 and 50 bytes times 10 bits times 1,000,000 microseconds. At 115200
        // baud that gives 1475 and 4340; integer division rounds down, which keeps both valid as
        // lower bounds. The qint64 type of baud also makes the quotients match the column type,
        // which Qt Test checks.
        QTest::newRow(qPrintable(QStringLiteral("%1 baud").arg(baud)))
            << QStringList{"--baud", QString::number(baud), "--reply-ms", "0"} << 170'000'000 / baud
            << 500'000'000 / baud;
    }
    // No speed is given here, so both bounds hold only the delay before the answer.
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
    // Three reports of 11 bytes each. The client must read them all before the log is examined.
    QCOMPARE(client.read(33, 5000).size(), 33);
    // The last of the three reports, with 30 in the lowest digit pair: 14.200030 MHz. Once it is
    // recorded, the log holds all five frames: request, answer and three reports.
    QVERIFY(sim.waitForFrame(hex("FE FE 00 48 00 30 00 20 14 00 FD"), 3000, false));

    const QList<SimFrame> frames = sim.frames();
    QCOMPARE(frames.size(), 5);
    const qint64 reply = frames[1].usec - frames[0].usec;
    const qint64 total = frames.last().usec - frames[0].usec;
    QVERIFY2(reply >= leastReplyUsec, qPrintable(QString::number(reply)));
    QVERIFY2(total >= leastTotalUsec, qPrintable(QString::number(total)));
}

// Each row pairs a command line with a fragment of the message it must produce. Only a fragment is
// compared, so the rest of the wording may change.
void TestSimLine::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown model") << QStringList{"--model", "IC-999"} << "unknown radio model";
    QTest::newRow("controller address")
        << QStringList{"--address", "E0"} << "--address takes a radio's CI-V address";
    QTest::newRow("broadcast address")
        << QStringList{"--address", "00"} << "--address takes a radio's CI-V address";
    // A parser that stopped at the first bad character would take this as 4.
    QTest::newRow("address not hexadecimal")
        << QStringList{"--address", "4G"} << "--address takes a radio's CI-V address";
    // Three digits: cutting the value down to one byte would turn 148 into 48, a valid radio
    // address.
    QTest::newRow("address too long")
        << QStringList{"--address", "148"} << "--address takes a radio's CI-V address";
    QTest::newRow("negative reply delay") << QStringList{"--reply-ms", "-1"} << "--reply-ms takes";
    QTest::newRow("baud too low") << QStringList{"--baud", "10"} << "--baud takes";
    QTest::newRow("baud not a number") << QStringList{"--baud", "fast"} << "--baud takes";
    QTest::newRow("transceive neither on nor off")
        << QStringList{"--transceive", "yes"} << "--transceive takes on or off";
    QTest::newRow("missing value") << QStringList{"--log"} << "--log needs a value";
    QTest::newRow("unknown argument") << QStringList{"--bogus"} << "unknown argument '--bogus'";
}

void TestSimLine::badArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    const auto [code, message] = runRefused(args);
    // Code 2 marks a faulty command line, and the message has to begin with the program's name.
    QCOMPARE(code, 2);
    QVERIFY2(message.startsWith("civ-sim: ") && message.contains(error), qPrintable(message));
}

void TestSimLine::listsModels() {
    QProcess process;
    process.start(QStringLiteral(CIV_SIM_PATH), {"--list-models"});
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 0);
    // Skipping empty parts drops the empty string after the final newline, which would otherwise
    // upset the count and last().
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The count and the positions below are fixed, so adding a model to the simulator means
    // updating them. The IC-9700 is looked up by its text alone, wherever it stands.
    QCOMPARE(lines.size(), 31);
    QCOMPARE(lines.first(), QStringLiteral("04  IC-735        0.030000 to 99.999999 MHz  "
                                           "(4 frequency bytes, no filter byte)"));
    QCOMPARE(lines[12], QStringLiteral("48  IC-706        0.030000 to 200.000000 MHz"));
    QCOMPARE(lines[24], QStringLiteral("94  IC-7300       0.030000 to 74.800000 MHz"));
    QCOMPARE(lines.last(), QStringLiteral("A4  IC-705        0.030000 to 199.999999, "
                                          "400.000000 to 470.000000 MHz"));
    QVERIFY(lines.contains(QStringLiteral("A2  IC-9700       144.000000 to 148.000000, "
                                          "430.000000 to 450.000000, 1240.000000 to "
                                          "1300.000000 MHz")));
}

// A USB radio switched off: its device goes, with the link; switched on, it comes back as another
// node behind the same link.
void TestSimLine::deviceVanishesAndComesBack() {
    SimRadio sim;
    QVERIFY(sim.start());
    const QString first = sim.device();
    QCOMPARE(QFileInfo(sim.link()).symLinkTarget(), first);
    PtyClient client;
    QVERIFY(client.open(sim.link()));
    QCOMPARE(spaced(client.exchange(kRead, kRead.size() + kAnswer.size())),
             spaced(kRead + kAnswer));

    QCOMPARE(sim.send("vanish"), QStringLiteral("ok"));
    // The client still holds the old device open here, so it must see the hangup itself instead of
    // merely failing at the next open.
    QVERIFY(client.hungUp(3000));
    QVERIFY(!QFileInfo(sim.link()).isSymLink());
    QCOMPARE(sim.stateFields().value("device"), QStringLiteral("gone"));
    // What the radio sends meanwhile is lost.
    QCOMPARE(sim.send("dial 7.1"), QStringLiteral("ok"));
    client.close();

    const QString second = sim.send("appear");
    QVERIFY2(second.startsWith("/dev/"), qPrintable(second));
    // A different path proves that the link was really moved: a client that remembered the first
    // path would miss the radio.
    QVERIFY(second != first);
    QCOMPARE(sim.device(), second);
    QCOMPARE(QFileInfo(sim.link()).symLinkTarget(), second);
    QCOMPARE(sim.stateFields().value("device"), second);
    QVERIFY(client.open(sim.link()));
    // 7.1 MHz, dialled while the device was gone. Only the report was lost; the radio kept the new
    // frequency and gives it when asked.
    const QByteArray answer = hex("FE FE E0 48 03 00 00 10 07 00 FD");
    QCOMPARE(spaced(client.exchange(kRead, kRead.size() + answer.size())), spaced(kRead + answer));

    QTRY_VERIFY_WITH_TIMEOUT(sim.events().contains("device opened"), 3000);
    const QStringList events = sim.events();
    QVERIFY2(events.contains("device gone: " + first), qPrintable(events.join('|')));
    QVERIFY(events.contains("lost, device gone: FE FE 00 48 00 00 00 10 07 00 FD"));
    QVERIFY(events.contains("device back: " + second));
}

// A radio that restarts at once: the client hangs up, and the link already leads to the new node.
void TestSimLine::hangupMovesTheLinkAtOnce() {
    SimRadio sim;
    QVERIFY(sim.start());
    const QString first = sim.device();
    PtyClient client;
    QVERIFY(client.open(sim.link()));
    QCOMPARE(spaced(client.exchange(kRead, kRead.size() + kAnswer.size())),
             spaced(kRead + kAnswer));

    const QString second = sim.send("hangup");
    QVERIFY2(second.startsWith("/dev/"), qPrintable(second));
    QVERIFY(second != first);
    QCOMPARE(sim.device(), second);
    // Checked before waiting for the client's hangup: by the time the command is answered, the
    // link must already lead to the new node, so a client that reopens at once finds it.
    QCOMPARE(QFileInfo(sim.link()).symLinkTarget(), second);
    QVERIFY(client.hungUp(3000));

    // A second client is used, so the new node is reached while the first object has not been
    // closed.
    PtyClient again;
    QVERIFY(again.open(sim.link()));
    QCOMPARE(spaced(again.exchange(kRead, kRead.size() + kAnswer.size())), spaced(kRead + kAnswer));
    QVERIFY(sim.events().contains("hung up: " + first + ", device now " + second));
}

// The column "before" holds the commands that bring the device into the state in which "command"
// must be refused.
void TestSimLine::deviceCommandsOutOfTurn_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("error");
    QTest::newRow("vanish twice") << QStringList{"vanish"} << "vanish"
                                  << "gone already";
    QTest::newRow("appear while there") << QStringList{} << "appear"
                                        << "the device is there";
    QTest::newRow("hangup while gone") << QStringList{"vanish"} << "hangup"
                                       << "the device is gone";
    // The device is gone, so a plain "appear" would be in turn here and only the extra word can
    // cause the refusal.
    QTest::newRow("appear with an argument") << QStringList{"vanish"} << "appear now"
                                             << "no arguments";
}

void TestSimLine::deviceCommandsOutOfTurn() {
    QFETCH(QStringList, before);
    QFETCH(QString, command);
    QFETCH(QString, error);
    SimRadio sim;
    QVERIFY(sim.start());
    for (const QString& line : before)
        QCOMPARE(sim.send(line), QStringLiteral("ok"));
    // Either a path or "gone". It is read again after the refusal to show that a refused command
    // changes nothing.
    const QString device = sim.stateFields().value("device");
    const QString answer = sim.send(command);
    QVERIFY2(answer.startsWith("error: ") && answer.contains(error), qPrintable(answer));
    QCOMPARE(sim.stateFields().value("device"), device);
}

// The later radios on USB send no echo; the answer alone comes back.
void TestSimLine::laterRadiosWithoutEcho_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("answer");
    QTest::newRow("IC-7300") << "IC-7300"
                             << "FE FE 94 E0 03 FD"
                             << "FE FE E0 94 03 00 00 20 14 00 FD";
    // The data bytes 00 00 30 44 01 read backwards as 0144300000 Hz, or 144.3 MHz, so this model
    // starts on another frequency than the IC-7300.
    QTest::newRow("IC-9700") << "IC-9700"
                             << "FE FE A2 E0 03 FD"
                             << "FE FE E0 A2 03 00 00 30 44 01 FD";
    // Command 04 asks for the mode and is answered with two data bytes instead of five, so this
    // answer is 8 bytes long.
    QTest::newRow("IC-705 mode") << "IC-705"
                                 << "FE FE A4 E0 04 FD"
                                 << "FE FE E0 A4 04 01 01 FD";
}

void TestSimLine::laterRadiosWithoutEcho() {
    QFETCH(QString, model);
    QFETCH(QString, request);
    QFETCH(QString, answer);
    SimRadio sim({"--model", model, "--no-echo", "--baud", "115200"});
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    const QByteArray expected = hex(answer);
    // The number of bytes to wait for comes from the expected answer, as its length differs
    // between rows. An echo would arrive first and fail the comparison.
    QCOMPARE(spaced(client.exchange(hex(request), expected.size())), spaced(expected));
    QCOMPARE(spaced(client.readFor(50)), QString());
}

// Supplies a main() with a QCoreApplication, so the tests need no display. The .moc include after
// it is required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSimLine)
#include "test_sim_line.moc"
