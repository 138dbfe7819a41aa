// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/memory_layouts.h"
#include "radio/memory_record.h"
#include "radio/radio_models.h"

#include <QtTest>

#include <vector>

namespace {

std::vector<std::uint8_t> FromHex(const char* hex) {
    const QByteArray bytes = QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
    return {bytes.begin(), bytes.end()};
}

QString ToHex(std::span<const std::uint8_t> bytes) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size()))
                                   .toHex(' ')
                                   .toUpper());
}

const MemoryLayout& Ic7300() {
    return *MemoryLayoutForAddress(0x94);
}
const MemoryLayout& Ic7610() {
    return *MemoryLayoutForAddress(0x98);
}

// The answers' data after 1A 00, set out as the references' layout is: channel, split/select,
// main VFO (frequency, mode, filter, data, duplex/tone, tone, tone squelch), second VFO, name.
constexpr const char* kDxNet = "00 12  00"
                               "  00 00 19 14 00  01 01 00 00  00 08 85  00 08 85"
                               "  00 00 19 14 00  01 01 00 00  00 08 85  00 08 85"
                               "  44 58 20 4E 45 54 20 20 20 20";
constexpr const char* kRepeater = "00 07  11"
                                  "  00 00 62 51 00  05 01 00 11  00 10 00  00 10 00"
                                  "  00 00 62 50 00  05 01 00 00  00 08 85  00 08 85"
                                  "  52 50 54 20 35 31 2E 36 32 20";
constexpr const char* kScanEdge = "01 01  03"
                                  "  00 00 00 07 00  03 02 00 00  00 08 85  00 08 85"
                                  "  00 00 00 07 00  03 02 00 00  00 08 85  00 08 85"
                                  "  43 57 20 45 44 47 45 20 20 20";
constexpr const char* kDataThree = "00 03  00"
                                   "  00 40 07 14 00  01 01 03 00  00 08 85  00 08 85"
                                   "  00 40 07 14 00  01 01 03 00  00 08 85  00 08 85"
                                   "  46 54 38 20 20 20 20 20 20 20";

} // namespace

// The 1A 00 layouts against frames set out as the CI-V references give them: what each field
// decodes to, that every decoded record encodes to the bytes it came from, and why a record that
// cannot be decoded is refused.
class TestMemoryRecord : public QObject {
    Q_OBJECT

  private slots:
    void onlyPublishedLayouts();
    void firstRadiosHaveNone();
    void decodes();
    void roundTrip_data();
    void roundTrip();
    void emptyChannel();
    void unreadable_data();
    void unreadable();
    void readAndClearFrames();
    void misfits_data();
    void misfits();
    void labels();
};

void TestMemoryRecord::onlyPublishedLayouts() {
    QCOMPARE(MemoryLayouts().size(), std::size_t{2});
    QCOMPARE(Ic7300().name, std::string_view("IC-7300"));
    QCOMPARE(Ic7300().recordSize(), std::size_t{41});
    QCOMPARE(Ic7300().lastChannel(), 101);
    QCOMPARE(Ic7610().name, std::string_view("IC-7610"));
    QVERIFY(MemoryLayoutForAddress(0xA4) == nullptr); // IC-705: not confirmed
    QVERIFY(MemoryLayoutForAddress(0xA2) == nullptr); // IC-9700: not confirmed
    for (const MemoryLayout& layout : MemoryLayouts()) {
        QCOMPARE(ModelForAddress(layout.address).name, layout.name);
        QVERIFY(!layout.source.empty());
    }
}

void TestMemoryRecord::firstRadiosHaveNone() {
    const auto models = RadioModels();
    for (std::size_t i = 0; i < 13; ++i)
        QVERIFY2(MemoryLayoutForAddress(models[i].address) == nullptr, models[i].name.data());
}

void TestMemoryRecord::decodes() {
    const MemoryReading dx = DecodeMemoryAnswer(Ic7300(), FromHex(kDxNet));
    QCOMPARE(dx.problem, std::string());
    QCOMPARE(dx.channel, 12);
    QVERIFY(dx.content);
    QCOMPARE(dx.content->main.hz, std::int64_t{14'190'000});
    QCOMPARE(MemoryModeName(dx.content->main.mode), std::string_view("USB"));
    QCOMPARE(dx.content->name, std::string("DX NET"));
    QVERIFY(!dx.content->split);

    const MemoryReading rpt = DecodeMemoryAnswer(Ic7300(), FromHex(kRepeater));
    QVERIFY(rpt.content);
    QCOMPARE(rpt.channel, 7);
    QVERIFY(rpt.content->split);
    QCOMPARE(rpt.content->select, std::uint8_t{1});
    QCOMPARE(rpt.content->main.hz, std::int64_t{51'620'000});
    QCOMPARE(rpt.content->main.duplex, Duplex::Minus);
    QCOMPARE(rpt.content->main.tone, ToneMode::Tone);
    QCOMPARE(rpt.content->main.toneDeciHz, 1000);
    QCOMPARE(rpt.content->sub.hz, std::int64_t{50'620'000});
    QCOMPARE(rpt.content->name, std::string("RPT 51.62"));

    const MemoryReading edge = DecodeMemoryAnswer(Ic7300(), FromHex(kScanEdge));
    QVERIFY(edge.content);
    QCOMPARE(edge.channel, 101);
    QCOMPARE(MemoryChannelLabel(Ic7300(), edge.channel), std::string("P2"));
    QCOMPARE(edge.content->main.filter, std::uint8_t{2});
    QCOMPARE(edge.content->select, std::uint8_t{3});
}

void TestMemoryRecord::roundTrip_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("hex");
    QTest::newRow("IC-7300 simplex with a name") << 0x94 << kDxNet;
    QTest::newRow("IC-7300 split repeater with tone") << 0x94 << kRepeater;
    QTest::newRow("IC-7300 scan edge P2") << 0x94 << kScanEdge;
    QTest::newRow("IC-7610 data mode D3") << 0x98 << kDataThree;
}

void TestMemoryRecord::roundTrip() {
    QFETCH(int, address);
    QFETCH(QString, hex);
    const MemoryLayout& layout = *MemoryLayoutForAddress(address);
    const std::vector<std::uint8_t> data = FromHex(hex.toLatin1().constData());
    const MemoryReading reading = DecodeMemoryAnswer(layout, data);
    QCOMPARE(reading.problem, std::string());
    QVERIFY(reading.content);
    std::vector<std::uint8_t> expected{0x1A, 0x00};
    expected.insert(expected.end(), data.begin(), data.end());
    QCOMPARE(ToHex(MemoryWriteCommand(layout, reading.channel, *reading.content)), ToHex(expected));
}

void TestMemoryRecord::emptyChannel() {
    const MemoryReading reading = DecodeMemoryAnswer(Ic7300(), FromHex("00 42 FF"));
    QCOMPARE(reading.channel, 42);
    QVERIFY(reading.empty());
}

void TestMemoryRecord::unreadable_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("problem");
    const QString dx = kDxNet;
    const auto replaced = [&dx](int at, const char* with) {
        QStringList bytes = dx.simplified().split(' ');
        bytes[at] = with;
        return bytes.join(' ');
    };
    QTest::newRow("frequency not BCD")
        << 0x94 << replaced(5, "3A") << "main frequency: 0x3A is not a BCD byte";
    QTest::newRow("wide FM is no memory mode")
        << 0x94 << replaced(8, "06") << "main mode: 0x06 is no mode of the IC-7300";
    QTest::newRow("filter 0") << 0x94 << replaced(9, "00") << "main filter: 0x00 is out of range";
    QTest::newRow("D3 on the IC-7300")
        << 0x94 << QString(kDataThree) << "main data mode: 0x03 is out of range";
    QTest::newRow("duplex 3") << 0x94 << replaced(26, "30")
                              << "second duplex and tone: 0x30 is out of range";
    QTest::newRow("select 4") << 0x94 << replaced(2, "04")
                              << "split and select: 0x04 is out of range";
    QTest::newRow("name byte 00") << 0x94 << replaced(40, "00")
                                  << "name: 0x00 is not a name character";
    QTest::newRow("cut short") << 0x94 << dx.left(dx.size() - 3)
                               << "40 bytes where the IC-7300 sends 41";
    QTest::newRow("channel not BCD") << 0x94 << "0A 01 FF"
                                     << "the channel number is not BCD";
    QTest::newRow("nothing after the number") << 0x94 << "00 01"
                                              << "2 bytes are too few for a channel";
}

void TestMemoryRecord::unreadable() {
    QFETCH(int, address);
    QFETCH(QString, hex);
    QFETCH(QString, problem);
    const MemoryReading reading =
        DecodeMemoryAnswer(*MemoryLayoutForAddress(address), FromHex(hex.toLatin1().constData()));
    QVERIFY(!reading.content);
    QCOMPARE(QString::fromStdString(reading.problem), problem);
}

void TestMemoryRecord::readAndClearFrames() {
    QCOMPARE(ToHex(MemoryReadCommand(1)), QString("1A 00 00 01"));
    QCOMPARE(ToHex(MemoryReadCommand(99)), QString("1A 00 00 99"));
    QCOMPARE(ToHex(MemoryReadCommand(100)), QString("1A 00 01 00"));
    QCOMPARE(ToHex(MemoryClearCommand(12)), QString("1A 00 00 12 FF"));
}

void TestMemoryRecord::misfits_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("misfit");
    QTest::newRow("fits") << 0x94 << ""
                          << "";
    QTest::newRow("2 m on the IC-7300")
        << 0x94 << "hz=145500000"
        << "main frequency 145.500000 MHz is outside what the IC-7300 tunes";
    QTest::newRow("name of 11") << 0x94 << "name=ABCDEFGHIJK"
                                << "the name is longer than 10 characters";
    QTest::newRow("backslash") << 0x94 << "name=A\\B"
                               << "the name holds '\\', which the IC-7300 cannot show";
    QTest::newRow("tone 88.0") << 0x94 << "tone=880"
                               << "main tone 88.0 Hz is not a CTCSS tone";
    QTest::newRow("PSK on the IC-7300") << 0x94 << "mode=PSK"
                                        << "main mode is not one the IC-7300 stores";
    QTest::newRow("PSK on the IC-7610") << 0x98 << "mode=PSK"
                                        << "";
    QTest::newRow("D2 on the IC-7300") << 0x94 << "data=2"
                                       << "main data mode must be 0 to 1";
}

void TestMemoryRecord::misfits() {
    QFETCH(int, address);
    QFETCH(QString, change);
    QFETCH(QString, misfit);
    const MemoryLayout& layout = *MemoryLayoutForAddress(address);
    MemoryChannel channel = *DecodeMemoryAnswer(Ic7300(), FromHex(kDxNet)).content;
    const QString key = change.section('=', 0, 0);
    const QString value = change.section('=', 1);
    if (key == "hz")
        channel.main.hz = value.toLongLong();
    else if (key == "name")
        channel.name = value.toStdString();
    else if (key == "tone")
        channel.main.toneDeciHz = value.toInt();
    else if (key == "mode")
        channel.main.mode = *MemoryModeCode(value.toStdString());
    else if (key == "data")
        channel.main.data = static_cast<std::uint8_t>(value.toInt());
    QCOMPARE(QString::fromStdString(MemoryChannelMisfit(layout, ModelForAddress(address), channel)),
             misfit);
}

void TestMemoryRecord::labels() {
    QCOMPARE(MemoryChannelLabel(Ic7300(), 1), std::string("1"));
    QCOMPARE(MemoryChannelLabel(Ic7300(), 100), std::string("P1"));
    QCOMPARE(MemoryChannelFromLabel(Ic7300(), "p1"), std::optional(100));
    QCOMPARE(MemoryChannelFromLabel(Ic7300(), "99"), std::optional(99));
    QCOMPARE(MemoryChannelFromLabel(Ic7300(), "100"), std::optional<int>());
    QCOMPARE(MemoryChannelFromLabel(Ic7300(), "P3"), std::optional<int>());
    QCOMPARE(MemoryChannelFromLabel(Ic7300(), "0"), std::optional<int>());
    QCOMPARE(MemoryChannelFromLabel(Ic7300(), "x"), std::optional<int>());
    QCOMPARE(MemoryModeCode("cw-r"), std::optional<std::uint8_t>(0x07));
}

QTEST_APPLESS_MAIN(TestMemoryRecord)
#include "test_memory_record.moc"
