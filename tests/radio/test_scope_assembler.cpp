// SPDX-License-Identifier: GPL-3.0-or-later
// The scope's sweeps put back together from the frames a radio sends: every layout whole, and
// the faults of a real line (a sweep cut short, a frame twice, noise and broken frames between
// them) dropping exactly the sweep they hit and counting it.
#include "radio/scope_assembler.h"
#include "radio/scope_commands.h"
#include "tests/support/scope_frames.h"

#include <QtTest>

namespace {

enum class Fault {
    None,
    CutInTheMiddle,   // the first sweep stops after its fifth frame; the next begins
    RepeatedSequence, // its fourth frame comes twice
    RepeatedInPlace,  // its fourth frame comes again in place of its fifth: every point there
    SwappedFrames,    // its fourth and fifth frames come the other way round: every point there
    MissingLast,      // its last frame never comes
    StartedMidway,    // listening began after its first four frames
    NoiseBetween,     // stray bytes between its frames: not frames, passed over
    BrokenFrame,      // a 27 00 frame with a sequence count the radio never sends, in its middle
};

struct Run {
    std::vector<ScopeSweep> sweeps;
    std::uint64_t dropped;
    std::uint64_t malformed;
};

Run Feed(const ScopeLayout& layout, const Bytes& line) {
    ScopeAssembler assembler(layout);
    Run run;
    for (const Bytes& payload : ScopePayloadsOnLine(line)) {
        if (auto sweep = assembler.takeFrame(payload))
            run.sweeps.push_back(std::move(*sweep));
    }
    run.dropped = assembler.droppedSweeps();
    run.malformed = assembler.malformedFrames();
    return run;
}

std::vector<Bytes> WithFault(std::vector<Bytes> frames, Fault fault) {
    switch (fault) {
    case Fault::None:
    case Fault::NoiseBetween:
        break;
    case Fault::CutInTheMiddle:
        frames.resize(5);
        break;
    case Fault::RepeatedSequence:
        frames.insert(frames.begin() + 4, frames[3]);
        break;
    case Fault::RepeatedInPlace:
        frames[4] = frames[3];
        break;
    case Fault::SwappedFrames:
        std::swap(frames[3], frames[4]);
        break;
    case Fault::MissingLast:
        frames.pop_back();
        break;
    case Fault::StartedMidway:
        frames.erase(frames.begin(), frames.begin() + 4);
        break;
    case Fault::BrokenFrame:
        frames.insert(frames.begin() + 3, Bytes{0x00, 0x03, 0x12, 0x40, 0x40});
        break;
    }
    return frames;
}

Bytes LineOf(int address, const std::vector<Bytes>& frames, Fault fault) {
    if (fault != Fault::NoiseBetween)
        return ScopeLine(address, frames);
    Bytes line;
    const Bytes noise{0x00, 0x12, 0xFE, 0x27, 0x00, 0x33, 0xFF};
    for (const Bytes& payload : frames) {
        line.insert(line.end(), noise.begin(), noise.end());
        const Bytes frame = ScopeFrame(address, payload);
        line.insert(line.end(), frame.begin(), frame.end());
    }
    return line;
}

void CompareSweep(const ScopeSweep& got, const ScopeSweep& sent) {
    QCOMPARE(got.mode, sent.mode);
    QCOMPARE(got.lowHz, sent.lowHz);
    QCOMPARE(got.highHz, sent.highHz);
    QCOMPARE(got.outOfRange, sent.outOfRange);
    QCOMPARE(got.pointMax, sent.pointMax);
    QCOMPARE(got.points, sent.points);
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestScopeAssembler : public QObject {
    Q_OBJECT
  private slots:
    void assemblesRecordedSweeps_data();
    void assemblesRecordedSweeps();
    void readsTheFirstFrame_data();
    void readsTheFirstFrame();
    void rejectsBrokenFrames_data();
    void rejectsBrokenFrames();
    void keepsPointsOnTheScale();
    void keepsReceiversApart();
    void buildsCommands();
};

void TestScopeAssembler::assemblesRecordedSweeps_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("delivered");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("malformed");

    const struct {
        const char* name;
        Fault fault;
        int delivered, dropped, malformed;
    } faults[] = {
        {"clean", Fault::None, 2, 0, 0},
        {"cut in the middle", Fault::CutInTheMiddle, 1, 1, 0},
        {"repeated sequence", Fault::RepeatedSequence, 1, 1, 0},
        {"repeated in place of the next", Fault::RepeatedInPlace, 1, 1, 0},
        {"two frames swapped", Fault::SwappedFrames, 1, 1, 0},
        {"missing last", Fault::MissingLast, 1, 1, 0},
        {"started midway", Fault::StartedMidway, 1, 1, 0},
        {"noise between frames", Fault::NoiseBetween, 2, 0, 0},
        {"broken frame between", Fault::BrokenFrame, 1, 1, 1},
    };
    for (const int address : {0x94, 0x98}) {
        for (const auto& row : faults) {
            QTest::addRow("%s %s", ScopeLayoutForAddress(address)->name.data(), row.name)
                << address << false << row.fault << row.delivered << row.dropped << row.malformed;
        }
    }
    QTest::addRow("IC-7300 whole in one frame") << 0x94 << true << Fault::None << 2 << 0 << 0;
    QTest::addRow("IC-7610 whole, noise between")
        << 0x98 << true << Fault::NoiseBetween << 2 << 0 << 0;
}

void TestScopeAssembler::assemblesRecordedSweeps() {
    QFETCH(int, address);
    QFETCH(bool, whole);
    QFETCH(Fault, fault);
    QFETCH(int, delivered);
    QFETCH(int, dropped);
    QFETCH(int, malformed);

    const ScopeLayout& layout = *ScopeLayoutForAddress(address);
    const ScopeSweep first = KnownSweep(layout, ScopeMode::Centre, 14'049'000, 14'099'000, 7);
    const ScopeSweep second =
        KnownSweep(layout, ScopeMode::Fixed, 14'000'000, 14'350'000, layout.points - 1);
    Bytes line = LineOf(address, WithFault(SweepPayloads(layout, first, whole), fault), fault);
    const Bytes next = LineOf(address, SweepPayloads(layout, second, whole), fault);
    line.insert(line.end(), next.begin(), next.end());

    const Run run = Feed(layout, line);
    QCOMPARE(static_cast<int>(run.sweeps.size()), delivered);
    QCOMPARE(static_cast<int>(run.dropped), dropped);
    QCOMPARE(static_cast<int>(run.malformed), malformed);
    CompareSweep(run.sweeps.back(), second);
    if (delivered == 2)
        CompareSweep(run.sweeps.front(), first);
}

void TestScopeAssembler::readsTheFirstFrame_data() {
    QTest::addColumn<Bytes>("first");
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("lowHz");
    QTest::addColumn<qint64>("highHz");
    QTest::addColumn<bool>("outOfRange");

    // Centre 14.074000 MHz, half-width 25 kHz.
    QTest::newRow("centre") << Bytes{0x00, 0x01, 0x11, 0x00, 0x00, 0x40, 0x07, 0x14,
                                     0x00, 0x00, 0x50, 0x02, 0x00, 0x00, 0x00}
                            << 0 << qint64{14'049'000} << qint64{14'099'000} << false;
    QTest::newRow("fixed edges") << Bytes{0x00, 0x01, 0x11, 0x01, 0x00, 0x00, 0x00, 0x07,
                                          0x00, 0x00, 0x00, 0x20, 0x07, 0x00, 0x00}
                                 << 1 << qint64{7'000'000} << qint64{7'200'000} << false;
    QTest::newRow("scroll-F, negative lower edge")
        << Bytes{0x00, 0x01, 0x11, 0x03, 0x00, 0x50, 0x00, 0x00,
                 0xF0, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00}
        << 3 << qint64{-5'000} << qint64{5'000} << false;
    QTest::newRow("scroll-C out of range") << Bytes{0x00, 0x01, 0x11, 0x02, 0x00, 0x00, 0x00, 0x50,
                                                    0x00, 0x00, 0x00, 0x20, 0x50, 0x00, 0x01}
                                           << 2 << qint64{50'000'000} << qint64{50'200'000} << true;
}

void TestScopeAssembler::readsTheFirstFrame() {
    QFETCH(Bytes, first);
    QFETCH(int, mode);
    QFETCH(qint64, lowHz);
    QFETCH(qint64, highHz);
    QFETCH(bool, outOfRange);

    const ScopeLayout& layout = *ScopeLayoutForAddress(0x94);
    std::vector<Bytes> frames{first};
    const ScopeSweep points = KnownSweep(layout, ScopeMode::Centre, 0, 1, 0);
    const auto rest = SweepPayloads(layout, points);
    frames.insert(frames.end(), rest.begin() + 1, rest.end());

    ScopeAssembler assembler(layout);
    std::optional<ScopeSweep> sweep;
    for (const Bytes& frame : frames)
        sweep = assembler.takeFrame(frame);
    QVERIFY(sweep);
    QCOMPARE(static_cast<int>(sweep->mode), mode);
    QCOMPARE(static_cast<qint64>(sweep->lowHz), lowHz);
    QCOMPARE(static_cast<qint64>(sweep->highHz), highHz);
    QCOMPARE(sweep->outOfRange, outOfRange);
    // Out of range the radio's points mean nothing: the sweep is flat.
    QCOMPARE(sweep->points, outOfRange ? std::vector<std::uint8_t>(475, 0) : points.points);
}

void TestScopeAssembler::rejectsBrokenFrames_data() {
    QTest::addColumn<Bytes>("payload");

    QTest::newRow("too short") << Bytes{0x00, 0x01};
    QTest::newRow("sequence not BCD") << Bytes{0x00, 0x0A, 0x11, 0x10};
    QTest::newRow("sequence zero") << Bytes{0x00, 0x00, 0x11, 0x10};
    QTest::newRow("sequence past the count") << Bytes{0x00, 0x12, 0x11, 0x10};
    QTest::newRow("count of another radio") << Bytes{0x00, 0x02, 0x15, 0x10};
    QTest::newRow("sub scope on a single-scope radio") << Bytes{0x01, 0x02, 0x11, 0x10};
    QTest::newRow("first frame short") << Bytes{0x00, 0x01, 0x11, 0x00, 0x00, 0x40, 0x07};
    QTest::newRow("unknown mode") << Bytes{0x00, 0x01, 0x11, 0x04, 0x00, 0x40, 0x07, 0x14,
                                           0x00, 0x00, 0x00, 0x25, 0x00, 0x00, 0x00};
    QTest::newRow("frequency not BCD") << Bytes{0x00, 0x01, 0x11, 0x00, 0x00, 0x4A, 0x07, 0x14,
                                                0x00, 0x00, 0x00, 0x25, 0x00, 0x00, 0x00};
    QTest::newRow("edges the wrong way") << Bytes{0x00, 0x01, 0x11, 0x01, 0x00, 0x00, 0x20, 0x07,
                                                  0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00};
    QTest::newRow("range flag not 0 or 1") << Bytes{0x00, 0x01, 0x11, 0x00, 0x00, 0x40, 0x07, 0x14,
                                                    0x00, 0x00, 0x00, 0x25, 0x00, 0x00, 0x02};
    QTest::newRow("longer than any sweep") << Bytes(kScopeLongestPayload + 1, 0x00);
}

void TestScopeAssembler::rejectsBrokenFrames() {
    QFETCH(Bytes, payload);

    const ScopeLayout& layout = *ScopeLayoutForAddress(0x94);
    const ScopeSweep sweep = KnownSweep(layout, ScopeMode::Centre, 14'049'000, 14'099'000, 3);
    auto frames = SweepPayloads(layout, sweep);
    ScopeAssembler assembler(layout);
    for (std::size_t i = 0; i < 5; ++i)
        QVERIFY(!assembler.takeFrame(frames[i]));
    QVERIFY(!assembler.takeFrame(payload));
    QCOMPARE(assembler.malformedFrames(), std::uint64_t{1});
    QCOMPARE(assembler.droppedSweeps(), std::uint64_t{1});
    // The rest of the broken sweep is passed over without counting it again; the next is whole.
    for (std::size_t i = 5; i < frames.size(); ++i)
        QVERIFY(!assembler.takeFrame(frames[i]));
    std::optional<ScopeSweep> next;
    for (const Bytes& frame : frames)
        next = assembler.takeFrame(frame);
    QVERIFY(next);
    QCOMPARE(next->points, sweep.points);
    QCOMPARE(assembler.droppedSweeps(), std::uint64_t{1});
    QCOMPARE(assembler.deliveredSweeps(), std::uint64_t{1});
}

void TestScopeAssembler::keepsPointsOnTheScale() {
    const ScopeLayout& layout = *ScopeLayoutForAddress(0x94);
    ScopeSweep sweep = KnownSweep(layout, ScopeMode::Centre, 14'049'000, 14'099'000, 3);
    sweep.points[10] = 0xC8; // above the IC-7300's 160
    ScopeAssembler assembler(layout);
    std::optional<ScopeSweep> got;
    for (const Bytes& frame : SweepPayloads(layout, sweep))
        got = assembler.takeFrame(frame);
    QVERIFY(got);
    QCOMPARE(got->points[10], std::uint8_t{160});
}

// The IC-7610's main and sub scopes may come interleaved: each sweep is put together on its own.
void TestScopeAssembler::keepsReceiversApart() {
    const ScopeLayout& layout = *ScopeLayoutForAddress(0x98);
    ScopeSweep main = KnownSweep(layout, ScopeMode::Centre, 7'000'000, 7'100'000, 1);
    ScopeSweep sub = KnownSweep(layout, ScopeMode::Fixed, 14'000'000, 14'350'000, 2);
    sub.receiver = 1;
    const auto mainFrames = SweepPayloads(layout, main);
    const auto subFrames = SweepPayloads(layout, sub);
    ScopeAssembler assembler(layout);
    std::vector<ScopeSweep> got;
    for (std::size_t i = 0; i < mainFrames.size(); ++i) {
        for (const Bytes* frame : {&mainFrames[i], &subFrames[i]}) {
            if (auto sweep = assembler.takeFrame(*frame))
                got.push_back(*sweep);
        }
    }
    QCOMPARE(got.size(), std::size_t{2});
    QCOMPARE(got[0].receiver, 0);
    CompareSweep(got[0], main);
    QCOMPARE(got[1].receiver, 1);
    CompareSweep(got[1], sub);
    QCOMPARE(assembler.droppedSweeps(), std::uint64_t{0});
}

void TestScopeAssembler::buildsCommands() {
    using B = std::vector<std::uint8_t>;
    QCOMPARE(ScopeOnCommand(true), (B{0x27, 0x10, 0x01}));
    QCOMPARE(ScopeOnCommand(false), (B{0x27, 0x10, 0x00}));
    QCOMPARE(ScopeDataOutputCommand(true), (B{0x27, 0x11, 0x01}));
    QCOMPARE(ScopeDataOutputCommand(false), (B{0x27, 0x11, 0x00}));
    QCOMPARE(ScopeCentreFixedCommand(true), (B{0x27, 0x14, 0x00, 0x01}));
    QCOMPARE(ScopeCentreFixedCommand(false, 1), (B{0x27, 0x14, 0x01, 0x00}));
    QCOMPARE(ScopeSpanCommand(2'500), (B{0x27, 0x15, 0x00, 0x00, 0x25, 0x00, 0x00, 0x00}));
    QCOMPARE(ScopeSpanCommand(500'000), (B{0x27, 0x15, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00}));
}

QTEST_APPLESS_MAIN(TestScopeAssembler)
#include "test_scope_assembler.moc"
