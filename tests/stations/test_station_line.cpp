// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/station_line.h"

#include <QTest>

namespace {

// Checks the fixed-column text line that holds one station, in both directions:
// FormatFrequencyField and BuildStationLine turn typed values into text, and ReadStationLine takes
// values back out by position. The rows pin down this layout: name 18 characters, frequency 11,
// mode 4, narrow mark 2, then the offset and eight blanks. Each _data method fills a table, and Qt
// Test runs the method of the same name once per row. The last two tests build a line and read it
// again, so both sides have to agree on the columns.
std::string Bytes(const QByteArray& b) {
    return std::string(b.constData(), b.size());
}

} // namespace

// The two names of a pair must stay matched, apart from the _data ending, because Qt Test joins
// them by name at run time. QFETCH likewise finds a column by its name and type.
class TestStationLine : public QObject {
    Q_OBJECT

  private slots:
    void frequencyField_data();
    void frequencyField();
    void wholeLine_data();
    void wholeLine();
    void lineLength_data();
    void lineLength();
    void nameIsCutToSeventeen();
    void readBack_data();
    void readBack();
    void buildThenReadEveryMode();
    void offsetFits_data();
    void offsetFits();
};

void TestStationLine::frequencyField_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("field");
    // A point that comes early is moved to index 3: "14.25" has it at 2 and gets one blank in
    // front. Zeros then fill the text to nine characters, and blanks bring the field to eleven.
    QTest::newRow("point at 2") << QByteArray("14.25") << QByteArray(" 14.25000  ");
    QTest::newRow("point at 3") << QByteArray("145.5") << QByteArray("145.50000  ");
    QTest::newRow("no point") << QByteArray("7") << QByteArray("  7.00000  ");
    // Zeros are blanked only from the first character on. "007.1" starts with one and loses both,
    // while "07.1" first gains a blank to move its point, so its zero is no longer in front and
    // stays.
    QTest::newRow("leading zeros blanked") << QByteArray("007.1") << QByteArray("  7.10000  ");
    QTest::newRow("zero after added space kept") << QByteArray("07.1") << QByteArray(" 07.10000  ");
    QTest::newRow("six decimals") << QByteArray("145.500000") << QByteArray("145.500000 ");
    QTest::newRow("point at 4") << QByteArray("1296.1") << QByteArray("1296.1000  ");
    QTest::newRow("nothing typed") << QByteArray("") << QByteArray("   .00000  ");
    QTest::newRow("zeros up to the point") << QByteArray("000") << QByteArray("   .00000  ");
    // Twelve typed characters come back unchanged: the formatter pads to eleven but does not cut.
    QTest::newRow("longer than the field")
        << QByteArray("1296.1234567") << QByteArray("1296.1234567");
}

void TestStationLine::frequencyField() {
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, field);
    QCOMPARE(QByteArray::fromStdString(FormatFrequencyField(Bytes(typed))), field);
}

void TestStationLine::wholeLine_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("frequency");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("Beacon") << QByteArray("Beacon") << QByteArray("14.25") << 0 << false << -600
                            << QByteArray("Beacon            "
                                          " 14.25000  "
                                          "USB "
                                          "  "
                                          "-600"
                                          "        ");
    QTest::newRow("Relay") << QByteArray("Relay") << QByteArray("145.500000") << 3 << false << -600
                           << QByteArray("Relay             "
                                         "145.500000 "
                                         "FM  "
                                         "  "
                                         "-600"
                                         "        ");
    // An offset of 0 is written as nothing rather than as "0", so the eight closing blanks come
    // right after the narrow mark.
    QTest::newRow("simplex narrow CW") << QByteArray("Net") << QByteArray("7.03") << 5 << true << 0
                                       << QByteArray("Net               "
                                                     "  7.03000  "
                                                     "CW  "
                                                     "N "
                                                     "        ");
    // Mode -1 adds no mode text and no blanks in its place, so the narrow mark starts at index 29
    // instead of 33.
    QTest::newRow("no mode chosen") << QByteArray("Odd") << QByteArray("7") << -1 << false << 600
                                    << QByteArray("Odd               "
                                                  "  7.00000  "
                                                  "  "
                                                  "600"
                                                  "        ");
}

void TestStationLine::wholeLine() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, frequency);
    QFETCH(int, mode);
    QFETCH(bool, narrow);
    QFETCH(int, offset);
    QFETCH(QByteArray, line);
    const std::string built =
        BuildStationLine(Bytes(name), Bytes(frequency), ModeText(mode), NarrowText(narrow), offset);
    QCOMPARE(QByteArray::fromStdString(built), line);
}

void TestStationLine::lineLength_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    // 18 + 11 + 4 + 2 + 8 makes 43 without an offset. The offset adds its own length, sign
    // included, so 600 gives 46 and -600 gives 47.
    QTest::newRow("simplex") << 0 << 43;
    QTest::newRow("600") << 600 << 46;
    QTest::newRow("-600") << -600 << 47;
    QTest::newRow("-500") << -500 << 47;
    QTest::newRow("-100") << -100 << 47;
    QTest::newRow("seven characters") << -123456 << 50;
}

void TestStationLine::lineLength() {
    QFETCH(int, offset);
    QFETCH(int, length);
    const std::string line =
        BuildStationLine("Beacon", "14.25", ModeText(0), NarrowText(false), offset);
    QCOMPARE(static_cast<int>(line.size()), length);
}

void TestStationLine::nameIsCutToSeventeen() {
    const std::string seventeen = "ABCDEFGHIJKLMNOPQ";
    const std::string line = BuildStationLine(seventeen, "7", ModeText(0), NarrowText(false), 0);
    // The name column is 18 wide but takes 17 characters, which leaves a blank before the
    // frequency.
    QCOMPARE(QByteArray::fromStdString(line.substr(0, 18)), QByteArray("ABCDEFGHIJKLMNOPQ "));
    const std::string longer =
        BuildStationLine(seventeen + "RS", "7", ModeText(0), NarrowText(false), 0);
    // With R and S dropped the two lines are identical. If they were kept, the frequency would no
    // longer start at index 18, where the reader looks for it.
    QCOMPARE(longer, line);
    QCOMPARE(ReadStationLine(longer).frequencyMHz, 7.0);
}

void TestStationLine::readBack_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<int>("offset");
    QTest::newRow("Beacon") << QByteArray("Beacon            "
                                          " 14.25000  USB   -600        ")
                            << 14.25 << 0 << false << -600;
    QTest::newRow("narrow FM +600") << QByteArray("Relay             145.500000 FM  N 600        ")
                                    << 145.5 << 3 << true << 600;
    QTest::newRow("nothing typed")
        << QByteArray("Empty                .00000  AM            ") << 0.0 << 2 << false << 0;
    // Ten characters are read from index 18, so 1296.123456 loses its last digit, and the mode
    // letter R is still found at index 29.
    QTest::newRow("eleventh character not read")
        << QByteArray("Long              1296.123456RTTY          ") << 1296.12345 << 6 << false
        << 0;
    QTest::newRow("seven-character offset")
        << QByteArray("Far               145.50000  WFM   -123456        ") << 145.5 << 4 << false
        << -123456;
    // Reading goes by position alone. N lands on index 29, where a mode letter is expected, and
    // matches none, hence -1. Index 33 holds a 0 of -600, so narrow is false, and only blanks
    // remain from 35, so the offset is 0.
    QTest::newRow("no mode field shifts the rest")
        << QByteArray("Odd                 7.00000  N -600        ") << 7.0 << -1 << false << 0;
    QTest::newRow("short line") << QByteArray("Short") << 0.0 << -1 << false << 0;
    // Offset text that does not parse gives 0, the same as simplex, and the other fields are still
    // read.
    QTest::newRow("offset not a number")
        << QByteArray("Junk                7.00000  LSB   x600        ") << 7.0 << 1 << false << 0;
    QTest::newRow("plus sign") << QByteArray("Plus                7.00000  CW    +25        ")
                               << 7.0 << 5 << false << 25;
    QTest::newRow("frequency not a number")
        << QByteArray("Junk               abc       USB           ") << 0.0 << 0 << false << 0;
    QTest::newRow("lower-case mode letter")
        << QByteArray("Lower               7.00000  usb           ") << 7.0 << -1 << false << 0;
}

void TestStationLine::readBack() {
    QFETCH(QByteArray, line);
    QFETCH(double, frequency);
    QFETCH(int, mode);
    QFETCH(bool, narrow);
    QFETCH(int, offset);
    const StationLineFields fields = ReadStationLine(Bytes(line));
    // QCOMPARE on doubles allows a relative difference of about one part in 10^12, which absorbs
    // rounding but still tells 1296.12345 from 1296.123456.
    QCOMPARE(fields.frequencyMHz, frequency);
    QCOMPARE(fields.modeIndex, mode);
    QCOMPARE(fields.narrow, narrow);
    QCOMPARE(fields.offsetKHz, offset);
}

void TestStationLine::buildThenReadEveryMode() {
    // One letter per mode index, in order. The reader tells modes apart by the first letter of
    // their text, so a new mode needs a letter that none of these use.
    const char letters[] = "ULAFWCR";
    for (int mode = 0; mode < 7; ++mode) {
        for (bool narrow : {false, true}) {
            const std::string line =
                BuildStationLine("Station", "145.525", ModeText(mode), NarrowText(narrow), -9999);
            const StationLineFields fields = ReadStationLine(line);
            QCOMPARE(fields.modeChar, letters[mode]);
            QCOMPARE(fields.modeIndex, mode);
            QCOMPARE(fields.narrow, narrow);
            QCOMPARE(fields.frequencyMHz, 145.525);
            QCOMPARE(fields.offsetKHz, -9999);
        }
    }
}

void TestStationLine::offsetFits_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("fits");
    QTest::newRow("simplex") << 0 << true;
    QTest::newRow("-600") << -600 << true;
    // The limit is seven characters with the minus sign counted, so the range is lopsided: -999999
    // to 9999999.
    QTest::newRow("seven, negative") << -999999 << true;
    QTest::newRow("eight, negative") << -1000000 << false;
    QTest::newRow("seven, positive") << 9999999 << true;
    QTest::newRow("eight, positive") << 10000000 << false;
}

void TestStationLine::offsetFits() {
    QFETCH(int, offset);
    QFETCH(bool, fits);
    QCOMPARE(OffsetFitsStationLine(offset), fits);
    // Only offsets that fit are sent through a line and back; for the eight-character ones just
    // the refusal is checked.
    if (fits) {
        const std::string line = BuildStationLine("S", "7", ModeText(0), NarrowText(false), offset);
        QCOMPARE(ReadStationLine(line).offsetKHz, offset);
    }
}

QTEST_APPLESS_MAIN(TestStationLine)
#include "test_station_line.moc"
