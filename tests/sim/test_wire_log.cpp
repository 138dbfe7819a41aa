// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/wire_log/wire_log.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
// A type has to be known to Qt's meta-type system before it can be a column of a test table and be
// fetched from it.
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(WireEvent::Kind)

// The reader of the simulator's wire log that the tests and the bench share.
class TestWireLog : public QObject {
    Q_OBJECT

  private slots:
    void parseLine_data();
    void parseLine();
    void readsOnlyWholeLines();
};

void TestWireLog::parseLine_data() {
    // For a line that must not parse, only "line" and "parsed" count; parseLine() returns before
    // it fetches the other columns.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<qint64>("usec");
    QTest::addColumn<WireEvent::Kind>("kind");
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<QByteArray>("text");

    using K = WireEvent::Kind;
    // The time is larger than 32 bits can hold, so a reader that cut it short would fail here.
    QTest::newRow("received frame")
        << QByteArray("8123456789 rx FE FE 48 E0 03 FD") << true << qint64(8123456789)
        << K::Received << Bytes{0xFE, 0xFE, 0x48, 0xE0, 0x03, 0xFD} << QByteArray();
    QTest::newRow("sent fragment")
        << QByteArray("5 tx 0A") << true << qint64(5) << K::Sent << Bytes{0x0A} << QByteArray();
    // Everything behind "ev " is text, not a list of bytes, so "7.05" and the inner spaces come
    // through unchanged.
    QTest::newRow("event text keeps its spaces")
        << QByteArray("7 ev operator: dial 7.05") << true << qint64(7) << K::Other << Bytes{}
        << QByteArray("operator: dial 7.05");
    QTest::newRow("frame without bytes")
        << QByteArray("7 rx") << false << qint64(7) << K::Other << Bytes{} << QByteArray();
    QTest::newRow("byte not hex") << QByteArray("7 rx FE ZZ FD") << false << qint64(7)
                                  << K::Received << Bytes{} << QByteArray();
    // Three digits must not be read as FE with a stray F behind it.
    QTest::newRow("byte of three digits")
        << QByteArray("7 tx FEF") << false << qint64(7) << K::Sent << Bytes{} << QByteArray();
    QTest::newRow("unknown kind") << QByteArray("7 zz FE") << false << qint64(7) << K::Other
                                  << Bytes{} << QByteArray();
    QTest::newRow("no time") << QByteArray("rx FE FD") << false << qint64(0) << K::Other << Bytes{}
                             << QByteArray();
}

void TestWireLog::parseLine() {
    QFETCH(QByteArray, line);
    QFETCH(bool, parsed);
    WireEvent event;
    QCOMPARE(ParseWireLine(line.toStdString(), event), parsed);
    // What a refused line leaves in the event is not laid down, so nothing of it is compared.
    if (!parsed) {
        return;
    }
    QFETCH(qint64, usec);
    QFETCH(WireEvent::Kind, kind);
    QFETCH(Bytes, bytes);
    QFETCH(QByteArray, text);
    QCOMPARE(event.usec, usec);
    QCOMPARE(event.kind, kind);
    QCOMPARE(event.bytes, bytes);
    QCOMPARE(QByteArray::fromStdString(event.text), text);
}

// A line still being written waits for its newline; a bad line is passed over.
void TestWireLog::readsOnlyWholeLines() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("wire.log"));
    QFile file(path);
    // Unbuffered, so that each write is in the file before the reader, which opens the path by
    // itself, looks for it.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    WireLog log(path.toStdString());
    QVERIFY(log.refresh().empty());

    // One whole line and a frame cut off after its third byte: only the first counts as yet.
    file.write("1 ev device opened\n2 rx FE FE 48");
    QCOMPARE(log.refresh().size(), std::size_t(1));
    // The rest of the frame joins its first half, "nonsense" is dropped, and the last line makes
    // the third event.
    file.write(" E0 03 FD\nnonsense\n3 tx FD\n");
    const std::vector<WireEvent>& events = log.refresh();
    QCOMPARE(events.size(), std::size_t(3));
    QCOMPARE(events[1].bytes, (Bytes{0xFE, 0xFE, 0x48, 0xE0, 0x03, 0xFD}));
    QCOMPARE(events[2].usec, std::int64_t(3));
    // refresh() returns all events so far, not just the new ones, and reading again without new
    // lines must not add any twice.
    QCOMPARE(log.refresh().size(), std::size_t(3));
}

QTEST_APPLESS_MAIN(TestWireLog)
#include "test_wire_log.moc"
