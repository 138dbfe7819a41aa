// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/freq_codec.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>

using Bytes = std::array<std::uint8_t, 5>;
Q_DECLARE_METATYPE(Bytes)

namespace {

// Shows the bytes in the order they are sent, lowest digit pair first: 145.525 MHz is 0145525000
// Hz, which reads "00 50 52 45 01".
QString Hex(const Bytes& bytes) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), 5).toHex(' ').toUpper());
}

// Asks the locale now in force, because a successful setlocale() alone does not prove that the
// decimal point changed.
bool DecimalPointIsComma() {
    return std::string(std::localeconv()->decimal_point) == ",";
}

// Sets LC_NUMERIC to a locale whose decimal point is a comma: an installed one, or else one
// built from the system's locale sources (Debian's "locales", which scripts/setup.sh installs)
// into the given folder, which LOCPATH then names for this process. False, with the reason, when
// neither works.
bool UseCommaLocale(const QTemporaryDir& folder, QString& why) {
    // Installed locales come first, so that localedef runs only when neither of them works.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr && DecimalPointIsComma()) {
            return true;
        }
    }
    QProcess localedef;
    // Errors and normal output go into one stream, so that the reason given at the end holds all
    // that localedef said.
    localedef.setProcessChannelMode(QProcess::MergedChannels);
    // The output is named like the locale asked for below, since LOCPATH is searched for a folder
    // of that name.
    localedef.start(QStringLiteral("localedef"),
                    {"-i", "de_DE", "-f", "UTF-8", folder.filePath(QStringLiteral("de_DE.UTF-8"))});
    // False when localedef could not be started as well as when it takes longer than a minute.
    if (!localedef.waitForFinished(60000)) {
        why = QStringLiteral("localedef did not run: ") + localedef.errorString();
        return false;
    }
    // localedef exits 1 on warnings with the locale written; whether it works is what counts.
    qputenv("LOCPATH", QFile::encodeName(folder.path()));
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr && DecimalPointIsComma()) {
        return true;
    }
    // Reached when localedef ran but its locale could not be used; its own output is added to the
    // reason.
    why = QStringLiteral("no de_DE or fr_FR locale installed, and localedef could not make one "
                         "(Debian package locales): ") +
          QString::fromLocal8Bit(localedef.readAll());
    return false;
}

} // namespace

// The encoder and the decoder are checked through tables of hex bytes in sending order, beside the
// text for the frequency field and the value in MHz. Separate tables cover the digit, number and
// display helpers they go with, and the last test repeats a few calls under a comma locale.
class TestFreqCodec : public QObject {
    Q_OBJECT

  private slots:
    void encode_data();
    void encode();
    void encodeUpToAModelsTop_data();
    void encodeUpToAModelsTop();
    void bcdFromDigits_data();
    void bcdFromDigits();
    void decode_data();
    void decode();
    void decodeFourBytes_data();
    void decodeFourBytes();
    void frequencyByteCount();
    void leadingNumber_data();
    void leadingNumber();
    void displayText_data();
    void displayText();
    void ignoresTheLocale();
};

// Numbers up to 200 are MHz and larger ones are kHz. The result is then held between 0.03 and 200
// MHz, so 1296 becomes 1.296 MHz, and 250000 becomes 250 and is cut to 200.
void TestFreqCodec::encode_data() {
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("145.525") << 145.525 << "00 50 52 45 01"
                             << "145.525000";
    QTest::newRow("7.05") << 7.05 << "00 00 05 07 00"
                          << "7.050000";
    QTest::newRow("144.39") << 144.39 << "00 00 39 44 01"
                            << "144.390000";
    QTest::newRow("1.001") << 1.001 << "00 10 00 01 00"
                           << "1.001000";
    // 64895 Hz is 0000064895 as ten digits, which goes out from the right in pairs: 95 48 06 00
    // 00.
    QTest::newRow("0.064895 to the hertz") << 0.064895 << "95 48 06 00 00"
                                           << "0.064895";
    // The limit itself still counts as MHz; the next row, just above it, is kHz.
    QTest::newRow("200 is the top") << 200.0 << "00 00 00 00 02"
                                    << "200.000000";
    // As kHz this is 200000.1 Hz, which is rounded to 200000 Hz for the bytes.
    QTest::newRow("200.0001 is kHz") << 200.0001 << "00 00 20 00 00"
                                     << "0.200000";
    QTest::newRow("1296 kHz") << 1296.0 << "00 60 29 01 00"
                              << "1.296000";
    QTest::newRow("144390 kHz") << 144390.0 << "00 00 39 44 01"
                                << "144.390000";
    QTest::newRow("250000 kHz limited") << 250000.0 << "00 00 00 00 02"
                                        << "200.000000";
    // Zero, negative numbers and anything else below the lower limit are raised to 0.03 MHz, or
    // 30000 Hz.
    QTest::newRow("0") << 0.0 << "00 00 03 00 00"
                       << "0.030000";
    QTest::newRow("-5") << -5.0 << "00 00 03 00 00"
                        << "0.030000";
    QTest::newRow("0.01") << 0.01 << "00 00 03 00 00"
                          << "0.030000";
    // Not a number compares false with everything, so limits written as plain comparisons could
    // let it through; it has to end at the lower limit.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "00 00 03 00 00"
                                  << "0.030000";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "00 00 00 00 02"
                              << "200.000000";
    // 0.0390625 MHz is exactly 39062.5 Hz.
    QTest::newRow("half a hertz rounds up") << 0.0390625 << "63 90 03 00 00"
                                            << "0.039062";
}

// The bytes and the text are rounded separately. In the half-hertz row 39062.5 Hz is sent as
// 39063, while the field shows 0.039062.
void TestFreqCodec::encode() {
    QFETCH(double, mhz);
    QFETCH(QString, bytes);
    QFETCH(QString, shown);

    const EncodedFrequency encoded = EncodeFrequency(mhz);
    QCOMPARE(Hex(encoded.bytes), bytes);
    QCOMPARE(QString::fromStdString(FrequencyDisplayText(encoded.text)), shown);
    // The value returned is the limited one, not the one passed in.
    QVERIFY(encoded.mhz >= kMinFrequencyMHz && encoded.mhz <= kMaxFrequencyMHz);
}

// A radio whose bands go past 200 MHz has its own top, for both the limit and the kHz rule.
void TestFreqCodec::encodeUpToAModelsTop_data() {
    // The same number can mean different things under different tops: 1296 is MHz with a top of
    // 1300 but 1.296 MHz with a top of 470.
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("1300: 435.1 is MHz") << 1300.0 << 435.1 << "00 00 10 35 04"
                                        << "435.100000";
    QTest::newRow("1300: 145800 is kHz") << 1300.0 << 145800.0 << "00 00 80 45 01"
                                         << "145.800000";
    QTest::newRow("1300: 435300 is kHz") << 1300.0 << 435300.0 << "00 00 30 35 04"
                                         << "435.300000";
    // 1296000000 Hz fills all ten digits, so the last byte is 12 where frequencies below 1 GHz
    // have a leading 0.
    QTest::newRow("1300: 1296 is MHz") << 1300.0 << 1296.0 << "00 00 00 96 12"
                                       << "1296.000000";
    QTest::newRow("1300: the top itself") << 1300.0 << 1300.0 << "00 00 00 00 13"
                                          << "1300.000000";
    // Above the top, so it is read as 1300.5 kHz and not cut to 1300 MHz.
    QTest::newRow("1300: a hair above is kHz") << 1300.0 << 1300.5 << "00 05 30 01 00"
                                               << "1.300500";
    // The kHz rule comes first and the limit second: 2000000 kHz is 2000 MHz, which is then cut to
    // the top.
    QTest::newRow("1300: 2000000 kHz limited") << 1300.0 << 2000000.0 << "00 00 00 00 13"
                                               << "1300.000000";
    // Only the two ends limit a frequency; one between the radio's bands passes unchanged.
    QTest::newRow("1300: a gap is sent as it is") << 1300.0 << 200.5 << "00 00 50 00 02"
                                                  << "200.500000";
    // Ten digits above 1 GHz, so that the field shows the hertz that were sent.
    QTest::newRow("1300: 23 cm to the hertz") << 1300.0 << 1296.123456 << "56 34 12 96 12"
                                              << "1296.123456";
    QTest::newRow("1300: 999.999999 keeps nine digits") << 1300.0 << 999.999999 << "99 99 99 99 09"
                                                        << "999.999999";
    QTest::newRow("1300: low limit as always") << 1300.0 << 0.01 << "00 00 03 00 00"
                                               << "0.030000";
    QTest::newRow("470: 435 is MHz") << 470.0 << 435.0 << "00 00 00 35 04"
                                     << "435.000000";
    QTest::newRow("470: 1296 is kHz") << 470.0 << 1296.0 << "00 60 29 01 00"
                                      << "1.296000";
    // Infinity counts as kHz, stays infinite when divided and ends at the given top.
    QTest::newRow("470: infinity is the top")
        << 470.0 << std::numeric_limits<double>::infinity() << "00 00 00 70 04"
        << "470.000000";
    // A top of 200 must match the default: 435.1 is kHz here too, giving 435100 Hz.
    QTest::newRow("200: as without a top") << 200.0 << 435.1 << "00 51 43 00 00"
                                           << "0.435100";
}

void TestFreqCodec::encodeUpToAModelsTop() {
    QFETCH(double, top);
    QFETCH(double, mhz);
    QFETCH(QString, bytes);
    QFETCH(QString, shown);

    const EncodedFrequency encoded = EncodeFrequency(mhz, top);
    QCOMPARE(Hex(encoded.bytes), bytes);
    QCOMPARE(QString::fromStdString(FrequencyDisplayText(encoded.text)), shown);
    QVERIFY(encoded.mhz >= kMinFrequencyMHz && encoded.mhz <= top);
    // Normalising alone must give the frequency that the encoder reports having sent.
    QCOMPARE(NormaliseFrequency(mhz, top), encoded.mhz);
}

// Takes the first and the last character as the two digits, so a single "5" serves as both and
// gives 0x55. A character that is no digit counts as 0 in its place.
void TestFreqCodec::bcdFromDigits_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("byte");

    QTest::newRow("07") << "07" << 0x07;
    QTest::newRow("99") << "99" << 0x99;
    QTest::newRow("one character counts twice") << "5" << 0x55;
    QTest::newRow("letters count as 0") << "a9" << 0x09;
    QTest::newRow("empty") << "" << 0x00;
}

void TestFreqCodec::bcdFromDigits() {
    QFETCH(QString, digits);
    QFETCH(int, byte);
    QCOMPARE(int(BcdFromDigits(digits.toStdString())), byte);
}

// The text is the bytes' hex digits from last to first, with a point before the final six. A
// leading 0 of the ten digits is dropped, so 01 45 gives "145", while a top byte of 12 gives
// "1200". The value is the number at the start of that text.
void TestFreqCodec::decode_data() {
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<bool>("fe");

    QTest::newRow("145.525") << "00 50 52 45 01"
                             << "145.525000" << 145.525 << false;
    QTest::newRow("7.05") << "00 00 05 07 00"
                          << "007.050000" << 7.05 << false;
    QTest::newRow("zero") << "00 00 00 00 00"
                          << "000.000000" << 0.0 << false;
    // The text starts with a letter, so there is no number to read and the value is 0.
    QTest::newRow("fe rule") << "00 00 00 FE E0"
                             << "e0fe.000000" << 0.0 << true;
    // "14a.000000" is read up to the letter, so the value is 14.
    QTest::newRow("letter stops the number") << "00 00 00 4A 01"
                                             << "14a.000000" << 14.0 << false;
    // The hex digit E lands between two digits, and "1e2" is read as 1 times 10 to the 2nd, or
    // 100.
    QTest::newRow("e read as exponent") << "00 00 00 E2 01"
                                        << "1e2.000000" << 100.0 << false;
    QTest::newRow("two-digit top byte") << "00 00 00 00 12"
                                        << "1200.000000" << 1200.0 << false;
}

void TestFreqCodec::decode() {
    QFETCH(QString, bytes);
    QFETCH(QString, text);
    QFETCH(double, mhz);
    QFETCH(bool, fe);

    const QByteArray raw = QByteArray::fromHex(bytes.toLatin1());
    const DecodedFrequency decoded =
        DecodeFrequency(reinterpret_cast<const std::uint8_t*>(raw.constData()));
    QCOMPARE(QString::fromStdString(decoded.text), text);
    QCOMPARE(decoded.mhz, mhz);
    QCOMPARE(IsFeText(decoded.text), fe);
}

// Four bytes read as five with a 00 top byte: the same text and value.
void TestFreqCodec::decodeFourBytes_data() {
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("mhz");

    // The missing top byte counts as 00, and dropping one leading 0 still leaves three digits
    // before the point: "007".
    QTest::newRow("7.05") << "00 00 05 07"
                          << "007.050000" << 7.05;
    QTest::newRow("14.074") << "00 40 07 14"
                            << "014.074000" << 14.074;
    QTest::newRow("99.999999") << "99 99 99 99"
                               << "099.999999" << 99.999999;
    QTest::newRow("zero") << "00 00 00 00"
                          << "000.000000" << 0.0;
    QTest::newRow("letter stops the number") << "00 00 00 4A"
                                             << "04a.000000" << 4.0;
    // With five bytes, FE followed by E0 gives "e0fe"; here the top byte is 00, so the text starts
    // "0fe".
    QTest::newRow("FE cannot make the fe text") << "00 00 00 FE"
                                                << "0fe.000000" << 0.0;
}

void TestFreqCodec::decodeFourBytes() {
    QFETCH(QString, bytes);
    QFETCH(QString, text);
    QFETCH(double, mhz);

    // A fifth byte behind the four must not be read.
    const QByteArray raw = QByteArray::fromHex(bytes.toLatin1() + " 99");
    const DecodedFrequency decoded =
        DecodeFrequency(reinterpret_cast<const std::uint8_t*>(raw.constData()), 4);
    QCOMPARE(QString::fromStdString(decoded.text), text);
    QCOMPARE(decoded.mhz, mhz);
    // Holds for every row, since the text of four bytes starts with 0.
    QVERIFY(!IsFeText(decoded.text));
}

void TestFreqCodec::frequencyByteCount() {
    // Address 0x04 is the one here with the short form; the addresses in the loop below all use
    // five bytes. 0x104 at the end has the low byte 0x04 and so counts as short.
    QCOMPARE(FrequencyByteCount(0x04), kShortFrequencyBytes);
    for (int address : {0x1E, 0x26, 0x28, 0x2C, 0x30, 0x38, 0x3A, 0x3C, 0x3E, 0x44, 0x46, 0x48})
        QCOMPARE(FrequencyByteCount(address), kFullFrequencyBytes);
    // Only the low byte goes into the frame.
    QCOMPARE(FrequencyByteCount(0x104), kShortFrequencyBytes);
}

// Reads the longest number at the start of the text, after white space, and gives 0 when there is
// none. Unlike strtod() it takes no words such as "inf" and no hex, so "0x10" stops at the x and
// gives 0.
void TestFreqCodec::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("plain") << "145.5" << 145.5;
    QTest::newRow("leading white space") << " \t 7.05" << 7.05;
    QTest::newRow("sign") << "-5" << -5.0;
    QTest::newRow("plus sign") << "+2.5" << 2.5;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "5." << 5.0;
    QTest::newRow("trailing text") << "145.5 MHz" << 145.5;
    QTest::newRow("exponent") << "1.5e2" << 150.0;
    QTest::newRow("exponent with sign") << "15E-1" << 1.5;
    // An e with no digits behind it is not part of the number, so reading falls back to the 7
    // before it. The same goes for "7e+x".
    QTest::newRow("e without digits") << "7e" << 7.0;
    QTest::newRow("e with bare sign") << "7e+x" << 7.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // A point or a sign without any digit is no number.
    QTest::newRow("bare point") << "." << 0.0;
    QTest::newRow("bare sign") << "-" << 0.0;
    QTest::newRow("letter first") << "e0fe.000000" << 0.0;
    QTest::newRow("no words") << "inf" << 0.0;
    QTest::newRow("no hex") << "0x10" << 0.0;
    // The comma ends the number under any locale, so this is 7 and not 7.05.
    QTest::newRow("comma is not a point") << "7,05" << 7.0;
}

void TestFreqCodec::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(LeadingNumber(text.toStdString()), value);
}

// The text is read as a number and written again with six decimals, which drops the leading zeros
// of decoded text: "007.050000" becomes "7.050000".
void TestFreqCodec::displayText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("nine digits") << "145.525"
                                 << "145.525000";
    QTest::newRow("small") << "0.03"
                           << "0.030000";
    QTest::newRow("decoded text") << "007.050000"
                                  << "7.050000";
    // Text without a number reads as 0 and is shown as such, not left blank.
    QTest::newRow("empty text") << ""
                                << "0.000000";
    QTest::newRow("rounds to six decimals") << "0.2000001"
                                            << "0.200000";
    // Encoded text may use an exponent for small values, but the field must not show one.
    QTest::newRow("general format text") << "1e-05"
                                         << "0.000010";
}

void TestFreqCodec::displayText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(FrequencyDisplayText(text.toStdString())), shown);
}

// The window runs with the user's locale; a decimal comma there must not reach the codec.
void TestFreqCodec::ignoresTheLocale() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString why;
    // Without a comma locale the test fails with the reason, because passing under a point would
    // prove nothing.
    QVERIFY2(UseCommaLocale(folder, why), qPrintable(why));
    // A reader that followed the locale would stop at the point here and return 145.
    const double value = LeadingNumber("145.525");
    const std::string shown = FormatFrequency(145.525);
    const std::string text = EncodeFrequency(7.05).text;
    // The locale is put back before the comparisons: a failed one returns at once and would leave
    // the comma in force for whatever runs next.
    std::setlocale(LC_NUMERIC, "C");
    QCOMPARE(value, 145.525);
    QCOMPARE(shown, std::string("145.525000"));
    // The encoder's own text is the short form; the padding to six decimals comes from
    // FormatFrequency() or FrequencyDisplayText().
    QCOMPARE(text, std::string("7.05"));
}

// No application object is made. The one process started here is waited for with
// waitForFinished(), which needs no event loop.
QTEST_APPLESS_MAIN(TestFreqCodec)
#include "test_freq_codec.moc"
