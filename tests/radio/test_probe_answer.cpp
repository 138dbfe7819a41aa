// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/probe_answer.h"

#include <QtTest>

// What the probe takes for the radio's answer to its read-mode request, with and without the
// bus echo in front of it.
class TestProbeAnswer : public QObject {
    Q_OBJECT

  private slots:
    void recognise_data();
    void recognise();
};

// Two shapes count as an answer. With an echo, the request fills six bytes and FE FE must follow
// at once. Without one, the bytes must begin FE FE E0, then the sender, then 04.
void TestProbeAnswer::recognise_data() {
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<bool>("answered");

    QTest::newRow("echo, then the answer") << "FE FE 48 E0 04 FD FE FE" << true;
    // The six echo bytes are only counted, not compared.
    QTest::newRow("echo, then any preamble") << "00 00 00 00 00 00 FE FE" << true;
    QTest::newRow("echo only: radio off") << "FE FE 48 E0 04 FD" << false;
    QTest::newRow("echo and half a preamble") << "FE FE 48 E0 04 FD FE" << false;
    QTest::newRow("echo, then no preamble") << "FE FE 48 E0 04 FD E0 48" << false;
    QTest::newRow("no echo: the answer itself") << "FE FE E0 94 04 01 01 FD" << true;
    QTest::newRow("no echo, no filter byte") << "FE FE E0 04 04 01 FD" << true;
    // Five bytes are enough, because the header ends with the command. The mode data after it is
    // not looked at.
    QTest::newRow("no echo, header only") << "FE FE E0 A2 04" << true;
    QTest::newRow("no echo, header cut short") << "FE FE E0 A2" << false;
    QTest::newRow("no echo, a report to all") << "FE FE 00 94 01 03 01 FD" << false;
    QTest::newRow("no echo, a frequency answer") << "FE FE E0 94 03 00 00 05 07 00 FD" << false;
    // This fits the header form except that the sender is E0, the controller itself, so the sender
    // has to be checked too.
    QTest::newRow("no echo, the controller's own frame") << "FE FE E0 E0 04 FD FD FD" << false;
    QTest::newRow("acknowledgement only") << "FE FE E0 94 FB FD" << false;
    QTest::newRow("noise") << "12 34 56 78 9A BC DE F0" << false;
    QTest::newRow("nothing") << "" << false;
}

void TestProbeAnswer::recognise() {
    QFETCH(QString, bytes);
    QFETCH(bool, answered);

    const QByteArray raw = QByteArray::fromHex(bytes.toLatin1());
    // The span only points into raw, which must outlive it. The cast is needed because QByteArray
    // holds plain char.
    const std::span<const std::uint8_t> read(reinterpret_cast<const std::uint8_t*>(raw.constData()),
                                             static_cast<std::size_t>(raw.size()));
    QCOMPARE(IsProbeAnswer(read), answered);
}

QTEST_GUILESS_MAIN(TestProbeAnswer)
#include "test_probe_answer.moc"
