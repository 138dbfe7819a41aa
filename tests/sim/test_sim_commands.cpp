// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated radio's command table, driven through its pseudo-terminal as a client would.

#include "tests/sim/pty_client.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

namespace {

QByteArray hex(const QString& text) {
    return QByteArray::fromHex(text.toLatin1());
}

QString spaced(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// The start state, which a refused command must leave as it is.
const QStringList kUntouched{"freq=14.200000", "mode=USB",   "filter=normal",  "vfo=A",
                             "split=off",      "memory=off", "b.freq=7.050000"};

} // namespace

class TestSimCommands : public QObject {
    Q_OBJECT

  private slots:
    void answers_data();
    void answers();
};

// Each step is "request => answer"; an empty answer means the radio keeps quiet (the echo still
// comes). The state fields are checked after the last step.
void TestSimCommands::answers_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("state");

    const QString ok = QStringLiteral("FE FE E0 48 FB FD");
    const QString ng = QStringLiteral("FE FE E0 48 FA FD");
    const QString readA = QStringLiteral("FE FE 48 E0 03 FD => FE FE E0 48 03 00 00 20 14 00 FD");

    QTest::newRow("read frequency") << QStringList{} << QStringList{readA} << kUntouched;
    QTest::newRow("read mode") << QStringList{}
                               << QStringList{"FE FE 48 E0 04 FD => FE FE E0 48 04 01 01 FD"}
                               << kUntouched;
    QTest::newRow("set frequency")
        << QStringList{}
        << QStringList{"FE FE 48 E0 05 00 50 52 45 01 FD => " + ok,
                       "FE FE 48 E0 03 FD => FE FE E0 48 03 00 50 52 45 01 FD"}
        << QStringList{"freq=145.525000", "a.freq=145.525000", "b.freq=7.050000"};
    QTest::newRow("lowest frequency")
        << QStringList{} << QStringList{"FE FE 48 E0 05 00 00 03 00 00 FD => " + ok}
        << QStringList{"freq=0.030000"};
    QTest::newRow("highest frequency")
        << QStringList{} << QStringList{"FE FE 48 E0 05 00 00 00 00 02 FD => " + ok}
        << QStringList{"freq=200.000000"};
    QTest::newRow("set mode and filter")
        << QStringList{}
        << QStringList{"FE FE 48 E0 06 05 02 FD => " + ok,
                       "FE FE 48 E0 04 FD => FE FE E0 48 04 05 02 FD"}
        << QStringList{"mode=FM", "filter=narrow", "a.mode=FM", "b.mode=LSB"};
    QTest::newRow("mode alone takes the normal filter")
        << QStringList{}
        << QStringList{"FE FE 48 E0 06 05 02 FD => " + ok, "FE FE 48 E0 06 03 FD => " + ok,
                       "FE FE 48 E0 04 FD => FE FE E0 48 04 03 01 FD"}
        << QStringList{"mode=CW", "filter=normal"};
    QTest::newRow("select VFO B")
        << QStringList{}
        << QStringList{"FE FE 48 E0 07 01 FD => " + ok,
                       "FE FE 48 E0 03 FD => FE FE E0 48 03 00 00 05 07 00 FD",
                       "FE FE 48 E0 04 FD => FE FE E0 48 04 00 01 FD"}
        << QStringList{"vfo=B", "freq=7.050000", "mode=LSB"};
    QTest::newRow("back to VFO A")
        << QStringList{}
        << QStringList{"FE FE 48 E0 07 01 FD => " + ok, "FE FE 48 E0 07 00 FD => " + ok, readA}
        << kUntouched;
    QTest::newRow("A=B") << QStringList{} << QStringList{"FE FE 48 E0 07 A0 FD => " + ok}
                         << QStringList{"vfo=A", "b.freq=14.200000", "b.mode=USB"};
    QTest::newRow("exchange A and B")
        << QStringList{}
        << QStringList{"FE FE 48 E0 07 B0 FD => " + ok,
                       "FE FE 48 E0 03 FD => FE FE E0 48 03 00 00 05 07 00 FD"}
        << QStringList{"vfo=A", "a.freq=7.050000", "a.mode=LSB", "b.freq=14.200000", "b.mode=USB"};
    QTest::newRow("memory channel 5")
        << QStringList{}
        << QStringList{"FE FE 48 E0 08 05 FD => " + ok,
                       "FE FE 48 E0 03 FD => FE FE E0 48 03 00 00 06 14 00 FD",
                       "FE FE 48 E0 04 FD => FE FE E0 48 04 04 01 FD"}
        << QStringList{"memory=on", "channel=5", "freq=14.060000", "mode=RTTY", "a.freq=14.200000"};
    QTest::newRow("memory 42 to VFO")
        << QStringList{}
        << QStringList{"FE FE 48 E0 08 42 FD => " + ok, "FE FE 48 E0 0A FD => " + ok,
                       "FE FE 48 E0 03 FD => FE FE E0 48 03 00 00 60 03 00 FD",
                       "FE FE 48 E0 04 FD => FE FE E0 48 04 06 02 FD"}
        << QStringList{"memory=off", "channel=42", "a.freq=3.600000", "a.mode=WFM",
                       "a.filter=narrow"};
    QTest::newRow("VFO select leaves memory")
        << QStringList{}
        << QStringList{"FE FE 48 E0 08 42 FD => " + ok, "FE FE 48 E0 07 00 FD => " + ok, readA}
        << kUntouched;
    QTest::newRow("split on") << QStringList{} << QStringList{"FE FE 48 E0 0F 01 FD => " + ok}
                              << QStringList{"split=on"};
    QTest::newRow("split off") << QStringList{}
                               << QStringList{"FE FE 48 E0 0F 01 FD => " + ok,
                                              "FE FE 48 E0 0F 00 FD => " + ok}
                               << kUntouched;
    QTest::newRow("answer goes to the sender")
        << QStringList{} << QStringList{"FE FE 48 E1 03 FD => FE FE E1 48 03 00 00 20 14 00 FD"}
        << kUntouched;
    QTest::newRow("longer preamble")
        << QStringList{} << QStringList{"FE FE FE 48 E0 03 FD => FE FE E0 48 03 00 00 20 14 00 FD"}
        << kUntouched;
    QTest::newRow("another radio's frame")
        << QStringList{} << QStringList{"FE FE 46 E0 05 00 00 05 07 00 FD => "} << kUntouched;
    QTest::newRow("broadcast frame")
        << QStringList{} << QStringList{"FE FE 00 E0 05 00 00 05 07 00 FD => "} << kUntouched;
    QTest::newRow("garbage, then a frame") << QStringList{}
                                           << QStringList{"01 02 FE FE 48 E0 FE FE 48 E0 03 FD => "
                                                          "FE FE E0 48 03 00 00 20 14 00 FD"}
                                           << kUntouched;
    QTest::newRow("endless garbage, then a frame")
        << QStringList{}
        << QStringList{QString("01 ").repeated(3000) + "FE FE 48 E0 03 FD => "
                                                       "FE FE E0 48 03 00 00 20 14 00 FD"}
        << kUntouched;

    // Every refusal leaves the radio as it was.
    const std::pair<const char*, const char*> refused[] = {
        {"unknown command", "FE FE 48 E0 19 00 FD"},
        {"unknown command with data", "FE FE 48 E0 1A 03 28 FD"},
        {"frame without a command", "FE FE 48 E0 FD"},
        {"read frequency with data", "FE FE 48 E0 03 00 FD"},
        {"read mode with data", "FE FE 48 E0 04 00 FD"},
        {"frequency digit not BCD", "FE FE 48 E0 05 00 00 0A 07 00 FD"},
        {"frequency below 0.03 MHz", "FE FE 48 E0 05 00 00 02 00 00 FD"},
        {"frequency above 200 MHz", "FE FE 48 E0 05 01 00 00 00 02 FD"},
        {"four frequency bytes", "FE FE 48 E0 05 00 00 05 07 FD"},
        {"six frequency bytes", "FE FE 48 E0 05 00 00 05 07 00 00 FD"},
        {"mode code 07", "FE FE 48 E0 06 07 FD"},
        {"filter 03", "FE FE 48 E0 06 01 03 FD"},
        {"mode without a code", "FE FE 48 E0 06 FD"},
        {"VFO sub-command 02", "FE FE 48 E0 07 02 FD"},
        {"VFO without sub-command", "FE FE 48 E0 07 FD"},
        {"channel 0", "FE FE 48 E0 08 00 FD"},
        {"channel not BCD", "FE FE 48 E0 08 1A FD"},
        {"channel 100", "FE FE 48 E0 08 01 00 FD"},
        {"channel without a number", "FE FE 48 E0 08 FD"},
        {"memory to VFO with data", "FE FE 48 E0 0A 00 FD"},
        {"split 02", "FE FE 48 E0 0F 02 FD"},
        {"split without sub-command", "FE FE 48 E0 0F FD"},
    };
    for (const auto& [name, request] : refused) {
        QTest::newRow(name) << QStringList{} << QStringList{QString(request) + " => " + ng}
                            << kUntouched;
    }

    const QStringList ic735{"--model", "IC-735"};
    QTest::newRow("IC-735 frequency in four bytes")
        << ic735 << QStringList{"FE FE 04 E0 03 FD => FE FE E0 04 03 00 00 20 14 FD"}
        << QStringList{"model=IC-735", "address=04"};
    QTest::newRow("IC-735 mode without filter")
        << ic735 << QStringList{"FE FE 04 E0 04 FD => FE FE E0 04 04 01 FD"} << kUntouched;
    QTest::newRow("IC-735 sets four bytes")
        << ic735
        << QStringList{"FE FE 04 E0 05 00 00 05 07 FD => FE FE E0 04 FB FD",
                       "FE FE 04 E0 03 FD => FE FE E0 04 03 00 00 05 07 FD"}
        << QStringList{"freq=7.050000"};
    QTest::newRow("IC-735 refuses five bytes")
        << ic735 << QStringList{"FE FE 04 E0 05 00 00 05 07 00 FD => FE FE E0 04 FA FD"}
        << kUntouched;
    QTest::newRow("IC-735 sets the mode")
        << ic735
        << QStringList{"FE FE 04 E0 06 05 FD => FE FE E0 04 FB FD",
                       "FE FE 04 E0 04 FD => FE FE E0 04 04 05 FD"}
        << QStringList{"mode=FM", "filter=normal"};
    QTest::newRow("IC-735 refuses a filter byte")
        << ic735 << QStringList{"FE FE 04 E0 06 05 02 FD => FE FE E0 04 FA FD"} << kUntouched;

    QTest::newRow("model picks the address")
        << QStringList{"--model", "IC-729"}
        << QStringList{"FE FE 3A E0 04 FD => FE FE E0 3A 04 01 01 FD", "FE FE 48 E0 04 FD => "}
        << QStringList{"model=IC-729", "address=3A"};
    // The later radios: each at its own address, five frequency bytes and the filter byte.
    const std::pair<const char*, const char*> later[] = {
        {"IC-706MkII", "4E"}, {"IC-706MkIIG", "58"}, {"IC-703", "68"},       {"IC-718", "5E"},
        {"IC-746", "56"},     {"IC-746PRO", "66"},   {"IC-756PROIII", "6E"}, {"IC-910H", "60"},
        {"IC-7000", "70"},    {"IC-7100", "88"},     {"IC-7200", "76"},      {"IC-7300", "94"},
        {"IC-7410", "80"},    {"IC-7600", "7A"},     {"IC-7610", "98"},      {"IC-9100", "7C"},
        {"IC-9700", "A2"},    {"IC-705", "A4"},
    };
    for (const auto& [model, address] : later) {
        const QString a = address;
        const bool vhfOnly = a == "60" || a == "A2";
        const QString start = vhfOnly ? "00 00 30 44 01" : "00 00 20 14 00";
        QTest::newRow(qPrintable(QString(model) + " at " + a))
            << QStringList{"--model", model}
            << QStringList{"FE FE " + a + " E0 03 FD => FE FE E0 " + a + " 03 " + start + " FD",
                           "FE FE " + a + " E0 04 FD => FE FE E0 " + a + " 04 01 01 FD",
                           "FE FE 48 E0 03 FD => "}
            << QStringList{"model=" + QString(model), "address=" + a};
    }

    // Each radio tunes its own bands, both ends included, and nothing between them.
    const QString setFreq = QStringLiteral("FE FE %1 E0 05 %2 FD => FE FE E0 %1 %3 FD");
    const auto tuning = [&](const char* name, const QString& model, const QString& address,
                            const QString& bytes, bool takes, const QString& freq) {
        QTest::newRow(name) << QStringList{"--model", model}
                            << QStringList{setFreq.arg(address, bytes, takes ? "FB" : "FA")}
                            << QStringList{"freq=" + freq};
    };
    tuning("IC-7300 top", "IC-7300", "94", "00 00 80 74 00", true, "74.800000");
    tuning("IC-7300 above its top", "IC-7300", "94", "10 00 80 74 00", false, "14.200000");
    tuning("IC-7300 lowest", "IC-7300", "94", "00 00 03 00 00", true, "0.030000");
    tuning("IC-7300 below its lowest", "IC-7300", "94", "90 99 02 00 00", false, "14.200000");
    tuning("IC-9700 2 m", "IC-9700", "A2", "00 00 90 45 01", true, "145.900000");
    tuning("IC-9700 70 cm", "IC-9700", "A2", "00 00 30 35 04", true, "435.300000");
    tuning("IC-9700 23 cm top", "IC-9700", "A2", "00 00 00 00 13", true, "1300.000000");
    tuning("IC-9700 between 2 m and 70 cm", "IC-9700", "A2", "00 00 00 00 02", false, "144.300000");
    tuning("IC-9700 above 70 cm", "IC-9700", "A2", "00 10 00 50 04", false, "144.300000");
    tuning("IC-9700 HF", "IC-9700", "A2", "00 00 20 14 00", false, "144.300000");
    tuning("IC-9100 between 6 m and 2 m", "IC-9100", "7C", "00 00 00 00 01", false, "14.200000");
    tuning("IC-9100 23 cm top", "IC-9100", "7C", "00 00 00 20 13", true, "1320.000000");
    tuning("IC-718 no 6 m", "IC-718", "5E", "00 00 09 50 00", false, "14.200000");
    tuning("IC-718 top", "IC-718", "5E", "99 99 99 29 00", true, "29.999999");
    tuning("IC-706MkIIG 200 MHz", "IC-706MkIIG", "58", "00 00 00 00 02", false, "14.200000");
    tuning("IC-706MkIIG 70 cm", "IC-706MkIIG", "58", "00 00 00 32 04", true, "432.000000");
    tuning("IC-746 2 m", "IC-746", "56", "00 00 00 44 01", true, "144.000000");
    tuning("IC-746 between its bands", "IC-746", "56", "00 00 00 00 01", false, "14.200000");
    tuning("IC-705 70 cm", "IC-705", "A4", "00 00 00 70 04", true, "470.000000");
    tuning("IC-7100 no 23 cm", "IC-7100", "88", "00 00 00 96 12", false, "14.200000");

    // 25 and 26 on the radios that have them: the selected VFO (00) or the other one (01).
    const QStringList ic7300{"--model", "IC-7300"};
    const QString ok94 = QStringLiteral("FE FE E0 94 FB FD");
    const QString ng94 = QStringLiteral("FE FE E0 94 FA FD");
    QTest::newRow("25 reads the selected VFO")
        << ic7300 << QStringList{"FE FE 94 E0 25 00 FD => FE FE E0 94 25 00 00 00 20 14 00 FD"}
        << QStringList{"a.freq=14.200000"};
    QTest::newRow("25 reads the other VFO")
        << ic7300 << QStringList{"FE FE 94 E0 25 01 FD => FE FE E0 94 25 01 00 00 05 07 00 FD"}
        << QStringList{"b.freq=7.050000"};
    QTest::newRow("25 tunes the other VFO")
        << ic7300
        << QStringList{"FE FE 94 E0 25 01 00 00 10 07 00 FD => " + ok94,
                       "FE FE 94 E0 03 FD => FE FE E0 94 03 00 00 20 14 00 FD"}
        << QStringList{"vfo=A", "a.freq=14.200000", "b.freq=7.100000"};
    QTest::newRow("25 tunes the selected VFO B")
        << ic7300
        << QStringList{"FE FE 94 E0 07 01 FD => " + ok94,
                       "FE FE 94 E0 25 00 00 00 20 21 00 FD => " + ok94}
        << QStringList{"vfo=B", "a.freq=14.200000", "b.freq=21.200000"};
    QTest::newRow("25 refuses a frequency above the IC-7300")
        << ic7300 << QStringList{"FE FE 94 E0 25 00 00 00 00 45 01 FD => " + ng94}
        << QStringList{"a.freq=14.200000"};
    QTest::newRow("25 refuses VFO 02") << ic7300 << QStringList{"FE FE 94 E0 25 02 FD => " + ng94}
                                       << QStringList{"a.freq=14.200000"};
    QTest::newRow("26 reads the selected VFO")
        << ic7300 << QStringList{"FE FE 94 E0 26 00 FD => FE FE E0 94 26 00 01 00 01 FD"}
        << QStringList{"a.mode=USB"};
    QTest::newRow("26 sets the other VFO")
        << ic7300
        << QStringList{"FE FE 94 E0 26 01 03 00 02 FD => " + ok94,
                       "FE FE 94 E0 26 01 FD => FE FE E0 94 26 01 03 00 02 FD"}
        << QStringList{"a.mode=USB", "b.mode=CW", "b.filter=narrow"};
    QTest::newRow("26 mode alone") << ic7300 << QStringList{"FE FE 94 E0 26 00 05 FD => " + ok94}
                                   << QStringList{"a.mode=FM", "a.filter=normal"};
    QTest::newRow("26 sets data mode")
        << ic7300
        << QStringList{"FE FE 94 E0 26 00 01 01 01 FD => " + ok94,
                       "FE FE 94 E0 26 00 FD => FE FE E0 94 26 00 01 01 01 FD",
                       "FE FE 94 E0 1A 06 FD => FE FE E0 94 1A 06 01 01 FD"}
        << QStringList{"a.mode=USB", "data=on", "data.filter=1"};
    // Each VFO keeps its own data mode: 26 01 sets and reads VFO B's, 1A 06 reads the selected
    // VFO's, and selecting VFO B brings its data mode with it.
    QTest::newRow("26 sets data mode for the other VFO")
        << ic7300
        << QStringList{"FE FE 94 E0 26 01 01 01 02 FD => " + ok94,
                       "FE FE 94 E0 26 01 FD => FE FE E0 94 26 01 01 01 02 FD",
                       "FE FE 94 E0 26 00 FD => FE FE E0 94 26 00 01 00 01 FD",
                       "FE FE 94 E0 1A 06 FD => FE FE E0 94 1A 06 00 00 FD",
                       "FE FE 94 E0 07 01 FD => " + ok94,
                       "FE FE 94 E0 1A 06 FD => FE FE E0 94 1A 06 01 02 FD",
                       "FE FE 94 E0 26 01 FD => FE FE E0 94 26 01 01 00 01 FD"}
        << QStringList{"vfo=B", "mode=USB", "data=on", "data.filter=2", "a.data=off", "b.data=on"};
    QTest::newRow("26 refuses data mode for the other VFO in CW")
        << ic7300 << QStringList{"FE FE 94 E0 26 01 03 01 01 FD => " + ng94}
        << QStringList{"b.mode=LSB", "b.data=off"};
    QTest::newRow("26 mode without data byte keeps the other VFO's data mode")
        << ic7300
        << QStringList{"FE FE 94 E0 26 01 00 01 01 FD => " + ok94,
                       "FE FE 94 E0 26 01 01 FD => " + ok94,
                       "FE FE 94 E0 26 01 FD => FE FE E0 94 26 01 01 01 01 FD",
                       "FE FE 94 E0 26 01 03 FD => " + ok94,
                       "FE FE 94 E0 26 01 FD => FE FE E0 94 26 01 03 00 01 FD"}
        << QStringList{"b.mode=CW", "b.data=off", "data=off"};
    QTest::newRow("data mode goes with the VFOs: 1A 06 on B, exchange and A=B")
        << ic7300
        << QStringList{"FE FE 94 E0 07 01 FD => " + ok94,
                       "FE FE 94 E0 1A 06 01 01 FD => " + ok94,
                       "FE FE 94 E0 07 00 FD => " + ok94,
                       "FE FE 94 E0 1A 06 FD => FE FE E0 94 1A 06 00 00 FD",
                       "FE FE 94 E0 26 01 FD => FE FE E0 94 26 01 00 01 01 FD",
                       "FE FE 94 E0 07 B0 FD => " + ok94,
                       "FE FE 94 E0 1A 06 FD => FE FE E0 94 1A 06 01 01 FD",
                       "FE FE 94 E0 26 01 FD => FE FE E0 94 26 01 01 00 01 FD",
                       "FE FE 94 E0 07 A0 FD => " + ok94,
                       "FE FE 94 E0 26 01 FD => FE FE E0 94 26 01 00 01 01 FD"}
        << QStringList{"vfo=A", "mode=LSB", "data=on", "a.data=on", "b.data=on"};
    QTest::newRow("a memory channel recalled brings its data mode")
        << ic7300
        << QStringList{"FE FE 94 E0 1A 06 01 01 FD => " + ok94,
                       "FE FE 94 E0 08 02 FD => " + ok94,
                       "FE FE 94 E0 1A 06 FD => FE FE E0 94 1A 06 00 00 FD",
                       "FE FE 94 E0 1A 06 01 03 FD => " + ok94,
                       "FE FE 94 E0 0A FD => " + ok94,
                       "FE FE 94 E0 1A 06 FD => FE FE E0 94 1A 06 01 03 FD"}
        << QStringList{"memory=off", "data=on", "data.filter=3", "a.data=on", "b.data=off"};
    QTest::newRow("26 refuses data mode in CW")
        << ic7300 << QStringList{"FE FE 94 E0 26 00 03 01 01 FD => " + ng94}
        << QStringList{"a.mode=USB", "data=off"};
    QTest::newRow("26 refuses filter 03")
        << ic7300 << QStringList{"FE FE 94 E0 26 00 01 00 03 FD => " + ng94}
        << QStringList{"a.mode=USB"};
    QTest::newRow("IC-706 has no 25")
        << QStringList{} << QStringList{"FE FE 48 E0 25 00 FD => FE FE E0 48 FA FD"} << kUntouched;
    QTest::newRow("IC-7100 has no 26")
        << QStringList{"--model", "IC-7100"}
        << QStringList{"FE FE 88 E0 26 00 FD => FE FE E0 88 FA FD"} << QStringList{"mode=USB"};

    QTest::newRow("address given")
        << QStringList{"--address", "0x10"}
        << QStringList{"FE FE 10 E0 03 FD => FE FE E0 10 03 00 00 20 14 00 FD",
                       "FE FE 48 E0 03 FD => "}
        << QStringList{"model=IC-706", "address=10"};
}

void TestSimCommands::answers() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, state);

    SimRadio sim(args);
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    for (const QString& step : steps) {
        const QStringList parts = step.split(QStringLiteral("=>"));
        QCOMPARE(parts.size(), 2);
        const QByteArray request = hex(parts[0]);
        const QByteArray answer = hex(parts[1]);
        const QByteArray got = client.exchange(request, request.size() + answer.size());
        // Echo first, then the answer.
        QCOMPARE(spaced(got), spaced(request + answer));
        if (answer.isEmpty())
            QCOMPARE(spaced(client.readFor(150)), QString());
    }
    QCOMPARE(spaced(client.readFor(30)), QString());
    const auto fields = sim.stateFields();
    for (const QString& expected : state) {
        const QString key = expected.section(QLatin1Char('='), 0, 0);
        QCOMPARE(key + "=" + fields.value(key), expected);
    }
}

QTEST_GUILESS_MAIN(TestSimCommands)
#include "test_sim_commands.moc"
