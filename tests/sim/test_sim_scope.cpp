// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated radio's band scope, through its pseudo-terminal: sweeps only between on and off,
// at the line's pace, over the dial with the signals the operator placed, the span and fixed
// mode where the radio has them, and one log line a sweep. What it sends is read with the
// program's own sweep assembler.

#include "radio/scope_assembler.h"
#include "tests/sim/pty_client.h"
#include "tests/support/scope_frames.h"
#include "tests/support/sim_radio.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {

QByteArray hex(const QString& text) {
    return QByteArray::fromHex(text.toLatin1());
}

const QByteArray kOk = hex("FE FE E0 94 FB FD");
const QByteArray kNg = hex("FE FE E0 94 FA FD");

// A scope radio (the IC-7300 unless named) at 115200 baud without echo, and its client.
class ScopeRadio {
  public:
    explicit ScopeRadio(const QString& model = QStringLiteral("IC-7300"), int address = 0x94)
        : m_sim({"--model", model, "--no-echo", "--baud", "115200"}),
          m_layout(*ScopeLayoutForAddress(address)) {
        QVERIFY(m_sim.start());
        QVERIFY(m_client.open(m_sim.device()));
    }
    SimRadio& sim() { return m_sim; }
    PtyClient& client() { return m_client; }

    // The answer to a command, read until its FB or FA among whatever the stream sends.
    QByteArray command(const QString& frame, const QByteArray& ok = kOk) {
        m_client.write(hex(frame));
        QByteArray got;
        for (int i = 0; i < 200; ++i) {
            got += m_client.read(1, 50);
            for (const QByteArray* answer : {&ok, &kNg}) {
                if (got.contains(*answer))
                    return *answer;
            }
            const qsizetype read = got.indexOf(hex("FE FE E0 94 27 " + frame.mid(15, 2)));
            if (read >= 0 && got.indexOf(char(0xFD), read) > 0)
                return got.mid(read, got.indexOf(char(0xFD), read) - read + 1);
        }
        return got;
    }
    void switchOn() {
        const QString to = QStringLiteral("%1").arg(m_layout.address, 2, 16).toUpper();
        const QByteArray ok = hex("FE FE E0 " + to + " FB FD");
        QCOMPARE(command("FE FE " + to + " E0 27 10 01 FD", ok), ok);
        QCOMPARE(command("FE FE " + to + " E0 27 11 01 FD", ok), ok);
    }
    // The whole sweeps that come within ms.
    std::vector<ScopeSweep> sweepsFor(int ms, std::uint64_t* dropped = nullptr) {
        const QByteArray line = m_client.readFor(ms);
        ScopeAssembler assembler(m_layout);
        std::vector<ScopeSweep> sweeps;
        for (const Bytes& payload : ScopePayloadsOnLine(Bytes(line.begin(), line.end()))) {
            if (auto sweep = assembler.takeFrame(payload))
                sweeps.push_back(std::move(*sweep));
        }
        if (dropped)
            *dropped = assembler.droppedSweeps();
        return sweeps;
    }
    // The newest whole sweep, after the settings before it have had their effect.
    ScopeSweep freshSweep() {
        m_client.readFor(120);
        const auto sweeps = sweepsFor(300);
        return sweeps.empty() ? ScopeSweep{} : sweeps.back();
    }

  private:
    SimRadio m_sim;
    const ScopeLayout& m_layout;
    PtyClient m_client;
};

QStringList SweepEvents(const SimRadio& sim) {
    return sim.events().filter(QStringLiteral("scope sweep"));
}

} // namespace

class TestSimScope : public QObject {
    Q_OBJECT
  private slots:
    void streamsOnlyWhileOnAndOutputOn();
    void sweepsTakeTheLinesTime_data();
    void sweepsTakeTheLinesTime();
    void showsTheSignalsPlaced();
    void followsTheDialSpanAndMode();
    void radioWithoutScopeRefuses();
};

void TestSimScope::streamsOnlyWhileOnAndOutputOn() {
    ScopeRadio radio;
    QCOMPARE(radio.command("FE FE 94 E0 27 11 01 FD"), kOk);
    QVERIFY(radio.client().readFor(200).isEmpty());
    QCOMPARE(radio.command("FE FE 94 E0 27 10 01 FD"), kOk);
    std::uint64_t dropped = 99;
    const auto sweeps = radio.sweepsFor(500, &dropped);
    QVERIFY2(sweeps.size() >= 3, qPrintable(QString::number(sweeps.size())));
    QCOMPARE(dropped, std::uint64_t{0});
    QCOMPARE(radio.command("FE FE 94 E0 27 10 FD"), hex("FE FE E0 94 27 10 01 FD"));

    QCOMPARE(radio.command("FE FE 94 E0 27 11 00 FD"), kOk);
    radio.client().readFor(50); // the frame that was on its way
    QVERIFY(radio.client().readFor(300).isEmpty());
    const qsizetype stopped = SweepEvents(radio.sim()).size();
    QCOMPARE(radio.command("FE FE 94 E0 27 11 01 FD"), kOk);
    QVERIFY(!radio.sweepsFor(300).empty());
    QCOMPARE(radio.command("FE FE 94 E0 27 10 00 FD"), kOk);
    radio.client().readFor(50);
    QVERIFY(radio.client().readFor(300).isEmpty());
    QVERIFY(SweepEvents(radio.sim()).size() > stopped);
}

void TestSimScope::sweepsTakeTheLinesTime_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("bytes");

    QTest::newRow("IC-7300") << "IC-7300" << 0x94 << 11 << 597;
    QTest::newRow("IC-7610") << "IC-7610" << 0x98 << 15 << 851;
}

// A sweep of 597 bytes at 115200 baud is 51.8 ms on the line: one log line each, never sooner.
void TestSimScope::sweepsTakeTheLinesTime() {
    QFETCH(QString, model);
    QFETCH(int, address);
    QFETCH(int, frames);
    QFETCH(int, bytes);

    ScopeRadio radio(model, address);
    radio.switchOn();
    std::uint64_t dropped = 99;
    QVERIFY(!radio.sweepsFor(700, &dropped).empty());
    QCOMPARE(dropped, std::uint64_t{0});
    const QStringList lines = SweepEvents(radio.sim());
    QVERIFY(lines.size() >= 5);
    const QString tail = QStringLiteral(": %1 frames, %2 bytes").arg(frames).arg(bytes);
    for (const QString& line : lines)
        QVERIFY2(line.endsWith(tail), qPrintable(line));
    QVERIFY(lines.first().contains(QStringLiteral("14.175000 to 14.225000 MHz centre")));
    // The sweep's frames are not in the log one by one.
    for (const SimFrame& frame : radio.sim().frames())
        QVERIFY(frame.toRadio || frame.bytes.mid(4, 2) != hex("27 00"));

    QList<qint64> at;
    QFile log(radio.sim().logPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QRegularExpression sweepLine(QStringLiteral("^(\\d+) ev scope sweep "));
    for (const QByteArray& line : log.readAll().split('\n')) {
        const auto match = sweepLine.match(QString::fromLatin1(line));
        if (match.hasMatch())
            at << match.captured(1).toLongLong();
    }
    QVERIFY(at.size() >= 5);
    for (qsizetype i = 1; i < at.size(); ++i)
        QVERIFY2(at[i] - at[i - 1] >= bytes * 10'000'000LL / 115'200 - 100,
                 qPrintable(QString::number(at[i] - at[i - 1])));
}

void TestSimScope::showsTheSignalsPlaced() {
    ScopeRadio radio;
    radio.switchOn();
    QCOMPARE(radio.sim().send("signal 14.2 -60"), QStringLiteral("ok"));
    QCOMPARE(radio.sim().send("signal 14.21 -90"), QStringLiteral("ok"));
    QCOMPARE(radio.sim().send("signals"), QStringLiteral("signals: 14.200000 -60 14.210000 -90"));
    ScopeSweep sweep = radio.freshSweep();
    QCOMPARE(sweep.points.size(), std::size_t{475});
    // 14.2 MHz is the middle point of 14.175 to 14.225: -60 dBm is four fifths up the scale, the
    // weaker one at 14.21 lower, the floor a fifth.
    const auto strongest = std::max_element(sweep.points.begin(), sweep.points.end());
    QCOMPARE(strongest - sweep.points.begin(), 237);
    QVERIFY2(*strongest >= 124 && *strongest <= 132, qPrintable(QString::number(*strongest)));
    const int weak = sweep.points[237 + 95];
    QVERIFY2(weak >= 76 && weak <= 84, qPrintable(QString::number(weak)));
    QVERIFY(sweep.points[50] >= 25 && sweep.points[50] <= 40);

    QCOMPARE(radio.sim().send("signal clear"), QStringLiteral("ok"));
    QCOMPARE(radio.sim().send("signals"), QStringLiteral("signals: none"));
    sweep = radio.freshSweep();
    QVERIFY(*std::max_element(sweep.points.begin(), sweep.points.end()) < 45);
    QVERIFY(radio.sim().send("signal 14.2").startsWith("error: signal takes MHz and dBm"));
    QVERIFY(radio.sim().send("signal 14.2 -200").startsWith("error:"));
}

void TestSimScope::followsTheDialSpanAndMode() {
    ScopeRadio radio;
    radio.switchOn();
    QCOMPARE(radio.sim().send("dial 7.1"), QStringLiteral("ok"));
    ScopeSweep sweep = radio.freshSweep();
    QCOMPARE(sweep.mode, ScopeMode::Centre);
    QCOMPARE(sweep.lowHz, std::int64_t{7'075'000});
    QCOMPARE(sweep.highHz, std::int64_t{7'125'000});

    // The span: one of the radio's eight half-widths, and only those.
    QCOMPARE(radio.command("FE FE 94 E0 27 15 00 00 00 10 00 00 FD"), kOk);
    QCOMPARE(radio.command("FE FE 94 E0 27 15 00 00 00 30 00 00 FD"), kNg);
    QCOMPARE(radio.command("FE FE 94 E0 27 15 00 FD"),
             hex("FE FE E0 94 27 15 00 00 00 10 00 00 FD"));
    sweep = radio.freshSweep();
    QCOMPARE(sweep.lowHz, std::int64_t{7'000'000});
    QCOMPARE(sweep.highHz, std::int64_t{7'200'000});

    // Fixed: the edges stay while the dial moves inside them.
    QCOMPARE(radio.command("FE FE 94 E0 27 14 00 01 FD"), kOk);
    QCOMPARE(radio.command("FE FE 94 E0 27 14 00 FD"), hex("FE FE E0 94 27 14 00 01 FD"));
    QCOMPARE(radio.command("FE FE 94 E0 27 14 01 01 FD"), kNg);
    QCOMPARE(radio.sim().send("dial 7.15"), QStringLiteral("ok"));
    sweep = radio.freshSweep();
    QCOMPARE(sweep.mode, ScopeMode::Fixed);
    QCOMPARE(sweep.lowHz, std::int64_t{7'000'000});
    QCOMPARE(sweep.highHz, std::int64_t{7'200'000});
    QCOMPARE(radio.command("FE FE 94 E0 27 14 00 00 FD"), kOk);
    sweep = radio.freshSweep();
    QCOMPARE(sweep.mode, ScopeMode::Centre);
    QCOMPARE(sweep.lowHz, std::int64_t{7'050'000});
    QVERIFY(radio.sim().send("scope").startsWith(
        QStringLiteral("scope=on output=on mode=centre span=100000 sweeps=")));
}

void TestSimScope::radioWithoutScopeRefuses() {
    SimRadio sim({"--no-echo"});
    QVERIFY(sim.start());
    PtyClient client;
    QVERIFY(client.open(sim.device()));
    for (const char* frame : {"FE FE 48 E0 27 10 01 FD", "FE FE 48 E0 27 11 01 FD"})
        QCOMPARE(client.exchange(hex(frame), 6), hex("FE FE E0 48 FA FD"));
    QVERIFY(client.readFor(300).isEmpty());
    QCOMPARE(sim.send("signal 14.074 -60"), QStringLiteral("error: the IC-706 has no scope"));
}

QTEST_GUILESS_MAIN(TestSimScope)
#include "test_sim_scope.moc"
