// SPDX-License-Identifier: GPL-3.0-or-later
// A station line into a memory channel and back: name, frequency, mode, narrow and offset.
#include "memories/station_copy.h"
#include "radio/memory_layouts.h"

#include <QtTest>

class TestStationCopy : public QObject {
    Q_OBJECT
  private slots:
    void bothWays_data();
    void bothWays();
    void channelOnly();
};

void TestStationCopy::bothWays_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("summary");
    QTest::newRow("repeater, -600") << "GB3WE Repeater    145.72500  FM    -600        "
                                    << "GB3WE Repe 145725000 05 1 1 145.125";
    QTest::newRow("narrow CW") << "40m QRP calling     7.03000  CW  N       "
                               << "40m QRP ca 7030000 03 2 0 7.03";
    QTest::newRow("AM broadcast") << "WWV Fort Collins   10.00000  AM          "
                                  << "WWV Fort C 10000000 02 1 0 10";
}

// name, Hz, mode byte, filter, duplex, second VFO in MHz.
void TestStationCopy::bothWays() {
    QFETCH(QString, line);
    QFETCH(QString, summary);
    const MemoryLayout& layout = *MemoryLayoutForAddress(0x94);
    const auto channel = ChannelFromStationLine(layout, line.toStdString());
    QVERIFY(channel);
    const QString got = QString("%1 %2 %3 %4 %5 %6")
                            .arg(QString::fromStdString(channel->name))
                            .arg(channel->main.hz)
                            .arg(channel->main.mode, 2, 16, QLatin1Char('0'))
                            .arg(channel->main.filter)
                            .arg(static_cast<int>(channel->main.duplex))
                            .arg(static_cast<double>(channel->sub.hz) / 1e6);
    QCOMPARE(got, summary);
    // Back to the station list: the same columns, the name as the radio keeps it.
    const QString back = QString::fromStdString(StationLineFromChannel(layout, 7, *channel));
    QCOMPARE(back.mid(18).trimmed(), line.mid(18).trimmed());
    QCOMPARE(back.left(10), line.left(10));
}

void TestStationCopy::channelOnly() {
    const MemoryLayout& layout = *MemoryLayoutForAddress(0x94);
    MemoryChannel psk;
    psk.main.hz = 14'070'000;
    psk.main.mode = 0x07; // CW-R: no mode of the station list
    psk.sub = psk.main;
    const QString line = QString::fromStdString(StationLineFromChannel(layout, 100, psk));
    QVERIFY2(line.startsWith("Memory P1          14.07000"), qPrintable(line));
    QVERIFY(!ChannelFromStationLine(layout, line.toStdString()));
    QVERIFY(!ChannelFromStationLine(layout, "no frequency here"));
}

QTEST_APPLESS_MAIN(TestStationCopy)
#include "test_station_copy.moc"
