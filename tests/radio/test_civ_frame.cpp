// SPDX-License-Identifier: GPL-3.0-or-later
// The frame builder: preamble, the radio's address, the controller's, command and data, 0xFD.
#include "radio/civ_frame.h"

#include <QtTest>

#include <vector>

namespace {

QString Hex(const CivFrame& frame) {
    const QByteArray bytes(reinterpret_cast<const char*>(frame.data()), frame.length);
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

class TestCivFrame : public QObject {
    Q_OBJECT
  private slots:
    void buildsFrame_data();
    void buildsFrame();
    void buildsLongFrame();
};

void TestCivFrame::buildsFrame_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<std::vector<std::uint8_t>>("commandAndData");
    QTest::addColumn<QString>("frame");

    const struct {
        const char* name;
        std::vector<std::uint8_t> commandAndData;
        const char* tail;
    } rows[] = {
        {"command only", {0x03}, "03 FD"},
        {"command and one byte", {0x07, 0x01}, "07 01 FD"},
        {"mode with filter", {0x06, 0x05, 0x02}, "06 05 02 FD"},
        {"four frequency bytes", {0x05, 0x00, 0x00, 0x05, 0x07}, "05 00 00 05 07 FD"},
        {"five frequency bytes", {0x05, 0x00, 0x00, 0x50, 0x45, 0x01}, "05 00 00 50 45 01 FD"},
        {"scope span",
         {0x27, 0x15, 0x00, 0x00, 0x50, 0x02, 0x00, 0x00},
         "27 15 00 00 50 02 00 00 FD"},
        {"bytes past the eighth dropped",
         {0x27, 0x15, 0x00, 0x00, 0x50, 0x02, 0x00, 0x00, 0x77},
         "27 15 00 00 50 02 00 00 FD"},
    };
    // The IC-706 and the IC-735, whose frequency frames carry four bytes.
    for (const int address : {0x48, 0x04}) {
        for (const auto& row : rows) {
            QTest::addRow("%02X %s", address, row.name)
                << address << row.commandAndData
                << QStringLiteral("FE FE %1 E0 %2")
                       .arg(address, 2, 16, QLatin1Char('0'))
                       .toUpper()
                       .arg(QLatin1String(row.tail));
        }
    }
}

void TestCivFrame::buildsFrame() {
    QFETCH(int, address);
    QFETCH(std::vector<std::uint8_t>, commandAndData);
    QFETCH(QString, frame);

    const CivFrame built = BuildCivFrame(static_cast<std::uint8_t>(address), commandAndData);
    QCOMPARE(Hex(built), frame);
    QCOMPARE(built.length,
             static_cast<int>(commandAndData.size() > 8 ? 13 : commandAndData.size() + 5));
}

// A whole memory channel's write is the longest frame: nothing of it is dropped.
void TestCivFrame::buildsLongFrame() {
    std::vector<std::uint8_t> write{0x1A, 0x00, 0x00, 0x12};
    write.resize(45, 0x20);
    const CivFrame built = BuildLongCivFrame(0x94, write);
    QCOMPARE(built.length, 50);
    QCOMPARE(built.bytes[48], std::uint8_t{0x20});
    QCOMPARE(built.bytes[49], std::uint8_t{0xFD});
    write.push_back(0x77);
    QCOMPARE(BuildLongCivFrame(0x94, write).length, 50);
}

QTEST_APPLESS_MAIN(TestCivFrame)
#include "test_civ_frame.moc"
