// SPDX-License-Identifier: GPL-3.0-or-later
// CHIRP's generic CSV files: a book written and read back whole, a file as CHIRP writes it, and
// the rows that do not fit the radio listed with their reasons before anything is written.
#include "memories/chirp_csv.h"
#include "memories/memory_book.h"
#include "radio/memory_layouts.h"
#include "radio/radio_models.h"

#include <QtTest>

namespace {

const MemoryLayout& Ic7610() {
    return *MemoryLayoutForAddress(0x98);
}

MemoryChannel Channel(std::int64_t hz, std::uint8_t mode, std::string name) {
    MemoryChannel channel;
    channel.main.hz = hz;
    channel.main.mode = mode;
    channel.sub = channel.main;
    channel.name = std::move(name);
    return channel;
}

const QString kHeader = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                        "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,"
                        "RPT1CALL,RPT2CALL,DVCODE";

} // namespace

class TestChirpCsv : public QObject {
    Q_OBJECT

  private slots:
    void roundTrip();
    void readsChirpsOwnFile();
    void misfits_data();
    void misfits();
    void notAChirpFile();
};

void TestChirpCsv::roundTrip() {
    MemoryBook book(Ic7610());
    MemoryChannel ssb = Channel(14'190'000, 0x01, "DX, NET");
    ssb.main.filter = 3;
    ssb.main.data = 2;
    ssb.select = 1;
    ssb.sub.filter = 3;
    ssb.sub.data = 2;
    MemoryChannel repeater = Channel(29'620'000, 0x05, "RPT");
    repeater.main.duplex = Duplex::Minus;
    repeater.main.tone = ToneMode::Tone;
    repeater.main.toneDeciHz = 1622;
    repeater.sub = repeater.main;
    repeater.sub.hz = 29'520'000;
    repeater.main.filter = 2;
    repeater.sub.filter = 2;
    repeater.sub.duplex = Duplex::Minus;
    MemoryChannel split = Channel(7'010'000, 0x03, "SPLIT");
    split.split = true;
    split.sub.hz = 7'020'000;
    MemoryChannel psk = Channel(14'070'000, 0x13, "PSK31");
    book.takeReading({1, ssb, {}});
    book.takeReading({7, repeater, {}});
    book.takeReading({100, split, {}});
    book.takeReading({4, psk, {}});
    book.takeReading({5, std::nullopt, {}});

    const QString csv = WriteChirpCsv(book);
    QVERIFY(csv.startsWith(kHeader + "\n"));
    QVERIFY(csv.contains("\n1,\"DX, NET\",14.190000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,USB,"
                         "5.00,,,FIL3 D2 SEL1,,,,\n"));
    QVERIFY(csv.contains("\n7,RPT,29.620000,-,0.100000,Tone,162.2,88.5,"));
    QVERIFY(csv.contains(",NFM,"));
    QVERIFY(csv.contains("\n100,SPLIT,7.010000,split,7.020000,"));
    QVERIFY(!csv.contains("\n5,"));

    const ChirpImport back = ReadChirpCsv(csv, Ic7610(), ModelForAddress(0x98));
    QCOMPARE(back.failure, QString());
    QCOMPARE(back.misfits.size(), std::size_t{0});
    QCOMPARE(back.channels.size(), std::size_t{4});
    QCOMPARE(back.channels[0].first, 1);
    QCOMPARE(back.channels[0].second, ssb);
    QCOMPARE(back.channels[1].second, psk);
    QCOMPARE(back.channels[2].second, repeater);
    QCOMPARE(back.channels[3].first, 100);
    QCOMPARE(back.channels[3].second, split);
}

void TestChirpCsv::readsChirpsOwnFile() {
    // The columns in another order, quoted fields, CRLF, a missing column, as other programs and
    // CHIRP's older releases write them.
    const QString text = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode,"
                         "Comment\r\n"
                         "0,Calling,146.520000,,0.000000,,88.5,88.5,FM,\r\n"
                         "3,\"10m FM\",29.600000,,0.000000,TSQL,88.5,100.0,FM,\r\n"
                         "4,CW,7.030000,,,,,,CW,\r\n";
    const ChirpImport read = ReadChirpCsv(text, Ic7610(), ModelForAddress(0x98));
    QCOMPARE(read.channels.size(), std::size_t{2});
    QCOMPARE(read.channels[0].first, 3);
    QCOMPARE(read.channels[0].second.name, std::string("10m FM"));
    QCOMPARE(read.channels[0].second.main.tone, ToneMode::Tsql);
    QCOMPARE(read.channels[0].second.main.tsqlDeciHz, 1000);
    QCOMPARE(read.channels[1].second.main.mode, std::uint8_t{0x03});
    QCOMPARE(read.misfits.size(), std::size_t{1});
    QCOMPARE(read.misfits[0].line, 2);
    QCOMPARE(read.misfits[0].location, QString("0"));
    QCOMPARE(read.misfits[0].reason, QString("the location is not a channel of 1 to 101"));
}

void TestChirpCsv::misfits_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("reason");
    QTest::newRow("2 m on the IC-7300")
        << 0x94 << "1,CALL,146.520000,,0.0,,88.5,88.5,FM,"
        << "main frequency 146.520000 MHz is outside what the IC-7300 tunes";
    QTest::newRow("name too long") << 0x94 << "2,ABCDEFGHIJK,14.2,,0.0,,88.5,88.5,USB,"
                                   << "the name is longer than 10 characters";
    QTest::newRow("wide FM") << 0x94 << "3,BC,50.1,,0.0,,88.5,88.5,WFM,"
                             << "the mode 'WFM' is not one the IC-7300 stores";
    QTest::newRow("digital voice") << 0x98 << "4,DV,50.1,,0.0,,88.5,88.5,DV,"
                                   << "the mode 'DV' is not one the IC-7610 stores";
    QTest::newRow("DTCS") << 0x94 << "5,RPT,29.6,,0.0,DTCS,88.5,88.5,FM,"
                          << "the tone mode 'DTCS' is not one these radios store";
    QTest::newRow("odd tone") << 0x94 << "6,RPT,29.6,,0.0,Tone,88.0,88.5,FM,"
                              << "main tone 88.0 Hz is not a CTCSS tone";
    QTest::newRow("PSK on the IC-7300") << 0x94 << "7,PSK,14.07,,0.0,,88.5,88.5,DIG,"
                                        << "main mode is not one the IC-7300 stores";
    QTest::newRow("not a frequency") << 0x94 << "8,X,fourteen,,0.0,,88.5,88.5,USB,"
                                     << "the frequency 'fourteen' is not a number of MHz";
    QTest::newRow("location beyond P2") << 0x94 << "102,X,14.2,,0.0,,88.5,88.5,USB,"
                                        << "the location is not a channel of 1 to 101";
    QTest::newRow("off duplex") << 0x94 << "9,X,14.2,off,0.0,,88.5,88.5,USB,"
                                << "the duplex 'off' is not one these radios store";
}

void TestChirpCsv::misfits() {
    QFETCH(int, address);
    QFETCH(QString, row);
    QFETCH(QString, reason);
    const QString text = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode,"
                         "Comment\n" +
                         row + "\n" + "10,FINE,14.2,,0.0,,88.5,88.5,USB,\n" +
                         "10,TWICE,14.3,,,,,,USB,\n";
    const ChirpImport read =
        ReadChirpCsv(text, *MemoryLayoutForAddress(address), ModelForAddress(address));
    QCOMPARE(read.channels.size(), std::size_t{1});
    QCOMPARE(read.channels[0].first, 10);
    QCOMPARE(read.misfits.size(), std::size_t{2});
    QCOMPARE(read.misfits[0].reason, reason);
    QCOMPARE(read.misfits[0].line, 2);
    QCOMPARE(read.misfits[1].reason, QString("the location comes twice"));
}

void TestChirpCsv::notAChirpFile() {
    const ChirpImport read = ReadChirpCsv("14.200 USB Net\n", Ic7610(), ModelForAddress(0x98));
    QVERIFY(!read.failure.isEmpty());
    QVERIFY(read.channels.empty());
}

QTEST_APPLESS_MAIN(TestChirpCsv)
#include "test_chirp_csv.moc"
