// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated radio's whole memory channels (1A 00): reads, writes and clearing through its
// line, the operator's commands to set and show a channel, and the radios that have none.

#include "tests/sim/pty_client.h"
#include "tests/sim/sim_steps.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

namespace {

// A record of the IC-7300's layout: 14.190000 MHz USB, no split, no tone, named "DX NET".
const QString kDxNet = "00 00 00 19 14 00 01 01 00 00 00 08 85 00 08 85 "
                       "00 00 19 14 00 01 01 00 00 00 08 85 00 08 85 "
                       "44 58 20 4E 45 54 20 20 20 20";

} // namespace

class TestSimMemories : public QObject {
    Q_OBJECT

  private slots:
    void steps_data();
    void steps();
};

// As in the transmit tests: "request => answer" on the line (header and FD added), or
// "op <command> => <reply>" for the operator.
void TestSimMemories::steps_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("steps");

    const QStringList ic7300{"--model", "IC-7300"};
    const QString dx = kDxNet;
    QTest::newRow("write, read back, clear")
        << ic7300
        << QStringList{"1A 00 00 12 " + dx + " => FB",
                       "1A 00 00 12 => 1A 00 00 12 " + dx,
                       "op channel 12 => channel=12 record=" + dx.simplified(),
                       "1A 00 00 12 FF => FB",
                       "1A 00 00 12 => 1A 00 00 12 FF",
                       "op channel 12 => channel=12 empty"};
    QTest::newRow("scan edges, and outside the range")
        << ic7300
        << QStringList{"1A 00 01 00 => 1A 00 01 00 FF",
                       "1A 00 01 01 " + dx + " => FB",
                       "1A 00 01 02 => FA",
                       "1A 00 00 00 => FA",
                       "1A 00 0A 01 => FA",
                       "1A 00 => FA"};
    QTest::newRow("bad writes are refused")
        << ic7300
        << QStringList{"1A 00 00 05 00 01 02 => FA",
                       // 145 MHz: not what an IC-7300 tunes.
                       "1A 00 00 05 " + QString(dx).replace("00 00 19 14 00", "00 00 50 45 01") +
                           " => FA"};
    QTest::newRow("the front panel's channels read as records")
        << ic7300
        << QStringList{"op memory 1 => channel=1 freq=1.830000 mode=LSB filter=normal",
                       "op channel 1 => channel=1 record=00 00 00 83 01 00 00 01 00 00 00 08 85 "
                       "00 08 85 00 00 83 01 00 00 01 00 00 00 08 85 00 08 85 20 20 20 20 20 20 "
                       "20 20 20 20"};
    QTest::newRow("the operator damages and refuses")
        << QStringList{"--model", "IC-7610"}
        << QStringList{"op channel 3 set 00 01 02 => ok",
                       "1A 00 00 03 => 1A 00 00 03 00 01 02",
                       "op channel P1 refuse => ok",
                       "1A 00 01 00 FF => FA",
                       "op channel P1 accept => ok",
                       "1A 00 01 00 FF => FB",
                       "op channel 102 => error: channel takes a channel, 1 to 101 or P1, P2"};
    QTest::newRow("a write is what a recall tunes")
        << ic7300
        << QStringList{"1A 00 00 12 " + dx + " => FB", "08 12 => FB", "0A => FB",
                       "03 => 03 00 00 19 14 00", "04 => 04 01 01"};
    QTest::newRow("the IC-706 has no memory contents")
        << QStringList{}
        << QStringList{"1A 00 00 01 => FA",
                       "op channel 1 => error: the IC-706 has no 1A 00 memory contents"};
}

void TestSimMemories::steps() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, steps);

    SimRadio sim(args);
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    RunSimSteps(sim, client, steps);
    if (QTest::currentTestFailed())
        return;
}

QTEST_GUILESS_MAIN(TestSimMemories)
#include "test_sim_memories.moc"
