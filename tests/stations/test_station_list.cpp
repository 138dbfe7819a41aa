// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/memory_station_list.h"

#include <QTest>

namespace {

// Checks that a station list keeps its lines sorted as they are added, ignoring case and putting a
// line after the equal ones already there. Lines go in through AddString and come out through
// GetCount and GetText, so the tests see the order a caller would see. Text passes between
// QByteArray and std::string with its length, which keeps zero bytes inside a line.
std::string Bytes(const QByteArray& b) {
    return std::string(b.constData(), b.size());
}

QList<QByteArray> Entries(const StationList& list) {
    QList<QByteArray> entries;
    for (int i = 0; i < list.GetCount(); ++i)
        entries << QByteArray::fromStdString(list.GetText(i));
    return entries;
}

} // namespace

class TestStationList : public QObject {
    Q_OBJECT

  private slots:
    void sortedOrder_data();
    void sortedOrder();
    void addStringReturnsIndex();
    void textOutsideListIsEmpty();
};

void TestStationList::sortedOrder_data() {
    QTest::addColumn<QList<QByteArray>>("added");
    QTest::addColumn<QList<QByteArray>>("sorted");
    QTest::newRow("by name, case ignored")
        << QList<QByteArray>{"delta", "Bravo", "alpha", "Charlie"}
        << QList<QByteArray>{"alpha", "Bravo", "Charlie", "delta"};
    // A blank sorts before a digit, so right-aligned frequencies fall in numeric order: the
    // seventh character is a blank for 14.250 and a 1 for 145.500.
    QTest::newRow("then by frequency text")
        << QList<QByteArray>{"Net   145.500", "Net    14.250", "Net     7.050"}
        << QList<QByteArray>{"Net     7.050", "Net    14.250", "Net   145.500"};
    QTest::newRow("duplicates kept")
        << QList<QByteArray>{"same", "other", "same"} << QList<QByteArray>{"other", "same", "same"};
    QTest::newRow("equal but for case keep the order added")
        << QList<QByteArray>{"BEACON", "beacon", "Beacon"}
        << QList<QByteArray>{"BEACON", "beacon", "Beacon"};
    QTest::newRow("Latin-1 capitals fold") << QList<QByteArray>{"\xE4rger2", "\xC4rger1", "Zulu"}
                                           << QList<QByteArray>{"Zulu", "\xC4rger1", "\xE4rger2"};
    QTest::newRow("prefix first") << QList<QByteArray>{"abcd", "ab", "abc"}
                                  << QList<QByteArray>{"ab", "abc", "abcd"};
    // Bytes have to compare as unsigned: as a signed value 0xFF would be -1 and come before "a".
    // The length 2 is given because the constructor would otherwise stop at the zero byte.
    QTest::newRow("bytes above 0x7F after ASCII")
        << QList<QByteArray>{"\xFFz", "a", QByteArray("\x00x", 2)}
        << QList<QByteArray>{QByteArray("\x00x", 2), "a", "\xFFz"};
}

void TestStationList::sortedOrder() {
    QFETCH(QList<QByteArray>, added);
    QFETCH(QList<QByteArray>, sorted);
    MemoryStationList list;
    for (const QByteArray& line : added)
        list.AddString(Bytes(line));
    QCOMPARE(Entries(list), sorted);
}

void TestStationList::addStringReturnsIndex() {
    MemoryStationList list;
    QCOMPARE(list.AddString("mike"), 0);
    QCOMPARE(list.AddString("alpha"), 0);
    QCOMPARE(list.AddString("zulu"), 2);
    // The list is alpha, mike, zulu here. MIKE goes after its equal at 1, which makes 3 the place
    // for Mike.
    QCOMPARE(list.AddString("MIKE"), 2);
    QCOMPARE(SortedInsertPosition(list, "Mike"), 3);
    QCOMPARE(SortedInsertPosition(list, "a"), 0);
}

void TestStationList::textOutsideListIsEmpty() {
    MemoryStationList list;
    list.AddString("only");
    QCOMPARE(list.GetText(-1), std::string());
    // With one entry, 1 is the first index past the end.
    QCOMPARE(list.GetText(1), std::string());
}

QTEST_APPLESS_MAIN(TestStationList)
#include "test_station_list.moc"
