// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's raw meter answers on the strip: each reading on its scale, in the bar's text.
#include "controls/status_strip.h"
#include "radio/radio_capabilities.h"
#include "ui/strip_meter_readings.h"

#include <QProgressBar>
#include <QtTest>

// Feeds raw meter values through StripReadingsFromRaw into a real StatusStrip and compares the
// text of the bars that end up visible. A row gives a radio address, the transmit state and four
// raw values; the address matters through the rated power that CapabilitiesForAddress supplies for
// the power scale.
class TestStripMeterReadings : public QObject {
    Q_OBJECT
  private slots:
    void shownOnTheStrip_data();
    void shownOnTheStrip();
};

void TestStripMeterReadings::shownOnTheStrip_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("transmitting");
    QTest::addColumn<QList<int>>("raw"); // signal, power, SWR, ALC; -1: no answer
    QTest::addColumn<QStringList>("bars");
    QTest::newRow("IC-7300 S9") << 0x94 << false << QList<int>{120, -1, -1, -1}
                                << QStringList{"stripSignal S9"};
    QTest::newRow("IC-7300 S9+60")
        << 0x94 << false << QList<int>{241, -1, -1, -1} << QStringList{"stripSignal S9+60 dB"};
    QTest::newRow("IC-7300 S3") << 0x94 << false << QList<int>{40, -1, -1, -1}
                                << QStringList{"stripSignal S3"};
    // Signal 0 is a reading and not a gap, since the loop skips negative values alone; its bar is
    // still expected to be absent while transmitting.
    QTest::newRow("IC-7300 transmitting")
        << 0x94 << true << QList<int>{0, 213, 80, 60}
        << QStringList{"stripPower 100 W", "stripSwr SWR 2.0", "stripAlc ALC 50 %"};
    QTest::newRow("IC-705 half power")
        << 0xA4 << true << QList<int>{-1, 143, -1, -1} << QStringList{"stripPower 5.0 W"};
    // Raw 143 is the half scale of the IC-705 row, shown there as 5.0 W; here it stays a
    // percentage.
    QTest::newRow("no rated power: percent") << 0x00 << true << QList<int>{-1, 143, 48, -1}
                                             << QStringList{"stripPower 50 %", "stripSwr SWR 1.5"};
}

void TestStripMeterReadings::shownOnTheStrip() {
    QFETCH(int, address);
    QFETCH(bool, transmitting);
    QFETCH(QList<int>, raw);
    QFETCH(QStringList, bars);
    RawMeterReadings readings;
    // The order must match the raw column, because one index pairs a value with its kind.
    const MeterKind kinds[] = {MeterKind::Signal, MeterKind::Power, MeterKind::Swr, MeterKind::Alc};
    for (int i = 0; i < 4; ++i) {
        if (raw[i] >= 0) {
            readings.take(kinds[i], raw[i]);
        }
    }
    StatusStrip strip;
    strip.setMetersShown(true);
    strip.setTransmitting(transmitting);
    strip.setMeters(StripReadingsFromRaw(readings, CapabilitiesForAddress(address).ratedWatts));
    // A child of a hidden widget counts as not visible, so without this isVisible() below would be
    // false for the bars.
    strip.show();
    QStringList shown;
    for (const char* name : {"stripSignal", "stripPower", "stripSwr", "stripAlc"}) {
        auto* bar = strip.findChild<QProgressBar*>(name);
        if (bar->isVisible()) {
            shown << QStringLiteral("%1 %2").arg(name, bar->text());
        }
    }
    QCOMPARE(shown, bars);
}

QTEST_MAIN(TestStripMeterReadings)
#include "test_strip_meter_readings.moc"
