// SPDX-License-Identifier: GPL-3.0-or-later
// The operator at the simulated radio: commands on its standard input and what they put on the
// line.

#include "tests/sim/pty_client.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

namespace {

QByteArray hex(const QString& text) {
    return QByteArray::fromHex(text.toLatin1());
}

QString spaced(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

const QStringList kUntouched{"power=on",      "line=plugged", "freq=14.200000", "mode=USB",
                             "filter=normal", "vfo=A",        "b.freq=7.050000"};

void compareState(SimRadio& sim, const QStringList& expected) {
    const auto fields = sim.stateFields();
    for (const QString& item : expected) {
        const QString key = item.section(QLatin1Char('='), 0, 0);
        QCOMPARE(key + "=" + fields.value(key), item);
    }
}

// Starts the radio, opens its device and has the operator give the commands before, each "ok".
bool startOperating(SimRadio& sim, PtyClient& client, const QStringList& before) {
    if (!sim.start() || !client.open(sim.device()))
        return false;
    for (const QString& line : before) {
        if (sim.send(line) != QLatin1String("ok"))
            return false;
    }
    return true;
}

// Hertz from packed BCD, least significant pair first.
qint64 decodeHz(const QByteArray& bytes) {
    qint64 hz = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        const auto b = static_cast<quint8>(bytes[i]);
        hz = hz * 100 + (b >> 4) * 10 + (b & 0x0F);
    }
    return hz;
}

} // namespace

class TestSimOperator : public QObject {
    Q_OBJECT

  private slots:
    void sends_data();
    void sends();
    void refuses_data();
    void refuses();
    void offRadioOnlyEchoes();
    void unpluggedLineIsSilent();
    void floodSendsEveryReport();
    void memoryLine_data();
    void memoryLine();
    void stateLineAtStart_data();
    void stateLineAtStart();
    void transceiveOffSendsNoReport_data();
    void transceiveOffSendsNoReport();
    void transceiveBackOn();
    void quitEnds();
};

void TestSimOperator::sends_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QStringList>("state");

    QTest::newRow("dial") << QStringList{} << "dial 7.05"
                          << "FE FE 00 48 00 00 00 05 07 00 FD"
                          << QStringList{"freq=7.050000", "a.freq=7.050000", "b.freq=7.050000"};
    QTest::newRow("dial to the hertz")
        << QStringList{} << "dial 145.525001"
        << "FE FE 00 48 00 01 50 52 45 01 FD" << QStringList{"freq=145.525001"};
    QTest::newRow("dial the lowest")
        << QStringList{} << "dial 0.03"
        << "FE FE 00 48 00 00 00 03 00 00 FD" << QStringList{"freq=0.030000"};
    QTest::newRow("mode") << QStringList{} << "mode FM"
                          << "FE FE 00 48 01 05 01 FD"
                          << QStringList{"mode=FM", "filter=normal", "b.mode=LSB"};
    QTest::newRow("mode narrow, any case")
        << QStringList{} << "mode cw narrow"
        << "FE FE 00 48 01 03 02 FD" << QStringList{"mode=CW", "filter=narrow"};
    QTest::newRow("IC-9700 dial 70 cm")
        << QStringList{"--model", "IC-9700"} << "dial 435.1"
        << "FE FE 00 A2 00 00 00 10 35 04 FD" << QStringList{"freq=435.100000"};
    QTest::newRow("IC-9700 dial 23 cm")
        << QStringList{"--model", "IC-9700"} << "dial 1296.2"
        << "FE FE 00 A2 00 00 00 20 96 12 FD" << QStringList{"freq=1296.200000"};
    QTest::newRow("IC-7300 dial its top")
        << QStringList{"--model", "IC-7300"} << "dial 74.8"
        << "FE FE 00 94 00 00 00 80 74 00 FD" << QStringList{"freq=74.800000"};
    QTest::newRow("IC-7300 mode narrow")
        << QStringList{"--model", "IC-7300"} << "mode USB narrow"
        << "FE FE 00 94 01 01 02 FD" << QStringList{"mode=USB", "filter=narrow"};
    QTest::newRow("IC-735 dial") << QStringList{"--model", "IC-735"} << "dial 7.05"
                                 << "FE FE 00 04 00 00 00 05 07 FD" << QStringList{"freq=7.050000"};
    QTest::newRow("IC-735 mode") << QStringList{"--model", "IC-735"} << "mode AM"
                                 << "FE FE 00 04 01 02 FD" << QStringList{"mode=AM"};
    QTest::newRow("raw garbage") << QStringList{} << "raw 01 02 FE"
                                 << "01 02 FE" << kUntouched;
    QTest::newRow("raw frame of another station") << QStringList{} << "raw FEFE E03A FBFD"
                                                  << "FE FE E0 3A FB FD" << kUntouched;
}

void TestSimOperator::sends() {
    QFETCH(QStringList, args);
    QFETCH(QString, command);
    QFETCH(QString, wire);
    QFETCH(QStringList, state);

    SimRadio sim(args);
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    QCOMPARE(sim.send(command), QStringLiteral("ok"));
    const QByteArray expected = hex(wire);
    QCOMPARE(spaced(client.read(expected.size(), 3000)), spaced(expected));
    QCOMPARE(spaced(client.readFor(30)), QString());
    QVERIFY(sim.waitForFrame(expected, 3000, false));
    compareState(sim, state);
}

void TestSimOperator::refuses_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("error");

    const QStringList none;
    const QStringList ic735{"--model", "IC-735"};
    QTest::newRow("dial without a number") << none << none << "dial"
                                           << "frequency in MHz";
    QTest::newRow("dial not a number") << none << none << "dial 7.05x"
                                       << "frequency in MHz";
    QTest::newRow("dial below range") << none << none << "dial 0.029"
                                      << "0.030000 to 200.000000";
    QTest::newRow("dial above range") << none << none << "dial 200.1"
                                      << "0.030000 to 200.000000";
    QTest::newRow("dial above the IC-735") << ic735 << none << "dial 145"
                                           << "to 99.999999";
    const QStringList ic9700{"--model", "IC-9700"};
    const QString bands9700 =
        "144.000000 to 148.000000, 430.000000 to 450.000000, 1240.000000 to 1300.000000 MHz";
    QTest::newRow("dial above the IC-7300")
        << QStringList{"--model", "IC-7300"} << none << "dial 74.80001"
        << "the IC-7300 tunes 0.030000 to 74.800000 MHz";
    QTest::newRow("dial between the IC-9700's bands") << ic9700 << none << "dial 200" << bands9700;
    QTest::newRow("dial below the IC-9700") << ic9700 << none << "dial 14.2" << bands9700;
    QTest::newRow("dial above the IC-9700") << ic9700 << none << "dial 1300.000001" << bands9700;
    QTest::newRow("dial 6 m on the IC-718")
        << QStringList{"--model", "IC-718"} << none << "dial 50.1"
        << "0.030000 to 29.999999 MHz";
    QTest::newRow("dial 200 MHz on the IC-706MkIIG")
        << QStringList{"--model", "706mkiig"} << none << "dial 200"
        << "0.030000 to 199.999999, 400.000000 to 470.000000 MHz";
    QTest::newRow("transceive neither on nor off") << none << none << "transceive maybe"
                                                   << "on or off";
    QTest::newRow("dial while off") << none << QStringList{"off"} << "dial 7.05"
                                    << "is off";
    QTest::newRow("unknown mode") << none << none << "mode XYZ"
                                  << "LSB, USB";
    QTest::newRow("mode with a bad word") << none << none << "mode FM wide"
                                          << "narrow";
    QTest::newRow("narrow on the IC-735") << ic735 << none << "mode CW narrow"
                                          << "no filter";
    QTest::newRow("mode while off") << none << QStringList{"off"} << "mode FM"
                                    << "is off";
    QTest::newRow("flood of none") << none << none << "flood 0"
                                   << "number of reports";
    QTest::newRow("flood not a number") << none << none << "flood many"
                                        << "number of reports";
    QTest::newRow("flood while off") << none << QStringList{"off"} << "flood 3"
                                     << "is off";
    QTest::newRow("raw without bytes") << none << none << "raw"
                                       << "hexadecimal";
    QTest::newRow("raw lone digit") << none << none << "raw FE F FD"
                                    << "hexadecimal";
    QTest::newRow("raw not hexadecimal") << none << none << "raw GG"
                                         << "hexadecimal";
    QTest::newRow("raw while unplugged") << none << QStringList{"unplug"} << "raw FE FE FD"
                                         << "unplugged";
    QTest::newRow("memory 0") << none << none << "memory 0"
                              << "1 to 99";
    QTest::newRow("memory 100") << none << none << "memory 100"
                                << "1 to 99";
    QTest::newRow("state with arguments") << none << none << "state now"
                                          << "no arguments";
    QTest::newRow("unknown command") << none << none << "frobnicate"
                                     << "unknown command";
    QTest::newRow("line too long")
        << none << none << QString(100'000, QLatin1Char('x')) << "line too long";
}

void TestSimOperator::refuses() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, before);
    QFETCH(QString, command);
    QFETCH(QString, error);

    SimRadio sim(args);
    PtyClient client;
    QVERIFY(startOperating(sim, client, before));
    const QString answer = sim.send(command);
    QVERIFY2(answer.startsWith(QStringLiteral("error: ")) && answer.contains(error),
             qPrintable(answer));
    QCOMPARE(spaced(client.readFor(100)), QString());
    const auto fields = sim.stateFields();
    QCOMPARE(fields.value("freq"), fields.value("a.freq"));
    QCOMPARE(fields.value("transceive"), QStringLiteral("on"));
    compareState(sim, {"mode=USB", "filter=normal", "vfo=A"});
}

void TestSimOperator::offRadioOnlyEchoes() {
    SimRadio sim;
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    const QByteArray read = hex("FE FE 48 E0 03 FD");
    const QByteArray answer = hex("FE FE E0 48 03 00 00 20 14 00 FD");

    QCOMPARE(sim.send("off"), QStringLiteral("ok"));
    compareState(sim, {"power=off"});
    QCOMPARE(spaced(client.exchange(read, read.size())), spaced(read));
    QCOMPARE(spaced(client.readFor(150)), QString());
    QVERIFY(sim.waitForFrame(read, 3000));

    QCOMPARE(sim.send("on"), QStringLiteral("ok"));
    QCOMPARE(spaced(client.exchange(read, read.size() + answer.size())), spaced(read + answer));
}

void TestSimOperator::unpluggedLineIsSilent() {
    SimRadio sim;
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    const QByteArray read = hex("FE FE 48 E0 03 FD");

    QCOMPARE(sim.send("unplug"), QStringLiteral("ok"));
    QVERIFY(client.write(read));
    QCOMPARE(sim.send("dial 7.1"), QStringLiteral("ok"));
    QCOMPARE(spaced(client.readFor(150)), QString());
    compareState(sim, {"line=unplugged", "freq=7.100000"});

    QCOMPARE(sim.send("plug"), QStringLiteral("ok"));
    const QByteArray answer = hex("FE FE E0 48 03 00 00 10 07 00 FD");
    QCOMPARE(spaced(client.exchange(read, read.size() + answer.size())), spaced(read + answer));
}

void TestSimOperator::floodSendsEveryReport() {
    SimRadio sim;
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    const int count = 200;
    QCOMPARE(sim.send(QStringLiteral("flood %1").arg(count)), QStringLiteral("ok"));
    const QByteArray got = client.read(count * 11, 5000);
    QCOMPARE(got.size(), count * 11);
    for (int i = 0; i < count; ++i) {
        const QByteArray frame = got.mid(i * 11, 11);
        QCOMPARE(spaced(frame.left(5)), QStringLiteral("FE FE 00 48 00"));
        QCOMPARE(static_cast<quint8>(frame.back()), quint8(0xFD));
        QCOMPARE(decodeHz(frame.mid(5, 5)), 14'200'000 + 10 * (i + 1));
    }
    QCOMPARE(spaced(client.readFor(30)), QString());
    compareState(sim, {"freq=14.202000"});
}

void TestSimOperator::memoryLine_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("line");
    QTest::newRow("first") << "memory 1"
                           << "channel=1 freq=1.830000 mode=LSB filter=normal";
    QTest::newRow("narrow") << "memory 42"
                            << "channel=42 freq=3.600000 mode=WFM filter=narrow";
    QTest::newRow("last") << "memory 99"
                          << "channel=99 freq=28.150000 mode=LSB filter=narrow";
    QTest::newRow("IC-7300 as the IC-706") << "IC-7300 memory 42"
                                           << "channel=42 freq=3.600000 mode=WFM filter=narrow";
    QTest::newRow("IC-718 without 6 m") << "IC-718 memory 10"
                                        << "channel=10 freq=29.000000 mode=AM filter=normal";
    QTest::newRow("IC-706 on 6 m") << "memory 10"
                                   << "channel=10 freq=50.090000 mode=AM filter=normal";
    QTest::newRow("IC-9700 first") << "IC-9700 memory 1"
                                   << "channel=1 freq=144.050000 mode=LSB filter=normal";
    QTest::newRow("IC-9700 on 70 cm") << "IC-9700 memory 7"
                                      << "channel=7 freq=435.000000 mode=WFM filter=normal";
    QTest::newRow("IC-910H on 23 cm") << "IC-910H memory 90"
                                      << "channel=90 freq=1296.280000 mode=FM filter=narrow";
}

// "memory N", or "MODEL memory N" for another radio than the IC-706.
void TestSimOperator::memoryLine() {
    QFETCH(QString, command);
    QFETCH(QString, line);
    const QStringList words = command.split(' ');
    const bool otherModel = words.size() == 3;
    if (otherModel)
        command = words.mid(1).join(' ');
    SimRadio sim(otherModel ? QStringList{"--model", words[0]} : QStringList{});
    QVERIFY(sim.start());
    QCOMPARE(sim.send(command), line);
}

void TestSimOperator::stateLineAtStart_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("line");
    QTest::newRow("IC-706") << QStringList{}
                            << "model=IC-706 address=48 power=on line=plugged device=%1 "
                               "transceive=on vfo=A memory=off channel=1 split=off "
                               "freq=14.200000 mode=USB filter=normal a.freq=14.200000 a.mode=USB "
                               "a.filter=normal b.freq=7.050000 b.mode=LSB b.filter=normal";
    QTest::newRow("IC-9700, transceive off")
        << QStringList{"--model", "IC-9700", "--transceive", "off"}
        << "model=IC-9700 address=A2 power=on line=plugged device=%1 transceive=off vfo=A "
           "memory=off channel=1 split=off freq=144.300000 mode=USB filter=normal "
           "a.freq=144.300000 a.mode=USB a.filter=normal b.freq=432.200000 b.mode=LSB "
           "b.filter=normal tx=off ptt=accepts smeter=0 rfpower=0 swr=0 alc=0 data=off "
           "data.filter=0 a.data=off b.data=off af=100 rf=255 sql=0 txpower=255 mic=128 att=0 "
           "preamp=0 nb=0 nr=0 agc=2 lock=0 offset=0 rit=0";
}

void TestSimOperator::stateLineAtStart() {
    QFETCH(QStringList, args);
    QFETCH(QString, line);
    SimRadio sim(args);
    QVERIFY(sim.start());
    QCOMPARE(sim.state(), line.arg(sim.device()));
}

// With its transceive setting off the radio changes as the operator turns it, but tells nobody;
// a controller that asks still gets its answers.
void TestSimOperator::transceiveOffSendsNoReport_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("ask");
    QTest::addColumn<QStringList>("state");
    const QStringList byOption{"--transceive", "off"};
    const QStringList byCommand{"transceive off"};
    const QString readFrequency = "FE FE 48 E0 03 FD => FE FE E0 48 03 ";
    QTest::newRow("dial, option") << byOption << QStringList{} << "dial 7.1"
                                  << readFrequency + "00 00 10 07 00 FD"
                                  << QStringList{"freq=7.100000", "transceive=off"};
    QTest::newRow("dial, command")
        << QStringList{} << byCommand << "dial 7.1" << readFrequency + "00 00 10 07 00 FD"
        << QStringList{"freq=7.100000", "transceive=off"};
    QTest::newRow("mode") << QStringList{} << byCommand << "mode CW narrow"
                          << "FE FE 48 E0 04 FD => FE FE E0 48 04 03 02 FD"
                          << QStringList{"mode=CW", "filter=narrow"};
    QTest::newRow("flood") << QStringList{} << byCommand << "flood 5"
                           << readFrequency + "50 00 20 14 00 FD" << QStringList{"freq=14.200050"};
    QTest::newRow("IC-9700 dial") << QStringList{"--model", "IC-9700", "--transceive", "off"}
                                  << QStringList{} << "dial 435.3"
                                  << "FE FE A2 E0 03 FD => FE FE E0 A2 03 00 00 30 35 04 FD"
                                  << QStringList{"freq=435.300000"};
}

void TestSimOperator::transceiveOffSendsNoReport() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, before);
    QFETCH(QString, command);
    QFETCH(QString, ask);
    QFETCH(QStringList, state);
    SimRadio sim(args);
    PtyClient client;
    QVERIFY(startOperating(sim, client, before));
    QCOMPARE(sim.send(command), QStringLiteral("ok"));
    QCOMPARE(spaced(client.readFor(150)), QString());
    compareState(sim, state);

    // Asked, it answers with where it is now.
    const QByteArray request = hex(ask.section("=>", 0, 0));
    const QByteArray answer = hex(ask.section("=>", 1, 1));
    QCOMPARE(spaced(client.exchange(request, request.size() + answer.size())),
             spaced(request + answer));
    QCOMPARE(spaced(client.readFor(30)), QString());
}

void TestSimOperator::transceiveBackOn() {
    SimRadio sim({"--transceive", "off"});
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    QCOMPARE(sim.send("dial 7.1"), QStringLiteral("ok"));
    QCOMPARE(sim.send("transceive on"), QStringLiteral("ok"));
    QCOMPARE(sim.send("dial 7.2"), QStringLiteral("ok"));
    const QByteArray report = hex("FE FE 00 48 00 00 00 20 07 00 FD");
    QCOMPARE(spaced(client.read(report.size(), 3000)), spaced(report));
    QCOMPARE(spaced(client.readFor(50)), QString());
    compareState(sim, {"transceive=on", "freq=7.200000"});
}

void TestSimOperator::quitEnds() {
    SimRadio sim;
    QVERIFY(sim.start());
    QCOMPARE(sim.send("quit"), QStringLiteral("bye"));
    sim.stop();
    QVERIFY(!sim.isRunning());
}

QTEST_GUILESS_MAIN(TestSimOperator)
#include "test_sim_operator.moc"
