// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated radio's transmitter, meters and data mode: the frames a client sends, the
// operator's commands, and what the state line and the wire log show of them.

#include "tests/sim/pty_client.h"
#include "tests/sim/sim_steps.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

class TestSimTransmit : public QObject {
    Q_OBJECT

  private slots:
    void steps_data();
    void steps();
};

// Each step is "request => answer" between the client and the radio at address `a` (the header
// FE FE a E0 / FE FE E0 a and the FD are added), or "op <command> => <reply>" for the operator.
// Then the state fields and, in order, the wire log's events that must be there.
void TestSimTransmit::steps_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QStringList>("events");

    const QStringList ic7300{"--model", "IC-7300"};
    QTest::newRow("PTT on, read, off")
        << ic7300
        << QStringList{"1C 00 01 => FB", "1C 00 => 1C 00 01", "1C 00 00 => FB", "1C 00 => 1C 00 00"}
        << QStringList{"tx=off", "ptt=accepts"}
        << QStringList{"ptt: transmitting", "ptt: receiving"};
    QTest::newRow("the operator keys the radio")
        << ic7300 << QStringList{"op ptt on => ok", "1C 00 => 1C 00 01"} << QStringList{"tx=on"}
        << QStringList{"operator: ptt on"};
    QTest::newRow("refuses PTT, console")
        << ic7300
        << QStringList{"op ptt refuse => ok", "1C 00 01 => FA", "1C 00 => 1C 00 00",
                       "1C 00 00 => FB"}
        << QStringList{"tx=off", "ptt=refuses"} << QStringList{"ptt refused"};
    QTest::newRow("refuses PTT, option")
        << QStringList{"--model", "IC-7300", "--refuse-ptt"}
        << QStringList{"1C 00 01 => FA", "op ptt accept => ok", "1C 00 01 => FB"}
        << QStringList{"tx=on", "ptt=accepts"} << QStringList{"ptt refused", "ptt: transmitting"};
    QTest::newRow("bad PTT frames")
        << ic7300 << QStringList{"1C 00 02 => FA", "1C 01 => FA", "1C => FA", "1C 00 01 00 => FA"}
        << QStringList{"tx=off"} << QStringList{};
    QTest::newRow("switched off, it stops transmitting")
        << ic7300
        << QStringList{"1C 00 01 => FB", "op off => ok", "op on => ok", "1C 00 => 1C 00 00"}
        << QStringList{"tx=off"} << QStringList{};
    QTest::newRow("S-meter in S-units and raw")
        << ic7300
        << QStringList{"15 02 => 15 02 00 00", "op smeter S9+20 => ok", "15 02 => 15 02 01 60",
                       "op smeter S5 => ok",   "15 02 => 15 02 00 67",  "op smeter 241 => ok",
                       "15 02 => 15 02 02 41", "op smeter s9 => ok",    "15 02 => 15 02 01 20"}
        << QStringList{"smeter=120"} << QStringList{};
    QTest::newRow("meters follow the transmitter")
        << ic7300
        << QStringList{"op smeter 120 => ok",  "op power 213 => ok",   "op swr 48 => ok",
                       "op alc 60 => ok",      "15 11 => 15 11 00 00", "15 12 => 15 12 00 00",
                       "15 02 => 15 02 01 20", "1C 00 01 => FB",       "15 11 => 15 11 02 13",
                       "15 12 => 15 12 00 48", "15 13 => 15 13 00 60", "15 02 => 15 02 00 00"}
        << QStringList{"tx=on", "smeter=120", "rfpower=213", "swr=48", "alc=60"} << QStringList{};
    QTest::newRow("one meter refused until accepted")
        << ic7300
        << QStringList{"op swr 48 => ok",      "op ptt on => ok",        "op swr refuse => ok",
                       "15 12 => FA",          "15 11 => 15 11 00 00",   "op swr accept => ok",
                       "15 12 => 15 12 00 48", "op smeter refuse => ok", "15 02 => FA"}
        << QStringList{"swr=48"} << QStringList{};
    QTest::newRow("bad meter frames")
        << ic7300 << QStringList{"15 02 00 => FA", "15 14 => FA", "15 => FA"}
        << QStringList{"smeter=0"} << QStringList{};
    QTest::newRow("bad meter commands")
        << ic7300
        << QStringList{"op smeter S10 => error: smeter takes a reading 0 to 255, or S0 to S9, or "
                       "S9+1 to S9+60",
                       "op smeter S9+61 => error: smeter takes a reading 0 to 255, or S0 to S9, "
                       "or S9+1 to S9+60",
                       "op smeter S5+10 => error: smeter takes a reading 0 to 255, or S0 to S9, "
                       "or S9+1 to S9+60",
                       "op swr 256 => error: swr takes a reading 0 to 255",
                       "op power -1 => error: power takes a reading 0 to 255",
                       "op ptt maybe => error: ptt takes on, off, refuse or accept"}
        << QStringList{"smeter=0", "swr=0", "rfpower=0", "power=on"} << QStringList{};
    QTest::newRow("data mode set and read")
        << ic7300
        << QStringList{"1A 06 => 1A 06 00 00",    "1A 06 01 02 => FB", "1A 06 => 1A 06 01 02",
                       "26 00 => 26 00 01 01 01", "1A 06 00 00 => FB", "1A 06 => 1A 06 00 00"}
        << QStringList{"data=off", "data.filter=0"} << QStringList{"data mode on", "data mode off"};
    QTest::newRow("bad data mode frames")
        << ic7300 << QStringList{"1A 06 01 00 => FA", "1A 06 00 01 => FA", "1A 06 02 01 => FA",
                                 "1A 06 01 04 => FA", "1A 06 01 => FA",    "1A 04 => FA",
                                 "1A 03 28 => FA"}
        << QStringList{"data=off"} << QStringList{};
    QTest::newRow("CW leaves data mode and refuses it")
        << ic7300
        << QStringList{"1A 06 01 01 => FB", "06 03 => FB", "1A 06 => 1A 06 00 00",
                       "1A 06 01 01 => FA",
                       "op data on => error: data mode needs LSB, USB, AM or FM"}
        << QStringList{"mode=CW", "data=off"} << QStringList{};
    QTest::newRow("the operator's DATA key")
        << ic7300 << QStringList{"op data on => ok", "1A 06 => 1A 06 01 01"}
        << QStringList{"data=on", "data.filter=1"} << QStringList{};
    QTest::newRow("the operator's DATA key on VFO B")
        << ic7300
        << QStringList{"op data on B => ok",
                       "1A 06 => 1A 06 00 00",
                       "26 01 => 26 01 00 01 01",
                       "op data on C => error: data takes on or off, then A or B if wanted",
                       "op data on a => ok",
                       "op data off b => ok",
                       "26 01 => 26 01 00 00 01"}
        << QStringList{"data=on", "a.data=on", "b.data=off"} << QStringList{};

    QTest::newRow("IC-7200 data mode is 1A 04")
        << QStringList{"--model", "IC-7200"}
        << QStringList{"1A 04 01 => FB",    "1A 04 => 1A 04 01", "1A 06 => FA",
                       "1A 06 01 01 => FA", "1A 04 01 01 => FA", "1A 04 00 => FB",
                       "1A 04 => 1A 04 00"}
        << QStringList{"data=off"} << QStringList{"data mode on", "data mode off"};
    QTest::newRow("IC-756PROIII keys but does not read PTT")
        << QStringList{"--model", "IC-756PROIII"} << QStringList{"1C 00 01 => FB", "1C 00 => FA"}
        << QStringList{"tx=on"} << QStringList{};
    QTest::newRow("IC-9100 has no power or ALC meter")
        << QStringList{"--model", "IC-9100"}
        << QStringList{"15 11 => FA", "15 13 => FA", "15 12 => 15 12 00 00",
                       "op power 10 => error: the IC-9100 has no power meter"}
        << QStringList{"swr=0"} << QStringList{};
    QTest::newRow("IC-746: PTT and S-meter only")
        << QStringList{"--model", "IC-746"}
        << QStringList{"1C 00 => 1C 00 00", "15 02 => 15 02 00 00", "15 11 => FA", "1A 06 => FA",
                       "op data on => error: the IC-746 has no data mode"}
        << QStringList{"tx=off", "smeter=0"} << QStringList{};
    QTest::newRow("IC-706 has none of it")
        << QStringList{}
        << QStringList{"1C 00 01 => FA",
                       "1C 00 => FA",
                       "15 02 => FA",
                       "1A 06 => FA",
                       "1A 06 01 01 => FA",
                       "op smeter 5 => error: the IC-706 has no S-meter",
                       "op ptt on => error: the IC-706 has no PTT over CI-V",
                       "op data on => error: the IC-706 has no data mode"}
        << QStringList{"tx=", "smeter=", "data="} << QStringList{};
}

void TestSimTransmit::steps() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, state);
    QFETCH(QStringList, events);

    SimRadio sim(args);
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    RunSimSteps(sim, client, steps);
    if (QTest::currentTestFailed())
        return;
    const auto fields = sim.stateFields();
    for (const QString& expected : state) {
        const QString key = expected.section(QLatin1Char('='), 0, 0);
        const QString value = expected.section(QLatin1Char('='), 1);
        // "key=" alone: the radio has no such field.
        if (value.isEmpty())
            QVERIFY2(!fields.contains(key), qPrintable(key));
        else
            QCOMPARE(key + "=" + fields.value(key), expected);
    }
    QStringList seen = sim.events();
    qsizetype from = 0;
    for (const QString& event : events) {
        const qsizetype at = seen.indexOf(event, from);
        QVERIFY2(at >= 0, qPrintable(event + " in " + seen.join(" | ")));
        from = at + 1;
    }
}

QTEST_GUILESS_MAIN(TestSimTransmit)
#include "test_sim_transmit.moc"
