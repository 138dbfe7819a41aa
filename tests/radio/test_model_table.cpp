// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/connection.h"
#include "radio/freq_codec.h"
#include "radio/radio_models.h"

#include <QFile>
#include <QtTest>

#include <set>

namespace {

// The view's own length is used, since a string_view need not end in a null character.
QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A misspelt name in a test table ends the whole test program here, so the dereference below is
// reached only with a row found.
const RadioModel& Named(const char* name) {
    const RadioModel* model = FindModelByName(name);
    if (model == nullptr) {
        qFatal("no row for %s", name);
    }
    return *model;
}

// "0.03-60, 108-174", as the README writes a radio's bands.
QString BandsText(const RadioModel& model) {
    // The 'g' format writes at most ten significant digits and drops trailing zeros, so edges come
    // out as "0.03" and "60". The README must spell them the same way.
    QStringList bands;
    for (const FrequencyBand& band : model.bands) {
        bands << QString::number(band.lowMHz, 'g', 10) + QLatin1Char('-') +
                     QString::number(band.highMHz, 'g', 10);
    }
    return bands.join(QStringLiteral(", "));
}

} // namespace

// The table of radios: the rows the dialog lists and saves, the frames and limits the link
// takes from it, and the README's radio table that shows it.
class TestModelTable : public QObject {
    Q_OBJECT

  private slots:
    void thirteenRowsAsAlways();
    void rowsBeginWithTheirAddress();
    void rowsAreSortedAndAddressesUnique();
    void lookupByAddress_data();
    void lookupByAddress();
    void lookupByName_data();
    void lookupByName();
    void topLimit_data();
    void topLimit();
    void tunes_data();
    void tunes();
    void readmeShowsEveryRow();
};

// The first thirteen rows are the original list, spaces and all: saved "radio" texts stay valid.
void TestModelTable::thirteenRowsAsAlways() {
    // The spacing is uneven, four spaces beside some dashes and three beside others, and it is
    // compared exactly. Tidying a row here or in the table would break the match with texts
    // already saved.
    const QStringList original{"04    -    IC-735", "1E    -    IC-761", "26    -    IC-781",
                               "28    -    IC-725", "2C   -    IC-765",  "30   -    IC-726",
                               "38   -    IC-728",  "3A   -   IC-729",   "3C   -   IC-737",
                               "3E   -   IC-707",   "44   -   IC-738",   "46   -   IC-775",
                               "48   -   IC-706"};
    const auto models = RadioModels();
    // A failed QVERIFY leaves the test at once, so the loop below cannot index past the end of a
    // table that is too short.
    QVERIFY(models.size() > 13);
    for (qsizetype i = 0; i < original.size(); ++i) {
        const RadioModel& model = models[static_cast<std::size_t>(i)];
        QCOMPARE(Text(model.row), original[i]);
        QCOMPARE(TopFrequencyMHz(model), kMaxFrequencyMHz);
        // Only the first row, the IC-735, has the short frequency and no filter byte. The other
        // twelve share the full form.
        QCOMPARE(model.frequencyBytes, i == 0 ? kShortFrequencyBytes : kFullFrequencyBytes);
        QCOMPARE(model.filterByte, i != 0);
    }
}

// The row text and the separate fields hold the same facts twice. This keeps them in step: the
// address parsed from the text must equal the address field, and the text must end in the name
// field.
void TestModelTable::rowsBeginWithTheirAddress() {
    for (const RadioModel& model : RadioModels()) {
        const QString row = Text(model.row);
        QCOMPARE(ParseRadioAddress(model.row), model.address);
        // Rows with four spaces beside the dash pass too, because the search is for a part of the
        // text.
        QVERIFY2(row.contains(QStringLiteral("   -   ")), qPrintable(row));
        // The space in front makes the whole last word match, so a name field that had lost its
        // beginning, such as "706" for "IC-706", would fail.
        QVERIFY2(row.endsWith(QLatin1Char(' ') + Text(model.name)), qPrintable(row));
        QVERIFY2(!model.bands.empty(), qPrintable(row));
        QVERIFY2(!model.source.empty(), qPrintable(row));
        for (std::size_t i = 0; i < model.bands.size(); ++i) {
            QVERIFY(model.bands[i].lowMHz >= kMinFrequencyMHz);
            QVERIFY(model.bands[i].lowMHz < model.bands[i].highMHz);
            if (i > 0) {
                // Bands must rise and leave a gap between them, as 0.03-60 and 108-174 do. Two
                // bands that touch or overlap fail and have to be written as one.
                QVERIFY(model.bands[i - 1].highMHz < model.bands[i].lowMHz);
            }
        }
    }
}

// The dialog lists the rows sorted by their text, as the original list was; no two radios share
// an address, so the address alone finds the row.
void TestModelTable::rowsAreSortedAndAddressesUnique() {
    QStringList rows;
    std::set<int> addresses;
    for (const RadioModel& model : RadioModels()) {
        rows << Text(model.row);
        // insert reports false in second when the address is already in the set. The message then
        // shows the later of the two rows.
        QVERIFY2(addresses.insert(model.address).second, qPrintable(rows.last()));
    }
    QStringList sorted = rows;
    // QString sorts by character code, where digits come before capital letters, so the row of
    // address 94 stands before that of A2. A new radio goes in at its address, not at the end.
    sorted.sort();
    QCOMPARE(rows, sorted);
}

void TestModelTable::lookupByAddress_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("name"); // empty: the generic radio
    QTest::addColumn<int>("frequencyBytes");
    QTest::addColumn<bool>("filterByte");

    QTest::newRow("IC-735") << 0x04 << "IC-735" << 4 << false;
    QTest::newRow("IC-706") << 0x48 << "IC-706" << 5 << true;
    QTest::newRow("IC-7300") << 0x94 << "IC-7300" << 5 << true;
    QTest::newRow("IC-9700") << 0xA2 << "IC-9700" << 5 << true;
    // 0x1A2 is cut to its low byte, 0xA2, and so finds the IC-9700.
    QTest::newRow("only the low byte counts") << 0x1A2 << "IC-9700" << 5 << true;
    // An address with no row still gives a usable model: an empty name, five frequency bytes and
    // the filter byte.
    QTest::newRow("no row: generic") << 0x00 << "" << 5 << true;
    QTest::newRow("odd address: generic") << 0x95 << "" << 5 << true;
}

void TestModelTable::lookupByAddress() {
    QFETCH(int, address);
    QFETCH(QString, name);
    QFETCH(int, frequencyBytes);
    QFETCH(bool, filterByte);

    const RadioModel& model = ModelForAddress(address);
    QCOMPARE(Text(model.name), name);
    QCOMPARE(int(model.frequencyBytes), frequencyBytes);
    // The byte count is asked for a second way, straight from the address, and both ways must
    // agree. Otherwise frames could be built with one length and read with another.
    QCOMPARE(int(FrequencyByteCount(address)), frequencyBytes);
    QCOMPARE(model.filterByte, filterByte);
    if (name.isEmpty()) {
        QCOMPARE(TopFrequencyMHz(model), kMaxFrequencyMHz);
    }
}

// Case, the dash, a space and the "IC" prefix do not matter, but what is left must match a whole
// name. "IC-706" finds 0x48 and not the MkII, though that name begins the same way.
void TestModelTable::lookupByName_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("address"); // -1: no row

    QTest::newRow("as listed") << "IC-7300" << 0x94;
    QTest::newRow("lower case, no dash") << "ic7300" << 0x94;
    QTest::newRow("number only") << "9700" << 0xA2;
    QTest::newRow("with a space") << "IC 705" << 0xA4;
    QTest::newRow("suffix in any case") << "ic-706mkiig" << 0x58;
    QTest::newRow("IC-706 is not the MkII") << "IC-706" << 0x48;
    QTest::newRow("IC-706MkII") << "IC-706MkII" << 0x4E;
    QTest::newRow("first list") << "IC-735" << 0x04;
    QTest::newRow("unknown") << "IC-999" << -1;
    // Nothing is left once the prefix is gone, and that must find no row, not the first one.
    QTest::newRow("prefix only") << "IC-" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestModelTable::lookupByName() {
    QFETCH(QString, given);
    QFETCH(int, address);

    const RadioModel* model = FindModelByName(given.toStdString());
    QCOMPARE(model != nullptr ? model->address : -1, address);
}

// The limit is the greater of 200 MHz and the top edge of the radio's highest band: 74.8 gives
// 200, while 470 stays 470.
void TestModelTable::topLimit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("top");

    QTest::newRow("IC-706") << "IC-706" << 200.0;
    QTest::newRow("IC-735") << "IC-735" << 200.0;
    // Below 200 MHz the program's limit stays: the kHz rule keeps working for them.
    QTest::newRow("IC-7300 ends at 74.8") << "IC-7300" << 200.0;
    QTest::newRow("IC-718 ends at 30") << "IC-718" << 200.0;
    QTest::newRow("IC-706MkII ends below 200") << "IC-706MkII" << 200.0;
    QTest::newRow("IC-706MkIIG") << "IC-706MkIIG" << 470.0;
    QTest::newRow("IC-705") << "IC-705" << 470.0;
    QTest::newRow("IC-910H") << "IC-910H" << 1300.0;
    QTest::newRow("IC-9100") << "IC-9100" << 1320.0;
    QTest::newRow("IC-9700") << "IC-9700" << 1300.0;
}

void TestModelTable::topLimit() {
    QFETCH(QString, name);
    QFETCH(double, top);
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid throughout the call to Named.
    QCOMPARE(TopFrequencyMHz(Named(name.toLatin1().constData())), top);
}

void TestModelTable::tunes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<bool>("tunes");

    QTest::newRow("IC-9700 2 m") << "IC-9700" << 145.9 << true;
    QTest::newRow("IC-9700 70 cm") << "IC-9700" << 435.3 << true;
    QTest::newRow("IC-9700 23 cm top") << "IC-9700" << 1300.0 << true;
    QTest::newRow("IC-9700 gap at 200") << "IC-9700" << 200.0 << false;
    QTest::newRow("IC-9700 below its bands") << "IC-9700" << 7.05 << false;
    QTest::newRow("IC-7300 6 m") << "IC-7300" << 50.1 << true;
    QTest::newRow("IC-7300 2 m") << "IC-7300" << 145.0 << false;
    QTest::newRow("IC-746 air band") << "IC-746" << 118.0 << true;
    QTest::newRow("IC-746 gap") << "IC-746" << 80.0 << false;
    QTest::newRow("IC-706 anywhere to 200") << "IC-706" << 199.0 << true;
}

void TestModelTable::tunes() {
    QFETCH(QString, name);
    QFETCH(double, mhz);
    QFETCH(bool, tunes);
    QCOMPARE(ModelTunes(Named(name.toLatin1().constData()), mhz), tunes);
}

// Each radio has its row in the README's table, beginning "| address | name | bands |", and its
// source is named there.
void TestModelTable::readmeShowsEveryRow() {
    // ORVEX_README has to be defined by the build as a string literal holding the path, because
    // QStringLiteral takes nothing else.
    QFile readme(QStringLiteral(ORVEX_README));
    QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    for (const RadioModel& model : RadioModels()) {
        // The first two characters of the row text are the address in hex. Spaces and bars must
        // match the README exactly, so realigning its table by hand makes this fail.
        const QString row = QStringLiteral("| %1 | %2 | %3 |")
                                .arg(Text(model.row).left(2), Text(model.name), BandsText(model));
        QVERIFY2(text.contains(row), qPrintable("README lacks " + row));
        // The source may stand anywhere in the README, not only in the radio's own row.
        QVERIFY2(text.contains(Text(model.source)), qPrintable("README lacks " + row));
    }
}

// The guiless main makes a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestModelTable)
#include "test_model_table.moc"
