// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/connection.h"

#include "radio/civ_decoder.h"
#include "radio/radio_link.h"
#include "radio/radio_models.h"
#include "radio/send_ops.h"
#include "tests/reader/reader_run.h"
#include "tests/reader/recording_display.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

namespace {

// The calls that matter here: the VFO icon follows the VFO flag whenever the reader happens to
// look.
QStringList WithoutVfoCalls(QStringList calls) {
    calls.removeIf([](const QString& call) { return call.startsWith(QLatin1String("vfo ")); });
    return calls;
}

QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// "freq [<text>] <value>" as the recording display keeps a frequency shown.
QString Shown(const QString& text, double radioMHz) {
    return QStringLiteral("freq [%1] %2").arg(text).arg(radioMHz);
}

// The frequencies a run of one model works with, all within what the radio tunes; an HF radio
// is dialled on 40 m, a VHF/UHF one on 2 m.
struct Plan {
    double dialMHz;
    QString dialText; // as the radio's report is read
    double setMHz;
    double vfoBMHz; // programmed with an offset of -100 kHz
    double lastDialMHz;
    QString lastDialText;
};

Plan PlanFor(const RadioModel& model) {
    if (ModelTunes(model, 7.05)) {
        return {7.05, "007.050000", 14.074, 21.2, 3.6, "003.600000"};
    }
    return {145.5, "145.500000", 144.174, 433.5, 432.2, "432.200000"};
}

// A frequency the program sends to this radio but the radio does not tune: between its bands,
// below them, or above the radio's top but within 200 MHz. 0 for the first thirteen, which tune
// all they are sent.
double RefusedFor(const RadioModel& model) {
    for (const double mhz : {80.0, 200.0, 300.0}) {
        if (mhz <= TopFrequencyMHz(model) && !ModelTunes(model, mhz)) {
            return mhz;
        }
    }
    return 0.0;
}

QString SimText(double mhz) {
    return QString::number(mhz, 'f', 6);
}

} // namespace

// Every radio of the Set Serial Port dialog, each played by the simulator as that model: the
// probe, the reports and answers through the reader thread, and the set commands, all taken.
// The later radios run once more on a line without the echo, as their USB ports usually are; a
// radio with 70 cm is tuned there and tracks 2 m against it; a frequency the radio does not tune
// is refused and told.
class TestRadioModels : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();

    void worksWith_data();
    void worksWith();
};

void TestRadioModels::initTestCase() {
    UseTemporarySettings();
}

void TestRadioModels::init() {
    ClearSettings();
}

void TestRadioModels::worksWith_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("echo");

    const auto models = RadioModels();
    for (std::size_t i = 0; i < models.size(); ++i) {
        const QString name = Text(models[i].name);
        QTest::newRow(qPrintable(name)) << name << true;
        // The first thirteen are on the CI-V bus, which always echoes.
        if (i >= 13) {
            QTest::newRow(qPrintable(name + " without echo")) << name << false;
        }
    }
}

void TestRadioModels::worksWith() {
    QFETCH(QString, model);
    QFETCH(bool, echo);
    const RadioModel& row = *FindModelByName(model.toStdString());
    const Plan plan = PlanFor(row);

    QStringList simArgs{"--model", model};
    if (!echo) {
        simArgs << "--no-echo";
    }
    SimRadio sim(simArgs);
    QVERIFY(sim.start());
    QCOMPARE(sim.stateFields().value("address").toInt(nullptr, 16), row.address);
    SaveConnectionToSim(sim.device(), std::string(row.row));

    // The probe, as the window's constructor runs it.
    RadioLink link;
    QVERIFY(ConnectRadio(link));
    QCOMPARE(int(link.address()), row.address);

    RecordingDisplay display;
    ReaderRun run(link, display);
    QStringList wanted;
    // Waits until the calls so far, VFO icon aside, are those wanted with these added.
    const auto expect = [&](const QStringList& calls) {
        wanted += calls;
        return QTest::qWaitFor([&] { return WithoutVfoCalls(display.calls()) == wanted; }, 5000);
    };
    const auto shown = [&] { return display.calls().join(QStringLiteral(", ")).toLocal8Bit(); };

    // Reports by hand. The rest of the probe's answer, left unread, is skipped first.
    QCOMPARE(sim.send("dial " + QString::number(plan.dialMHz)), QString("ok"));
    QVERIFY2(expect({Shown(plan.dialText, plan.dialMHz)}), shown().constData());
    QCOMPARE(sim.send("mode CW"), QString("ok"));
    QVERIFY2(expect({"mode 1006", "narrow 0"}), shown().constData());

    // The window's read requests and the radio's answers.
    RequestFreqAndMode(link);
    QVERIFY2(expect({Shown(plan.dialText, plan.dialMHz), "mode 1006", "narrow 0"}),
             shown().constData());

    // Set commands: the frequency of VFO A, then VFO B programmed with an offset.
    SendFrequency(link, plan.setMHz, display);
    QVERIFY2(expect({Shown(QString::number(plan.setMHz), plan.dialMHz)}), shown().constData());
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("a.freq"), SimText(plan.setMHz), 5000);
    ProgramVfoB(link, display.state, plan.vfoBMHz, -100, 0, display);
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("b.freq"), SimText(plan.vfoBMHz - 0.1), 5000);
    QCOMPARE(sim.stateFields().value("b.mode"), QString("USB"));
    QCOMPARE(sim.stateFields().value("vfo"), QString("A"));

    // 70 cm as MHz, and a 2 m uplink tracked against a 70 cm downlink.
    if (ModelTunes(row, 435.1) && ModelTunes(row, 145.9)) {
        SendFrequency(link, 435.1, display);
        QVERIFY2(expect({Shown("435.1", plan.dialMHz)}), shown().constData());
        QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("a.freq"), QString("435.100000"), 5000);
        SendFrequency(link, 145.9, display);
        SetVfoBFrequency(link, display.state, 145.9, 435.3 - 145.9, display);
        QVERIFY2(expect({Shown("145.9", plan.dialMHz)}), shown().constData());
        QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("b.freq"), QString("435.300000"), 5000);
        QCOMPARE(sim.stateFields().value("a.freq"), QString("145.900000"));
        QCOMPARE(sim.stateFields().value("vfo"), QString("A"));
    }

    // A frequency the radio does not tune goes out as it is; the radio's refusal is told, and
    // the frequency read after it shows where the radio stayed. That read goes out a moment
    // after the refusal, so the test waits for its answer before the radio reports again.
    const double refused = RefusedFor(row);
    const QString aFreq = sim.stateFields().value("a.freq");
    if (refused != 0.0) {
        SendFrequency(link, refused, display);
        const double stayed = aFreq.toDouble();
        QVERIFY2(
            expect({Shown(QString::number(refused), plan.dialMHz), "refused",
                    Shown(QStringLiteral("%1").arg(stayed, 10, 'f', 6, QLatin1Char('0')), stayed)}),
            shown().constData());
        QCOMPARE(sim.stateFields().value("a.freq"), aFreq);
    }

    // Reports after all the echoes and acknowledgements still show.
    QCOMPARE(sim.send("dial " + QString::number(plan.lastDialMHz)), QString("ok"));
    QVERIFY2(expect({Shown(plan.lastDialText, plan.lastDialMHz)}), shown().constData());
    QVERIFY(run.stop());

    qsizetype refusals = 0;
    for (const SimFrame& frame : sim.frames()) {
        refusals += !frame.toRadio && frame.bytes.size() == 6 &&
                    static_cast<std::uint8_t>(frame.bytes[4]) == 0xFA;
    }
    QCOMPARE(refusals, refused != 0.0 ? 1 : 0);
    link.dropPort();
    sim.stop();
}

QTEST_GUILESS_MAIN(TestRadioModels)
#include "test_radio_models.moc"
