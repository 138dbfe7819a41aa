// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/meter_scale.h"

#include <QtTest>

#include <vector>

// The meters' published scales and the answer's BCD value, at the published points, between
// them and past them.
class TestMeterScale : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs the private slots in the order declared. A slot ending in _data is not a test of
    // its own: it fills a table, and the slot without the suffix then runs once for each row.
    void signal_data();
    void signal();
    void swr_data();
    void swr();
    void power_data();
    void power();
    void alc_data();
    void alc();
    void parse_data();
    void parse();
};

// The scale has two straight parts that meet at raw 120, S9. Below it both columns move: 13 / 120
// * 9 = 0.975 S units, and at 6 dB a unit that is -54 + 0.975 * 6 = -48.15 dB. Above it sUnits
// stays at 9 and only the dB grow, 60 dB over 121 steps: (180 - 120) * 60 / 121 = 29.752.
void TestMeterScale::signal_data() {
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("sUnits");
    QTest::addColumn<double>("dbOverS9");
    QTest::newRow("S0") << 0 << 0.0 << -54.0;
    QTest::newRow("S1") << 13 << 0.975 << -48.15;
    QTest::newRow("S5") << 67 << 5.025 << -23.85;
    QTest::newRow("S9") << 120 << 9.0 << 0.0;
    QTest::newRow("S9+30") << 180 << 9.0 << 29.752;
    QTest::newRow("S9+60") << 241 << 9.0 << 60.0;
    QTest::newRow("top") << 255 << 9.0 << 66.942;
    // Input outside 0 to 255 is held to the nearer end, so -5 reads as 0 and 999 as 255.
    QTest::newRow("below 0 is S0") << -5 << 0.0 << -54.0;
    QTest::newRow("above 255 is the top") << 999 << 9.0 << 66.942;
}

void TestMeterScale::signal() {
    QFETCH(int, raw);
    QFETCH(double, sUnits);
    QFETCH(double, dbOverS9);
    const SignalStrength strength = SignalFromRaw(raw);
    QVERIFY2(qAbs(strength.sUnits - sUnits) < 0.001, qPrintable(QString::number(strength.sUnits)));
    QVERIFY2(qAbs(strength.dbOverS9 - dbOverS9) < 0.001,
             qPrintable(QString::number(strength.dbOverS9)));
}

// Straight lines join the points 0, 48, 80 and 120. Raw 64 lies halfway between 1.5 and 2.0, hence
// 1.75. Past 120 the last slope goes on, 1.0 for 40 steps, so 255 gives 3 + 135 / 40 = 6.375.
void TestMeterScale::swr_data() {
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("swr");
    QTest::newRow("0") << 0 << 1.0;
    QTest::newRow("24") << 24 << 1.25;
    QTest::newRow("48") << 48 << 1.5;
    QTest::newRow("64") << 64 << 1.75;
    QTest::newRow("80") << 80 << 2.0;
    QTest::newRow("120") << 120 << 3.0;
    QTest::newRow("240") << 240 << 6.0;
    QTest::newRow("255") << 255 << 6.375;
}

void TestMeterScale::swr() {
    QFETCH(int, raw);
    QFETCH(double, swr);
    QVERIFY2(qAbs(SwrFromRaw(raw) - swr) < 0.001, qPrintable(QString::number(SwrFromRaw(raw))));
}

// Two slopes meet at raw 143, 50 percent. Raw 178 is halfway from there to 213, hence 75. The
// second slope is not capped at full power: 255 gives 100 + 42 * 50 / 70 = 130.
void TestMeterScale::power_data() {
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("rated");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("watts");
    QTest::newRow("nothing") << 0 << 100.0 << 0.0 << 0.0;
    QTest::newRow("half") << 143 << 100.0 << 50.0 << 50.0;
    QTest::newRow("three quarters") << 178 << 100.0 << 75.0 << 75.0;
    QTest::newRow("full") << 213 << 100.0 << 100.0 << 100.0;
    QTest::newRow("full of 10 W") << 213 << 10.0 << 100.0 << 10.0;
    // On the lower slope 71 * 50 / 143 = 24.825 percent, and that share of 10 W is 2.4825 W.
    QTest::newRow("quarter of 10 W") << 71 << 10.0 << 24.825 << 2.4825;
    QTest::newRow("past full") << 255 << 100.0 << 130.0 << 130.0;
}

void TestMeterScale::power() {
    QFETCH(int, raw);
    QFETCH(double, rated);
    QFETCH(double, percent);
    QFETCH(double, watts);
    QVERIFY2(qAbs(PowerPercentFromRaw(raw) - percent) < 0.001,
             qPrintable(QString::number(PowerPercentFromRaw(raw))));
    QVERIFY2(qAbs(PowerWattsFromRaw(raw, rated) - watts) < 0.001,
             qPrintable(QString::number(PowerWattsFromRaw(raw, rated))));
}

// The fraction is raw / 120 and is not cut off at 1, so a caller can see how far past the zone the
// reading is.
void TestMeterScale::alc_data() {
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("fraction");
    QTest::newRow("none") << 0 << 0.0;
    QTest::newRow("half the zone") << 60 << 0.5;
    QTest::newRow("top of the zone") << 120 << 1.0;
    QTest::newRow("past the zone") << 240 << 2.0;
}

void TestMeterScale::alc() {
    QFETCH(int, raw);
    QFETCH(double, fraction);
    // QCOMPARE allows doubles a tiny relative error, which shrinks to nothing at zero: the "none"
    // row needs exactly 0.0.
    QCOMPARE(AlcFractionFromRaw(raw), fraction);
}

// The value is two bytes of two decimal digits, high byte first: 01 20 reads as 100 + 20 = 120.
void TestMeterScale::parse_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("value"); // -1: refused
    QTest::newRow("0000") << QByteArray::fromHex("0000") << 0;
    QTest::newRow("0120") << QByteArray::fromHex("0120") << 120;
    QTest::newRow("0099") << QByteArray::fromHex("0099") << 99;
    QTest::newRow("0241") << QByteArray::fromHex("0241") << 241;
    QTest::newRow("0255") << QByteArray::fromHex("0255") << 255;
    // 02 56 is well-formed BCD but above 255, so it is refused, not held to the top as
    // SignalFromRaw does with 999.
    QTest::newRow("0256 is past the scale") << QByteArray::fromHex("0256") << -1;
    QTest::newRow("0300") << QByteArray::fromHex("0300") << -1;
    QTest::newRow("not BCD, high") << QByteArray::fromHex("0A20") << -1;
    QTest::newRow("not BCD, low") << QByteArray::fromHex("012F") << -1;
    QTest::newRow("one byte") << QByteArray::fromHex("01") << -1;
    QTest::newRow("three bytes") << QByteArray::fromHex("000120") << -1;
    QTest::newRow("none") << QByteArray() << -1;
}

void TestMeterScale::parse() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, value);
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    // A refusal is an empty optional. It shows as -1, which no accepted value from 0 to 255 can
    // equal.
    QCOMPARE(ParseMeterValue(data).value_or(-1), value);
}

QTEST_GUILESS_MAIN(TestMeterScale)
#include "test_meter_scale.moc"
