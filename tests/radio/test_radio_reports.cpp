// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/civ_requests.h"
#include "radio/radio_reports.h"

#include <QtTest>

#include <vector>

namespace {

QString Hex(std::span<const std::uint8_t> bytes) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size()))
                                   .toHex(' ')
                                   .toUpper());
}

QString Hex(const std::optional<CivRequest>& request) {
    return request ? Hex(request->commandAndData()) : QStringLiteral("none");
}

// "ptt on", "meter swr 48", "data on 01 filter 02", "none": a decoded report in one line.
QString Describe(const std::optional<RadioReport>& report) {
    if (!report) {
        return QStringLiteral("none");
    }
    if (const auto* ptt = std::get_if<PttReport>(&*report)) {
        return ptt->transmitting ? QStringLiteral("ptt on") : QStringLiteral("ptt off");
    }
    if (const auto* meter = std::get_if<MeterReport>(&*report)) {
        const char* names[] = {"signal", "power", "swr", "alc"};
        return QStringLiteral("meter %1 %2")
            .arg(names[static_cast<int>(meter->kind)])
            .arg(meter->raw);
    }
    const auto& data = std::get<DataModeReport>(*report);
    QString text = QStringLiteral("data %1 %2")
                       .arg(data.on ? "on" : "off")
                       .arg(data.dataMode, 2, 16, QLatin1Char('0'));
    if (data.filter) {
        text += QStringLiteral(" filter %1").arg(*data.filter, 2, 16, QLatin1Char('0'));
    }
    return text;
}

} // namespace

// The transmit, meter and data-mode frames as the program sends them, and the radio's answers
// as the decoder hands them on.
class TestRadioReports : public QObject {
    Q_OBJECT

  private slots:
    void requests_data();
    void requests();
    void noDataModeFrameWithoutDataMode();
    void decode_data();
    void decode();
};

void TestRadioReports::requests_data() {
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    using enum DataModeCommand;
    QTest::newRow("transmit") << Hex(PttSetRequest(true).commandAndData()) << "1C 00 01";
    QTest::newRow("receive") << Hex(PttSetRequest(false).commandAndData()) << "1C 00 00";
    QTest::newRow("read PTT") << Hex(PttReadRequest().commandAndData()) << "1C 00";
    QTest::newRow("S-meter") << Hex(MeterReadRequest(MeterKind::Signal).commandAndData())
                             << "15 02";
    QTest::newRow("power") << Hex(MeterReadRequest(MeterKind::Power).commandAndData()) << "15 11";
    QTest::newRow("SWR") << Hex(MeterReadRequest(MeterKind::Swr).commandAndData()) << "15 12";
    QTest::newRow("ALC") << Hex(MeterReadRequest(MeterKind::Alc).commandAndData()) << "15 13";
    QTest::newRow("data on") << Hex(DataModeSetRequest(Cmd1A06, true, 0x01)) << "1A 06 01 01";
    QTest::newRow("data on, filter 2")
        << Hex(DataModeSetRequest(Cmd1A06, true, 0x02)) << "1A 06 01 02";
    QTest::newRow("data off drops the filter")
        << Hex(DataModeSetRequest(Cmd1A06, false, 0x02)) << "1A 06 00 00";
    QTest::newRow("read data") << Hex(DataModeReadRequest(Cmd1A06)) << "1A 06";
    QTest::newRow("IC-7200 data on") << Hex(DataModeSetRequest(Cmd1A04, true, 0x01)) << "1A 04 01";
    QTest::newRow("IC-7200 data off")
        << Hex(DataModeSetRequest(Cmd1A04, false, 0x01)) << "1A 04 00";
    QTest::newRow("IC-7200 read data") << Hex(DataModeReadRequest(Cmd1A04)) << "1A 04";
}

void TestRadioReports::requests() {
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void TestRadioReports::noDataModeFrameWithoutDataMode() {
    QCOMPARE(Hex(DataModeSetRequest(DataModeCommand::None, true, 0x01)), QString("none"));
    QCOMPARE(Hex(DataModeReadRequest(DataModeCommand::None)), QString("none"));
}

// The answer's command, sub-command and data, as hex, then what it is decoded as.
void TestRadioReports::decode_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("report");
    const auto row = [](const char* name, const char* hex, const char* report) {
        QTest::newRow(name) << QByteArray::fromHex(hex) << QString(report);
    };
    row("transmitting", "1C 00 01", "ptt on");
    row("receiving", "1C 00 00", "ptt off");
    row("PTT 02", "1C 00 02", "none");
    row("PTT without state", "1C 00", "none");
    row("PTT with two bytes", "1C 00 01 00", "none");
    row("1C 01 is not PTT", "1C 01 01", "none");
    row("S9", "15 02 01 20", "meter signal 120");
    row("S0", "15 02 00 00", "meter signal 0");
    row("S9+60", "15 02 02 41", "meter signal 241");
    row("power full", "15 11 02 13", "meter power 213");
    row("SWR 1.5", "15 12 00 48", "meter swr 48");
    row("ALC", "15 13 00 60", "meter alc 60");
    row("meter past 255", "15 02 02 56", "none");
    row("meter not BCD", "15 02 00 A0", "none");
    row("meter one byte", "15 02 01", "none");
    row("meter 15 01", "15 01 00 10", "none");
    row("data on", "1A 06 01 01", "data on 01 filter 01");
    row("data off", "1A 06 00 00", "data off 00 filter 00");
    row("data D3 filter 3", "1A 06 03 03", "data on 03 filter 03");
    row("data one byte", "1A 06 01", "data on 01");
    row("data 04", "1A 06 04 01", "none");
    row("data filter 04", "1A 06 01 04", "none");
    row("data three bytes", "1A 06 01 01 00", "none");
    row("data without data", "1A 06", "none");
    row("IC-7200 data on", "1A 04 01", "data on 01");
    row("IC-7200 data off", "1A 04 00", "data off 00");
    row("another 1A setting", "1A 05 00 01", "none");
    row("frequency answer", "03 00 00 20 14", "none");
}

void TestRadioReports::decode() {
    QFETCH(QByteArray, frame);
    QFETCH(QString, report);
    QVERIFY(frame.size() >= 2);
    const std::vector<std::uint8_t> data(frame.begin() + 2, frame.end());
    QCOMPARE(Describe(DecodeRadioReport(static_cast<std::uint8_t>(frame[0]),
                                        static_cast<std::uint8_t>(frame[1]), data)),
             report);
}

QTEST_GUILESS_MAIN(TestRadioReports)
#include "test_radio_reports.moc"
